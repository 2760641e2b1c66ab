/*
 * Paints each property-list cell by hand from the row's NBPropertyItem. It fills the row colour,
 * draws the text elided to fit inside a 2-pixel inset (the name column indented by depth), and
 * adds an expander box on rows with children. Grid lines follow on the cell's bottom and right
 * edges, and a panel goes over the current row's name. sizeHint adds two pixels of height to the
 * base size.
 */
#include "debugger/nbpropertydelegate.h"

#include "debugger/nbpropertylist.h"

#include <QPainter>
#include <qdrawutil.h>

namespace ravo {

NBPropertyDelegate::NBPropertyDelegate(NBPropertyList *list)
    : QStyledItemDelegate(list)
    , list(list)
{
}

void NBPropertyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    NBPropertyItem *row = list->propertyItem(index);
    // An index with no property item paints nothing, not even its background.
    if (!row)
        return;
    const QRect cell = option.rect;
    const QColor background = row->backgroundColor();
    // save and restore keep the pen, brush and font set here from carrying over to the next cell.
    painter->save();
    painter->fillRect(cell, background);

    const bool nameColumn = index.column() == 0;
    QRect textRect = cell.adjusted(2, 0, -2, 0);
    // Depth 1 gives indent 40, so a child's name starts 40 pixels into the cell, past the expander
    // box at pixels 5 to 13.
    if (nameColumn)
        textRect.setLeft(cell.left() + indent(row->depth()));
    QFont font = option.font;
    if (nameColumn && row->isChanged())
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);

    const int middle = cell.top() + cell.height() / 2;
    if (nameColumn && row->hasChildItems()) {
        // The same box at every depth, in the leftmost strip.
        painter->setPen(option.palette.color(QPalette::WindowText));
        painter->setBrush(option.palette.color(QPalette::Base));
        const int left = cell.left();
        // The 8-pixel box is centred on the row's middle; the horizontal stroke is a minus, and a
        // closed row adds the vertical stroke to make a plus.
        painter->drawRect(left + 5, middle - 4, 8, 8);
        painter->drawLine(left + 7, middle, left + 11, middle);
        if (!row->isOpen())
            painter->drawLine(left + 9, middle - 2, left + 9, middle + 2);
    }

    painter->setPen(QPen(option.palette.color(QPalette::Dark), 1));
    painter->drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    painter->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());

    if (nameColumn && list->currentItem() == row)
        qDrawShadePanel(painter, cell, option.palette, false, 1);
    painter->restore();
}

QSize NBPropertyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
}

} // namespace ravo
