#include "pymodel/classesview.h"

#include "base/actiongroup.h"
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
    merge(parentItem, nodes, fileNames);
    // Offsets of kept items may have moved; the view sorts inserted items only.
    sortItems(0, Qt::AscendingOrder);
}

void ClassesView::merge(ClassesViewItem *parentItem, const QList<Node *> &nodes, const QStringList &fileNames)
{
    // Only the items present now are matched and pruned, by name; a name may stand on
    // several items, and a match updates all of them.
    QHash<QString, QList<ClassesViewItem *>> oldItems;
    QList<ClassesViewItem *> oldOrder;
    const int count = parentItem ? parentItem->childCount() : topLevelItemCount();
    oldOrder.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto *item = static_cast<ClassesViewItem *>(parentItem ? parentItem->child(i) : topLevelItem(i));
        oldOrder.append(item);
        oldItems[item->text(0)].append(item);
    }

    const bool withFiles = fileNames.size() == nodes.size();
    const bool openNew = nodes.size() == 1;
    PythonParser *parser = PythonParser::self();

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
                    if (node->firstChild)
                        merge(item, {node->firstChild}, {fileName});
                    else
                        qDeleteAll(item->takeChildren());
                }
            } else {
                ClassesViewItem *item = parentItem ? new ClassesViewItem(parentItem, node->name)
                                                   : new ClassesViewItem(this, node->name);
                if (openNew)
                    item->setExpanded(true);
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
                if (node->firstChild)
                    merge(item, {node->firstChild}, {fileName});
            }
            seen.insert(node->name);
        }
    }

    for (ClassesViewItem *item : std::as_const(oldOrder)) {
        if (!seen.contains(item->text(0)))
            delete item;
    }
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
