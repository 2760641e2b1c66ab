#include "pymodel/classesview.h"

#include "base/actiongroup.h"
#include "base/treelevel.h"
#include "pymodel/classesviewitem.h"
#include "pymodel/node.h"
#include "pymodel/pythonparser.h"

#include <QHash>
#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace ravo {

namespace {
// The view whose context menu was shown last: "Open" acts on its item, whichever
// view the command was connected to.
QPointer<ClassesView> menuView;
} // namespace

class ClassesView::Private
{
public:
    int sortingMode = 0;
    QMap<QString, QMenu *> menus;
    QMap<QString, QPointer<ActionGroup>> groups;
    // One icon per kind, which every item of the kind shares: an icon made per item
    // holds an engine and a pixmap of its own, thousands of them in a long file.
    QHash<QString, QIcon> icons;
};

ClassesView::ClassesView(QWidget *parent, const char *name)
    : QTreeWidget(parent)
    , d(new Private)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setColumnCount(1);
    setHeaderLabels({tr("Name")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    header()->hide();
    setLineWidth(1);
    setRootIsDecorated(true);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemClicked, this, &ClassesView::mouseClick);
    connect(this, &QWidget::customContextMenuRequested, this, &ClassesView::contextMenuAt);
}

ClassesView::~ClassesView()
{
    delete d;
}

int ClassesView::sortingMode() const
{
    return d->sortingMode;
}

void ClassesView::setContextGroup(const QString &kind, ActionGroup *group)
{
    d->groups.insert(kind, group);
}

void ClassesView::openCurrent()
{
    ClassesView *view = menuView ? menuView.data() : this;
    view->mouseClick(view->currentItem());
}

void ClassesView::setSortingMode(int mode)
{
    d->sortingMode = mode;
}

void ClassesView::updateSubTree(ClassesViewItem *parentItem, const QList<Node *> &nodes,
                                const QStringList &fileNames)
{
    // Unsorted while items come and go, so each level is inserted in one step rather
    // than placed item by item; the view sorts once at the end (offsets of kept items
    // may have moved too).
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    merge(parentItem, nodes, fileNames);
    // Turning sorting on sorts by the header's column and order, ascending by the first.
    if (sorting)
        setSortingEnabled(true);
    else
        sortItems(0, Qt::AscendingOrder);
}

ClassesViewItem *ClassesView::newItem(const Node *node, const QString &fileName)
{
    PythonParser *parser = PythonParser::self();
    auto *item = new ClassesViewItem(node->name);
    item->kind = parser->kindName(node);
    auto icon = d->icons.find(item->kind);
    if (icon == d->icons.end()) {
        const QPixmap *picture = parser->pixmap(node);
        icon = d->icons.insert(item->kind, picture ? QIcon(*picture) : QIcon());
    }
    if (!icon->isNull())
        item->setIcon(0, *icon);
    item->offset = node->start;
    item->fileName = fileName;
    // A new item's children are new as well: nothing to match.
    QList<QTreeWidgetItem *> children;
    for (const Node *child = node->firstChild; child; child = child->next)
        children.append(newItem(child, fileName));
    item->addChildren(children);
    return item;
}

