#pragma once

#include <QDomNode>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

class QPoint;

namespace ravo {

class ActionGroup;
class DomListViewItem;

// A tree of XML elements kept in step with a QDomNode tree. It knows nothing about
// projects: per element tag it is told whether the tag is shown, its pixmap, its sort
// order and the action group of its context menu. Each item shows the element's "name"
// attribute; each level is sorted by a cached key of the tag's order and one attribute.
// An item's expanded state is written back into its element as "open". The project
// makes the one instance and fills it; whoever edits the document asks for syncToDom.
// Filling and syncing cost one pass over the elements: each level is put in at once,
// and the broken check (which may ask the disk) runs for the rows painted only.
class DomListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DomListView(QWidget *parent = nullptr, const char *name = nullptr);
    ~DomListView() override;

    virtual QStringList tags() const;
    virtual void setTags(const QStringList &tags);
    virtual ActionGroup *actionGroup(const QString &tag) const;
    virtual void setActionGroup(const QString &tag, ActionGroup *group);
    virtual QPixmap pixmap(const QString &tag) const;
    virtual void setPixmap(const QString &tag, const QPixmap &pixmap);
    // 500 for a tag without one.
    virtual int order(const QString &tag) const;
    virtual void setOrder(const QString &tag, int order);
    virtual QString sortAttribute() const;
    // Re-keys every item below the root item and sorts again.
    virtual void setSortAttribute(const QString &attribute);

    // Elements that must not be acted on (a path that leaves its folder) are shown
    // disabled, with the reason the check gives (empty for a sound element) as their
    // tool tip; a double-click on one is reported as refusedDoubleClick. Null check:
    // every element is sound.
    using NodeCheck = std::function<QString(const QDomNode &)>;
    void setBrokenCheck(NodeCheck check);
    QString brokenReason(const QDomNode &node) const;

    // A top-level item for `node` with items for all its shown descendants, kept as the
    // root item. Existing items stay: callers clear first.
    void setRootNode(const QDomNode &node);
    DomListViewItem *rootItem() const;

    // Expands or collapses as the user does, and reports it with setNodeOpen in every
    // case, also when nothing changed.
    virtual void setOpen(QTreeWidgetItem *item, bool open);

    DomListViewItem *currentDomItem() const;

public Q_SLOTS:
    virtual void syncToDom();
    // Removes all items and forgets the root item; the per-tag settings and the built
    // context menus stay.
    virtual void clear();

protected Q_SLOTS:
    void mouseClick(QTreeWidgetItem *item);
    void mouseDoubleClick(QTreeWidgetItem *item);
    void mouseRightClick(QTreeWidgetItem *item, const QPoint &globalPosition);

Q_SIGNALS:
    // Emitted from the event loop after the toolkit's own signal, so that a receiver may
    // clear the view (loading another project) without deleting the item under it.
    void click(QDomNode node);
    void doubleClick(QDomNode node);
    // A double-click on a disabled (broken) element, which starts nothing else.
    void refusedDoubleClick(QDomNode node);
    void rightClick(QDomNode node);
    void setNodeOpen(QDomNode node, bool open);

private:
    friend class DomListViewItem;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void userExpanded(QTreeWidgetItem *item, bool open);
    // Puts `items` below `parent` (the top level when null) in one step, then applies
    // their elements' "open" attributes, which only items in the view can follow.
    void insertItems(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &items);
    // Deletes the children `gone` of `parent` in one step.
    void removeItems(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &gone);
    void pauseSorting();
    void resumeSorting();
    QIcon iconOf(const QString &tag) const;
    void deferEmit(void (DomListView::*signal)(QDomNode), QTreeWidgetItem *item);

    class Private;
    Private *d;
};

// One item of a DomListView: the element it shows (a shared handle, not a copy) and
// its cached sort key.
class DomListViewItem : public QTreeWidgetItem
{
public:
    // Each constructor builds the items of the element's shown descendants in open
    // branches (a closed branch builds its own when it opens), inserts the item and
    // applies the elements' "open" attributes.
    DomListViewItem(DomListView *parent, const QDomNode &node);
    DomListViewItem(QTreeWidgetItem *parent, const QDomNode &node);

    QDomNode node;
    // The element's name at the last sync; the item shows at most its first
    // shownLength characters, since painting measures all it shows.
    QString name;
    static constexpr int shownLength = 1024;

    void syncToDom();
    // The sort key; the column and the direction play no part.
    QString key() const;
    virtual void updateSortKey(const QString &attribute);
    // Expands or collapses and writes "open" = "1" or "0" into the element.
    virtual void setOpen(bool open);

    bool operator<(const QTreeWidgetItem &other) const override;

    // Puts in the items of the element's shown children unless they are there: a
    // closed branch makes them when it first opens.
    void buildChildren();

private:
    friend class DomListView;
    // An item of `owner` outside the view, with the items of its shown descendants.
    DomListViewItem(DomListView *owner, const QDomNode &node, bool);
    DomListView *view() const;
    void build();
    // Items for the element's shown children, outside the view.
    QList<QTreeWidgetItem *> shownChildren();
    // Whether the closed item shows it can open.
    void showIndicator();
    void setName(const QString &name);
    // Whether the element is broken is found when the item is painted.
    void applyLook();
    void checkBroken();
    void applyOpen();

    mutable QString sortKey;
    DomListView *m_owner = nullptr;
    bool m_checked = false;
    // Whether the items of the element's children were made; a closed branch makes
    // them when it first opens.
    bool m_built = false;
};

} // namespace ravo
