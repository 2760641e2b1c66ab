// Sketches of the kinds of project the new-project wizard offers: windows drawn in a
// 48 by 48 unit space and scaled to the picture.
#include "drawings.h"
#include "paint.h"

#include <QPainter>

namespace {

// Colours shared by all the sketches, in the 48-unit space set up by projectKind.
const QColor titleBlue(0x2a, 0x6f, 0xc0);
const QColor frameGrey(0x4a, 0x55, 0x60);
const QColor bodyGrey(0xe9, 0xec, 0xf0);
const QColor inkGrey(0x9a, 0xa3, 0xad);

// A window with its title bar; returns the client area.
QRectF window(QPainter &p, const QRectF &r, const QColor &body = bodyGrey)
{
    // The frame is drawn first with the body fill. The 5-unit title band then goes over its top
    // with the same corner radius, so the corners line up.
    QPainterPath frame;
    frame.addRoundedRect(r, 1.5, 1.5);
    p.setPen(QPen(frameGrey, 1));
    p.setBrush(body);
    p.drawPath(frame);
    QPainterPath title;
    title.addRoundedRect(QRectF(r.left(), r.top(), r.width(), 5), 1.5, 1.5);
    Paint::shaded(p, title, titleBlue, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A 2 by 2 white square near the right end of the title bar.
    p.drawRect(QRectF(r.right() - 4, r.top() + 1.5, 2, 2));
    // Inset 1 on the sides and bottom and 5.5 from the top, just under the title band. For
    // example, window(3, 7, 42, 34) gives a client area of (4, 12.5, 40, 27.5).
    return r.adjusted(1, 5.5, -1, -1);
}

void button(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.addRoundedRect(r, 1, 1);
    p.setPen(QPen(frameGrey, 0.7));
    p.setBrush(QColor(0xfa, 0xfb, 0xfc));
    p.drawPath(path);
}

// One bar 1.5 high per width, stepped 3.5 apart, as lines of placeholder text. The pen is left off
// and the brush ink grey for whatever is drawn next.
void textLines(QPainter &p, qreal left, qreal top, const QList<qreal> &widths)
{
    p.setPen(Qt::NoPen);
    p.setBrush(inkGrey);
    for (qreal width : widths) {
        p.drawRect(QRectF(left, top, width, 1.5));
        top += 3.5;
    }
}

// A strip 3.5 high across the top of the client area, holding three short marks 6 apart as menu
// titles; callers place their content below it.
void menuBar(QPainter &p, const QRectF &client)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd6, 0xdb, 0xe1));
    p.drawRect(QRectF(client.left(), client.top(), client.width(), 3.5));
    p.setBrush(frameGrey);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(client.left() + 1.5 + i * 6, client.top() + 1.2, 4, 1.1));
}

// Drawn directly in the 48-unit space without a window: a page whose top-right corner is cut
// diagonally from (30, 4) to (38, 12). The grey fold triangle drawn next sits inside that cut.
void empty(QPainter &p)
{
    QPainterPath page;
    page.moveTo(11, 4);
    page.lineTo(30, 4);
    page.lineTo(38, 12);
    page.lineTo(38, 44);
    page.lineTo(11, 44);
    page.closeSubpath();
    p.setPen(QPen(frameGrey, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(30, 4);
    fold.lineTo(30, 12);
    fold.lineTo(38, 12);
    fold.closeSubpath();
    p.setBrush(bodyGrey);
    p.drawPath(fold);
}

void console(QPainter &p)
{
    // On the dark body, the client area is (4, 12.5, 40, 27.5), so the green chevron spans x 9 to
    // 14 and y 18.5 to 26.5, with the underline at y 27.5.
    const QRectF client = window(p, QRectF(3, 7, 42, 34), QColor(0x22, 0x27, 0x2e));
    p.setPen(QPen(QColor(0x7c, 0xd9, 0x6a), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF chevron[3] = {{client.left() + 5, client.top() + 6}, {client.left() + 10, client.top() + 10},
                                {client.left() + 5, client.top() + 14}};
    p.drawPolyline(chevron, 3);
    p.drawLine(QPointF(client.left() + 13, client.top() + 15), QPointF(client.left() + 20, client.top() + 15));
}

void dialogBottom(QPainter &p)
{
    // The client area is (5, 14.5, 38, 23.5), with its right edge at 43 and bottom at 38. The
    // buttons therefore sit at x 19 and 31, y 31, each 10 by 5, with 2 units between them and 2
    // from the edge.
    const QRectF client = window(p, QRectF(4, 9, 40, 30));
    textLines(p, client.left() + 3, client.top() + 3, {28, 22, 25});
    button(p, QRectF(client.right() - 24, client.bottom() - 7, 10, 5));
    button(p, QRectF(client.right() - 12, client.bottom() - 7, 10, 5));
}

void dialogRight(QPainter &p)
{
    const QRectF client = window(p, QRectF(4, 9, 40, 30));
    textLines(p, client.left() + 3, client.top() + 3, {20, 16, 18, 14});
    // The buttons are stacked down the right side, 7 apart.
    button(p, QRectF(client.right() - 12, client.top() + 2, 10, 5));
    button(p, QRectF(client.right() - 12, client.top() + 9, 10, 5));
}

void dialogTabs(QPainter &p)
{
    const QRectF client = window(p, QRectF(4, 7, 40, 34));
    // The client area is (5, 12.5, 38, 27.5), so the page is (7, 18.5, 34, 12.5). It ends at 31,
    // leaving room for the buttons at y 33.
    const QRectF page(client.left() + 2, client.top() + 6, client.width() - 4, client.height() - 15);
    p.setPen(QPen(frameGrey, 0.7));
    p.setBrush(QColor(0xd6, 0xdb, 0xe1));
    // The back tab is drawn first, in grey, and the page over it. The front tab is then filled
    // white with no pen, reaching down to 19.2 to cover the page's top border beneath it. Its
    // three visible sides are outlined last, so it reads as joined to the page.
    p.drawRect(QRectF(client.left() + 11, client.top() + 2.5, 9, 3.5));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(client.left() + 2.5, client.top() + 2.5, 8.5, 4.2));
    p.setPen(QPen(frameGrey, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{client.left() + 2, client.top() + 6}, {client.left() + 2, client.top() + 2.5},
                              {client.left() + 11, client.top() + 2.5}, {client.left() + 11, client.top() + 6}}));
    textLines(p, page.left() + 2, page.top() + 2.5, {18, 14});
    button(p, QRectF(client.right() - 24, client.bottom() - 7, 10, 5));
    button(p, QRectF(client.right() - 12, client.bottom() - 7, 10, 5));
}

// A single window with a menu bar, a toolbar row of three squares at 4.5, and a white central area
// from 9.5 down.
void singleDocument(QPainter &p)
{
    const QRectF client = window(p, QRectF(3, 5, 42, 38));
    menuBar(p, client);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6f, 0x9c, 0xd6));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(client.left() + 1.5 + i * 5, client.top() + 4.5, 3.5, 3.5), 0.8, 0.8);
    const QRectF central(client.left() + 1, client.top() + 9.5, client.width() - 2, client.height() - 10.5);
    p.setPen(QPen(inkGrey, 0.6));
    p.setBrush(Qt::white);
    p.drawRect(central);
    textLines(p, central.left() + 2.5, central.top() + 2.5, {24, 18, 26, 12});
}

