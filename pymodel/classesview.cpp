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
    // Only the items present now are matched and pruned, by name; a name may stand on
    // several items, and a match updates all of them.
    QHash<QString, QList<ClassesViewItem *>> oldItems;
    QList<ClassesViewItem *> oldOrder;
    const int count = parent->childCount();
    oldOrder.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto *item = static_cast<ClassesViewItem *>(parent->child(i));
        oldOrder.append(item);
        oldItems[item->text(0)].append(item);
    }

    const bool withFiles = fileNames.size() == nodes.size();
    const bool openNew = nodes.size() == 1;

    // Items of a name that several definitions share end up as the last of them says
    // (its offset, file and children), so they are brought in step with that one only:
    // stepping them through every definition in turn costs the square of their number
    // and rebuilds their children each time (the all-files view of a project where
    // many modules define "main" or "Codec").
    QHash<QString, const Node *> lastOfName;
    for (const Node *first : nodes) {
        for (const Node *node = first; node; node = node->next) {
            if (oldItems.contains(node->name))
                lastOfName.insert(node->name, node);
        }
    }

    QSet<QString> seen;
    QList<QTreeWidgetItem *> added;
    for (int i = 0; i < nodes.size(); ++i) {
        const QString fileName = withFiles ? fileNames.at(i) : QString();
        for (const Node *node = nodes.at(i); node; node = node->next) {
            const auto matched = oldItems.constFind(node->name);
            if (matched != oldItems.cend()) {
                if (lastOfName.value(node->name) != node)
                    continue;
                for (ClassesViewItem *item : *matched) {
                    item->offset = node->start;
                    item->fileName = fileName;
                    if (node->firstChild) {
                        const bool wasLeaf = item->childCount() == 0;
                        merge(item, {node->firstChild}, {fileName});
                        // Opens as it would have when new.
                        if (wasLeaf && openNew)
                            item->setExpanded(true);
                    } else {
                        qDeleteAll(item->takeChildren());
                    }
                }
            } else {
                // Filled before it joins the view: its children cost the view nothing.
                added.append(newItem(node, fileName));
            }
            seen.insert(node->name);
        }
    }

    QList<QTreeWidgetItem *> gone;
    for (ClassesViewItem *item : std::as_const(oldOrder)) {
        if (!seen.contains(item->text(0)))
            gone.append(item);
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
