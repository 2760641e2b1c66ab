#pragma once

#include <QStringList>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the application object the readers expect, and the
// ways a target reads its input.
namespace FuzzSupport {

// Makes the application (offscreen, no settings of the user touched) once; Qt's
// messages about malformed input are dropped, since every input is malformed.
void startApplication();

// The input as UTF-8 text (invalid sequences become U+FFFD, as a file read would).
QString text(const uint8_t *data, size_t size);

// Fails the run (libFuzzer reports it as a crash) with a message naming what differs.
[[noreturn]] void fail(const char *what, const QString &expected, const QString &found);
// Fails the run when the two lists differ.
void expectEqual(const char *what, const QStringList &expected, const QStringList &found);

// The fields a list round trip writes, taken in turn from the input's pieces between
// line ends, NULs, "@", ";" and "==" (a list document cut at its separators gives back
// real fields). Each call takes the next piece that the list writers write between two
// `separator`s (tools/pyqtcatalogue/lists.py): printable ASCII without ";" or "@",
// neither holding the separator nor starting or ending with its character; pieces they
// refuse are passed over. A null string when the pieces are used up.
class ListFields
{
public:
    explicit ListFields(const QByteArray &input);
    QString next(QStringView separator);
    bool atEnd() const { return m_next >= m_pieces.size(); }

private:
    QStringList m_pieces;
    qsizetype m_next = 0;
};

} // namespace FuzzSupport
