/*
 * Shows, as a sorted tree, the elements of a DOM document whose tags are listed, one item per
 * element, and keeps the tree in step with the document. Items are built when their branch first
 * opens, unless the element's "open" attribute is "1". syncToDom later removes items whose element
 * left and adds items for new elements, with sorting kept off until the whole sync ends. The
 * user's expanding and collapsing is written back to "open", while the view's own is silenced by a
 * counter. Clicks reach the signals through a zero-delay timer carrying the node, and each row
 * checks whether its element is broken when painted.
 */
#include "project/domlistview.h"

#include "base/actiongroup.h"
#include "base/treelevel.h"

#include <QHash>
#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace ravo {

class DomListView::Private
{
public:
    DomListView *view = nullptr;
    DomListViewItem *rootItem = nullptr;
    // The element tags that get items; other elements, and everything below them, get none.
    QStringList tags;
    QMap<QString, int> orders;
    QMap<QString, QPixmap> pixmaps;
    // Menus are made per tag on the first right-click and reused; a menu deleted elsewhere reads
    // as null and is made again.
    QMap<QString, QPointer<QMenu>> popups;
    QMap<QString, QPointer<ActionGroup>> actionGroups;
    QString sortAttribute;
    NodeCheck brokenCheck;
    // Icons per tag, made on demand; setTags clears them all, as a tag no longer listed must lose
    // its icon, and setPixmap drops that tag's own.
    QHash<QString, QIcon> icons;
    // While a sync runs, and whether it put items in with sorting off.
    bool syncing = false;
    bool resort = false;
    // Above zero while the view itself expands or collapses items: the toolkit reports
    // those as well, and only the user's must reach setNodeOpen.
    int quiet = 0;
};

