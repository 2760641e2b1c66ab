// The tab bar's tabs and options. Geometry and scrolling are in tabbar_layout.cpp,
// mouse, keys and mnemonics in tabbar_input.cpp, painting in tabbar_painting.cpp.
#include "zwwidgets/tabbar.h"
#include "zwwidgets/tabbar_p.h"

#include <QEvent>
#include <QShortcut>
#include <QTimer>

namespace zwwidgets {

// The strip starts at one pixel and growStrip enlarges it as widths and extents become known. The
// repeat timer is a child of the bar, so it is deleted with the bar.
TabBar::Private::Private(TabBar *bar)
    : q(bar)
    , options(Icons)
    , icons(true)
    , strip(1, 1, QImage::Format_ARGB32_Premultiplied)
    , repeatTimer(new QTimer(bar))
{
}

// A linear search by id that returns -1 for an id no tab has; insertTab turns that -1 into index
// 0, the front.
int TabBar::Private::indexOf(int id) const
{
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i)->id() == id)
            return i;
    }
    return -1;
}

TabBar::TabBar(QWidget *parent, const QString &name)
    : QWidget(parent)
    , d(new Private(this))
{
    if (!name.isEmpty())
        setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(d->repeatTimer, &QTimer::timeout, this, &TabBar::breakTimeout);
}

// Tab records are plain pointers owned by the bar, and they are deleted before the private data
// that lists them.
TabBar::~TabBar()
{
    qDeleteAll(d->tabs);
    delete d;
}

int TabBar::addTab(const QString &label, int id)
{
    return addTab(label, QIcon(), id);
}

int TabBar::addTab(const QString &label, const QIcon &iconSet, int id)
{
    return insertTab(label, iconSet, d->tabs.isEmpty() ? -1 : d->tabs.last()->id(), id);
}

int TabBar::insertTab(const QString &label, const QIcon &iconSet, int afterId, int id)
{
    // A request of -1 starts at 0, and taken ids are skipped upward. With ids 0, 1 and 3 taken, -1
    // gives 2 and 3 gives 4.
    while (id == -1 || tab(id))
        ++id;
    auto *record = new Tab(label, iconSet, id);
    // The width is cached before the record is listed. The tab is not current yet, so it gets the
    // non-current allowance.
    updateTabWidth(record);
    d->setMnemonic(record);
    d->tabs.insert(d->indexOf(afterId) + 1, record);
    // A bar that had no tabs shows the new one first.
    if (d->firstVisible == -1)
        d->firstVisible = id;
    updateArrows();
    return id;
}

void TabBar::removeTab(int id)
{
    const int index = d->indexOf(id);
    if (index < 0)
        return;
    const bool wasCurrent = d->current == id;
    int successor = -1;
    if (wasCurrent) {
        // Found before deletion, because prevTab and nextTab locate the id by its index. The
        // previous enabled tab is preferred, else the next one.
        successor = prevTab(id, true);
        if (successor == -1)
            successor = nextTab(id, true);
    }
    // The first visible tab must stay a tab of the bar, or nothing would be shown.
    if (d->firstVisible == id) {
        // The tab after it if there is one, else the one before; -1 when it was the only tab.
        const int neighbour = index + 1 < d->tabs.size() ? index + 1 : index - 1;
        d->firstVisible = neighbour >= 0 ? d->tabs.at(neighbour)->id() : -1;
    }
    if (d->pressed == id)
        d->pressed = -1;
    d->removeMnemonic(id);
    delete d->tabs.takeAt(index);

    // A new current tab is announced by setCurrentTab. With no enabled tab left, the bar announces
    // -1 itself.
    if (!wasCurrent) {
        updateArrows();
    } else if (successor != -1) {
        setCurrentTab(successor);
    } else {
        d->current = -1;
        updateArrows();
        emit currentChanged(-1);
    }
}

void TabBar::clear()
{
    // Mnemonics are dropped while the records that hold their ids still exist.
    for (const Tab *record : std::as_const(d->tabs))
        d->removeMnemonic(record->id());
    qDeleteAll(d->tabs);
    d->tabs.clear();
    d->current = -1;
    d->firstVisible = -1;
    d->pressed = -1;
    updateArrows();
    emit currentChanged(-1);
}

void TabBar::setTabLabel(int id, const QString &label)
{
    Tab *record = tab(id);
    if (!record)
        return;
    record->m_label = label;
    // Both the width and the mnemonic follow from the label, and setMnemonic replaces the old
    // shortcut.
    updateTabWidth(record);
    d->setMnemonic(record);
    updateArrows();
}

QString TabBar::tabLabel(int id) const
{
    const Tab *record = tab(id);
    return record ? record->label() : QString();
}

void TabBar::setTabIconSet(int id, const QIcon &iconSet)
{
    Tab *record = tab(id);
    if (!record)
        return;
    record->m_iconSet = iconSet;
    updateTabWidth(record);
    updateArrows();
}

