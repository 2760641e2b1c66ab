/*
 * Shared painting helpers: a transparent ARGB32 canvas, a gradient fill with an optional outline,
 * a cloud path, and the program's mark and name. programMark shades a blue rounded tile and a
 * cloud with shaded, then strokes a prompt sign over the cloud. programName shrinks a bold font
 * until the name fits. Each helper that takes a painter saves and restores its state, so callers
 * keep their pen, brush and hints.
 */
#include "paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace Paint {

QImage canvas(const QSize &size)
{
    // A new QImage's pixels are not initialised, so the canvas must be filled to start
    // transparent.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void shaded(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal outline)
{
    const QRectF bounds = path.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    // The gradient runs over the path's bounds, from 135% lighter at the top to 110% darker at the
    // bottom.
    gradient.setColorAt(0, colour.lighter(135));
    gradient.setColorAt(1, colour.darker(110));
    painter.save();
    // An outline of 0 or less draws no border; otherwise the border is a pen 160% darker, of that
    // width.
    painter.setPen(outline > 0 ? QPen(colour.darker(160), outline) : QPen(Qt::NoPen));
    painter.setBrush(gradient);
    painter.drawPath(path);
    painter.restore();
}

QPainterPath cloud(const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    // Maps fractions of the rectangle to points; at(0.5, 0.5) is its centre.
    auto at = [&r, w, h](qreal x, qreal y) { return QPointF(r.left() + x * w, r.top() + y * h); };
    QPainterPath path;
    // A rounded bar across the lower middle, plus three ellipses sized as fractions of the width
    // and height for the puffs. united and simplified merge them into one outline, so a stroke
    // shows no inner edges.
    path.addRoundedRect(QRectF(at(0.16, 0.47), at(0.84, 0.74)), 0.13 * h, 0.13 * h);
    QPainterPath puff;
    puff.addEllipse(at(0.36, 0.50), 0.17 * w, 0.17 * h);
    puff.addEllipse(at(0.56, 0.40), 0.22 * w, 0.22 * h);
    puff.addEllipse(at(0.72, 0.54), 0.13 * w, 0.13 * h);
    return path.united(puff).simplified();
}

void programMark(QPainter &painter, const QRectF &rect, bool tile)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = rect.width();
    if (tile) {
        QPainterPath back;
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        back.addRoundedRect(inner, 0.2 * w, 0.2 * w);
        // The tile's border grows with the tile: 1 pixel up to 48 wide, 2 pixels at 96.
        shaded(painter, back, QColor(0x2a, 0x6f, 0xc0), qMax(1.0, w / 48));
    }
    // Without a tile, the cloud is widened 8% past each side of rect.
    const QRectF area = tile ? rect : rect.adjusted(-0.08 * w, 0, 0.08 * w, 0);
    // The cloud gets an outline only when there is no tile, at least 1 pixel wide and w/32 for
    // larger marks.
    shaded(painter, cloud(area), QColor(0xf2, 0xf6, 0xfb), tile ? 0 : qMax(1.0, w / 32));

    // A prompt sign: the program runs and edits code.
    const qreal h = area.height();
    auto at = [&area, h](qreal x, qreal y) { return QPointF(area.left() + x * area.width(), area.top() + y * h); };
    QPen pen(QColor(0x1d, 0x4a, 0x84), qMax(1.2, 0.06 * w), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF chevron[3] = {at(0.36, 0.44), at(0.46, 0.53), at(0.36, 0.62)};
    painter.drawPolyline(chevron, 3);
    painter.drawLine(at(0.52, 0.62), at(0.66, 0.62));
    painter.restore();
}

void programName(QPainter &painter, const QRectF &rect, const QColor &colour, Qt::Alignment alignment,
                 const QString &name)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    qreal pixels = rect.height() * 0.8;
    font.setPixelSize(int(pixels));
    // Starts at 80% of the height, so a 20-high rectangle starts at 16 pixels. It then drops one
    // pixel at a time while the name is too wide, but stops at 6 pixels even if the name still
    // does not fit.
    while (pixels > 6 && QFontMetricsF(font).horizontalAdvance(name) > rect.width()) {
        pixels -= 1;
        font.setPixelSize(int(pixels));
    }
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    // Vertical centring is always added to the caller's horizontal alignment.
    painter.drawText(rect, int(alignment | Qt::AlignVCenter), name);
    painter.restore();
}

} // namespace Paint
