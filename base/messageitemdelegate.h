#pragma once

#include <QStyledItemDelegate>

namespace ravo {

// Paints the lines of the message pane with their colour markup: each piece of the
// raw text in the text colour and on the background its tags set.
class MessageItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace ravo
