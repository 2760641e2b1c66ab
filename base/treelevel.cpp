/*
 * Takes many children out of one level of a QTreeWidget by emptying the level and adding the
 * survivors back in one call. KeptState notes which survivors and descendants are open, selected
 * or current before they leave the view, and puts that back once they are in again. Both restore()
 * and expand() first ask for a delayed layout, reaching the view's protected call through a
 * subclass, so each row opened afterwards is only noted and the view lays itself out once.
 */
#include "base/treelevel.h"

#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>

namespace TreeLevel {

namespace {

// Reaches the view's protected request for a layout later.
struct LayoutLater : QTreeView
{
    using QAbstractItemView::scheduleDelayedItemsLayout;
};

} // namespace

KeptState::KeptState(QTreeWidget *view)
    : m_view(view)
    , m_current(view->currentItem())
{
}

void KeptState::note(QTreeWidgetItem *item)
{
    if (item->isExpanded())
        m_open.append(item);
    if (item->isSelected())
        m_selected.append(item);
    if (item == m_current)
        m_currentKept = item;
    for (int i = 0; i < item->childCount(); ++i)
        note(item->child(i));
}

void KeptState::restore()
{
    // Asked only when something will be opened; the single layout then follows all the
    // setExpanded() calls.
    if (!m_open.isEmpty())
        (m_view->*&LayoutLater::scheduleDelayedItemsLayout)();
    for (QTreeWidgetItem *item : std::as_const(m_open))
        item->setExpanded(true);
    for (QTreeWidgetItem *item : std::as_const(m_selected))
        item->setSelected(true);
    // NoUpdate: the selection put back just above must stay as it is while the current item moves.
    if (m_currentKept)
        m_view->setCurrentItem(m_currentKept, 0, QItemSelectionModel::NoUpdate);
}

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
    // So few deletions cost little one by one, and the kept items never leave the view.
    if (gone.size() <= fewItems) {
        qDeleteAll(gone);
        return;
    }
    // Every child goes, so nothing needs noting or putting back.
    if (gone.size() == parent->childCount()) {
        qDeleteAll(parent->takeChildren());
        return;
    }
    const QSet<QTreeWidgetItem *> goneSet(gone.cbegin(), gone.cend());
    QList<QTreeWidgetItem *> kept;
    KeptState state(view);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        if (goneSet.contains(child))
            continue;
        kept.append(child);
        // Noted while still in the view, before takeChildren() removes them.
        state.note(child);
    }
    // Read before the level is emptied, which can move the bar.
    const int scroll = view->verticalScrollBar()->value();
    // The list it returns is not needed: `kept` already holds the survivors in their order, and
    // `gone` is deleted next.
    parent->takeChildren();
    qDeleteAll(gone);
    parent->addChildren(kept);
    state.restore();
    view->verticalScrollBar()->setValue(scroll);
}

} // namespace TreeLevel
