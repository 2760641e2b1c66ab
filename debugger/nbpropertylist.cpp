/*
 * Rows and the list widget that shows them: every row, child rows included, sits in the list as a
 * top-level item. A row inserts itself when it is built. Opening a row calls createChildItems and
 * then fillChildItems, and closing it deletes its children depth-first. The list turns
 * expander-strip presses, double-clicks and the +, -, Right and Left keys into setOpen, or into
 * toggleValue for rows without children.
 */
#include "debugger/nbpropertylist.h"

#include "debugger/nbpropertydelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ravo {

QColor NBPropertyItem::firstRowColor(255, 255, 255);
QColor NBPropertyItem::secondRowColor(255, 255, 255);
QColor NBPropertyItem::currentRowColor(80, 80, 160);

NBPropertyItem::NBPropertyItem(NBPropertyList *list, NBPropertyItem *after, NBPropertyItem *parent,
                               const QString &name)
    : parentItem(parent)
    , list(list)
    , itemName(name)
{
    setFlags(Qt::ItemIsEnabled);
    setText(0, name);
    setText(list->valueColumn(), QString());
    // With `after` at index 3 the row goes in at index 4; a null `after` puts it at index 0.
    list->insertTopLevelItem(after ? list->indexOfTopLevelItem(after) + 1 : 0, this);
}

NBPropertyItem::~NBPropertyItem() = default;

int NBPropertyItem::depth() const
{
    // Counts the parent chain: a row whose parent has no parent gets 1.
    int levels = 0;
    for (NBPropertyItem *above = parentItem; above; above = above->parentItem)
        ++levels;
    return levels;
}

QColor NBPropertyItem::backgroundColor() const
{
    if (list->currentItem() == this)
        return currentRowColor;
    // Row 0 has the first colour; each row below has the other colour than the row
    // above, so the colours alternate by row.
    return list->indexOfTopLevelItem(const_cast<NBPropertyItem *>(this)) % 2 == 0 ? firstRowColor : secondRowColor;
}

void NBPropertyItem::setOpen(bool value)
{
    // Returning here keeps an open row from making its children twice, and a closed row from
    // deleting again.
    if (value == open)
        return;
    open = value;
    if (open) {
        // Children are made before they are filled, so fillChildItems can rely on them existing.
        createChildItems();
        fillChildItems();
    } else {
        deleteChildren();
    }
    // Repaints the whole viewport, because the rows added or removed shift every row below them.
    list->viewport()->update();
}

void NBPropertyItem::deleteChildren()
{
    // The list is copied and cleared before deleting, so each row's own children go first and none
    // is left pointing at a deleted row.
    const QList<NBPropertyItem *> rows = children;
    children.clear();
    for (NBPropertyItem *row : rows) {
        row->deleteChildren();
        delete row;
    }
}

bool NBPropertyItem::hasChildItems() const
{
    // Base rows report no children, so toggleOpen sends them to toggleValue instead.
    return false;
}

void NBPropertyItem::createChildItems()
{
}

void NBPropertyItem::fillChildItems()
{
}

void NBPropertyItem::setItemValue(const QVariant &value)
{
    itemValue = value;
}

void NBPropertyItem::toggleValue()
{
}

NBPropertyList::NBPropertyList(QWidget *parent, const char *name)
    : QTreeWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
    // The rows draw their own tree: the view's is never used.
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new NBPropertyDelegate(this));
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    // The value column always takes the width left, never less than 16 pixels.
    header()->setStretchLastSection(true);
    header()->setMinimumSectionSize(16);
    // The colour of the current row follows it.
    connect(this, &QTreeWidget::currentItemChanged, viewport(), qOverload<>(&QWidget::update));
}

NBPropertyList::~NBPropertyList() = default;

NBPropertyItem *NBPropertyList::propertyItem(const QModelIndex &index) const
{
    // The cast relies on every item of this list being an NBPropertyItem.
    return static_cast<NBPropertyItem *>(itemFromIndex(index));
}

void NBPropertyList::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first, so the pressed row is already current before it toggles.
    QTreeWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    auto *row = static_cast<NBPropertyItem *>(itemAt(point));
    // Only the expander box's strip opens and closes a row.
    if (row && row->hasChildItems() && columnAt(point.x()) == 0 && point.x() <= 19)
        toggleOpen(row);
}

void NBPropertyList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Rows are not selectable, so the view's own double-click handling is not relied on.
    if (QTreeWidgetItem *row = itemAt(event->position().toPoint()))
        toggleOpen(row);
    // Accepted even off any row, so nothing else handles the double-click.
    event->accept();
}

void NBPropertyList::keyPressEvent(QKeyEvent *event)
{
    auto *row = static_cast<NBPropertyItem *>(currentItem());
    // Only rows with children react; any other key, or a key that would not change the state, goes
    // on to the base handler.
    if (row && row->hasChildItems()) {
        const int key = event->key();
        if ((key == Qt::Key_Plus || key == Qt::Key_Right) && !row->isOpen()) {
            row->setOpen(true);
            return;
        }
        if ((key == Qt::Key_Minus || key == Qt::Key_Left) && row->isOpen()) {
            row->setOpen(false);
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void NBPropertyList::toggleOpen(QTreeWidgetItem *item)
{
    auto *row = static_cast<NBPropertyItem *>(item);
    if (!row)
        return;
    if (row->hasChildItems())
        row->setOpen(!row->isOpen());
    else
        row->toggleValue();
}

} // namespace ravo
