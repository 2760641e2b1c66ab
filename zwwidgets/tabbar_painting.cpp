// Painting of the tab bar. Every piece is painted into the strip, in a frame where x
// runs along the bar and y across it with the page beyond y = thickness - 1, and then
// copied onto the widget: end pieces and the button area through the orientation's
// mirror or rotation, tabs unchanged or rotated as a whole.

#include "zwwidgets/tabbar.h"
#include "zwwidgets/tabbar_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <array>

namespace zwwidgets {

namespace {

// A glyph drawn point by point; rows of 'x' mark the points of its cell.
template<std::size_t Rows>
QPolygon glyph(const std::array<const char *, Rows> &rows)
{
    QPolygon points;
    for (int y = 0; y < int(Rows); ++y) {
        for (int x = 0; rows[y][x]; ++x) {
            if (rows[y][x] == 'x')
                points << QPoint(x, y);
        }
    }
    return points;
}

const QPolygon &tornEdge()
{
    static const QPolygon shape = glyph<12>({".x.", "x..", "x..", ".x.", ".x.", "..x",
                                             "..x", ".x.", ".x.", "x..", "x..", ".x."});
    return shape;
}

const QPolygon &backArrow()
{
    static const QPolygon shape = glyph<11>({".....x...", "....xx...", "...xxx...", "..xxxxxxx",
                                             ".xxxxxxxx", "xxxxxxxxx", ".xxxxxxxx", "..xxxxxxx",
                                             "...xxx...", "....xx...", ".....x..."});
    return shape;
}

const QPolygon &forwardArrow()
{
    static const QPolygon shape = glyph<11>({"...x.....", "...xx....", "...xxx...", "xxxxxxx..",
                                             "xxxxxxxx.", "xxxxxxxxx", "xxxxxxxx.", "xxxxxxx..",
                                             "...xxx...", "...xx....", "...x....."});
    return shape;
}

const QPolygon &closeCross()
{
    static const QPolygon shape = glyph<9>({"........", "........", "xx....xx", ".xx..xx.",
                                            "..xxxx..", "...xx...", "..xxxx..", ".xx..xx.",
                                            "xx....xx"});
    return shape;
}

void drawGlyph(QPainter &painter, const QPolygon &shape, int x, int y, const QColor &color)
{
    painter.setPen(color);
    painter.drawPoints(shape.translated(x, y));
}

// Torn edge repeated down the thickness, one cell every 12 rows.
void drawTornEdge(QPainter &painter, int x, int y, int thickness, const QColor &color)
{
    for (int k = 0; 6 + 12 * k < thickness; ++k)
        drawGlyph(painter, tornEdge(), x, y + 12 * k, color);
}

void drawLine(QPainter &painter, const QColor &color, int x1, int y1, int x2, int y2)
{
    painter.setPen(color);
    painter.drawLine(x1, y1, x2, y2);
}

// Line colours of the end pieces and the button area; the page side is dark when the
// bar lies below or right of the page.
struct FrameColors
{
    QColor edge;
    QColor shade;
    QColor inner;
    QColor base;
};

FrameColors frameColors(const QPalette &palette, int orientation)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const bool darkPageSide = orientation == TabBar::Below || orientation == TabBar::Right;
    return {light, dark, darkPageSide ? dark : light, darkPageSide ? dark : light};
}

// Copies the strip's first `width` columns onto the widget with the piece starting at
// `at` along the bar; only the part along [from, to) is drawn.
class StripCopier
{
public:
    StripCopier(QPainter &painter, const QImage &strip, int orientation, int thickness)
        : m_painter(painter)
        , m_strip(strip)
        , m_orientation(orientation)
        , m_thickness(thickness)
    {
    }

    void copyPiece(int at, int width, int from, int to) { copy(frameMapping(at), width, from, to); }
    void copyTab(int at, int width, int from, int to) { copy(tabMapping(at, width), width, from, to); }

private:
    // End pieces and the button area: mirrored below the page, turned beside it.
    QTransform frameMapping(int at) const
    {
        switch (m_orientation) {
        case TabBar::Below:
            return QTransform(1, 0, 0, -1, at, m_thickness);
        case TabBar::Left:
            return QTransform(0, 1, 1, 0, 0, at);
        case TabBar::Right:
            return QTransform(0, 1, -1, 0, m_thickness, at);
        default:
            return QTransform::fromTranslate(at, 0);
        }
    }

    // Tabs: below the page the label mirrors its own frame; beside it the whole tab
    // turns, reading upwards on the left and downwards on the right.
    QTransform tabMapping(int at, int width) const
    {
        switch (m_orientation) {
        case TabBar::Left:
            return QTransform(0, -1, 1, 0, 0, at + width);
        case TabBar::Right:
            return QTransform(0, 1, -1, 0, m_thickness, at);
        default:
            return QTransform::fromTranslate(at, 0);
        }
    }

