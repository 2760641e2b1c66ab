#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

// Names as the system has them (bytes) against the toolkit's paths of them. The toolkit
// decodes a name as UTF-8, each byte that is no UTF-8 as U+FFFD, and encodes a path
// back as UTF-8, half a surrogate pair standing alone as U+FFFD: where the two do not
// give each other back, the path names another file (one really named with U+FFFD), or
// none. Such a name is shown with its odd bytes written out and never used: every road
// from a name to a file refuses it in the same box.
namespace ravo::SystemName {

// Whether the toolkit's path of `bytes` (QFile::decodeName) encodes back to them.
bool usable(const QByteArray &bytes);

// Whether `path` encodes to bytes that decode back to it. A path holding half a
// surrogate pair alone does not: a byte that is no UTF-8 stands so in a path made by
// pathOf(), as it does in Python's names (U+DC80 to U+DCFF for the bytes 0x80 to 0xFF).
bool usable(const QString &path);

// `bytes` as a path that keeps them: decoded, each byte that is no UTF-8 as U+DC80 to
// U+DCFF (drawn as U+FFFD is). Where such bytes stand, usable() says no and shownPath()
// writes them out, so the path is refused rather than taken for the file whose name
// holds U+FFFD.
QString pathOf(QByteArrayView bytes);

// `bytes` as they are shown: decoded, each byte that is no UTF-8 written as "\xFF", so
// that two such names never look alike.
QString shownBytes(QByteArrayView bytes);

// `path` as it is when usable; else as shownBytes() shows the bytes it stands for,
// U+DC80 to U+DCFF standing for the bytes they escape.
QString shownPath(const QString &path);

// The local path a URL names, or an empty string when it names none, or one that the
// toolkit's path would not give back: `*shownAs` then gets it as shownBytes() shows
// it, for the refusal.
QString localPathOf(const QUrl &url, QString *shownAs = nullptr);

// A path of the toolkit's own making (a file dialog's) that may stand for another
// name: an entry whose bytes are no UTF-8 is listed under the path of its look-alike,
// really named with U+FFFD, and the dialog gives that path for either. The name, as
// shownBytes() shows it, of such an entry where `path` holds U+FFFD; else empty.
QString hiddenBehind(const QString &path);
// True when the dialog's `path` stands for no other name; otherwise false, after
// refuse() of it as the look-alike of the name it stands for too.
bool checkedPick(const QString &path);

// A name refused, as its box names it: `name`, its odd bytes written out (shownPath(),
// shownBytes()); where it is refused as the look-alike of a name beside it that is no
// UTF-8 (hiddenBehind()), that other name in `takenFor`, which would be taken for it.
struct Refusal
{
    QString name;
    QString takenFor;

    bool isEmpty() const { return name.isEmpty(); }
};

// Tells the user that the name `shownAs` cannot be used, and why.
void refuse(const QString &shownAs);
void refuse(const Refusal &refusal);

// `text` with each half of a surrogate pair standing alone (as pathOf() keeps a byte)
// as U+FFFD, every offset kept: QRegularExpression matches nothing in a text that
// holds one, so the pane's markup and traceback lines are matched in this.
QString matchable(const QString &text);

// A program's output as text, as pathOf() makes it, so that a path in it stands for its
// own bytes. A character split between two blocks arrives whole; a byte order mark
// that starts the output is dropped.
class OutputDecoder
{
public:
    QString decode(QByteArrayView block);

private:
    QByteArray m_held; // the start of a character the next block ends
    bool m_started = false;
};

} // namespace ravo::SystemName
