/*
 * Paints a message line in two passes: the style first draws the row's background and selection
 * with the text removed, then each markup piece of the raw text is drawn from left to right with
 * the pen and fill that the tags before it set.
 */
#include "base/messageitemdelegate.h"

#include "base/messageitem.h"
#include "base/messagemarkup.h"

#include <QApplication>
#include <QPainter>

namespace ravo {

namespace {
// Room left of the text, as the list's own text items keep.
const int indent = 3;
} // namespace

void MessageItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    QColor pen = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor fill;

    painter->save();
    // Clipping keeps text wider than the row from painting over neighbouring rows.
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const int top = option.rect.top();
    const int baseline = top + metrics.ascent() + metrics.leading() / 2;
    int x = option.rect.left();

    const QList<MessageMarkup::Piece> pieces = MessageMarkup::parse(index.data(MessageItem::RawTextRole).toString());
    for (const MessageMarkup::Piece &piece : pieces) {
        const int width = metrics.horizontalAdvance(piece.text);
        // Once a background tag has been seen, every later piece gets its width filled before its
        // text is drawn.
        if (fill.isValid())
            painter->fillRect(QRect(x + indent, top, width, metrics.height() + metrics.ascent() + metrics.descent()),
                              fill);
        painter->setPen(pen);
        painter->drawText(x + indent, baseline, piece.text);
        x += width;
        // A piece's own tag comes after its text, so its colour applies from the next piece on; an
        // unknown colour name changes neither pen nor fill.
        if (!piece.colour.isValid())
            continue;
        if (piece.tag == MessageMarkup::Piece::Color)
            pen = piece.colour;
        else if (piece.tag == MessageMarkup::Piece::BackgroundColor)
            fill = piece.colour;
    }
    painter->restore();
}

QSize MessageItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(option.font);
    // Width comes from the display text, which has no tags, plus the indent on both sides; the
    // height is one line plus 2 pixels, whatever the text.
    return QSize(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * indent,
                 metrics.lineSpacing() + 2);
}

} // namespace ravo