    void copy(const QTransform &mapping, int width, int from, int to)
    {
        if (to <= from || width <= 0)
            return;
        const bool vertical = m_orientation == TabBar::Left || m_orientation == TabBar::Right;
        const QRect clip = vertical ? QRect(0, from, m_thickness, to - from)
                                    : QRect(from, 0, to - from, m_thickness);
        const qreal ratio = m_strip.devicePixelRatio();
        m_painter.save();
        m_painter.setClipRect(clip);
        m_painter.setTransform(mapping);
        m_painter.drawImage(QRectF(0, 0, width, m_thickness), m_strip,
                            QRectF(0, 0, width * ratio, m_thickness * ratio));
        m_painter.restore();
    }

    QPainter &m_painter;
    const QImage &m_strip;
    int m_orientation;
    int m_thickness;
};

} // namespace

void TabBar::paintEvent(QPaintEvent *)
{
    const int thickness = d->thickness();
    const int length = d->length();
    const int limit = d->limit();
    const int bottom = thickness - 1;
    d->growStrip(length);

    const QPalette palette = this->palette();
    const FrameColors colors = frameColors(palette, d->orientation);
    const QColor fill = palette.color(d->flat ? QPalette::Midlight : QPalette::Window);

    QPainter widgetPainter(this);
    QPainter painter(&d->strip);
    painter.setFont(font());
    StripCopier copier(widgetPainter, d->strip, d->orientation, thickness);
    auto clearPiece = [&](int width) { painter.fillRect(0, 0, width, thickness, fill); };

    // Start piece: a torn edge when tabs are scrolled out before the first visible one.
    int width = tabStart();
    if (d->backUsable) {
        width = d->current == d->firstVisible ? 5 : 7;
        clearPiece(width);
        drawTornEdge(painter, 0, 6, thickness, colors.edge);
        if (!d->flat) {
            drawLine(painter, colors.inner, 1, 5, width - 1, 5);
            drawLine(painter, colors.shade, width - 1, 5, width - 1, thickness - 2);
        }
    } else {
        clearPiece(width);
    }
    drawLine(painter, colors.base, 0, bottom, width - 1, bottom);
    copier.copyPiece(0, width, 0, width);

    // Tabs from the first visible one; the current tab overlaps its neighbours by 2 px.
    QPalette disabled = palette;
    disabled.setCurrentColorGroup(QPalette::Disabled);
    int x = tabStart();
    const Tab *lastDrawn = nullptr;
    for (int i = qMax(0, d->indexOf(d->firstVisible)); i < d->tabs.size() && x < limit; ++i) {
        Tab *record = d->tabs.at(i);
        const bool current = d->isCurrent(record);
        const int start = current ? x - 2 : x;
        const int tabWidth = record->width() + (current ? 4 : 0);
        int from = start;
        int to = start + tabWidth;
        if (lastDrawn && d->isCurrent(lastDrawn))
            from += 2;
        if (i + 1 < d->tabs.size() && d->isCurrent(d->tabs.at(i + 1)))
            to -= 2;
        painter.save();
        clearPiece(tabWidth);
        paintLabel(&painter, record->isEnabled() ? palette : disabled, record);
        painter.restore();
        copier.copyTab(start, tabWidth, from, qMin(to, limit));
        x += record->width();
        lastDrawn = record;
        if (current && x >= limit - 2)
            break;
    }

    // The rest of the tab area up to the end piece.
    const bool lastDrawnCurrent = lastDrawn && d->isCurrent(lastDrawn);
    const int restFrom = x + (lastDrawnCurrent ? 2 : 0);
    if (restFrom < limit) {
        clearPiece(limit - restFrom);
        drawLine(painter, colors.base, 0, bottom, limit - restFrom - 1, bottom);
        copier.copyPiece(restFrom, limit - restFrom, restFrom, limit);
    }

    // End piece: a torn edge when the last tab does not fit.
    const bool allFit = d->tabs.isEmpty() || tabRect(d->tabs.last()->id()).right() < limit;
    clearPiece(5);
    if (allFit) {
        drawLine(painter, colors.base, 0, bottom, 5, bottom);
    } else if (lastDrawnCurrent) {
        painter.fillRect(0, 3, 5, thickness - 3, palette.color(QPalette::Window));
        if (!d->flat)
            drawLine(painter, colors.base, 3, bottom, 4, bottom);
        drawTornEdge(painter, 2, 3, thickness, colors.shade);
        drawLine(painter, colors.inner, 0, 3, 2, 3);
    } else {
        drawTornEdge(painter, 2, 5, thickness, colors.shade);
        if (!d->flat) {
            drawLine(painter, colors.inner, 0, 5, 2, 5);
            drawLine(painter, colors.base, 0, bottom, 4, bottom);
        }
    }
    copier.copyPiece(limit, 5, limit, limit + 5);

    // Button area: the scroll arrows and the close cross.
    const int area = d->buttonAreaWidth;
    clearPiece(area);
    if (d->backUsable || d->forwardUsable || d->closeButton) {
        if (d->flat) {
            drawLine(painter, colors.base, 0, bottom, area - 1, bottom);
        } else {
            drawLine(painter, colors.shade, area - 1, 3, area - 1, bottom);
            painter.setPen(colors.inner);
            const QPoint corner[] = {{area - 2, 3}, {5, 3}, {3, 5}};
            painter.drawPolyline(corner, 3);
            drawLine(painter, colors.edge, 3, 5, 3, bottom);
            drawLine(painter, colors.base, 3, bottom, 0, bottom);
        }
        const int y0 = (thickness - 11) / 2 + 2;
        const QColor foreground = palette.color(QPalette::WindowText);
        const QColor mid = palette.color(QPalette::Mid);
        auto glyphColor = [&](bool usable) { return usable && isEnabled() ? foreground : mid; };
        const int back = d->backHeld ? 1 : 0;
        const int forward = d->forwardHeld ? 1 : 0;
        drawGlyph(painter, backArrow(), 10 + back, y0 + back, glyphColor(d->backUsable));
        drawGlyph(painter, forwardArrow(), 24 + forward, y0 + forward, glyphColor(d->forwardUsable));
        if (d->closeButton) {
            const int close = d->closeHeld ? 1 : 0;
            drawGlyph(painter, closeCross(), 38 + close, y0 + close, glyphColor(!d->tabs.isEmpty()));
        }
    } else {
        drawLine(painter, colors.base, 0, bottom, area - 1, bottom);
    }
    copier.copyPiece(length - area, area, length - area, length);
}