QIcon TabBar::tabIconSet(int id) const
{
    const Tab *record = tab(id);
    return record ? record->iconSet() : QIcon();
}

void TabBar::setTabEnabled(int id, bool enabled)
{
    Tab *record = tab(id);
    if (!record)
        return;
    record->m_enabled = enabled;
    // A disabled tab cannot be reached by the keyboard, its mnemonic included.
    if (QShortcut *shortcut = d->mnemonics.value(id))
        shortcut->setEnabled(enabled);
    // The width does not depend on being enabled, so only a repaint is needed.
    update();
}

bool TabBar::isTabEnabled(int id) const
{
    const Tab *record = tab(id);
    return record && record->isEnabled();
}

Tab *TabBar::tab(int id) const
{
    const int index = d->indexOf(id);
    return index >= 0 ? d->tabs.at(index) : nullptr;
}

int TabBar::count() const
{
    return int(d->tabs.size());
}

int TabBar::firstTab(bool enabledOnly) const
{
    for (const Tab *record : std::as_const(d->tabs)) {
        if (!enabledOnly || record->isEnabled())
            return record->id();
    }
    return -1;
}

int TabBar::lastTab(bool enabledOnly) const
{
    for (int i = int(d->tabs.size()) - 1; i >= 0; --i) {
        if (!enabledOnly || d->tabs.at(i)->isEnabled())
            return d->tabs.at(i)->id();
    }
    return -1;
}

int TabBar::prevTab(int id, bool enabledOnly) const
{
    const int index = d->indexOf(id);
    for (int i = index - 1; index >= 0 && i >= 0; --i) {
        if (!enabledOnly || d->tabs.at(i)->isEnabled())
            return d->tabs.at(i)->id();
    }
    return -1;
}

int TabBar::nextTab(int id, bool enabledOnly) const
{
    const int index = d->indexOf(id);
    // The index >= 0 test keeps an unknown id from starting the scan at the first tab.
    for (int i = index + 1; index >= 0 && i < d->tabs.size(); ++i) {
        if (!enabledOnly || d->tabs.at(i)->isEnabled())
            return d->tabs.at(i)->id();
    }
    return -1;
}

int TabBar::currentTab() const
{
    return d->current;
}

void TabBar::setOptions(unsigned int bits)
{
    d->options = bits;
    d->icons = bits & Icons;
    d->closeButton = bits & CloseButton;
    d->boldCurrent = bits & BoldCurrent;
    d->flat = bits & Flat;
    d->grip = bits & Grip;
    // The close glyph lies 28 pixels after the back arrow, at 38 to 46 pixels past the area's
    // start (see hitButtons). It therefore fits only in the wider 52-pixel area.
    d->buttonAreaWidth = d->closeButton ? 52 : 38;
    d->growStrip(d->buttonAreaWidth);
    // Icons, flat, grip and bold all change tabWidth, so every cached width is recomputed.
    for (Tab *record : std::as_const(d->tabs))
        updateTabWidth(record);
    updateArrows();
    updateGeometry();
}

unsigned int TabBar::options() const
{
    return d->options;
}

void TabBar::setOrientation(int orientation)
{
    // Out-of-range values are clamped: 7 becomes Right and -1 becomes Above.
    d->orientation = qBound(int(Above), orientation, int(Right));
    if (d->vertical())
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    // Length and thickness trade places with the orientation.
    layoutTabs();
}

int TabBar::orientation() const
{
    return d->orientation;
}

void TabBar::setCurrentTab(int id)
{
    // An unknown id is ignored without a signal. A tab that is already current is still scrolled
    // into view and announced.
    if (!selectTab(id))
        return;
    ensureVisible(id);
    emit currentChanged(id);
}

void TabBar::setAllowDragging(bool allow)
{
    d->allowDragging = allow;
}

bool TabBar::selectTab(int id)
{
    Tab *record = tab(id);
    if (!record)
        return false;
    Tab *previous = tab(d->current);
    d->current = id;
    // Both widths change, because the current tab gets its own allowance and may be bold.
    if (previous)
        updateTabWidth(previous);
    updateTabWidth(record);
    // When every tab fits before the limit, the bar scrolls back to its first tab. The list cannot
    // be empty here, since the tab was found.
    if (d->tabs.first()->id() != d->firstVisible && d->totalWidth() < d->limit())
        d->firstVisible = d->tabs.first()->id();
    updateArrows();
    return true;
}

bool TabBar::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // After polishing, a bar with no current tab makes its first enabled tab current. With none
    // enabled, firstTab gives -1 and setCurrentTab does nothing, since no tab can have that id.
    if (event->type() == QEvent::Polish && d->current == -1)
        setCurrentTab(firstTab(true));
    return handled;
}

void TabBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Tab widths are measured with the font, so each one is remeasured.
    if (event->type() == QEvent::FontChange) {
        for (Tab *record : std::as_const(d->tabs))
            updateTabWidth(record);
        updateArrows();
    }
}

} // namespace zwwidgets
