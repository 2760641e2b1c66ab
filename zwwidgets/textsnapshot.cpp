#include "zwwidgets/textsnapshot.h"

#include "zwwidgets/textline.h"
#include "zwwidgets/textlinearray.h"

namespace zwwidgets {

namespace {
// Snapshots made one from the other keep the copies of those before: after so many, one
// is made from the lines alone, holding only its own.
constexpr size_t earlierCopiesKept = 8;
} // namespace

TextSnapshot::TextSnapshot(const TextLineArray &lines)
    : m_kept(lines.keptText())
    , m_lineCount(lines.size())
{
    addLines(lines, 0, m_lineCount);
    for (const Piece &piece : m_pieces)
        m_characters += piece.characters();
}

TextSnapshot::TextSnapshot(const TextLineArray &lines, const TextSnapshot &previous, TextLineArray::Changed changed)
    : m_kept(lines.keptText())
    , m_earlierCopies(previous.m_earlierCopies)
    , m_lineCount(lines.size())
{
    if (!previous.m_copied.isEmpty())
        m_earlierCopies.push_back(previous.m_copied);
    // Nothing changed: every line is one of those before.
    changed.tail = qMin(changed.tail, m_lineCount - changed.first);
    // The pieces of the lines before the first one changed, the last of them cut short.
    int line = 0;
    auto piece = previous.m_pieces.cbegin();
    for (; piece != previous.m_pieces.cend() && line + piece->lines <= changed.first; ++piece) {
        m_pieces.push_back(*piece);
        line += piece->lines;
    }
    if (line < changed.first) {
        Piece head = *piece;
        head.lines = changed.first - line;
        head.length = lineEnd(lines, *piece, line, changed.first - 1) - piece->text;
        m_pieces.push_back(head);
    }
    addLines(lines, changed.first, m_lineCount - changed.tail);
    // The pieces of the lines after the last one changed, the first of them cut short.
    const int shift = m_lineCount - previous.m_lineCount;
    const int tailFirst = previous.m_lineCount - changed.tail;
    int after = previous.m_lineCount;
    auto tail = previous.m_pieces.cend();
    while (tail != previous.m_pieces.cbegin() && after - (tail - 1)->lines >= tailFirst) {
        --tail;
        after -= tail->lines;
    }
    if (after > tailFirst) {
        const Piece &cut = *(tail - 1);
        Piece rest = cut;
        rest.lines = after - tailFirst;
        rest.text = lineStart(lines, cut, after - cut.lines + shift, tailFirst + shift);
        rest.length = cut.text + cut.length - rest.text;
        m_pieces.push_back(rest);
    }
    m_pieces.insert(m_pieces.end(), tail, previous.m_pieces.cend());
    for (const Piece &kept : m_pieces)
        m_characters += kept.characters();
}

bool TextSnapshot::canPrecede(const TextLineArray &lines) const
{
    return m_kept.constData() == lines.keptText().constData() && m_earlierCopies.size() < earlierCopiesKept;
}

void TextSnapshot::addLines(const TextLineArray &lines, int from, int to)
{
    // Sized once: grown by appending, a long copy would be moved again and again.
    qsizetype copied = 0;
    for (int i = from; i < to; ++i) {
        const TextLine *line = lines.at(i);
        if (!line->borrows())
            copied += line->length();
    }
    m_copied.reserve(copied);
    const size_t first = m_pieces.size();
    for (int i = from; i < to; ++i) {
        const TextLine *line = lines.at(i);
        const QStringView text = line->text();
        if (!m_pieces.empty() && !m_pieces.back().copied && extendRun(m_pieces.back(), line))
            continue;
        if (line->borrows()) {
            m_pieces.push_back(Piece{text.utf16(), 0, text.size(), 1, false, false, 0});
        } else {
            m_pieces.push_back(Piece{nullptr, m_copied.size(), text.size(), 1, false, true, 0});
            m_copied += text;
        }
    }
    // The copy grows no more: its pieces may point into it.
    for (size_t i = first; i < m_pieces.size(); ++i) {
        if (m_pieces[i].copied)
            m_pieces[i].text = QStringView(m_copied).utf16() + m_pieces[i].offset;
    }
}

const char16_t *TextSnapshot::lineEnd(const TextLineArray &lines, const Piece &piece, int first, int line) const
{
    // From the nearest line before it that holds characters, past empty lines.
    for (int i = line; i >= first; --i) {
        const QStringView text = lines.at(i)->text();
        if (!text.isEmpty())
            return text.utf16() + text.size() + qsizetype(line - i) * piece.endLength;
    }
    return piece.text + qsizetype(line - first) * piece.endLength;
}

const char16_t *TextSnapshot::lineStart(const TextLineArray &lines, const Piece &piece, int first, int line) const
{
    // From the nearest line after it that holds characters, back over empty lines.
    const int last = first + piece.lines - 1;
    for (int i = line; i <= last; ++i) {
        const QStringView text = lines.at(i)->text();
        if (!text.isEmpty())
            return text.utf16() - qsizetype(i - line) * piece.endLength;
    }
    return piece.text + piece.length - qsizetype(last - line) * piece.endLength;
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
    if (at + 1 < end && at[1] == u'\n')
        return Ending{2, false};
    return Ending{1, true};
}

bool TextSnapshot::extendRun(Piece &piece, const TextLine *line) const
{
    const Ending ending = endingAt(piece.text + piece.length);
    // The line ends of a run are all alike, so that a run is cut at a line without
    // reading its characters.
    if (ending.length == 0 || (piece.lines > 1 && (ending.cr != piece.crEnds || ending.length != piece.endLength)))
        return false;
    const char16_t *next = piece.text + piece.length + ending.length;
    const QStringView text = line->text();
    // An empty line holds nothing to compare: the text read must hold one there too.
    const bool there = text.isEmpty() ? endingAt(next).length > 0 && endingAt(next).cr == ending.cr
                                      : line->borrows() && text.utf16() == next;
    if (!there)
        return false;
    piece.crEnds = ending.cr;
    piece.endLength = int(ending.length);
    piece.length = next + text.size() - piece.text;
    ++piece.lines;
    return true;
}

void TextSnapshot::readLines(const std::function<void(QStringView line)> &read) const
{
    readLines(0, m_lineCount - 1, read);
}

void TextSnapshot::readLines(int first, int last, const std::function<void(QStringView line)> &read) const
{
    readStretches(first, last, [&read](QStringView text, int from, int to) {
        for (; from < to; ++from) {
            const qsizetype at = text.indexOf(u'\n');
            read(text.first(at));
            text = text.sliced(at + 1);
        }
        read(text);
    });
}

void TextSnapshot::readStretches(int first, int last, const Stretch &read) const
{
    int line = 0;
    for (const Piece &piece : m_pieces) {
        const int pieceFirst = line;
        const int pieceLast = line + piece.lines - 1;
        line = pieceLast + 1;
        if (pieceFirst > last)
            return;
        // A piece wholly before the lines asked for is passed over without reading it.
        if (pieceLast < first)
            continue;
        const char16_t end = piece.crEnds ? u'\r' : u'\n';
        QStringView rest(piece.text, piece.length);
        int at = pieceFirst;
        for (; at < first; ++at)
            rest = rest.sliced(rest.indexOf(end) + 1);
        const int to = qMin(last, pieceLast);
        if (!piece.crEnds && piece.endLength == 1) {
            if (to < pieceLast) {
                qsizetype cut = -1;
                for (int k = at; k <= to; ++k)
                    cut = rest.indexOf(u'\n', cut + 1);
                rest = rest.first(cut);
            }
            read(rest, at, to);
            continue;
        }
        // Other line ends, or one line: line by line, each without its line end.
        for (; at <= to; ++at) {
            if (at == pieceLast) {
                read(rest, at, at);
                break;
            }
            const qsizetype cut = rest.indexOf(end);
            const bool crlf = !piece.crEnds && cut > 0 && rest.at(cut - 1) == u'\r';
            read(rest.first(cut - crlf), at, at);
            rest = rest.sliced(cut + 1);
        }
    }
}

} // namespace zwwidgets
