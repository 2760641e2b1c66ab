/*
 * Paints each row of the indicator margin with a two-tone right edge over the window brush and the
 * line's indicator picture, centred, and reports a left press beside a line of the text through
 * lineClicked.
 */
#include "zwwidgets/indicatormargin.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QMouseEvent>
#include <QPainter>

namespace zwwidgets {

IndicatorMargin::IndicatorMargin(QWidget *parent, TextView *view)
    : Margin(parent, view)
{
}

void IndicatorMargin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Rows are laid out first so that lineAtRow maps the press to the rows as they now stand.
    view->layoutRows();
    const int line = lineAtRow(int(event->position().y()));
    // A press below the text's last line, or beside no line, reports nothing.
    if (line >= 0 && line <= document->lastLine())
        emit lineClicked(line);
}

void IndicatorMargin::mouseDoubleClickEvent(QMouseEvent *) {}

QSize IndicatorMargin::sizeHint() const
{
    return QSize(18, 0);
}

void IndicatorMargin::paintRow(QPainter &row, int y, int lh)
{
    const int w = width();
    row.setBrushOrigin(0, -view->yOffset());
    row.setPen(palette().color(QPalette::Dark));
    row.drawLine(w - 1, 0, w - 1, lh);
    row.setPen(palette().color(QPalette::Light));
    row.drawLine(w - 2, 0, w - 2, lh);
    row.fillRect(QRect(0, 0, w - 2, lh), palette().brush(QPalette::Window));
    const int line = lineAtRow(y);
    if (line >= 0 && line <= document->lastLine()) {
        // The picture is centred in the width left of the two edge lines, that is w - 2 pixels,
        // and in the row's height.
        if (const QPixmap *picture = document->line(line)->indicator())
            row.drawPixmap((w - picture->width() - 2) / 2, (lh - picture->height()) / 2, *picture);
    }
}

} // namespace zwwidgets
