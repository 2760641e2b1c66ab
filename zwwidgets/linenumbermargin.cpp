#include "zwwidgets/linenumbermargin.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview.h"

#include <QPaintEvent>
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

void LineNumberMargin::paintEvent(QPaintEvent *event)
{
    if (!buffer)
        return;
    view->layoutRows();
    const QRect area = event->rect();
    const int lh = view->lineHeight();
    const int w = width();
    const int yOffset = view->yOffset();
    // Two columns of dots at the right edge; the one drawn has its dots on even content y.
    QPolygon dots[2];
    for (int y = 0; y < lh; ++y)
        dots[y % 2].append(QPoint(w - 1, y));

    QPainter widget(this);
    QPainter row(buffer);
    row.setPen(QColor(0, 128, 128));
    row.setFont(manager->baseFont());
    for (int y = rowTop(area.top()); y <= area.bottom(); y += lh) {
        row.fillRect(QRect(0, 0, w, lh), manager->backgroundColor);
        row.drawPoints((yOffset + y) % 2 != 0 ? dots[1] : dots[0]);
        const int line = lineAtRow(y);
        // The number stands on the first row of its line only.
        if (line >= 0 && line <= document->lastLine() && lineAtRow(y - lh) != line)
            row.drawText(QRect(3, 0, w - 6, lh), Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
        widget.drawPixmap(QPoint(0, y), *buffer);
    }
}

} // namespace zwwidgets
