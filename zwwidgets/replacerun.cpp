/*
 * Keeps track of where a search pass's occurrences stand while they are replaced: forward
 * replacements fold into a line count plus a shift for the rest of the last line replaced,
 * backward ones into their own line count, and each replacement moves the followed place.
 */
#include "zwwidgets/replacerun.h"

namespace zwwidgets {

namespace {
// Where `place`, at or after the end of `match`, stands once the match was replaced by
// text that ends at `end`.
QPoint movedBy(QPoint place, const TextMatch &match, QPoint end)
{
    if (place.y() == match.line)
        return QPoint(place.x() - (match.column + match.length) + end.x(), end.y());
    return QPoint(place.x(), place.y() + end.y() - match.line);
}
} // namespace

ReplaceRun::ReplaceRun(const SearchPass &pass, quint64 revision)
    : revision(revision)
    , m_matches(pass.matches)
    , m_end(int(pass.matches.size()))
    , m_gaveUpLine(pass.gaveUpLine)
{
}

QPoint ReplaceRun::moved(int line, int column) const
{
    // Only the rest of the last line replaced forward moves sideways; every other line only moves
    // down by the lines added.
    return line == m_lineReplaced ? QPoint(column + m_restShift, m_restLine) : QPoint(column, line + m_linesAdded);
}

TextMatch ReplaceRun::standing(int index) const
{
    const TextMatch &match = m_matches.at(index);
    const QPoint place = moved(match.line, match.column);
    return TextMatch{place.y(), place.x(), match.length};
}

TextMatch ReplaceRun::first() const
{
    return standing(m_first);
}

TextMatch ReplaceRun::last() const
{
    return standing(m_end - 1);
}

void ReplaceRun::replaced(const TextMatch &match, QPoint end)
{
    if (m_followed)
        m_followed = movedBy(*m_followed, match, end);
}

void ReplaceRun::replacedFirst(QPoint end)
{
    const TextMatch now = first();
    replaced(now, end);
    const TextMatch &match = m_matches.at(m_first);
    // The lines added count from now.line, the occurrence's current line, since earlier
    // replacements may have moved it.
    m_linesAdded += end.y() - now.line;
    m_lineReplaced = match.line;
    m_restLine = end.y();
    m_restShift = end.x() - (match.column + match.length);
    ++m_first;
}

void ReplaceRun::leftFirst()
{
    ++m_first;
}

void ReplaceRun::replacedLast(QPoint end)
{
    const TextMatch match = last();
    replaced(match, end);
    // The first backward replacement's end is kept, and each later one moves it.
    m_lastEnd = m_replacedBackwards ? movedBy(m_lastEnd, match, end) : end;
    m_replacedBackwards = true;
    m_linesAddedBackwards += end.y() - match.line;
    --m_end;
}

int ReplaceRun::gaveUpLine() const
{
    // The given-up line is moved by the lines both forward and backward replacements added.
    return m_gaveUpLine < 0 ? -1 : m_gaveUpLine + m_linesAdded + m_linesAddedBackwards;
}

} // namespace zwwidgets
