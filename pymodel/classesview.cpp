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
    // The top-level items in text order.
    QList<ClassesViewItem *> topOrder;
    QMetaObject::Connection cleared;
    // Noted during a merge, dealt with at its end once rows no longer move: the state
    // of items taken out of order, the rows of new items, and items that got children.
    std::vector<TreeLevel::KeptState> keptStates;
    struct NewRow
    {
        QTreeWidgetItem *parent;
        int row;
        bool open;
    };
    QList<NewRow> newRows;
    QList<QTreeWidgetItem *> opening;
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
    // Every row is one line of text beside a picture of one size: none is measured apart.
    setUniformRowHeights(true);
    // Sorted by the merge, which puts each item at its place: the view's own sorting
    // would sort every level again after each change.
    setSortingEnabled(false);
    // A cleared view holds none of the items of the text order.
    d->cleared = connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { d->topOrder.clear(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemClicked, this, &ClassesView::mouseClick);
    connect(this, &QWidget::customContextMenuRequested, this, &ClassesView::contextMenuAt);
}

ClassesView::~ClassesView()
{
    // The model goes after the view's record, clearing itself.
    disconnect(d->cleared);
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

// One definition of a level of an outline, with the file it comes from.
struct ClassesView::Definition
{
    const Node *node = nullptr;
    const QString *fileName = nullptr;
};

void ClassesView::updateSubTree(ClassesViewItem *parentItem, const QList<Node *> &nodes,
                                const QStringList &fileNames)
{
    static const QString noFile;
    const bool withFiles = fileNames.size() == nodes.size();
    Level level;
    // Grown step by step, a level of thousands would be moved again and again.
    qsizetype count = 0;
    for (const Node *first : nodes) {
        for (const Node *node = first; node; node = node->next)
            ++count;
    }
    level.reserve(count);
    for (int i = 0; i < nodes.size(); ++i) {
        for (const Node *node = nodes.at(i); node; node = node->next)
            level.append({node, withFiles ? &fileNames.at(i) : &noFile});
    }
    QTreeWidgetItem *parent = parentItem ? static_cast<QTreeWidgetItem *>(parentItem) : invisibleRootItem();
    merge(parent, parentItem ? parentItem->m_textOrder : d->topOrder, level, nodes.size() == 1);
    expandNew();
}

void ClassesView::merge(QTreeWidgetItem *parent, QList<ClassesViewItem *> &order, const Level &level, bool openNew)
{
    const int mode = d->sortingMode;
    // Items put in by others, or a level cleared, since the last merge: their text
    // order is that of their offsets.
    if (order.size() != parent->childCount()) {
        order.clear();
        for (int i = 0; i < parent->childCount(); ++i)
            order.append(static_cast<ClassesViewItem *>(parent->child(i)));
        std::stable_sort(order.begin(), order.end(),
                         [](const ClassesViewItem *a, const ClassesViewItem *b) { return a->offset < b->offset; });
    }

    // The definitions that begin and end the level as before keep their items; an edit
    // changes the ones between.
    const qsizetype oldCount = order.size();
    const qsizetype newCount = level.size();
    bool moved = false;
    qsizetype front = 0;
    for (; front < oldCount && front < newCount && order.at(front)->text(0) == level[front].node->name; ++front)
        moved |= keep(order.at(front), level[front], openNew);
    qsizetype back = 0;
    for (; back < oldCount - front && back < newCount - front
           && order.at(oldCount - 1 - back)->text(0) == level[newCount - 1 - back].node->name;
         ++back)
        moved |= keep(order.at(oldCount - 1 - back), level[newCount - 1 - back], openNew);

    // Between them, one item to one definition by name: the first item of a name in
    // text order goes with the first definition of it, and so on.
    QHash<QString, QList<ClassesViewItem *>> byName;
    for (qsizetype i = front; i < oldCount - back; ++i)
        byName[order.at(i)->text(0)].append(order.at(i));
    QList<ClassesViewItem *> between;
    QList<ClassesViewItem *> added;
    for (qsizetype i = front; i < newCount - back; ++i) {
        const Definition &definition = level[i];
        const auto matched = byName.find(definition.node->name);
        if (matched == byName.end() || matched->isEmpty()) {
            // Filled before it joins the view: its children cost the view nothing.
            added.append(newItem(definition.node, *definition.fileName));
            between.append(added.last());
            continue;
        }
        ClassesViewItem *item = matched->takeFirst();
        keep(item, definition, openNew);
        // Its place in text order among the others may differ.
        moved = true;
        between.append(item);
    }
    QList<QTreeWidgetItem *> gone;
    for (const QList<ClassesViewItem *> &items : std::as_const(byName)) {
        for (ClassesViewItem *item : items)
            gone.append(item);
    }

    if (front + back != oldCount || front + back != newCount) {
        QList<ClassesViewItem *> newOrder;
        newOrder.reserve(newCount);
        newOrder.append(order.mid(0, front));
        newOrder.append(between);
        newOrder.append(order.mid(oldCount - back));
        order = std::move(newOrder);
        for (qsizetype i = front; i < newCount; ++i)
            order.at(i)->m_textIndex = int(i);
    }

    TreeLevel::removeChildren(this, parent, gone);
    QList<ClassesViewItem *> incoming = moved ? takeMisplaced(parent) : QList<ClassesViewItem *>();
    if (incoming.isEmpty() && added.isEmpty())
        return;
    incoming.append(added);
    std::sort(incoming.begin(), incoming.end(),
              [mode](const ClassesViewItem *a, const ClassesViewItem *b) { return a->precedes(*b, mode); });
    insertSorted(parent, incoming, QSet<ClassesViewItem *>(added.cbegin(), added.cend()), openNew);
}

bool ClassesView::keep(ClassesViewItem *item, const Definition &definition, bool openNew)
{
    const Node *node = definition.node;
    const bool moves = item->offset != node->start && item->keyIsOffset(d->sortingMode);
    item->offset = node->start;
    item->fileName = *definition.fileName;
    if (node->firstChild) {
        const bool wasLeaf = item->childCount() == 0;
        Level children;
        for (const Node *child = node->firstChild; child; child = child->next)
            children.append({child, definition.fileName});
        merge(item, item->m_textOrder, children, true);
        // Opens as it would have when new.
        if (wasLeaf && openNew)
            d->opening.append(item);
    } else if (item->childCount() > 0) {
        qDeleteAll(item->takeChildren());
        item->m_textOrder.clear();
    }
    return moves;
}

QList<ClassesViewItem *> ClassesView::takeMisplaced(QTreeWidgetItem *parent)
{
    const int mode = d->sortingMode;
    const int count = parent->childCount();
    QList<ClassesViewItem *> items(count);
    for (int i = 0; i < count; ++i)
        items[i] = static_cast<ClassesViewItem *>(parent->child(i));
    const auto before = [mode](const ClassesViewItem *a, const ClassesViewItem *b) { return a->precedes(*b, mode); };
    if (std::is_sorted(items.cbegin(), items.cend(), before))
        return {};
    // The longest run in order stays; the others move.
    std::vector<int> tails;
    std::vector<int> previous(count, -1);
    for (int i = 0; i < count; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), i,
                                         [&](int tail, int row) { return before(items.at(tail), items.at(row)); });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> stays(count, false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i])
        stays[i] = true;
    QList<int> rows;
    for (int i = 0; i < count; ++i) {
        if (!stays[i])
            rows.append(i);
    }
    // Many out of order (a change of sorting mode between merges): one sort of the level.
    if (rows.size() > TreeLevel::fewItems) {
        parent->sortChildren(0, Qt::AscendingOrder);
        return {};
    }
    TreeLevel::KeptState state(this);
    QList<ClassesViewItem *> taken;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        state.note(items.at(*row));
        taken.prepend(static_cast<ClassesViewItem *>(parent->takeChild(*row)));
    }
    d->keptStates.push_back(std::move(state));
    return taken;
}

