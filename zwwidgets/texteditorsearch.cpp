#include "zwwidgets/texteditorsearch.h"

#include "zwwidgets/asciiword.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textposition.h"

#include <QRegularExpression>

namespace zwwidgets {

SearchScope SearchScope::wholeText(const TextDocument *document, QPoint start)
{
    SearchScope scope;
    scope.m_start = start;
    scope.m_lastLine = document->lastLine();
    return scope;
}

SearchScope SearchScope::inSelection(const SelectedRange &range, QPoint start)
{
    SearchScope scope;
    scope.m_range = range;
    scope.m_lastLine = range.lastLine;
    scope.placeStart(range.firstLine, start);
    return scope;
}

SearchScope SearchScope::inBlock(TextDocument *document, const QRect &selection, QPoint start)
{
    SearchScope scope;
    scope.m_block = MeasuredBlock{document, document->blockEdges(selection), qMax(0, selection.top())};
    scope.m_lastLine = qMin(selection.bottom(), document->lastLine());
    scope.placeStart(scope.m_block->firstLine, start);
    return scope;
}

// A start inside the selection is kept; one before it moves to its start.
void SearchScope::placeStart(int firstLine, QPoint start)
{
    const QPoint first(isBlock() ? blockSpan(firstLine).from : m_range ? m_range->from : 0, firstLine);
    if (isBlock() && start.y() > firstLine && start.y() <= m_lastLine)
        m_start = QPoint(qMax(start.x(), blockSpan(start.y()).from), start.y());
    else
        m_start = positionBefore(start, first) ? first : start;
}

// A block of no lines has nothing to search.
bool SearchScope::isBlock() const
{
    return m_block ? m_block->firstLine <= m_lastLine : m_range && m_range->isBlock();
}

ColumnSpan SearchScope::blockSpan(int line) const
{
    return m_block ? m_block->document->blockColumns(line, m_block->edges) : m_range->columnsOf(line);
}

ColumnSpan SearchScope::columns(int line) const
{
    const int shift = line == m_shiftLine ? m_shift : 0;
    const bool started = line == m_start.y();
    if (isBlock()) {
        const ColumnSpan span = blockSpan(line);
        return {started ? m_start.x() : span.from, span.to + shift};
    }
    return {started ? m_start.x() : 0, m_range && line == m_lastLine ? m_range->to + shift : -1};
}

// A replacement of more than one line breaks the line replaced in, whose rest goes to
// the end's line, and moves the lines after it down; in a block it goes below itself
// line by line instead (a block paste), which leaves the lines where they are and puts
// new ones in only after the end of the text, beyond the block.
void SearchScope::replaced(const TextMatch &match, QPoint end, int linesAdded)
{
    const bool block = isBlock();
    const bool restMoved = !block || end.y() == match.line;
    const int delta = end.x() - (match.column + match.length);
    m_shift = restMoved ? (match.line == m_shiftLine ? m_shift : 0) + delta : 0;
    m_shiftLine = restMoved ? end.y() : -1;
    if (!block)
        m_lastLine += linesAdded;
    m_start = end;
}

namespace {
// The part of a line a search reads: a match must end by the limit.
QStringView searchedPart(QStringView line, const ColumnSpan &columns)
{
    return columns.to >= 0 ? line.first(qBound(0, columns.to, int(line.size()))) : line;
}
} // namespace

TextMatch findText(const TextDocument *document, const QString &text, Qt::CaseSensitivity cs,
                   bool wholeWords, const SearchScope &scope)
{
    const int n = int(text.length());
    if (n == 0)
        return TextMatch();
    const int lastLine = qMin(scope.lastLine(), document->lastLine());
    for (int l = qMax(0, scope.start().y()); l <= lastLine; ++l) {
        const QStringView line = document->line(l)->text();
        const ColumnSpan columns = scope.columns(l);
        const QStringView searched = searchedPart(line, columns);
        for (int from = columns.from;;) {
            const int pos = int(searched.indexOf(text, from, cs));
            if (pos < 0)
                break;
            if (wholeWords
                && ((pos > 0 && isAsciiWordChar(line.at(pos - 1).unicode()))
                    || (pos + n < line.length() && isAsciiWordChar(line.at(pos + n).unicode())))) {
                from = pos + n;
                continue;
            }
            return TextMatch{l, pos, n};
        }
    }
    return TextMatch();
}

TextMatch findPattern(const TextDocument *document, const QRegularExpression &pattern, const SearchScope &scope)
{
    if (!pattern.isValid())
        return TextMatch();
    const int lastLine = qMin(scope.lastLine(), document->lastLine());
    for (int l = qMax(0, scope.start().y()); l <= lastLine; ++l) {
        const ColumnSpan columns = scope.columns(l);
        const QStringView searched = searchedPart(document->line(l)->text(), columns);
        if (columns.from > searched.size())
            continue;
        const QRegularExpressionMatch m = pattern.match(searched, columns.from);
        if (m.hasMatch())
            return TextMatch{l, int(m.capturedStart()), int(m.capturedLength())};
        // A valid pattern's match is invalid only where the engine hit its limit.
        if (!m.isValid())
            return TextMatch{l, 0, 0, true};
    }
    return TextMatch();
}

} // namespace zwwidgets
