#include "zwwidgets/textsnapshot.h"

#include "zwwidgets/textline.h"
#include "zwwidgets/textlinearray.h"

namespace zwwidgets {

TextSnapshot::TextSnapshot(const TextLineArray &lines)
    : m_kept(lines.keptText())
    , m_lineCount(lines.size())
{
    // Sized once: grown by appending, a long copy would be moved again and again.
    qsizetype copied = 0;
    for (int i = 0; i < m_lineCount; ++i) {
        const TextLine *line = lines.at(i);
        if (!line->borrows())
            copied += line->length();
    }
    m_copied.reserve(copied);
    for (int i = 0; i < m_lineCount; ++i) {
        const TextLine *line = lines.at(i);
        const QStringView text = line->text();
        m_characters += text.size();
        if (!m_pieces.empty() && m_pieces.back().text && extendRun(m_pieces.back(), line))
            continue;
        if (line->borrows()) {
            m_pieces.push_back(Piece{text.utf16(), 0, text.size(), 1, false});
        } else {
            m_pieces.push_back(Piece{nullptr, m_copied.size(), text.size(), 1, false});
            m_copied += text;
        }
    }
}

TextSnapshot::Ending TextSnapshot::endingAt(const char16_t *at) const
{
    const char16_t *end = QStringView(m_kept).utf16() + m_kept.size();
    if (at >= end)
        return Ending();
    if (*at == u'\n')
        return Ending{1, false};
    if (*at != u'\r')
        return Ending();
    // A "\r" alone ends a line only in a text without "\n" (see crEndsLines), and a
    // line read from one that has them holds its "\r" as a character.
    if (at + 1 < end && at[1] == u'\n')
        return Ending{2, false};
    return Ending{1, true};
}

bool TextSnapshot::extendRun(Piece &piece, const TextLine *line) const
{
    const Ending ending = endingAt(piece.text + piece.length);
    if (ending.length == 0 || (piece.lines > 1 && ending.cr != piece.crEnds))
        return false;
    const char16_t *next = piece.text + piece.length + ending.length;
    const QStringView text = line->text();
    // An empty line holds nothing to compare: the text read must hold one there too.
    const bool there = text.isEmpty() ? endingAt(next).length > 0 && endingAt(next).cr == ending.cr
                                      : line->borrows() && text.utf16() == next;
    if (!there)
        return false;
    piece.crEnds = ending.cr;
    piece.length = next + text.size() - piece.text;
    ++piece.lines;
    return true;
}

void TextSnapshot::readLines(const std::function<void(QStringView line)> &read) const
{
    for (const Piece &piece : m_pieces) {
        QStringView rest(piece.text ? piece.text : QStringView(m_copied).utf16() + piece.offset, piece.length);
        for (int k = 1; k < piece.lines; ++k) {
            const qsizetype at = rest.indexOf(piece.crEnds ? u'\r' : u'\n');
            const bool crlf = !piece.crEnds && at > 0 && rest.at(at - 1) == u'\r';
            read(rest.first(at - crlf));
            rest = rest.sliced(at + 1);
        }
        read(rest);
    }
}

} // namespace zwwidgets
