#pragma once

#include <QStyledItemDelegate>

namespace ravo {

class NBPropertyList;

// Paints the cells of a property list: the row's colour, the indent of child rows
// with the expander box of rows that open, bold names of changed values, the grid,
// and the raised panel over the current row's name.
class NBPropertyDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NBPropertyDelegate(NBPropertyList *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The indent of column 0 for a row of `depth`, in pixels.
    static int indent(int depth) { return 20 + 20 * depth; }

private:
    NBPropertyList *list;
};

} // namespace ravo
