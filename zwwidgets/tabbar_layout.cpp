// Geometry of the tab bar: extents, tab widths and rectangles, the first tab shown
// and which scroll arrows can be used.
#include "zwwidgets/tabbar.h"
#include "zwwidgets/tabbar_p.h"

#include <QFontMetrics>

namespace zwwidgets {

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
    // Below mirrors across the bar, Left swaps x and y, and Right swaps and mirrors. On a right
    // bar 30 pixels wide, (5, 100) becomes (100, 24).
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
    // Removing an "&" moves i past the character after it, so "&&" keeps one "&" and a trailing
    // "&" stays. "&File" becomes "File".
    while ((i = int(text.indexOf(QLatin1Char('&'), i))) >= 0 && i < text.length() - 1)
        text.remove(i++, 1);
    return text;
}

void TabBar::Private::growStrip(int width)
{
    const int height = qMax(1, thickness());
    const QSize size = strip.deviceIndependentSize().toSize();
    const qreal ratio = q->devicePixelRatioF();
    // The width only ever grows. The strip is also rebuilt when its height no longer matches the
    // thickness or the device pixel ratio changes.
    if (width <= size.width() && height == size.height() && ratio == strip.devicePixelRatio())
        return;
    // Sized in device pixels. Asking for 80 when the strip is 100 by 30 at ratio 1, with the ratio
    // now 2, gives 200 by 60 pixels, or 100 by 30 logical. The old contents are not copied.
    strip = QImage(QSize(qMax(width, size.width()), height) * ratio, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(ratio);
}

QSize TabBar::sizeHint() const
{
    int thickness = fontMetrics().height();
    if (d->icons)
        thickness = qMax(thickness, 14);
    // With a 17-pixel font and icons, the bar is 17 + 12 = 29 thick and 38 + 28 = 66 long without
    // a close button.
    thickness += 12;
    const int length = d->buttonAreaWidth + 28;
    return d->vertical() ? QSize(thickness, length) : QSize(length, thickness);
}

void TabBar::ensureVisible(int id)
{
    const int limit = d->limit();
    bool reached = false;
    for (const Tab *record : std::as_const(d->tabs)) {
        // Before the first shown tab is reached, the target lies scrolled out at the start, so it
        // becomes the first shown tab.
        if (!reached && record->id() != d->firstVisible) {
            if (record->id() == id) {
                d->firstVisible = id;
                break;
            }
            continue;
        }
        reached = true;
        // After that, each tab up to the target that ends past the limit scrolls the bar by one
        // tab. tabRect uses the updated first tab, so every step moves the remaining tabs left.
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
        // Back is usable while a tab is scrolled out at the start. Forward is usable while the
        // last tab reaches the limit and is not itself the first shown.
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
    // A non-current, non-flat tab with a 30-pixel label and an icon is 12 + 30 + 19 + 8 = 69 wide.
    return allowance + text + icon + 8;
}

void TabBar::updateTabWidth(Tab *tab)
{
    tab->m_width = tabWidth(tab);
    // Four more than the tab, matching the two pixels tabRect adds on each side of the current
    // tab, so the widest painted tab fits.
    d->growStrip(tab->m_width + 4);
}

int TabBar::tabStart() const
{
    int start = d->tabs.isEmpty() ? 0 : 2;
    // Five more when tabs are scrolled out at the start or the bar is flat, giving 2 + 5 = 7.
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
        // Where the widened current tab overlaps a neighbour, the earlier tab in the list wins,
        // because the first match is returned.
        if (rect.contains(at))
            return id;
    }
    return -1;
}

void TabBar::scrollTabs(bool forward)
{
    if (!(forward ? d->forwardUsable : d->backUsable))
        return;
    // The usable flags keep the step in range: back means the first shown tab is not the first,
    // and forward means it is not the last.
    d->firstVisible = d->tabs.at(d->indexOf(d->firstVisible) + (forward ? 1 : -1))->id();
    updateArrows();
}

void TabBar::layoutTabs()
{
    // The whole bar is painted into the strip, so the strip is kept at least as long as the bar.
    d->growStrip(d->length());
    if (!d->tabs.isEmpty() && d->tabs.first()->id() != d->firstVisible && d->totalWidth() < d->limit())
        d->firstVisible = d->tabs.first()->id();
    updateArrows();
}

void TabBar::resizeEvent(QResizeEvent *)
{
    layoutTabs();
}

} // namespace zwwidgets
