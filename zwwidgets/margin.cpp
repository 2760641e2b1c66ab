/*
 * Gives each margin a one-row pixmap buffer, remade on every resize, and paints an exposed area by
 * having the subclass paint that buffer for each view row the area crosses and copying it to the
 * widget.
 */
#include "zwwidgets/margin.h"

#include "zwwidgets/textview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace zwwidgets {

Margin::Margin(QWidget *parent, TextView *view)
    : QWidget(parent)
    , view(view)
    , document(view->document())
    , manager(view->manager())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

Margin::~Margin()
{
    delete buffer;
}

void Margin::updateBuffer()
{
    delete buffer;
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels and at least 1 by 1, so a zero width or line height still gives a
    // pixmap.
    buffer = new QPixmap(qMax(1, qRound(width() * ratio)), qMax(1, qRound(view->lineHeight() * ratio)));
    buffer->setDevicePixelRatio(ratio);
}

void Margin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateBuffer();
}

void Margin::paintEvent(QPaintEvent *event)
{
    // There is no buffer before the first resize, so nothing is painted until then.
    if (!buffer)
        return;
    view->layoutRows();
    const QRect area = event->rect();
    const int lh = view->lineHeight();
    QPainter widget(this);
    QPainter row(buffer);
    // Starts at the top of the row that holds the area's top, which may lie above it, so a partly
    // exposed row is painted whole.
    for (int y = rowTop(area.top()); y <= area.bottom(); y += lh) {
        paintRow(row, y, lh);
        widget.drawPixmap(QPoint(0, y), *buffer);
    }
}

int Margin::rowTop(int y) const
{
    // Widget y plus the scroll offset is content y; the row's content top minus the offset maps it
    // back to widget y.
    return view->rowY(view->rowAt(view->yOffset() + y)) - view->yOffset();
}

int Margin::lineAtRow(int y) const
{
    return view->lineAt(view->yOffset() + y);
}

} // namespace zwwidgets