DomListView::DomListView(QWidget *parent, const char *name)
    : QTreeWidget(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    d->view = this;
    d->sortAttribute = QStringLiteral("name");

    setColumnCount(1);
    setHeaderLabels({tr("Name")});
    header()->hide();
    setLineWidth(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { mouseClick(item); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { mouseDoubleClick(item); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        mouseRightClick(itemAt(position), viewport()->mapToGlobal(position));
    });
    // Children are built before the expansion is recorded, so the opened branch has its items; the
    // build also runs for the view's own expansions, which the quiet counter does not stop.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        static_cast<DomListViewItem *>(item)->buildChildren();
        userExpanded(item, true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { userExpanded(item, false); });
}

DomListView::~DomListView()
{
    delete d;
}

QStringList DomListView::tags() const
{
    return d->tags;
}

void DomListView::setTags(const QStringList &tags)
{
    d->tags = tags;
    d->icons.clear();
}

ActionGroup *DomListView::actionGroup(const QString &tag) const
{
    return d->actionGroups.value(tag);
}

void DomListView::setActionGroup(const QString &tag, ActionGroup *group)
{
    d->actionGroups.insert(tag, group);
}

QPixmap DomListView::pixmap(const QString &tag) const
{
    return d->pixmaps.value(tag);
}

void DomListView::setPixmap(const QString &tag, const QPixmap &pixmap)
{
    d->pixmaps.insert(tag, pixmap);
    d->icons.remove(tag);
}

int DomListView::order(const QString &tag) const
{
    return d->orders.value(tag, 500);
}

void DomListView::setOrder(const QString &tag, int order)
{
    d->orders.insert(tag, order);
}

QString DomListView::sortAttribute() const
{
    return d->sortAttribute;
}

namespace {
void rekey(QTreeWidgetItem *item, const QString &attribute)
{
    static_cast<DomListViewItem *>(item)->updateSortKey(attribute);
    for (int i = 0; i < item->childCount(); ++i)
        rekey(item->child(i), attribute);
}
} // namespace

void DomListView::setSortAttribute(const QString &attribute)
{
    d->sortAttribute = attribute;
    // Keys are cached in the items, so each must be remade before sorting again.
    if (d->rootItem) {
        // The root item and the top-level items after it, with everything below them.
        for (int i = indexOfTopLevelItem(d->rootItem); i >= 0 && i < topLevelItemCount(); ++i)
            rekey(topLevelItem(i), attribute);
    }
    sortItems(0, Qt::AscendingOrder);
}

void DomListView::setBrokenCheck(NodeCheck check)
{
    d->brokenCheck = std::move(check);
}

QString DomListView::brokenReason(const QDomNode &node) const
{
    return d->brokenCheck ? d->brokenCheck(node) : QString();
}

void DomListView::setRootNode(const QDomNode &node)
{
    // Goes in through insertItems, so the element's stored open state is applied once the item is
    // in the tree.
    d->rootItem = new DomListViewItem(this, node);
}

DomListViewItem *DomListView::rootItem() const
{
    return d->rootItem;
}

void DomListView::setOpen(QTreeWidgetItem *item, bool open)
{
    if (!item)
        return;
    static_cast<DomListViewItem *>(item)->setOpen(open);
    // The item's setOpen expands with the quiet counter up, which keeps userExpanded from
    // emitting, so the signal is sent here.
    Q_EMIT setNodeOpen(static_cast<DomListViewItem *>(item)->node, open);
}

DomListViewItem *DomListView::currentDomItem() const
{
    return static_cast<DomListViewItem *>(currentItem());
}

void DomListView::syncToDom()
{
    // While syncing, each insert and remove below leaves sorting off, so the tree is sorted once
    // at the end instead of once per level.
    d->syncing = true;
    if (d->rootItem)
        d->rootItem->syncToDom();
    d->syncing = false;
    resumeSorting();
    // The rows shown check their elements anew.
    viewport()->update();
}

void DomListView::clear()
{
    // Forgotten before the items are deleted, so later calls see no root rather than a deleted
    // one.
    d->rootItem = nullptr;
    QTreeWidget::clear();
}

// A disabled item never becomes current, and the commands act on the current item: a
// click on one must start nothing, or it would act on another item.
void DomListView::mouseClick(QTreeWidgetItem *item)
{
    if (!item || !item->isDisabled())
        deferEmit(&DomListView::click, item);
}

void DomListView::mouseDoubleClick(QTreeWidgetItem *item)
{
    // A double-click on a disabled item is told why it does nothing.
    deferEmit(item && item->isDisabled() ? &DomListView::refusedDoubleClick : &DomListView::doubleClick, item);
}

void DomListView::mouseRightClick(QTreeWidgetItem *item, const QPoint &globalPosition)
{
    // Disabled items get no menu; a click on empty space reports a null node and shows nothing.
    if (item && item->isDisabled())
        return;
    if (!item) {
        Q_EMIT rightClick(QDomNode());
        return;
    }
    const QDomNode node = static_cast<DomListViewItem *>(item)->node;
    const QString tag = node.toElement().tagName();
    QMenu *menu = d->popups.value(tag);
    // A tag without an action group gets neither a menu nor the signal.
    if (!menu) {
        ActionGroup *group = actionGroup(tag);
        if (!group)
            return;
        menu = new QMenu(this);
        group->addTo(menu);
        d->popups.insert(tag, menu);
    }
    // The signal goes first, so its receivers know the node before any action of the menu can run.
    Q_EMIT rightClick(node);
    menu->popup(globalPosition);
}

void DomListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *item = static_cast<DomListViewItem *>(itemFromIndex(index));
    // The broken check runs only for rows painted since the item's look was last reset, so
    // elements never shown are never checked.
    if (item && !item->m_checked)
        item->checkBroken();
    QTreeWidget::drawRow(painter, option, index);
}

QIcon DomListView::iconOf(const QString &tag) const
{
    // One icon per tag for all its items: an icon made per item holds a pixmap of its
    // own, hundreds of thousands of them in a big project.
    auto icon = d->icons.find(tag);
    if (icon == d->icons.end()) {
        // A tag not listed, or one without a pixmap, caches a null icon, which build leaves off
        // the item.
        const QPixmap picture = d->tags.contains(tag) ? pixmap(tag) : QPixmap();
        icon = d->icons.insert(tag, picture.isNull() ? QIcon() : QIcon(picture));
    }
    return *icon;
}

void DomListView::insertItems(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &items)
{
    if (items.isEmpty())
        return;
    pauseSorting();
    (parent ? parent : invisibleRootItem())->addChildren(items);
    resumeSorting();
    // Open states are applied only after the items are in the tree, where expanding them can take
    // effect, and then down through their built children.
    for (QTreeWidgetItem *item : items)
        static_cast<DomListViewItem *>(item)->applyOpen();
}

void DomListView::removeItems(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &gone)
{
    // A small batch is deleted item by item, each leaving its parent; a larger one is handed to
    // TreeLevel::removeChildren with sorting off.
    if (gone.size() <= TreeLevel::fewItems) {
        qDeleteAll(gone);
        return;
    }
    pauseSorting();
    // Branches opened again are the view's own doing.
    ++d->quiet;
    TreeLevel::removeChildren(this, parent, gone);
    --d->quiet;
    resumeSorting();
}

