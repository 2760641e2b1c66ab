// Scroll bars, scrolling, and following the cursor.

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview_p.h"

#include <QScrollBar>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QWheelEvent>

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
        if (textHeight - H < 1) {
            disableBar(vScrollBar, vMode);
        } else {
            // The last line can be scrolled up to about the middle of the view; wrapped,
            // up to the top, as the rows of the lines above it may fill the view.
            const int last = document->lastLine();
            vScrollBar->setRange(0, document->wrap() ? last : (textHeight - H / 2) / lineHeight + 1);
            vScrollBar->setValue(yOffset / lineHeight);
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

void TextView::vslide(int value)
{
    d->cursor->showCaret(false);
    d->yOffset = value * d->lineHeight;
    scrollVertically(0);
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

    d->cursor->showCaret(false);
    layoutRows();
    const int lh = d->lineHeight;
    const int W = width();
    const int H = height();
    if (d->document->wrap()) {
        // A line, not a row, is at the top, and a row's y counts the rows of the lines
        // laid out above it: find the top line that shows the cursor's row.
        const int old = d->yOffset;
        const int line = d->cursor->line();
        int top = qMin(d->yOffset / lh, line);
        // Every line has a row at least, so no line further up can show the cursor.
        top = qMax(top, line - qMax(1, H / lh) + 1);
        for (;; ++top) {
            d->yOffset = top * lh;
            layoutRows();
            const QPoint q = pointAt(d->cursor->position());
            if (top == line || q.y() + lh <= H + d->yOffset)
                break;
        }
        if (d->yOffset != old)
            scrollVertically(old - d->yOffset);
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
