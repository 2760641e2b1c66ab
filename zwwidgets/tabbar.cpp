#include "zwwidgets/tabbar.h"
#include "zwwidgets/tabbar_p.h"

#include <QFontMetrics>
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

TabBar::Private::Private(TabBar *bar)
    : q(bar)
    , options(Icons)
    , icons(true)
    , strip(1, 1, QImage::Format_ARGB32_Premultiplied)
    , repeatTimer(new QTimer(bar))
{
}

int TabBar::Private::indexOf(int id) const
{
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i)->id() == id)
            return i;
    }
    return -1;
}

int TabBar::Private::length() const
{
    return vertical() ? q->height() : q->width();
}

int TabBar::Private::thickness() const
{
    return vertical() ? q->width() : q->height();
}

QPoint TabBar::Private::toStrip(const QPoint &pos) const
{
    switch (orientation) {
    case Below:
        return QPoint(pos.x(), thickness() - 1 - pos.y());
    case Left:
        return QPoint(pos.y(), pos.x());
    case Right:
        return QPoint(pos.y(), thickness() - 1 - pos.x());
    default:
        return pos;
    }
}

int TabBar::Private::totalWidth() const
{
    int sum = 0;
    for (const Tab *tab : tabs)
        sum += tab->width();
    return sum;
}

QRect TabBar::Private::buttonArea() const
{
    const int at = length() - buttonAreaWidth;
    return vertical() ? QRect(0, at, thickness(), buttonAreaWidth)
                      : QRect(at, 0, buttonAreaWidth, thickness());
}

QFont TabBar::Private::labelFont(const Tab *tab) const
{
    QFont font = q->font();
    if (boldCurrent && isCurrent(tab))
        font.setBold(true);
    return font;
}

QString TabBar::Private::plainLabel(const QString &label)
{
    QString text = label;
    int i = 0;
    while ((i = int(text.indexOf(QLatin1Char('&'), i))) >= 0 && i < text.length() - 1)
        text.remove(i++, 1);
    return text;
}

void TabBar::Private::growStrip(int width)
{
    const int height = qMax(1, thickness());
    const QSize size = strip.deviceIndependentSize().toSize();
    const qreal ratio = q->devicePixelRatioF();
    if (width <= size.width() && height == size.height() && ratio == strip.devicePixelRatio())
        return;
    strip = QImage(QSize(qMax(width, size.width()), height) * ratio, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(ratio);
}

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
    const int y0 = (thickness() - 11) / 2 + 2;
    const QRect back(length() - buttonAreaWidth + 10, y0, 9, 11);
    backHeld = backUsable && back.contains(at);
    forwardHeld = forwardUsable && back.translated(14, 0).contains(at);
    closeHeld = back.translated(28, 0).contains(at);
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
    while (id == -1 || tab(id))
        ++id;
    auto *record = new Tab(label, iconSet, id);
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
        successor = prevTab(id, true);
        if (successor == -1)
            successor = nextTab(id, true);
    }
    // The first visible tab must stay a tab of the bar, or nothing would be shown.
    if (d->firstVisible == id) {
        const int neighbour = index + 1 < d->tabs.size() ? index + 1 : index - 1;
        d->firstVisible = neighbour >= 0 ? d->tabs.at(neighbour)->id() : -1;
    }
    if (d->pressed == id)
        d->pressed = -1;
    d->removeMnemonic(id);
    delete d->tabs.takeAt(index);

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
    d->buttonAreaWidth = d->closeButton ? 52 : 38;
    d->growStrip(d->buttonAreaWidth);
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

QSize TabBar::sizeHint() const
{
    int thickness = fontMetrics().height();
    if (d->icons)
        thickness = qMax(thickness, 14);
    thickness += 12;
    const int length = d->buttonAreaWidth + 28;
    return d->vertical() ? QSize(thickness, length) : QSize(length, thickness);
}

void TabBar::setCurrentTab(int id)
{
    if (!selectTab(id))
        return;
    ensureVisible(id);
    emit currentChanged(id);
}

void TabBar::setAllowDragging(bool allow)
{
    d->allowDragging = allow;
}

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

bool TabBar::selectTab(int id)
{
    Tab *record = tab(id);
    if (!record)
        return false;
    Tab *previous = tab(d->current);
    d->current = id;
    if (previous)
        updateTabWidth(previous);
    updateTabWidth(record);
    if (d->tabs.first()->id() != d->firstVisible && d->totalWidth() < d->limit())
        d->firstVisible = d->tabs.first()->id();
    updateArrows();
    return true;
}