// Sorting goes off while a level goes in or out, or each item is placed on its own; it
// comes back, sorting once, at the end of the step or of the sync around it.
void DomListView::pauseSorting()
{
    // Only a sorting that was on is recorded in resort, so resumeSorting never turns on one that
    // was off.
    if (isSortingEnabled()) {
        setSortingEnabled(false);
        d->resort = true;
    }
}

void DomListView::resumeSorting()
{
    if (!d->syncing && d->resort) {
        d->resort = false;
        setSortingEnabled(true);
    }
}

void DomListView::userExpanded(QTreeWidgetItem *item, bool open)
{
    if (d->quiet)
        return;
    auto *domItem = static_cast<DomListViewItem *>(item);
    // The state lives in the element, which build and applyOpen read when items for it are made
    // again.
    domItem->node.toElement().setAttribute(QStringLiteral("open"), open ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT setNodeOpen(domItem->node, open);
}

void DomListView::deferEmit(void (DomListView::*signal)(QDomNode), QTreeWidgetItem *item)
{
    const QDomNode node = item ? static_cast<DomListViewItem *>(item)->node : QDomNode();
    // The node is captured, not the item, so an item deleted before the timer fires is never
    // touched; with the view as context, the call is dropped if the view is gone.
    QTimer::singleShot(0, this, [this, signal, node] { Q_EMIT(this->*signal)(node); });
}

// Items

namespace {
// The shared data of a node, which tells elements apart as QDomNode::operator== does,
// for hashing.
struct NodeKey : QDomNode
{
    // Naming the protected impl member through the derived type gives a pointer to member that may
    // be applied to any QDomNode; the shared data's address is the hash key.
    static const void *of(const QDomNode &node) { return node.*(&NodeKey::impl); }
};

QString shownText(const QString &name)
{
    if (name.size() <= DomListViewItem::shownLength)
        return name;
    // With a shownLength of n, a name of n+1 characters shows its first n and "...", while the
    // full name stays in `name` for sorting and matching.
    return name.left(DomListViewItem::shownLength) + QStringLiteral("...");
}
} // namespace

DomListViewItem::DomListViewItem(DomListView *parent, const QDomNode &node)
    : DomListViewItem(parent, node, true)
{
    // The private constructor builds without inserting; the public ones insert the item alone,
    // while shownChildren makes a batch that goes in at once.
    parent->insertItems(nullptr, {this});
}

DomListViewItem::DomListViewItem(QTreeWidgetItem *parent, const QDomNode &node)
    : DomListViewItem(static_cast<DomListView *>(parent->treeWidget()), node, true)
{
    m_owner->insertItems(parent, {this});
}

DomListViewItem::DomListViewItem(DomListView *owner, const QDomNode &node, bool)
    : QTreeWidgetItem(QTreeWidgetItem::UserType)
    , node(node)
    , m_owner(owner)
{
    setName(node.toElement().attribute(QStringLiteral("name")));
    build();
}

DomListView *DomListViewItem::view() const
{
    return m_owner;
}

void DomListViewItem::setName(const QString &newName)
{
    // An unchanged name is skipped only when the column already holds text, so the first call sets
    // it.
    if (newName == name && !text(0).isNull())
        return;
    name = newName;
    setText(0, shownText(name));
}

void DomListViewItem::applyLook()
{
    m_checked = false;
}

void DomListViewItem::checkBroken()
{
    m_checked = true;
    const QString reason = m_owner->brokenReason(node);
    // The disabled state is set only when it differs, so a paint that finds nothing new leaves the
    // item as it was.
    if (!reason.isEmpty() != isDisabled())
        setDisabled(!reason.isEmpty());
    setToolTip(0, reason);
}

void DomListViewItem::build()
{
    const QString tag = node.toElement().tagName();
    const QIcon icon = m_owner->iconOf(tag);
    if (!icon.isNull())
        setIcon(0, icon);
    applyLook();
    // A closed branch gets its items when it first opens: a big project has hundreds
    // of thousands of elements in branches nobody opens.
    if (node.toElement().attribute(QStringLiteral("open")) == QLatin1String("1")) {
        m_built = true;
        // Each child's constructor builds its own children in turn, so a chain of open elements is
        // built down to its first closed one, all under an item not yet in the tree.
        addChildren(shownChildren());
    } else {
        showIndicator();
    }
}

QList<QTreeWidgetItem *> DomListViewItem::shownChildren()
{
    const QStringList shown = m_owner->tags();
    QList<QTreeWidgetItem *> children;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && shown.contains(child.toElement().tagName()))
            children.append(new DomListViewItem(m_owner, child, true));
    }
    return children;
}

