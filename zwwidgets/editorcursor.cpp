/*
 * Keeps the cursor's line and column in Private, clamped to the document and with the column
 * snapped by TextBoundaries, and emits changePosition when they change. The caret is an XOR
 * I-beam: drawCaret repaints the old and new caretRect, and paintCaret draws it only while
 * caretDrawn and focused. Visibility has layers: showCaret counts nested hides, holdCaret suspends
 * the caret, and focus gates both. startCaret and stopCaret start and stop the blink timer, and
 * each tick of that timer flips caretDrawn.
 */
#include "zwwidgets/editorcursor.h"

#include "zwwidgets/editorcursor_p.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>

namespace zwwidgets {

EditorCursor::EditorCursor(TextView *view)
    : QObject(view)
    , d(new Private)
{
    d->view = view;
    d->document = view->document();
    d->manager = view->manager();
}

EditorCursor::~EditorCursor()
{
    delete d;
}

int EditorCursor::line() const
{
    return d->line;
}

int EditorCursor::column() const
{
    return d->column;
}

QPoint EditorCursor::position() const
{
    return QPoint(d->column, d->line);
}

void EditorCursor::setPosition(int line, int column, bool redraw)
{
    const int lastLine = d->document->lastLine();
    d->previousLine = d->line;
    // The old position is clamped before hiding because the hide redraws the caret there, and the
    // document may have shrunk under it.
    d->previousColumn = d->column;
    d->column = qMax(0, d->column);
    d->line = qBound(0, d->line, lastLine);
    if (redraw)
        showCaret(false);
    d->line = qBound(0, line, lastLine);
    d->column = TextBoundaries::snap(d->document->line(d->line)->text(), qMax(0, column));
    if (redraw) {
        d->view->ensureCursorVisible();
        showCaret(true);
    }
    // Only a real move emits, so setPosition(3, 5) twice in a row emits once.
    if (d->line != d->previousLine || d->column != d->previousColumn)
        emit changePosition(d->line, d->column);
}

void EditorCursor::setDesiredColumn(int column)
{
    d->desired = QPoint(column, d->line);
    // -1 makes the next vertical move measure the pixel place again, in the geometry of that
    // moment.
    d->desiredX = -1;
}

// The caret.

void EditorCursor::Private::drawCaret()
{
    column = qMax(0, column);
    line = qBound(0, line, document->lastLine());
    // Repainting the last rect erases the caret drawn there; layoutRows comes before pointAt so
    // the point reflects the current layout.
    if (!caretRect.isNull())
        view->update(caretRect);
    view->layoutRows();
    const QPoint p = view->pointAt(column, line);
    const int x = p.x() - view->xOffset() - 2;
    const int y = p.y() - view->yOffset();
    // The +2 cancels the -2 above. The rect is 5 pixels wide from p.x() minus the scroll offset,
    // and paintCaret draws inside it.
    caretRect = QRect(x + 2, y, 5, view->lineHeight() - 1);
    view->update(caretRect);
}

void EditorCursor::paintCaret(QPainter *painter) const
{
    if (!d->caretDrawn || !d->focused || d->caretRect.isNull())
        return;
    // An I-beam whose XOR stays visible on every background.
    const QRect &r = d->caretRect;
    // With x = left - 2, the stem lies at left + 2 and the serifs span left to left + 4, which is
    // the 5-pixel caretRect.
    const int x = r.left() - 2;
    const int y = r.top();
    const int bottom = r.bottom();
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter->setPen(Qt::white);
    painter->drawLine(x + 4, y, x + 4, bottom);
    painter->drawLine(x + 2, y, x + 6, y);
    painter->drawLine(x + 2, bottom, x + 6, bottom);
    painter->restore();
}

void EditorCursor::showCaret(bool on)
{
    if (on) {
        // qMax keeps an unmatched show from driving the count below zero.
        d->hideCount = qMax(0, d->hideCount - 1);
        if (d->hideCount > 0)
            return;
    } else {
        ++d->hideCount;
    }
    // Unfocused or held, the count is still kept, but nothing is started or stopped.
    if (!d->focused || d->held)
        return;
    if (on)
        d->startCaret(this);
    else
        d->stopCaret(this);
}

void EditorCursor::holdCaret(bool hold)
{
    // With no change, or without focus, only the flag is stored; focusIn starts the caret later
    // through showCaret.
    if (hold == d->held || !d->focused) {
        d->held = hold;
        return;
    }
    if (hold)
        d->stopCaret(this);
    d->held = hold;
    // Releasing restarts the caret only when no hide is still pending.
    if (!hold && d->hideCount == 0)
        d->startCaret(this);
}

void EditorCursor::Private::startCaret(EditorCursor *q)
{
    caretDrawn = true;
    // The running timer is killed first, so a restart never leaves two timers ticking.
    if (blinkTimer)
        q->killTimer(blinkTimer);
    blinkTimer = 0;
    drawCaret();
    // A flash time of 0 or less means a steady caret; half of it would be a busy timer.
    const int interval = QApplication::cursorFlashTime() / 2;
    if (interval > 0)
        blinkTimer = q->startTimer(interval);
}

void EditorCursor::Private::stopCaret(EditorCursor *q)
{
    if (blinkTimer)
        q->killTimer(blinkTimer);
    blinkTimer = 0;
    if (caretDrawn) {
        caretDrawn = false;
        // The caret is erased only while its line still exists in the document.
        if (line <= document->lastLine())
            drawCaret();
    }
}

void EditorCursor::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != d->blinkTimer) {
        QObject::timerEvent(event);
        return;
    }
    // Each tick flips the phase and repaints the rect.
    d->caretDrawn = !d->caretDrawn;
    d->drawCaret();
}

void EditorCursor::focusIn()
{
    if (d->focused)
        return;
    d->focused = true;
    showCaret(true);
}

void EditorCursor::focusOut()
{
    if (!d->focused)
        return;
    // Hides before clearing focused, because showCaret does nothing without focus and the caret
    // would stay drawn.
    showCaret(false);
    d->focused = false;
}

bool EditorCursor::isCaretDrawn() const
{
    return d->caretDrawn;
}

} // namespace zwwidgets