void TabBar::ensureVisible(int id)
{
    const int limit = d->limit();
    bool reached = false;
    for (const Tab *record : std::as_const(d->tabs)) {
        if (!reached && record->id() != d->firstVisible) {
            if (record->id() == id) {
                d->firstVisible = id;
                break;
            }
            continue;
        }
        reached = true;
        if (record->id() != d->firstVisible && tabRect(record->id()).right() > limit)
            d->firstVisible = nextTab(d->firstVisible);
        if (record->id() == id)
            break;
    }
    updateArrows();
}

void TabBar::updateArrows()
{
    if (d->tabs.isEmpty()) {
        d->backUsable = false;
        d->forwardUsable = false;
    } else {
        const int last = d->tabs.last()->id();
        d->backUsable = d->tabs.first()->id() != d->firstVisible;
        d->forwardUsable = last != d->firstVisible && tabRect(last).right() >= d->limit();
    }
    update();
}

int TabBar::tabWidth(const Tab *tab) const
{
    int allowance;
    if (d->isCurrent(tab))
        allowance = d->grip ? 12 : 4;
    else
        allowance = d->flat ? 4 : 12;
    const int text = QFontMetrics(d->labelFont(tab)).horizontalAdvance(Private::plainLabel(tab->label()));
    const int icon = d->icons && !tab->iconSet().isNull() ? 19 : 0;
    return allowance + text + icon + 8;
}

void TabBar::updateTabWidth(Tab *tab)
{
    tab->m_width = tabWidth(tab);
    d->growStrip(tab->m_width + 4);
}

int TabBar::tabStart() const
{
    int start = d->tabs.isEmpty() ? 0 : 2;
    if ((!d->tabs.isEmpty() && d->tabs.first()->id() != d->firstVisible) || d->flat)
        start += 5;
    return start;
}

QRect TabBar::tabRect(int id) const
{
    const int first = d->indexOf(d->firstVisible);
    const int index = d->indexOf(id);
    if (index < 0 || first < 0 || index < first)
        return QRect();
    int x = tabStart();
    for (int i = first; i < index; ++i)
        x += d->tabs.at(i)->width();
    QRect rect(x, 0, d->tabs.at(index)->width(), d->thickness());
    if (id == d->current)
        rect.adjust(-2, 0, 2, 0);
    return rect;
}

int TabBar::tabAt(const QPoint &pos) const
{
    const int first = d->indexOf(d->firstVisible);
    if (first < 0)
        return -1;
    const QPoint at = d->toStrip(pos);
    if (at.x() < tabStart())
        return first > 0 ? d->tabs.at(first - 1)->id() : -1;
    if (at.x() >= d->length() - d->buttonAreaWidth)
        return -1;
    for (int i = first; i < d->tabs.size(); ++i) {
        const int id = d->tabs.at(i)->id();
        const QRect rect = tabRect(id);
        if (rect.left() > at.x())
            break;
        if (rect.contains(at))
            return id;
    }
    return -1;
}

void TabBar::scrollTabs(bool forward)
{
    if (!(forward ? d->forwardUsable : d->backUsable))
        return;
    d->firstVisible = d->tabs.at(d->indexOf(d->firstVisible) + (forward ? 1 : -1))->id();
    updateArrows();
}

void TabBar::layoutTabs()
{
    d->growStrip(d->length());
    if (!d->tabs.isEmpty() && d->tabs.first()->id() != d->firstVisible && d->totalWidth() < d->limit())
        d->firstVisible = d->tabs.first()->id();
    updateArrows();
}

bool TabBar::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish && d->current == -1)
        setCurrentTab(firstTab(true));
    return handled;
}

void TabBar::resizeEvent(QResizeEvent *)
{
    layoutTabs();
}

void TabBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        for (Tab *record : std::as_const(d->tabs))
            updateTabWidth(record);
        updateArrows();
    }
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    d->pressed = tabAt(pos);
    if (!isTabEnabled(d->pressed))
        d->pressed = -1;
    if (event->button() == Qt::RightButton) {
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
    selectTab(d->pressed);
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = d->pressed;
    d->pressed = -1;
    if (event->button() == Qt::RightButton) {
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
    if (target != -1 && target != d->current)
        setCurrentTab(target);
}

} // namespace zwwidgets