void DomListViewItem::showIndicator()
{
    const QStringList shown = m_owner->tags();
    bool any = false;
    for (QDomElement child = node.firstChildElement(); !child.isNull() && !any; child = child.nextSiblingElement())
        any = shown.contains(child.tagName());
    // The expand arrow shows when at least one child element would get an item, though none exists
    // yet.
    setChildIndicatorPolicy(any ? ShowIndicator : DontShowIndicatorWhenChildless);
}

void DomListViewItem::buildChildren()
{
    if (m_built)
        return;
    m_built = true;
    setChildIndicatorPolicy(DontShowIndicatorWhenChildless);
    m_owner->insertItems(this, shownChildren());
}

void DomListViewItem::applyOpen()
{
    const QString open = node.toElement().attribute(QStringLiteral("open"));
    // An element without an open attribute leaves the item as it is.
    if (!open.isEmpty())
        setOpen(open == QLatin1String("1"));
    for (int i = 0; i < childCount(); ++i)
        static_cast<DomListViewItem *>(child(i))->applyOpen();
}

void DomListViewItem::syncToDom()
{
    setName(node.toElement().attribute(QStringLiteral("name")));
    applyLook();
    if (!m_built) {
        // Its items are made from the elements as they are when it opens.
        showIndicator();
        return;
    }
    if (!node.hasChildNodes() && childCount() == 0)
        return;

    // Items whose element left the document.
    QList<QTreeWidgetItem *> gone;
    QSet<const void *> nodes;
    QSet<QString> names;
    for (int i = 0; i < childCount(); ++i) {
        auto *child = static_cast<DomListViewItem *>(QTreeWidgetItem::child(i));
        // An item whose element was taken out of its parent counts as gone.
        if (child->node.isNull() || child->node.parentNode().isNull()) {
            gone.append(child);
        } else {
            nodes.insert(NodeKey::of(child->node));
            names.insert(child->name);
        }
    }
    m_owner->removeItems(this, gone);

    // Elements without an item: matched by name, so of several new siblings with one
    // name only the first gets an item; a renamed element still has its own.
    const QStringList shown = m_owner->tags();
    QList<QTreeWidgetItem *> added;
    for (QDomNode childNode = node.firstChild(); !childNode.isNull(); childNode = childNode.nextSibling()) {
        if (!childNode.isElement())
            continue;
        const QString childName = childNode.toElement().attribute(QStringLiteral("name"));
        if (nodes.contains(NodeKey::of(childNode)) || names.contains(childName))
            continue;
        if (shown.contains(childNode.toElement().tagName())) {
            added.append(new DomListViewItem(m_owner, childNode, true));
            names.insert(childName);
        }
    }

    // Only the items that stayed are synced here; the new ones were just built from the document
    // as it is.
    const int count = childCount();
    QList<DomListViewItem *> children;
    for (int i = 0; i < count; ++i)
        children.append(static_cast<DomListViewItem *>(QTreeWidgetItem::child(i)));
    for (DomListViewItem *child : std::as_const(children))
        child->syncToDom();
    // The new items go in last, in one batch, where their open states are applied.
    m_owner->insertItems(this, added);
}

QString DomListViewItem::key() const
{
    // The key is made on first use and reused until updateSortKey runs again.
    if (sortKey.isEmpty())
        const_cast<DomListViewItem *>(this)->updateSortKey(view()->sortAttribute());
    return sortKey;
}

void DomListViewItem::updateSortKey(const QString &attribute)
{
    QString value = node.toElement().attribute(attribute);
    if (value.isEmpty())
        value = name;
    // Example: tag order 100 and name "a_b" give "00100a0b"; a tag without an order takes 500. The
    // order leads, so tags group before names compare, and "_" sorts as "0", before letters.
    sortKey = QString::asprintf("%05d", view()->order(node.toElement().tagName())) + value;
    sortKey.replace(QLatin1Char('_'), QLatin1Char('0'));
}

void DomListViewItem::setOpen(bool open)
{
    DomListView *owner = view();
    // The quiet counter keeps userExpanded from writing the attribute and emitting; the attribute
    // is written here instead, and emitting is left to the caller.
    ++owner->d->quiet;
    setExpanded(open);
    --owner->d->quiet;
    node.toElement().setAttribute(QStringLiteral("open"), open ? QStringLiteral("1") : QStringLiteral("0"));
}

bool DomListViewItem::operator<(const QTreeWidgetItem &other) const
{
    // The other item is taken as a DomListViewItem; keys compare case-sensitively.
    return QString::compare(key(), static_cast<const DomListViewItem &>(other).key()) < 0;
}

} // namespace ravo
