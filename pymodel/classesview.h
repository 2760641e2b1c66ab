#pragma once

#include "pymodel/node.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>
#include <QVarLengthArray>

namespace ravo {

class ActionGroup;
class ClassesViewItem;

// The tree of the class browser: outlines shown as one item per class or function.
// A new outline is merged into the items by name instead of rebuilding them, so open
// branches, the selection and the scroll position survive the browser's periodic
// refresh. A merge costs what the outline changed: at each level the definitions that
// begin and end it as before keep their items, only those between are matched by name,
// and only items added, gone or out of order after it are put in or taken out; the
// view keeps its items sorted itself instead of sorting them all again. A click
// reports the definition as a text position; a right click shows the context menu of
// the item's kind, built from the group registered for it.
class ClassesView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ClassesView(QWidget *parent = nullptr, const char *name = nullptr);
    ~ClassesView() override;

    int sortingMode() const;
    // The commands of the context menu of the items of `kind`.
    void setContextGroup(const QString &kind, ActionGroup *group);

public Q_SLOTS:
    // The "Open" context command: the item whose context menu was shown last, in
    // whichever view, as if clicked.
    void openCurrent();
    // Stores the mode; the caller sorts.
    void setSortingMode(int mode);
    // Brings the children of `parentItem` (the top level when null) in step with the
    // outlines that start at `nodes`, one per file; `fileNames` goes with `nodes` when
    // it has as many entries. The nodes are only read during the call.
    void updateSubTree(ravo::ClassesViewItem *parentItem, const QList<ravo::Node *> &nodes,
                       const QStringList &fileNames = QStringList());

protected Q_SLOTS:
    void mouseClick(QTreeWidgetItem *item);
    void mouseRightClick(QTreeWidgetItem *item, const QPoint &point, int column);

Q_SIGNALS:
    void gotoTextPos(int offset, QString fileName);

private Q_SLOTS:
    void contextMenuAt(const QPoint &pos);

private:
    struct Definition;
    using Level = QVarLengthArray<Definition, 32>;
    // Brings the children of `parent`, whose text order is `order`, in step with `level`.
    void merge(QTreeWidgetItem *parent, QList<ClassesViewItem *> &order, const Level &level, bool openNew);
    // Gives `item` the definition's offset, file and children; true when that may move
    // it among its siblings.
    bool keep(ClassesViewItem *item, const Definition &definition, bool openNew);
    // Takes out the children that no longer stand in order; the rest stay sorted.
    QList<ClassesViewItem *> takeMisplaced(QTreeWidgetItem *parent);
    // Puts `items` in at their sorted places among the children of `parent`.
    void insertSorted(QTreeWidgetItem *parent, QList<ClassesViewItem *> items, const QSet<ClassesViewItem *> &added,
                      bool openNew);
    ClassesViewItem *newItem(const Node *node, const QString &fileName);
    // Opens the new branches and the items that got children, once rows no longer move.
    void expandNew();
    // The rows of new items that open once they are in the view: `index` when `open`,
    // and every row below it, leaves excepted.
    void collectNewBranches(const QModelIndex &index, bool open, QModelIndexList *out) const;

    class Private;
    Private *d;
};

} // namespace ravo