void ClassesView::merge(ClassesViewItem *parentItem, const QList<Node *> &nodes, const QStringList &fileNames)
{
    QTreeWidgetItem *parent = parentItem ? static_cast<QTreeWidgetItem *>(parentItem) : invisibleRootItem();
    // Only the items present now are matched and pruned, by name, one item to one
    // definition: where several definitions share a name, the first item of the name
    // in text order goes with the first of them, and so on, so that each item keeps
    // its own definition's offset and children and an unchanged outline changes no item.
    QHash<QString, QList<ClassesViewItem *>> oldItems;
    const int count = parent->childCount();
    oldItems.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto *item = static_cast<ClassesViewItem *>(parent->child(i));
        oldItems[item->text(0)].append(item);
    }
    for (QList<ClassesViewItem *> &items : oldItems) {
        if (items.size() > 1)
            std::stable_sort(items.begin(), items.end(),
                             [](const ClassesViewItem *a, const ClassesViewItem *b) { return a->offset < b->offset; });
    }

    const bool withFiles = fileNames.size() == nodes.size();
    const bool openNew = nodes.size() == 1;

    QList<QTreeWidgetItem *> added;
    for (int i = 0; i < nodes.size(); ++i) {
        const QString fileName = withFiles ? fileNames.at(i) : QString();
        for (const Node *node = nodes.at(i); node; node = node->next) {
            const auto matched = oldItems.find(node->name);
            if (matched == oldItems.end() || matched->isEmpty()) {
                // Filled before it joins the view: its children cost the view nothing.
                added.append(newItem(node, fileName));
                continue;
            }
            ClassesViewItem *item = matched->takeFirst();
            item->offset = node->start;
            item->fileName = fileName;
            if (node->firstChild) {
                const bool wasLeaf = item->childCount() == 0;
                merge(item, {node->firstChild}, {fileName});
                // Opens as it would have when new.
                if (wasLeaf && openNew)
                    item->setExpanded(true);
            } else if (item->childCount() > 0) {
                qDeleteAll(item->takeChildren());
            }
        }
    }

    // The items no definition took, in view order.
    QSet<QTreeWidgetItem *> left;
    for (const QList<ClassesViewItem *> &items : std::as_const(oldItems))
        left.unite(QSet<QTreeWidgetItem *>(items.cbegin(), items.cend()));
    QList<QTreeWidgetItem *> gone;
    for (int i = 0; !left.isEmpty() && i < count; ++i) {
        if (left.remove(parent->child(i)))
            gone.append(parent->child(i));
    }
    TreeLevel::removeChildren(this, parent, gone);
    parent->addChildren(added);
    // Only an item in the view can open: the children of a new item open with it.
    if (parent->treeWidget()) {
        // The new items are the last rows: sorting is off during a merge.
        const QModelIndex parentIndex = parentItem ? indexFromItem(parentItem) : QModelIndex();
        QModelIndexList opening;
        for (int row = parent->childCount() - int(added.size()); row < parent->childCount(); ++row)
            collectNewBranches(model()->index(row, 0, parentIndex), openNew, &opening);
        TreeLevel::expand(this, opening);
    }
}

void ClassesView::collectNewBranches(const QModelIndex &index, bool open, QModelIndexList *out) const
{
    // A leaf is not opened: the view would keep a persistent index for each one,
    // which every row taken out of the tree walks.
    const int rows = model()->rowCount(index);
    if (rows == 0)
        return;
    if (open)
        out->append(index);
    for (int row = 0; row < rows; ++row)
        collectNewBranches(model()->index(row, 0, index), true, out);
}

void ClassesView::mouseClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    setCurrentItem(item);
    if (item->type() == ClassesViewItem::Type) {
        auto *classItem = static_cast<ClassesViewItem *>(item);
        emit gotoTextPos(classItem->offset, classItem->fileName);
    }
}

void ClassesView::contextMenuAt(const QPoint &pos)
{
    mouseRightClick(itemAt(pos), viewport()->mapToGlobal(pos), 0);
}

void ClassesView::mouseRightClick(QTreeWidgetItem *item, const QPoint &point, int)
{
    if (!item)
        item = currentItem();
    if (!item)
        return;
    setCurrentItem(item);
    if (item->type() != ClassesViewItem::Type)
        return;
    const QString kind = static_cast<ClassesViewItem *>(item)->kind;
    QMenu *menu = d->menus.value(kind);
    if (!menu) {
        ActionGroup *group = d->groups.value(kind);
        if (!group)
            return;
        menu = new QMenu(this);
        group->addTo(menu);
        d->menus.insert(kind, menu);
    }
    menuView = this;
    menu->popup(point);
}

} // namespace ravo
