#include "base/treelevel.h"

#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>

namespace TreeLevel {

namespace {

struct State
{
    QList<QTreeWidgetItem *> open;
    QList<QTreeWidgetItem *> selected;
    QTreeWidgetItem *current = nullptr;
    QTreeWidgetItem *currentKept = nullptr;
};

void note(QTreeWidgetItem *item, State *state)
{
    if (item->isExpanded())
        state->open.append(item);
    if (item->isSelected())
        state->selected.append(item);
    if (item == state->current)
        state->currentKept = item;
    for (int i = 0; i < item->childCount(); ++i)
        note(item->child(i), state);
}

// Reaches the view's protected request for a layout later.
struct LayoutLater : QTreeView
{
    using QAbstractItemView::scheduleDelayedItemsLayout;
};

} // namespace

void expand(QTreeView *view, const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return;
    // While a layout is pending, an expanded row is only noted.
    (view->*&LayoutLater::scheduleDelayedItemsLayout)();
    for (const QModelIndex &index : indexes)
        view->expand(index);
}

void removeChildren(QTreeWidget *view, QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &gone)
{
    if (gone.size() <= fewItems) {
        qDeleteAll(gone);
        return;
    }
    if (gone.size() == parent->childCount()) {
        qDeleteAll(parent->takeChildren());
        return;
    }
    const QSet<QTreeWidgetItem *> goneSet(gone.cbegin(), gone.cend());
    QList<QTreeWidgetItem *> kept;
    State state;
    state.current = view->currentItem();
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        if (goneSet.contains(child))
            continue;
        kept.append(child);
        note(child, &state);
    }
    const int scroll = view->verticalScrollBar()->value();
    parent->takeChildren();
    qDeleteAll(gone);
    parent->addChildren(kept);
    if (!state.open.isEmpty())
        (view->*&LayoutLater::scheduleDelayedItemsLayout)();
    for (QTreeWidgetItem *item : std::as_const(state.open))
        item->setExpanded(true);
    for (QTreeWidgetItem *item : std::as_const(state.selected))
        item->setSelected(true);
    if (state.currentKept)
        view->setCurrentItem(state.currentKept, 0, QItemSelectionModel::NoUpdate);
    view->verticalScrollBar()->setValue(scroll);
}

} // namespace TreeLevel
