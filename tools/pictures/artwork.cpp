// The program's own pictures: its icon in every size, the splash, the about box and
// the side pictures of the new-project wizard. All built from the program's mark, a
// cloud with a prompt sign, on a night-blue ground.
#include "drawings.h"
#include "paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

namespace {

// The two ends of the ground's gradient, shared by every picture that calls night.
const QColor nightTop(0x1b, 0x3b, 0x6b);
const QColor nightBottom(0x0c, 0x19, 0x2e);

void night(QPainter &p, const QRectF &r, Qt::Orientation orientation = Qt::Vertical)
{
    // The gradient uses absolute points taken from r, so it runs top to bottom when vertical and
    // left to right when horizontal, whatever r's position.
    QLinearGradient gradient(r.topLeft(), orientation == Qt::Vertical ? r.bottomLeft() : r.topRight());
    gradient.setColorAt(0, nightTop);
    gradient.setColorAt(1, nightBottom);
    p.fillRect(r, gradient);
}

// Faint clouds drifting over the ground.
void drift(QPainter &p, const QList<QRectF> &clouds)
{
    // Saving and restoring the painter keeps the antialiasing, empty pen and translucent brush
    // from leaking into later drawing; an alpha of 22 out of 255 keeps the clouds faint.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    for (const QRectF &r : clouds)
        p.drawPath(Paint::cloud(r));
    p.restore();
}

void splash(QPainter &p, const QRectF &r)
{
    night(p, r);
    // The rectangles are fixed pixel positions, and clouds partly outside the image are clipped at
    // its edge.
    drift(p, {QRectF(300, -30, 220, 160), QRectF(-40, 190, 200, 140), QRectF(250, 200, 160, 110)});
    Paint::programMark(p, QRectF(40, 86, 128, 128), true);
    Paint::programName(p, QRectF(190, 100, 260, 70), Qt::white, Qt::AlignLeft);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0xa9, 0xc8, 0xee));
    p.drawText(QRectF(192, 168, 270, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Python and PyQt development"));
}

void aboutLeft(QPainter &p, const QRectF &r)
{
    night(p, r);
    drift(p, {QRectF(-30, 150, 150, 110), QRectF(40, 230, 140, 100)});
    Paint::programMark(p, QRectF(22, 24, 96, 96), true);
}

void aboutTop(QPainter &p, const QRectF &r)
{
    // A horizontal gradient, so the banner darkens from left to right.
    night(p, r, Qt::Horizontal);
    drift(p, {QRectF(230, -20, 150, 100), QRectF(140, 40, 110, 80)});
    Paint::programName(p, QRectF(18, 16, 220, 64), Qt::white, Qt::AlignLeft);
}

// The first page of the wizard shows the program; the others the kind of project.
void wizardSide(QPainter &p, const QRectF &r, const QString &kind)
{
    night(p, r);
    drift(p, {QRectF(-30, 200, 150, 110), QRectF(60, 250, 140, 90)});
    // An empty kind marks the wizard's first page, which shows the mark and name and returns
    // before any tile is drawn.
    if (kind.isEmpty()) {
        Paint::programMark(p, QRectF(34, 40, 96, 96), true);
        Paint::programName(p, QRectF(12, 150, 140, 40), Qt::white, Qt::AlignHCenter);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    // A near-opaque white tile with rounded corners sits behind the project-kind picture, which is
    // drawn 8 pixels inside it.
    p.drawRoundedRect(QRectF(18, 36, 128, 128), 12, 12);
    p.restore();
    Paint::projectKind(p, QRectF(26, 44, 112, 112), kind);
    Paint::programMark(p, QRectF(58, 196, 48, 48), true);
}

} // namespace

QImage drawArtwork(const QString &name, const QSize &size)
{
    // Anchored at both ends, so only the prefix followed by digits alone matches, such as a name
    // ending in -48.
    static const QRegularExpression programIcon(QStringLiteral("^nimbrel-\\d+$"));
    // Parallel to wizardPages: the page found at an index takes the kind at the same index, so the
    // second page of the 2_3 form gives "dialog_bot", and the first page gives the empty kind.
    static const QStringList wizardKinds = {QString(), QStringLiteral("empty"), QStringLiteral("console"),
                                            QStringLiteral("dialog_bot"), QStringLiteral("sdi")};
    static const QStringList wizardPages = {QStringLiteral("newprojet_wizard_1"), QStringLiteral("newprojet_wizard_2_1"),
                                            QStringLiteral("newprojet_wizard_2_2"), QStringLiteral("newprojet_wizard_2_3"),
                                            QStringLiteral("newprojet_wizard_2_4")};
    QImage image = Paint::canvas(size);
    QPainter painter(&image);
    const QRectF area(QPointF(0, 0), size);
    // indexOf gives -1 for a name outside the wizard list, which the last branch tests.
    const int wizardPage = int(wizardPages.indexOf(name));
    // Names are tried in this order, and any name that fits none of them yields a null image,
    // which the caller can test.
    if (programIcon.match(name).hasMatch())
        Paint::programMark(painter, area, true);
    else if (name == QLatin1String("logo32"))
        Paint::programMark(painter, area, false);
    else if (name == QLatin1String("splash"))
        splash(painter, area);
    else if (name == QLatin1String("about_left"))
        aboutLeft(painter, area);
    else if (name == QLatin1String("about_top"))
        aboutTop(painter, area);
    else if (wizardPage >= 0)
        wizardSide(painter, area, wizardKinds.at(wizardPage));
    else
        return QImage();
    return image;
}