void TabBar::paintLabel(QPainter *painter, const QPalette &colorGroup, Tab *tab)
{
    const int thickness = d->thickness();
    const bool current = d->isCurrent(tab);
    const bool active = tab->isEnabled() && isEnabled();
    const int top = current ? 3 : 5;
    const int width = tab->width() + (current ? 4 : 0);
    // Below the page the tab opens upwards: its frame is mirrored within the thickness
    // and its content moves 3 px towards the page.
    const bool mirrored = d->orientation == Below;
    const int shift = mirrored ? -3 : 0;
    auto across = [&](int y) { return mirrored ? thickness - 1 - y : y; };
    auto line = [&](const QColor &color, int x1, int y1, int x2, int y2) {
        drawLine(*painter, color, x1, across(y1), x2, across(y2));
    };

    const QColor light = colorGroup.color(QPalette::Light);
    const QColor dark = colorGroup.color(QPalette::Dark);
    QColor leftEdge = light;
    QColor rightEdge = dark;
    QColor topEdge = light;
    QColor bottomLine = light;
    if (d->orientation == Below || d->orientation == Right) {
        topEdge = dark;
        bottomLine = dark;
    } else if (d->orientation == Left) {
        leftEdge = dark;
        rightEdge = light;
    }

    int x = 3;
    if (current || !d->flat) {
        const QRect body(0, mirrored ? 0 : top, width, thickness - top);
        painter->fillRect(body, colorGroup.color(QPalette::Window));
        line(topEdge, width - 1, top, 0, top);
        line(leftEdge, 0, top, 0, thickness - 1);
        line(rightEdge, width - 1, thickness - 1, width - 1, top);
        if (d->grip) {
            const int y1 = qMin(across(top + 3), across(thickness - 3));
            const int y2 = qMax(across(top + 3), across(thickness - 3));
            qDrawShadeLine(painter, 6, y1, 6, y2, colorGroup, false);
            qDrawShadeLine(painter, 9, y1, 9, y2, colorGroup, false);
            x = 12;
        }
    } else {
        const QColor midlight = colorGroup.color(QPalette::Midlight);
        painter->fillRect(0, 0, width, thickness, midlight);
        const int end = d->orientation == Left ? 0 : width - 1;
        line(midlight.darker(120), end, top, end, thickness - 2);
    }
    if (!current)
        line(bottomLine, 0, thickness - 1, width - 1, thickness - 1);

    if (d->icons && !tab->iconSet().isNull()) {
        x += 2;
        const QIcon::Mode mode = !active ? QIcon::Disabled : current ? QIcon::Active : QIcon::Normal;
        const QPixmap pixmap = tab->iconSet().pixmap(QSize(16, 16), devicePixelRatioF(), mode, QIcon::Off);
        const QSize size = pixmap.deviceIndependentSize().toSize();
        painter->drawPixmap(x, (thickness - size.height() + 4) / 2 + shift, pixmap);
        x += size.width();
    }

    x += 3;
    const QFont font = d->labelFont(tab);
    painter->setFont(font);
    QPalette text = colorGroup;
    // RGB(0, 0, 200) is a subclass's mark and survives on tabs that are not current.
    if (!current && colorGroup.color(QPalette::WindowText).rgba() != qRgb(0, 0, 200))
        text.setColor(colorGroup.currentColorGroup(), QPalette::WindowText, dark.darker(200));
    const int textWidth = QFontMetrics(font).horizontalAdvance(Private::plainLabel(tab->label()));
    const int textHeight = thickness - top - 5;
    style()->drawItemText(painter, QRect(x, top + shift, textWidth + 1, textHeight),
                          Qt::AlignLeft | Qt::AlignBottom | Qt::TextShowMnemonic, text, active,
                          tab->label(), QPalette::WindowText);

    if (active && current && hasFocus()) {
        painter->setPen(colorGroup.color(QPalette::Mid));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(x - 2, top + 3 + shift, textWidth + 4, textHeight - 1);
    }
}

} // namespace zwwidgets
