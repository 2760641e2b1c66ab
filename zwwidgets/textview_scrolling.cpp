// Scroll bars, scrolling, and following the cursor.

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview_p.h"

#include <QScrollBar>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <limits>

namespace zwwidgets {

namespace {

// Shows or hides a bar only when that changes it: each change relays the widget out.
void setBarVisible(QScrollBar *bar, bool visible)
{
    if (bar->isVisibleTo(bar->parentWidget()) != visible)
        bar->setVisible(visible);
}

// A bar with nothing to scroll: shown only in mode 2 (always).
void disableBar(QScrollBar *bar, int mode)
{
    bar->setRange(0, 0);
    bar->setEnabled(false);
    setBarVisible(bar, mode == 2);
}

} // namespace

bool TextView::Private::updateScrollBars(TextView *q)
{
    const int W = q->width();
    const int H = q->height();
    // Beyond the widest line there is room for the caret.
    const int widest = document->widestLineWidth() + spaceWidth;
    {
        const QSignalBlocker blocker(hScrollBar);
        const int range = widest - W;
        if (document->wrap()) {
            if (xOffset != 0)
                q->scroll(xOffset, 0);
            xOffset = 0;
            disableBar(hScrollBar, hMode);
        } else if (range < 1) {
            disableBar(hScrollBar, hMode);
        } else {
            hScrollBar->setRange(0, range);
            hScrollBar->setValue(xOffset);
            hScrollBar->setSingleStep(lineHeight);
            hScrollBar->setPageStep(W);
            hScrollBar->setEnabled(true);
            setBarVisible(hScrollBar, hMode != 1);
        }
    }
    {
        const QSignalBlocker blocker(vScrollBar);
        const int textHeight = document->height();
        const int top = yOffset / lineHeight;
        // An estimate never leaves the top row beyond the bar's end.
        const int extra = document->wrap() && top >= 0 && top <= document->lastLine() ? qMax(extraRows(top), topRow) : 0;
        // Wrapped, rows of lines that fit may still run past the view.
        const bool scrolled = document->wrap() && (top > 0 || topRow > 0 || rowsBelow);
        if (textHeight - H < 1 && extra == 0 && !scrolled) {
            disableBar(vScrollBar, vMode);
        } else {
            // The last line can be scrolled up to about the middle of the view; wrapped,
            // up to the top, as the rows of the lines above it may fill the view. Wrapped,
            // the bar counts a line, or each row of a top line taller than the view.
            const int last = document->lastLine();
            vScrollBar->setRange(0, document->wrap() ? last + extra : (textHeight - H / 2) / lineHeight + 1);
            vScrollBar->setValue(top + topRow);
            vScrollBar->setSingleStep(1);
            vScrollBar->setPageStep(H / lineHeight + 1);
            vScrollBar->setEnabled(true);
            setBarVisible(vScrollBar, vMode != 1);
        }
    }
    if (xOffset > 0 && widest - xOffset < W) {
        const int old = xOffset;
        xOffset = qMax(0, widest - W);
        q->scrollHorizontally(old - xOffset);
        q->updateView(true);
        return true;
    }
    return false;
}

void TextView::setVScrollBarMode(int mode)
{
    d->vMode = mode;
}

void TextView::setHScrollBarMode(int mode)
{
    d->hMode = mode;
}

int TextView::vScrollBarMode() const
{
    return d->vMode;
}

int TextView::hScrollBarMode() const
{
    return d->hMode;
}

void TextView::scrollVertically(int dy)
{
    Q_UNUSED(dy);
    layoutRows();
    update();
    refreshMargins();
}

void TextView::scrollHorizontally(int dx)
{
    if (d->document->wrap())
        return;
    if (qAbs(dx) < width())
        scroll(dx, 0);
    else
        update();
}

void TextView::hslide(int value)
{
    d->cursor->showCaret(false);
    const int old = d->xOffset;
    d->xOffset = value;
    scrollHorizontally(old - value);
    d->cursor->showCaret(true);
}

void TextView::Private::scrollUnits(int units)
{
    const int fit = viewRows();
    const int last = document->lastLine();
    int top = yOffset / lineHeight;
    for (; units > 0; --units) {
        const int rows = rowCount(top, qMax(fit, topRow + 1));
        if (rows > fit && topRow + 1 < rows) {
            ++topRow;
        } else if (top < last) {
            ++top;
            topRow = 0;
        }
    }
    for (; units < 0; ++units) {
        if (topRow > 0) {
            --topRow;
        } else if (top > 0) {
            --top;
            // Into the last row of a line taller than the view.
            topRow = rowCount(top, fit) > fit ? rowCount(top, std::numeric_limits<int>::max() - 1) - 1 : 0;
        }
    }
    yOffset = top * lineHeight;
}

void TextView::vslide(int value)
{
    d->cursor->showCaret(false);
    if (!d->document->wrap()) {
        d->yOffset = value * d->lineHeight;
        d->topRow = 0;
    } else {
        const int top = d->yOffset / d->lineHeight;
        const int delta = value - (top + d->topRow);
        if (!d->vScrollBar->isSliderDown() && qAbs(delta) <= d->vScrollBar->pageStep()) {
            d->scrollUnits(delta);
        } else {
            // The bar counts the rows of the top line, a line for every other one.
            const int extra = d->vScrollBar->maximum() - d->document->lastLine();
            if (value < top) {
                d->yOffset = value * d->lineHeight;
                d->topRow = 0;
            } else if (value <= top + extra) {
                // At the bar's end, the line's last row, however many rows were estimated.
                const int rows = value == d->vScrollBar->maximum()
                    ? d->rowCount(top, std::numeric_limits<int>::max() - 1)
                    : d->rowCount(top, value - top);
                d->topRow = value == d->vScrollBar->maximum() ? rows - 1 : qMin(value - top, rows - 1);
            } else {
                d->yOffset = (value - extra) * d->lineHeight;
                d->topRow = 0;
            }
        }
    }
    scrollVertically(0);
    if (d->document->wrap())
        d->updateScrollBars(this);
    d->cursor->showCaret(true);
}

void TextView::wheelEvent(QWheelEvent *event)
{
    QCoreApplication::sendEvent(d->vScrollBar, event);
}

void TextView::ensureCursorVisible()
{
    const int cursorLine = d->cursor->line();
    if (cursorLine != d->lastCursorLine) {
        if (d->manager->removeSpacer && d->lastCursorLine <= d->document->lastLine())
            d->document->removeTrailingSpace(d->lastCursorLine);
        d->lastCursorLine = cursorLine;
    }
    if (d->updatesHeld)
        return;
    // A hidden view without room for a row (its window not laid out yet) would scroll by
    // its tiny size and keep that offset once shown: it follows the cursor once it has
    // room (resizeEvent).
    if (!isVisible() && !d->hasRoom(size())) {
        updateView(true);
        return;
    }

    d->cursor->showCaret(false);
    layoutRows();
    const int lh = d->lineHeight;
    const int W = width();
    const int H = height();
    if (d->document->wrap()) {
        const QPoint q = pointAt(d->cursor->position());
        if (q.y() < d->yOffset || q.y() + lh > H + d->yOffset) {
            const int old = d->yOffset;
            const int oldRow = d->topRow;
            const int line = d->cursor->line();
            const int row = d->rowOf(line, d->cursor->column());
            const int fit = d->viewRows();
            int top = line;
            if (q.y() < d->yOffset) {
                // Above: its line at the top, or its row where the line is taller.
                d->topRow = row < fit ? 0 : row;
            } else if (row >= fit) {
                // Below, in a line taller than the view: its row at the bottom.
                d->topRow = row + 1 - fit;
            } else {
                // Below: the first line from which the rows down to the cursor's fit.
                int left = fit - row - 1;
                for (int rows = 0; top > 0 && (rows = d->rowCount(top - 1, left)) <= left; --top)
                    left -= rows;
                d->topRow = 0;
            }
            d->yOffset = top * lh;
            if (d->yOffset != old || d->topRow != oldRow)
                scrollVertically(old - d->yOffset);
        }
    }
    QPoint p = pointAt(d->cursor->position());
    if (!d->document->wrap() && (p.y() < d->yOffset || p.y() + lh > H + d->yOffset)) {
        const int old = d->yOffset;
        // Scrolled by whole rows, so the top row is never cut.
        const int below = p.y() + lh - H;
        d->yOffset = p.y() < d->yOffset ? p.y() : (below + lh - 1) / lh * lh;
        d->yOffset = qMax(0, d->yOffset);
        scrollVertically(old - d->yOffset);
        p = pointAt(d->cursor->position());
    }
    if (d->document->wrap()) {
        d->xOffset = 0;
    } else {
        const int sw = d->spaceWidth;
        const int old = d->xOffset;
        if (qMax(0, p.x() - sw) < d->xOffset)
            d->xOffset = qMax(0, p.x() - sw);
        else if (p.x() + sw > W + d->xOffset)
            d->xOffset = p.x() + sw - W;
        if (d->xOffset != old)
            scrollHorizontally(old - d->xOffset);
    }
    updateView(true);
    d->cursor->showCaret(true);
}

void TextView::centerLine(int line, int column)
{
    layoutRows();
    const int half = (lineAt(d->yOffset + height() - 1) - lineAt(d->yOffset)) / 2;
    setCursorPosition(line - half, 0, false);
    setCursorPosition(line + half, 0, false);
    setCursorPosition(line, column, false);
}

} // namespace zwwidgets
