#include "zwwidgets/texteditorsearch.h"

#include "zwwidgets/asciiword.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textposition.h"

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
    // An empty stream, where nothing is selected, holds no place either.
    if (range.columns && !range.isBlock() && range.from == range.to)
        scope.m_lastLine = -1;
    if (!range.columns) {
        // Its last line's break is selected, but none of the line after it.
        if (range.to == 0 && range.lastLine > range.firstLine)
            --scope.m_lastLine;
        else
            scope.m_lastTo = range.to;
    }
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
    const bool started = line == m_start.y();
    if (isBlock() || (m_range && m_range->columns)) {
        const ColumnSpan span = isBlock() ? blockSpan(line) : m_range->columnsOf(line);
        return {started ? m_start.x() : span.from, span.to};
    }
    return {started ? m_start.x() : 0, line == m_lastLine ? m_lastTo : -1};
}

TextSearch::TextSearch(const QString &text, Qt::CaseSensitivity cs, bool wholeWords)
    : m_text(text)
    , m_cs(cs)
    , m_wholeWords(wholeWords)
{
}

TextSearch::TextSearch(const QRegularExpression &pattern)
    : m_pattern(PartPattern(pattern))
{
}

TextMatch TextSearch::next(int line, QStringView text, int from, int to, bool emptyAtFrom) const
{
    if (m_pattern) {
        const PartPattern::Match m = m_pattern->match(text, from, to, emptyAtFrom);
        return m.found() || m.gaveUp ? TextMatch{line, qMax(0, m.start), m.length, m.gaveUp} : TextMatch();
    }
    const int n = int(m_text.length());
    if (n == 0)
        return TextMatch();
    const QStringView searched = to >= 0 ? text.first(qBound(0, to, int(text.size()))) : text;
    for (;;) {
        const int pos = int(searched.indexOf(m_text, from, m_cs));
        if (pos < 0)
            return TextMatch();
        if (m_wholeWords
            && ((pos > 0 && isAsciiWordChar(text.at(pos - 1).unicode()))
                || (pos + n < text.length() && isAsciiWordChar(text.at(pos + n).unicode())))) {
            // An occurrence overlapping this one may stand alone.
            from = pos + 1;
            continue;
        }
        return TextMatch{line, pos, n};
    }
}

namespace {
// Hands each match in the scope from line `first` on to `take`, in order, until it
// returns false, or until `stop` says so after a line; a match the engine gave up on
// ends the walk. Returns the line after the last one walked, -1 when none is left.
template<typename Take, typename Stop>
int walkMatches(const TextDocument *document, const TextSearch &search, const SearchScope &scope, int first,
                Take take, Stop stop)
{
    const int lastLine = qMin(scope.lastLine(), document->lastLine());
    for (int l = qMax(first, scope.start().y()); l <= lastLine; ++l) {
        const QStringView text = document->line(l)->text();
        const ColumnSpan columns = scope.columns(l);
        if (columns.from <= text.size() && (columns.to < 0 || columns.to >= columns.from)) {
            bool emptyAtFrom = true;
            for (int from = columns.from;;) {
                const TextMatch match = search.next(l, text, from, columns.to, emptyAtFrom);
                if (match.line < 0)
                    break;
                if (!take(match) || match.gaveUp)
                    return l + 1;
                from = match.column + match.length;
                emptyAtFrom = match.length > 0;
            }
        }
        if (l < lastLine && stop())
            return l + 1;
    }
    return -1;
}
} // namespace

TextMatch findFirst(const TextDocument *document, const TextSearch &search, const SearchScope &scope)
{
    TextMatch first;
    walkMatches(
        document, search, scope, 0,
        [&first](const TextMatch &match) {
            first = match;
            return false;
        },
        [] { return false; });
    return first;
}

void continuePass(SearchPass &pass, const TextDocument *document, const TextSearch &search,
                  const SearchScope &scope, QDeadlineTimer deadline)
{
    if (pass.isOver())
        return;
    pass.nextLine = walkMatches(
        document, search, scope, pass.nextLine,
        [&pass](const TextMatch &match) {
            if (match.gaveUp) {
                // Whether the rest of the line matches is not known: none of it counts.
                while (!pass.matches.isEmpty() && pass.matches.constLast().line == match.line)
                    pass.matches.removeLast();
                pass.gaveUpLine = match.line;
                return false;
            }
            pass.matches.append(match);
            return true;
        },
        [&deadline] { return deadline.hasExpired(); });
    if (pass.gaveUpLine >= 0)
        pass.nextLine = -1;
}

SearchPass findAll(const TextDocument *document, const TextSearch &search, const SearchScope &scope)
{
    SearchPass pass;
    continuePass(pass, document, search, scope, QDeadlineTimer::Forever);
    return pass;
}

} // namespace zwwidgets
