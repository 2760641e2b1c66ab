/*
 * A margin beside a text view that selects whole lines. A left press selects the pressed line up
 * to the start of the next line, and a drag extends the selection by whole lines in either
 * direction while the pressed line stays selected. Moves act only when the pointer reaches a new
 * line, and release ends the drag.
 */
#include "zwwidgets/selectionmargin.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/textview.h"

#include <QMouseEvent>
#include <QPainter>

namespace zwwidgets {

SelectionMargin::SelectionMargin(QWidget *parent, TextView *view)
    : Margin(parent, view)
{
}

QSize SelectionMargin::sizeHint() const
{
    return QSize(16, 0);
}

void SelectionMargin::paintRow(QPainter &row, int, int lh)
{
    row.fillRect(QRect(0, 0, width(), lh), QColor(240, 240, 240));
}

void SelectionMargin::selectThrough(int line, bool select)
{
    if (line == document->lastLine())
        view->setCursorPosition(line, document->lineLength(line), select);
    else
        view->setCursorPosition(line + 1, 0, select);
}

void SelectionMargin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    view->layoutRows();
    const int line = qMax(0, lineAtRow(int(event->position().y())));
    if (line > document->lastLine())
        return;
    view->setCursorPosition(line, 0, false);
    selectThrough(line, true);
    dragging = true;
    anchorLine = dragLine = line;
    upward = false;
}

void SelectionMargin::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging)
        return;
    view->layoutRows();
    // Above the first line counts as the first line.
    const int line = qMax(0, lineAtRow(int(event->position().y())));
    if (line > document->lastLine() || line == dragLine)
        return;
    if (upward && line >= anchorLine) {
        upward = false;
        view->setCursorPosition(anchorLine, 0, false);
    } else if (!upward && line < anchorLine) {
        // Anchored after the pressed line, which stays selected.
        upward = true;
        selectThrough(anchorLine, false);
    }
    if (upward)
        view->setCursorPosition(line, 0, true);
    else
        selectThrough(line, true);
    dragLine = line;
}

void SelectionMargin::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
}

} // namespace zwwidgets
