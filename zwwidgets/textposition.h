#pragma once
// A place in a text is a QPoint (column, line); a selection or an edited range is the
// QRect from its start place to its end place.

#include <QPoint>
#include <QRect>

namespace zwwidgets {

// Whether `a` comes before `b` in the text: an earlier line, or the same line and an
// earlier column.
inline bool positionBefore(const QPoint &a, const QPoint &b)
{
    return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
}

// Whether a range starts where it ends.
inline bool isEmptyRange(const QRect &range)
{
    return range.topLeft() == range.bottomRight();
}

} // namespace zwwidgets
