// Mouse selection, word selection, drag-moving text and middle-button paste.

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textposition.h"
#include "zwwidgets/textview_p.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace zwwidgets {

namespace {

bool isBefore(const QPoint &a, const QPoint &b)
{
    return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
}

} // namespace

// Returns the drop point shifted for the text the move removes: the found-text mark when it is not
// empty, else the selection. Positions are (column, line) points.
QPoint TextView::Private::dropPosition(QPoint drop) const
{
    const bool useFound = !isEmptyRange(found);
    const QRect removed = useFound ? found : selection;
    const bool block = !useFound && q->blockSelection();
    const QPoint first = removed.topLeft();
    const QPoint last = removed.bottomRight();
    // A block, or a range on one line, takes columns from each line it covers. Only drops on those
    // lines shift. For example, columns 3 to 7 removed and a drop at column 10 gives column 6.
    if (block || first.y() == last.y()) {
        if (drop.y() < first.y() || drop.y() > last.y())
            return drop;
        const ColumnSpan span = columnsOf(removed, block, drop.y());
        if (drop.x() >= span.to)
            drop.rx() -= span.to - span.from;
        return drop;
    }
    // A drop before the range's end is unaffected. The release only moves text dropped outside the
    // selection, so here it lies before the start.
    if (isBefore(drop, last))
        return drop;
    if (drop.y() == last.y())
        return QPoint(first.x() + drop.x() - last.x(), first.y());
    // Below the range, the drop moves up by the lines the removal joins.
    return QPoint(drop.x(), drop.y() - (last.y() - first.y()));
}

void TextView::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        pasteSelection();
        return;
    }
    // A middle press pastes and returns before the layout below. Right and other buttons do
    // nothing.
    if (event->button() != Qt::LeftButton)
        return;
    // Rows are laid out first so that rowAt() and row() describe the current geometry.
    layoutRows();
    int contentY = point.y() + d->yOffset;
    if (!d->row(rowAt(contentY))) {
        // Below the text the press takes the last row, as a user aiming at the end expects.
        const bool lastLaidOut = !d->rows.isEmpty() && d->rows.last().line == d->document->lastLine();
        // A press above the laid-out rows, or below them while the last line is not laid out, is
        // ignored.
        if (!lastLaidOut || rowAt(contentY) < d->topKey)
            return;
        contentY = rowY(d->topKey + int(d->rows.size()) - 1);
    }
    const QPoint p = positionAt(point.x() + d->xOffset, contentY);
    // A press inside the selection only records where it landed. Whether it places the cursor or
    // starts a drag is decided by the move and release handlers. A second press while the flag is
    // still set places the cursor.
    if (isInSelection(p.y(), p.x()) && !d->pressedInSelection) {
        // A drag of the selected text may follow.
        d->pressedInSelection = true;
        d->pressButtons = event->buttons();
        d->pressModifiers = event->modifiers();
        d->pressLine = p.y();
        d->pressColumn = p.x();
        d->pressPoint = point;
        return;
    }
    d->pressedInSelection = false;
    // Shift extends the selection from the cursor instead of starting anew.
    setCursorPosition(p.y(), p.x(), event->modifiers().testFlag(Qt::ShiftModifier));
    d->selecting = true;
}