void multipleDocuments(QPainter &p)
{
    const QRectF client = window(p, QRectF(3, 5, 42, 38));
    menuBar(p, client);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb9, 0xc1, 0xcb));
    // The grey workspace below the menu bar, where the inner windows sit.
    p.drawRect(QRectF(client.left(), client.top() + 3.5, client.width(), client.height() - 3.5));
    // Drawn back to front so the front window overlaps the back one. window() sets its own pen and
    // brush, so textLines leaving the pen off does not affect it.
    const QRectF back = window(p, QRectF(client.left() + 3, client.top() + 6, 22, 15), Qt::white);
    textLines(p, back.left() + 2, back.top() + 2, {14, 10});
    const QRectF front = window(p, QRectF(client.left() + 14, client.top() + 13, 23, 16), Qt::white);
    textLines(p, front.left() + 2, front.top() + 2, {15, 11, 13});
}

} // namespace

namespace Paint {

// Searches the seven entries by name. On a match it translates to the rectangle and scales so 48
// units span it; for example, a 96 by 96 rectangle gives scale 2. The painter is restored
// afterwards. An unknown kind draws nothing and returns false.
bool projectKind(QPainter &painter, const QRectF &rect, const QString &kind)
{
    using Sketch = void (*)(QPainter &);
    static const QList<QPair<QString, Sketch>> sketches = {
        {QStringLiteral("console"), console},
        {QStringLiteral("dialog_bot"), dialogBottom},
        {QStringLiteral("dialog_rht"), dialogRight},
        {QStringLiteral("dialog_tab"), dialogTabs},
        {QStringLiteral("empty"), empty},
        {QStringLiteral("mdi"), multipleDocuments},
        {QStringLiteral("sdi"), singleDocument},
    };
    for (const auto &sketch : sketches) {
        if (sketch.first != kind)
            continue;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(rect.topLeft());
        // Width and height scale separately, so a rectangle that is not square stretches the
        // sketch.
        painter.scale(rect.width() / 48, rect.height() / 48);
        sketch.second(painter);
        painter.restore();
        return true;
    }
    return false;
}

} // namespace Paint

QImage drawWindowSketch(const QString &name, const QSize &size)
{
    static const QString prefix = QStringLiteral("48x48_");
    // Only names with this prefix are sketches, and the rest of the name is the kind, as "sdi" in
    // "48x48_sdi". The pixel size still comes from the size argument, not from the prefix.
    if (!name.startsWith(prefix))
        return QImage();
    QImage image = Paint::canvas(size);
    QPainter painter(&image);
    // An unknown kind gives a null image, so drawPicture goes on to the next drawing kind.
    if (!Paint::projectKind(painter, QRectF(QPointF(0, 0), size), name.mid(prefix.size())))
        return QImage();
    return image;
}
