#include "zwwidgets/texteditorsearch.h"

#include "zwwidgets/asciiword.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textposition.h"

#include <QRect>
#include <QRegularExpression>

namespace zwwidgets {

SearchScope SearchScope::wholeText(const TextDocument *document, QPoint start)
{
    SearchScope scope;
    scope.m_start = start;
    scope.m_lastLine = document->lastLine();
    return scope;
}

// A start inside the selection is kept; one before it moves to its start. In a stream
// the selection's first column bounds only its first line.
SearchScope SearchScope::inSelection(const QRect &selection, bool block, QPoint start)
{
    const QPoint first = selection.topLeft();
    const QPoint last = selection.bottomRight();
    SearchScope scope;
    scope.m_lastLine = last.y();
    scope.m_block = block;
    if (block) {
        scope.m_left = qMin(first.x(), last.x());
        scope.m_right = qMax(first.x(), last.x());
        scope.m_start = start.y() < first.y() ? QPoint(scope.m_left, first.y())
                                              : QPoint(qMax(start.x(), scope.m_left), start.y());
    } else {
        scope.m_endColumn = last.x();
        scope.m_start = positionBefore(start, first) ? first : start;
    }
    return scope;
}

int SearchScope::firstColumn(int line) const
{
    if (line == m_start.y())
        return m_start.x();
    return m_block ? m_left : 0;
}

int SearchScope::limit(int line) const
{
    if (m_block)
        return m_right + (line == m_shiftLine ? m_shift : 0);
    return line == m_lastLine ? m_endColumn : -1;
}

void SearchScope::replaced(const TextMatch &match, QPoint end, int linesAdded)
{
    const int delta = end.x() - (match.column + match.length);
    if (!m_block && match.line == m_lastLine && m_endColumn >= 0)
        m_endColumn += delta;
    if (m_block) {
        if (end.y() != match.line) {
            m_shiftLine = -1;
        } else {
            if (m_shiftLine != match.line)
                m_shift = 0;
            m_shiftLine = match.line;
            m_shift += delta;
        }
    }
    m_lastLine += linesAdded;
    m_start = end;
}

TextMatch findText(const TextDocument *document, const QString &text, Qt::CaseSensitivity cs,
                   bool wholeWords, const SearchScope &scope)
{
    const int n = int(text.length());
    if (n == 0)
        return TextMatch();
    const int lastLine = qMin(scope.lastLine(), document->lastLine());
    for (int l = qMax(0, scope.start().y()); l <= lastLine; ++l) {
        const QStringView line = document->line(l)->text();
        const int limit = scope.limit(l);
        int from = scope.firstColumn(l);
        for (;;) {
            const int pos = int(line.indexOf(text, from, cs));
            if (pos < 0 || (limit >= 0 && pos + n > limit))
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

TextMatch findPattern(const TextDocument *document, const QRegularExpression &pattern, QPoint start)
{
    if (!pattern.isValid())
        return TextMatch();
    for (int l = qMax(0, start.y()); l <= document->lastLine(); ++l) {
        const QStringView line = document->line(l)->text();
        const int from = l == start.y() ? start.x() : 0;
        if (from > line.length())
            continue;
        const QRegularExpressionMatch m = pattern.match(line, from);
        if (m.hasMatch())
            return TextMatch{l, int(m.capturedStart()), int(m.capturedLength())};
    }
    return TextMatch();
}

} // namespace zwwidgets
