// The documentation browser's own pictures: its icon in every size, its splash, the
// logo of its help page and the marks of the help list's rows. Built from the
// browser's mark, an open book with the IDE's cloud on its pages.
#include "drawings.h"
#include "paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Paper fills the pages and cover is used for the back and the logo's name.
const QColor paper(0xf6, 0xf1, 0xe3);
const QColor cover(0x2a, 0x5d, 0x9f);

void bookMark(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Every length below is a share of r's width or height, so the same drawing serves any icon
    // size.
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath back;
    back.addRoundedRect(r.adjusted(w * 0.04, h * 0.16, -w * 0.04, -h * 0.1), w * 0.06, w * 0.06);
    // The outline width is a share of the width but never under one pixel.
    Paint::shaded(p, back, cover, qMax<qreal>(1.0, w / 32));
    p.setPen(QPen(cover.darker(140), qMax<qreal>(1.0, w / 40)));
    p.setBrush(paper);
    const qreal mid = r.center().x();
    QPainterPath left;
    // The left page runs from the spine's top, curves out to the left edge, goes down it and
    // curves back to the spine's bottom.
    left.moveTo(mid, r.top() + h * 0.24);
    left.quadTo(r.left() + w * 0.3, r.top() + h * 0.14, r.left() + w * 0.1, r.top() + h * 0.2);
    left.lineTo(r.left() + w * 0.1, r.bottom() - h * 0.16);
    left.quadTo(r.left() + w * 0.3, r.bottom() - h * 0.22, mid, r.bottom() - h * 0.12);
    left.closeSubpath();
    QTransform mirror;
    // Translating by twice the spine's x and then scaling by -1 maps x to 2·mid − x, so with mid
    // at 50 a point at 10 lands at 90, giving the right page.
    mirror.translate(2 * mid, 0);
    mirror.scale(-1, 1);
    p.drawPath(left);
    p.drawPath(mirror.map(left));
    // Below 22 pixels wide only the cover and pages are drawn; the cloud and the text lines need
    // the larger sizes.
    if (w >= 22) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6f, 0xa8, 0xe6));
        p.drawPath(Paint::cloud(QRectF(r.left() + w * 0.55, r.top() + h * 0.32, w * 0.3, h * 0.2)));
        p.setPen(QPen(QColor(0x9a, 0x8f, 0x78), qMax<qreal>(1.0, w / 48)));
        // Three lines on the left page at 0.36, 0.48 and 0.60 of the height, running from 0.17 of
        // the width to just short of the spine.
        for (int line = 0; line < 3; ++line) {
            const qreal y = r.top() + h * (0.36 + 0.12 * line);
            p.drawLine(QPointF(r.left() + w * 0.17, y), QPointF(mid - w * 0.07, y));
        }
    }
    p.restore();
}

void splash(QPainter &p, const QRectF &r)
{
    // The same gradient ends as the IDE's night ground, written out here since that helper is
    // local to the other file.
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, QColor(0x1b, 0x3b, 0x6b));
    gradient.setColorAt(1, QColor(0x0c, 0x19, 0x2e));
    p.fillRect(r, gradient);
    bookMark(p, QRectF(36, 86, 136, 136));
    Paint::programName(p, QRectF(190, 100, 260, 70), Qt::white, Qt::AlignLeft, QStringLiteral("Folian"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0xa9, 0xc8, 0xee));
    p.drawText(QRectF(192, 168, 270, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PyQt documentation"));
}

void logo(QPainter &p, const QRectF &r)
{
    // A white ground, then the book and the name at fixed pixel positions.
    p.fillRect(r, Qt::white);
    bookMark(p, QRectF(6, 2, 44, 44));
    Paint::programName(p, QRectF(60, 6, 200, 36), cover, Qt::AlignLeft, QStringLiteral("Folian"));
}

// A row mark of the help list: a round tile with a sign.
void rowMark(QPainter &p, const QRectF &r, const QColor &colour, const QString &sign)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    // Insetting by half a pixel keeps the antialiased rim inside r.
    disc.addEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    Paint::shaded(p, disc, colour);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The sign's pixel size is 70% of the tile's height, truncated, so a 16-pixel tile gets an
    // 11-pixel sign.
    font.setPixelSize(int(r.height() * 0.7));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, sign);
    p.restore();
}

} // namespace

QImage drawBrowserArtwork(const QString &name, const QSize &size)
{
    static const QRegularExpression programIcon(QStringLiteral("^folian-\\d+$"));
    // Each row's name is matched as Latin-1 against the requested name, and its colour and sign
    // draw the tile.
    struct Row
    {
        const char *name;
        QColor colour;
        const char *sign;
    };
    static const Row rows[] = {
        {"zwinfo", QColor(0x2f, 0x6c, 0xc4), "i"},     {"zwabout", QColor(0x35, 0x9a, 0x4c), "?"},
        {"zwicons", QColor(0x86, 0x4c, 0xb8), "*"},    {"zwproducts", QColor(0xe0, 0x7b, 0x22), "+"},
        {"zwembeded", QColor(0x1f, 0x95, 0x9a), "#"},  {"zwbugs", QColor(0xc8, 0x3a, 0x30), "!"},
    };
    QImage image = Paint::canvas(size);
    QPainter painter(&image);
    const QRectF area(QPointF(0, 0), size);
    // Each kind of picture returns as soon as it is drawn; a name matching none falls through to a
    // null image.
    if (programIcon.match(name).hasMatch()) {
        bookMark(painter, area);
        return image;
    }
    if (name == QLatin1String("folian_splash")) {
        splash(painter, area);
        return image;
    }
    if (name == QLatin1String("logo")) {
        logo(painter, area);
        return image;
    }
    for (const Row &row : rows) {
        if (name == QLatin1String(row.name)) {
            rowMark(painter, area, row.colour, QString::fromLatin1(row.sign));
            return image;
        }
    }
    return QImage();
}
