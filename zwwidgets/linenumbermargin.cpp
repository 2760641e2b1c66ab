#include "zwwidgets/linenumbermargin.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview.h"

#include <QPainter>

namespace zwwidgets {

namespace {

int digitCount(int number)
{
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

LineNumberMargin::LineNumberMargin(QWidget *parent, TextView *view)
    : Margin(parent, view)
    , digits(digitCount(view->document()->lastLine() + 1))
{
}

QSize LineNumberMargin::sizeHint() const
{
    const QFontMetrics metrics(manager->baseFont());
    int digitWidth = 0;
    for (char c = '0'; c <= '9'; ++c)
        digitWidth = qMax(digitWidth, metrics.horizontalAdvance(QLatin1Char(c)));
    // The numbers are drawn three pixels in from either side.
    return QSize(qMax(metrics.horizontalAdvance(QStringLiteral("10000")), digits * digitWidth + 6), 0);
}

void LineNumberMargin::updateWidth()
{
    const int count = digitCount(document->lastLine() + 1);
    if (count == digits)
        return;
    digits = count;
    updateGeometry();
}

void LineNumberMargin::paintRow(QPainter &row, int y, int lh)
{
    const int w = width();
    row.setPen(QColor(0, 128, 128));
    row.setFont(manager->baseFont());
    row.fillRect(QRect(0, 0, w, lh), manager->backgroundColor);
    // A dotted right edge whose dots stand on even content y.
    for (int dotY = (view->yOffset() + y) % 2 != 0 ? 1 : 0; dotY < lh; dotY += 2)
        row.drawPoint(w - 1, dotY);
    const int line = lineAtRow(y);
    // The number stands on the first row of its line only.
    if (line >= 0 && line <= document->lastLine() && lineAtRow(y - lh) != line)
        row.drawText(QRect(3, 0, w - 6, lh), Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
}

} // namespace zwwidgets
