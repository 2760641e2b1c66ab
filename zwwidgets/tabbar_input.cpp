// Input of the tab bar: presses on tabs and on the scroll arrows and close button,
// drag reordering and drags out of the bar, keys and tab mnemonics.
#include "zwwidgets/tabbar.h"
#include "zwwidgets/tabbar_p.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

namespace zwwidgets {

namespace {
// Repeat intervals of a held scroll arrow: after a press, and after a move onto it.
constexpr int PressRepeat = 250;
constexpr int MoveRepeat = 500;
} // namespace

// Uses the key sequence QKeySequence::mnemonic takes from the label's "&" marker. The tab's
// earlier shortcut is removed first, and a label without a marker gets none.
void TabBar::Private::setMnemonic(const Tab *tab)
{
    removeMnemonic(tab->id());
    const QKeySequence key = QKeySequence::mnemonic(tab->label());
    if (key.isEmpty())
        return;
    auto *shortcut = new QShortcut(key, q);
    shortcut->setEnabled(tab->isEnabled());
    const int id = tab->id();
    TabBar *bar = q;
    // The lambda holds the id rather than the record, so the shortcut stays correct after tabs are
    // reordered.
    QObject::connect(shortcut, &QShortcut::activated, bar, [bar, id] { bar->setCurrentTab(id); });
    mnemonics.insert(id, shortcut);
}

void TabBar::Private::removeMnemonic(int id)
{
    delete mnemonics.take(id);
}

void TabBar::Private::hitButtons(const QPoint &pos)
{
    // The glyphs are painted in the strip frame, so the hit test works there too.
    const QPoint at = toStrip(pos);
    // Centres the 11-pixel glyphs across the bar, two pixels low. A thickness of 30 gives y0 = 11.
    const int y0 = (thickness() - 11) / 2 + 2;
    const QRect back(length() - buttonAreaWidth + 10, y0, 9, 11);
    backHeld = backUsable && back.contains(at);
    // The back, forward and close glyphs sit 14 pixels apart. An arrow counts as held only while
    // it can scroll; the close glyph always counts.
    forwardHeld = forwardUsable && back.translated(14, 0).contains(at);
    closeHeld = back.translated(28, 0).contains(at);
}

// Runs on each tick of the repeat timer while an arrow is held, scrolling one tab per tick.
// scrollTabs does nothing once that arrow is no longer usable.
void TabBar::breakTimeout()
{
    if (d->backHeld) {
        update(d->buttonArea());
        scrollTabs(false);
    }
    if (d->forwardHeld) {
        update(d->buttonArea());
        scrollTabs(true);
    }
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    d->pressed = tabAt(pos);
    // isTabEnabled is false for -1, so a press off the tabs or on a disabled tab presses nothing.
    if (!isTabEnabled(d->pressed))
        d->pressed = -1;
    if (event->button() == Qt::RightButton) {
        // A right press only makes the tab current; the release reports it.
        if (d->pressed != -1)
            setCurrentTab(d->pressed);
        return;
    }
    d->dragging = false;
    d->hitButtons(pos);
    if (d->backHeld || d->forwardHeld) {
        update(d->buttonArea());
        d->repeatTimer->start(PressRepeat);
    } else if (d->closeHeld) {
        update(d->buttonArea());
    }
    // The tab is drawn as current at once, but currentChanged waits for the release.
    selectTab(d->pressed);
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = d->pressed;
    d->pressed = -1;
    if (event->button() == Qt::RightButton) {
        // Reports the pressed id, which is -1 when the press hit no enabled tab.
        emit tabRightButtonPressed(pressed, event->globalPosition().toPoint());
        return;
    }
    d->repeatTimer->stop();
    if (d->dragging) {
        // An arrow held when the drag began is let go with it.
        d->dragging = false;
        d->backHeld = d->forwardHeld = d->closeHeld = false;
        update(d->buttonArea());
        emit finishTabDrag(event);
        return;
    }
    // Letting go of an arrow scrolls once more, so a quick click scrolls by one tab.
    if (d->backHeld) {
        d->backHeld = false;
        update(d->buttonArea());
        scrollTabs(false);
    }
    if (d->forwardHeld) {
        d->forwardHeld = false;
        update(d->buttonArea());
        scrollTabs(true);
    }
    if (d->closeHeld) {
        d->closeHeld = false;
        update(d->buttonArea());
        // Close applies to the current tab, not to the one pressed.
        emit closeTab(d->current);
        return;
    }
    if (tab(pressed))
        setCurrentTab(pressed);
}

void TabBar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || event->buttons() == Qt::RightButton || !d->allowDragging)
        return;
    const QPoint pos = event->position().toPoint();
    // Leaving the bar with a button held starts a drag out of it, carrying the pressed id, which
    // may be -1. Further moves outside continue the drag, and coming back into the bar cancels it.
    if (!rect().contains(pos)) {
        if (d->dragging) {
            emit continueTabDrag(event);
        } else {
            d->dragging = true;
            emit startTabDrag(d->pressed, event);
        }
        return;
    }
    if (d->dragging) {
        d->dragging = false;
        emit cancelTabDrag(event);
    }
    const bool wasBack = d->backHeld;
    const bool wasForward = d->forwardHeld;
    const bool wasClose = d->closeHeld;
    d->hitButtons(pos);
    // start restarts the timer, so while the pointer keeps moving over an arrow, the next scroll
    // comes 500 ms after the last move.
    if (d->backHeld || d->forwardHeld)
        d->repeatTimer->start(MoveRepeat);
    else
        d->repeatTimer->stop();
    if (wasBack != d->backHeld || wasForward != d->forwardHeld || wasClose != d->closeHeld)
        update(d->buttonArea());

    const int over = tabAt(pos);
    if (tab(d->pressed) && over != -1 && over != d->pressed)
        moveDraggedTab(over, pos);
}

void TabBar::moveDraggedTab(int over, const QPoint &pos)
{
    const int from = d->indexOf(d->pressed);
    const int to = d->indexOf(over);
    const int oldFirst = d->firstVisible;
    // The first shown tab keeps its place on screen. A dragged first tab hands that role to the
    // tab after it, and a tab dragged onto the first shown tab takes over its role. Example: A B C
    // D with B shown first; dragging D onto B gives A D B C with D shown first.
    if (d->pressed == d->firstVisible) {
        if (from + 1 < d->tabs.size())
            d->firstVisible = d->tabs.at(from + 1)->id();
    } else if (over == d->firstVisible) {
        d->firstVisible = d->pressed;
    }
    d->tabs.move(from, to);
    // Tabs of different widths could swap back and forth under a still pointer:
    // keep the move only when the pointer is over the dragged tab afterwards.
    if (tabAt(pos) == d->pressed) {
        updateArrows();
        emit changeTabsOrder(from, to);
    } else {
        d->tabs.move(to, from);
        d->firstVisible = oldFirst;
    }
}

void TabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit tabDoubleClick(tabAt(event->position().toPoint()));
}

void TabBar::keyPressEvent(QKeyEvent *event)
{
    int target;
    switch (event->key()) {
    case Qt::Key_Home:
        target = firstTab(true);
        break;
    case Qt::Key_End:
        target = lastTab(true);
        break;
    // Down and Up act like Right and Left so that a vertical bar works too, and disabled tabs are
    // skipped.
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = nextTab(d->current, true);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        target = prevTab(d->current, true);
        break;
    default:
        event->ignore();
        return;
    }
    // No signal when the target is already current or there is no target, as happens when no tab
    // is current.
    if (target != -1 && target != d->current)
        setCurrentTab(target);
}

} // namespace zwwidgets
