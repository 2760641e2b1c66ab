// Marks of the class browsers: a class is a box with a title band, a method a
// diamond, a slot a disc, a signal a triangle, a variable a small square. Colours
// tell access and kind.
#include "drawings.h"
#include "paint.h"

#include <QHash>
#include <QPainter>

namespace {

// Selects the outline that outline() builds, and whether drawCodeGlyph adds a class box's bands.
enum class Shape { Class, Method, Slot, Signal, Variable };

// One table entry: the outline to draw, and the colour its gradient is shaded from.
struct Glyph
{
    Shape shape;
    QColor colour;
    bool dot = false; // a white dot in the middle: static
};

// Access colours shared by the methods and slots of the same access and by the pyparser entries;
// privateRed also marks signals.
const QColor publicGreen(0x3c, 0xa5, 0x3a);
const QColor protectedAmber(0xe0, 0xa0, 0x1c);
const QColor privateRed(0xc8, 0x3a, 0x30);

// Built on the first call as a function-local static and returned by reference. The 16x16_ keys
// carry their size in the name and the pyparser_ keys do not.
const QHash<QString, Glyph> &glyphs()
{
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("16x16_contentsClass"), {Shape::Class, QColor(0x2f, 0x6c, 0xc4)}},
        {QStringLiteral("16x16_contentsClassCustom"), {Shape::Class, QColor(0xe0, 0x7b, 0x22)}},
        {QStringLiteral("16x16_contentsClassQObject"), {Shape::Class, QColor(0x35, 0x9a, 0x4c)}},
        {QStringLiteral("16x16_contentsClassQWidget"), {Shape::Class, QColor(0x86, 0x4c, 0xb8)}},
        {QStringLiteral("16x16_contentsPublicMethod"), {Shape::Method, publicGreen}},
        {QStringLiteral("16x16_contentsProtectedMethod"), {Shape::Method, protectedAmber}},
        {QStringLiteral("16x16_contentsRelatedMethod"), {Shape::Method, QColor(0x8a, 0x8f, 0x96)}},
        {QStringLiteral("16x16_contentsStaticMethod"), {Shape::Method, QColor(0x2f, 0x6c, 0xc4), true}},
        {QStringLiteral("16x16_contentsPublicSlot"), {Shape::Slot, publicGreen}},
        {QStringLiteral("16x16_contentsProtectedSlot"), {Shape::Slot, protectedAmber}},
        {QStringLiteral("16x16_contentsSignal"), {Shape::Signal, privateRed}},
        {QStringLiteral("16x16_contentsVar"), {Shape::Variable, QColor(0x1f, 0x95, 0x9a)}},
        {QStringLiteral("pyparser_class"), {Shape::Class, QColor(0x2f, 0x6c, 0xc4)}},
        {QStringLiteral("pyparser_method"), {Shape::Method, publicGreen}},
        {QStringLiteral("pyparser_methodPrivate"), {Shape::Method, privateRed}},
    };
    return table;
}

// Insets are fixed pixel amounts, not fractions of the area. At 16 by 16 the class box is 14 by 12
// and the diamond spans 1 to 15 on each axis.
QPainterPath outline(Shape shape, const QRectF &r)
{
    QPainterPath path;
    const QPointF c = r.center();
    switch (shape) {
    case Shape::Class:
        // Same inset as the band box in drawCodeGlyph, so the bands fall inside the outline.
        path.addRoundedRect(r.adjusted(1, 2, -1, -2), 2, 2);
        break;
    case Shape::Method:
        path.moveTo(c.x(), r.top() + 1);
        path.lineTo(r.right() - 1, c.y());
        path.lineTo(c.x(), r.bottom() - 1);
        path.lineTo(r.left() + 1, c.y());
        path.closeSubpath();
        break;
    case Shape::Slot:
        path.addEllipse(r.adjusted(2, 2, -2, -2));
        break;
    case Shape::Signal:
        path.moveTo(r.left() + 3, r.top() + 2);
        path.lineTo(r.right() - 1.5, c.y());
        path.lineTo(r.left() + 3, r.bottom() - 2);
        path.closeSubpath();
        break;
    case Shape::Variable:
        // Always 9 by 9 and centred, whatever the area's size.
        path.addRoundedRect(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9), 1.5, 1.5);
        break;
    }
    return path;
}

} // namespace

QImage drawCodeGlyph(const QString &name, const QSize &size)
{
    // The documentation browser names the class and member marks without their size.
    auto found = glyphs().constFind(name);
    // A bare name such as "contentsVar" reaches the "16x16_contentsVar" entry. A name found in
    // neither form gets a null image, so drawPicture moves on to the next kind.
    if (found == glyphs().constEnd())
        found = glyphs().constFind(QStringLiteral("16x16_") + name);
    if (found == glyphs().constEnd())
        return QImage();
    const Glyph &glyph = *found;
    QImage image = Paint::canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, size.width(), size.height());
    // Shaded with the default outline width of 1.
    Paint::shaded(painter, outline(glyph.shape, area), glyph.colour);
    // From here the fill is plain white with no pen, for the bands and the static dot drawn over
    // the shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (glyph.shape == Shape::Class) {
        // The title band and the member rows of a class box.
        const QRectF box = area.adjusted(1, 2, -1, -2);
        // At 16 by 16 the box is (1, 2, 14, 12), so the title band is 9 wide at y 7 and the row
        // below it is 7 wide at y 10.
        painter.drawRect(QRectF(box.left() + 2.5, box.top() + 5, box.width() - 5, 1.2));
        painter.drawRect(QRectF(box.left() + 2.5, box.top() + 8, box.width() - 7, 1.2));
    }
    if (glyph.dot)
        painter.drawEllipse(area.center(), 1.8, 1.8);
    return image;
}
