#pragma once

#include "pymodel/parser.h"

#include <QSharedPointer>

namespace ravo {

// The one Python outline parser of the IDE. It reads lines, not Python: a line that
// starts (after white space) with "def name(" (or "async def name(") or "class name:" /
// "class name(" is a definition, nested below the definition before it when more
// indented. Its lines are Python's: a lone CR ends one as LF and CRLF do. Every outline it builds is cached under its file name with a hash of the
// text, so asking again for an unchanged text costs one pass over it and one lookup,
// and each newly built outline is announced with reparsed(). A text comes whole or line
// by line (an editor's lines, which are never joined for it); both give the same
// outline and cache key for the same lines.
//
// The cache holds the newest outline of each name, for a bounded number of names.
// An outline returned as a plain pointer stays valid until the same name is parsed
// from another text (or drops out of the cache); a caller that keeps an outline
// across events holds it through parseShared()/parseFileShared(), which keeps it
// alive, so its address is never reused while held.
class PythonParser : public Parser
{
    Q_OBJECT
public:
    using Outline = QSharedPointer<Node>;

    // Registers itself as the process-wide parser.
    explicit PythonParser(QObject *parent);
    ~PythonParser() override;

    // The parser; the first call makes one with the main window as parent.
    static PythonParser *self();

    Node *parse(QString text, QString fileName) override;
    Node *parseFile(QString fileName) override;
    QString kindName(const Node *node) const override;
    const QPixmap *pixmap(const Node *node) const override;

    Outline parseShared(const QString &text, const QString &fileName);
    // A file that cannot be read parses as an empty text; `error`, when given, says why.
    Outline parseFileShared(const QString &fileName, QString *error = nullptr);
    // The outline of the text whose lines `lines` hands out, as parseShared() of those
    // lines joined with "\n". The source may be read more than once.
    Outline parseLines(const LineSource &lines, const QString &fileName);
    // The outline stored last under `fileName` ("Untitled" for an empty name), null
    // when there is none; parses nothing.
    Outline stored(const QString &fileName);

    // A file read and parsed apart from the parser, on any thread; store() takes it in.
    struct Parsed
    {
        QString fileName;
        quint64 checksum = 0;
        Outline tree;
    };
    static Parsed parseApart(const QString &fileName);
    // The same for a text's lines; when their checksum is `unless` (that of the
    // outline stored for the name, see storedChecksum()) nothing is built: the tree is
    // null and store() gives the stored outline.
    static Parsed parseApart(const LineSource &lines, const QString &fileName, quint64 unless);
    // The checksum of the text whose outline is stored under `fileName`, 0 when none.
    quint64 storedChecksum(const QString &fileName);
    // The outline parseFileShared() would give for the text `parsed` was made from: the
    // one cached for that text, else `parsed`'s, cached and announced.
    Outline store(const Parsed &parsed);

    // The text of a file as an editor shows it: UTF-8 (Latin-1 when it is not valid
    // UTF-8) with "\r\n" line ends read as "\n", so outline offsets of a file on disk
    // fall on the same lines in its editor. Empty when the file cannot be read (or kept
    // changing while it was read), with `error`, when given, saying why.
    static QString readSource(const QString &fileName, QString *error = nullptr);
    // A file's decoded text split at its line ends ("\r\n", "\r" or "\n") and joined
    // with "\n", as readSource() gives it.
    static QString editorText(const QString &raw);

    // The cache key of a text: a 64-bit hash of every character, which is also
    // linesChecksum() of its lines (split at "\n").
    static quint64 textChecksum(QStringView text);
    static quint64 linesChecksum(const LineSource &lines);

    // How many file names the cache keeps, least recently used going first.
    static constexpr int cacheNames = 4096;

Q_SIGNALS:
    // A new outline was stored under `fileName` ("Untitled" for none); stored() gives
    // it. The text is not handed on: an editor's text is parsed without being joined.
    void reparsed(QString fileName);

private:
    Outline parseChecked(quint64 checksum, const LineSource &lines, const QString &fileName);
    static Outline build(const LineSource &lines);
    void cache(const QString &key, quint64 checksum, const Outline &tree);

    class Private;
    Private *d;
};

} // namespace ravo