void ClassesView::insertSorted(QTreeWidgetItem *parent, QList<ClassesViewItem *> items,
                               const QSet<ClassesViewItem *> &added, bool openNew)
{
    const int mode = d->sortingMode;
    const auto before = [mode](const QTreeWidgetItem *a, const ClassesViewItem *b) {
        return static_cast<const ClassesViewItem *>(a)->precedes(*b, mode);
    };
    int row = 0;
    qsizetype next = 0;
    while (next < items.size()) {
        // The first child that does not go before the next item, and the items that go
        // in before that child, in one step.
        int low = row;
        int high = parent->childCount();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (before(parent->child(middle), items.at(next)))
                low = middle + 1;
            else
                high = middle;
        }
        row = low;
        qsizetype end = next + 1;
        if (row < parent->childCount()) {
            while (end < items.size() && !before(parent->child(row), items.at(end)))
                ++end;
        } else {
            end = items.size();
        }
        const QList<ClassesViewItem *> run = items.mid(next, end - next);
        parent->insertChildren(row, QList<QTreeWidgetItem *>(run.cbegin(), run.cend()));
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (added.contains(run.at(i)))
                d->newRows.append({parent, row + int(i), openNew});
        }
        row += int(run.size());
        next = end;
    }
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
    for (const Node *child = node->firstChild; child; child = child->next) {
        item->m_textOrder.append(newItem(child, fileName));
        item->m_textOrder.last()->m_textIndex = int(item->m_textOrder.size() - 1);
    }
    if (!item->m_textOrder.isEmpty()) {
        QList<QTreeWidgetItem *> children(item->m_textOrder.cbegin(), item->m_textOrder.cend());
        const int mode = d->sortingMode;
        std::sort(children.begin(), children.end(), [mode](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            return static_cast<const ClassesViewItem *>(a)->precedes(*static_cast<const ClassesViewItem *>(b), mode);
        });
        item->addChildren(children);
    }
    return item;
}

void ClassesView::expandNew()
{
    // Items taken out of order and put back get their open branches and selection again.
    for (TreeLevel::KeptState &state : d->keptStates)
        state.restore();
    d->keptStates.clear();
    QModelIndexList opening;
    const QTreeWidgetItem *lastParent = nullptr;
    QModelIndex parentIndex;
    for (const Private::NewRow &added : std::as_const(d->newRows)) {
        // Only an item in the view can open: the children of a new item open with it.
        if (!added.parent->treeWidget())
            continue;
        if (added.parent != lastParent) {
            lastParent = added.parent;
            parentIndex = added.parent == invisibleRootItem() ? QModelIndex() : indexFromItem(added.parent);
        }
        collectNewBranches(model()->index(added.row, 0, parentIndex), added.open, &opening);
    }
    d->newRows.clear();
    for (QTreeWidgetItem *item : std::as_const(d->opening))
        opening.append(indexFromItem(item));
    d->opening.clear();
    TreeLevel::expand(this, opening);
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