void TextView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const bool inside = rect().contains(point);
    // Moves outside the view with no buttons, no modifiers and no selection in progress change
    // nothing.
    if (!inside && !d->selecting && event->buttons() == Qt::NoButton
        && event->modifiers() == Qt::NoModifier)
        return;
    if (!d->cursor->isCaretDrawn()) {
        // Out of the blink's hidden phase at once.
        d->cursor->showCaret(false);
        d->cursor->showCaret(true);
    }
    layoutRows();
    const int contentY = point.y() + d->yOffset;
    QPoint p = positionAt(point.x() + d->xOffset, contentY);
    const int key = rowAt(contentY);
    const bool belowText = !d->row(key) && key > d->document->lastLine();
    // Above the text or below its last line, the column is taken as 0.
    if (p.y() < 0 || belowText)
        p.setX(0);

    const bool leftOnly = event->buttons() == Qt::LeftButton;
    // Once the pointer leaves the selection, dragging begins. From then on the press fields hold
    // the drop point, not the press point.
    if (!d->selecting && d->pressedInSelection && (event->buttons() & Qt::LeftButton)
        && !(event->modifiers() & Qt::ShiftModifier)) {
        if (!isInSelection(p.y(), p.x())) {
            d->dragging = true;
            d->pressLine = p.y();
            d->pressColumn = p.x();
            d->pressButtons = event->buttons();
            d->pressModifiers = event->modifiers();
            setCursorPosition(p.y(), p.x(), false);
            setCursor(Qt::PointingHandCursor);
        } else {
            d->cursor->setPosition(p.y(), p.x(), true);
        }
        return;
    }
    // A drag selection extends only while the left button alone is held.
    if (d->selecting && leftOnly) {
        if (!inside) {
            // Scrolling goes on only while the pointer moves beyond an edge.
            if (point.y() < 0)
                d->vScrollBar->setValue(d->vScrollBar->value() - 1);
            else if (point.y() >= height())
                d->vScrollBar->setValue(d->vScrollBar->value() + 1);
            // Horizontal scrolling works like the vertical scrolling above.
            if (point.x() < 0)
                d->hScrollBar->setValue(d->hScrollBar->value() - 1);
            else if (point.x() >= width())
                d->hScrollBar->setValue(d->hScrollBar->value() + 1);
        }
        setCursorPosition(p.y(), p.x(), true);
        return;
    }
    const bool outsideText = p.y() < 0 || belowText;
    setCursor(outsideText || isInSelection(p.y(), p.x()) ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    // Without a drag, the press recorded inside the selection places the cursor now, with the
    // Shift state from that press.
    if (d->pressedInSelection && !d->dragging && !d->selecting) {
        // A click inside the selection places the cursor there.
        setCursorPosition(d->pressLine, d->pressColumn, d->pressModifiers.testFlag(Qt::ShiftModifier));
    } else if (d->dragging && !isInSelection(d->cursor->line(), d->cursor->column())) {
        // The modifiers and buttons come from the last drag move, so Ctrl must be held while
        // dragging.
        const bool copying = d->pressModifiers.testFlag(Qt::ControlModifier)
            && d->pressButtons.testFlag(Qt::LeftButton);
        const QPoint drop(d->pressColumn, d->pressLine);
        const bool removes = !copying && !d->document->isReadOnly();
        // The drop position follows the removal, measured while the text is there.
        const QPoint target = removes ? d->dropPosition(drop) : drop;
        // The text is taken before it is removed, and removal and insertion are one
        // undo step. A block keeps its shape.
        const QList<int> overhangs = d->document->selectionOverhangs();
        QString text;
        if (copying) {
            text = d->document->selectionAction(1 | 4);
        } else {
            // The group is kept open so that the removal and the insertion below become one undo
            // step.
            d->document->setKeepGroupOpen(true);
            text = d->document->selectionAction(2 | 4);
        }
        d->dragging = false;
        clearSelections();
        // With no text taken, nothing is inserted, but the group is still closed below.
        if (!text.isEmpty()) {
            setCursorPosition(target.y(), target.x(), false);
            if (!copying) {
                d->document->setAppendToGroup(true);
                d->document->setKeepGroupOpen(false);
            }
            d->document->insertText(text, 0, 0, overhangs);
            d->document->setAppendToGroup(false);
            emitChanged(1);
            setCursorPosition(d->cursor->line(), d->cursor->column(), false);
        }
        d->document->setKeepGroupOpen(false);
    }
    // All press and drag state is reset on every release, whichever branch ran.
    d->pressedInSelection = false;
    d->dragging = false;
    d->selecting = false;
    d->pressPoint = QPoint();
    setCursor(Qt::IBeamCursor);
}

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The selection is cleared even when the double click finds no word.
    clearSelections();
    layoutRows();
    const QPoint point = event->position().toPoint();
    const int contentY = point.y() + d->yOffset;
    if (!d->row(rowAt(contentY)))
        return;
    const QPoint p = positionAt(point.x() + d->xOffset, contentY);
    int start;
    int end;
    // wordAt() gives the word's columns through start and end. An empty word selects nothing.
    if (d->document->wordAt(p.y(), p.x(), &start, &end).isEmpty())
        return;
    // The cursor is put at the word's start first, so that extending it to the end selects the
    // whole word.
    setCursorPosition(p.y(), start, false);
    setCursorPosition(p.y(), end, true);
}

} // namespace zwwidgets
