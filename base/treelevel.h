#pragma once

#include <QList>
#include <QModelIndexList>

class QModelIndex;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

// Taking many items out of a level of a QTreeWidget. Each item taken out alone makes
// the view walk all its siblings, so emptying a level of thousands costs their square;
// the trees that follow a changing model (the class browser, the project tree) take the
// level out whole instead and put back what stays.
namespace TreeLevel {

// The open branches and the selection of items taken out of a view, and whether one of
// them was the current item, given back once they are in the view again.
class KeptState
{
public:
    explicit KeptState(QTreeWidget *view);
    // Notes `item` and everything below it.
    void note(QTreeWidgetItem *item);
    // Once the items noted are back in the view.
    void restore();

private:
    QTreeWidget *m_view;
    QList<QTreeWidgetItem *> m_open;
    QList<QTreeWidgetItem *> m_selected;
    QTreeWidgetItem *m_current = nullptr;
    QTreeWidgetItem *m_currentKept = nullptr;
};

// So many items or fewer are taken out one by one.
constexpr int fewItems = 16;

// Deletes `gone`, children of `parent` (the invisible root item for the top level),
// keeping the other children with their open branches, selection, the current item and
// the scroll position. With the view's sorting off the kept items go back in one step.
void removeChildren(QTreeWidget *view, QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &gone);

// Expands the rows `indexes` of `view`. The view lays itself out once afterwards:
// expanded one by one in a laid-out view, each row is looked for among all the rows
// shown. An index rather than an item: finding an item's row walks its siblings.
void expand(QTreeView *view, const QModelIndexList &indexes);

} // namespace TreeLevel
