#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

namespace ravo {

class NBPropertyList;

// One named value of a property list. Rows do not use the view's own tree: every row,
// child rows included, is a top-level row of the list, inserted below its parent or
// its previous sibling and drawn indented by its depth. Opening a row makes and fills
// its children; closing it deletes them with their own children.
class NBPropertyItem : public QTreeWidgetItem
{
public:
    // Inserts the row after `after` (at the top when null) with the name in column 0.
    NBPropertyItem(NBPropertyList *list, NBPropertyItem *after, NBPropertyItem *parent, const QString &name);
    ~NBPropertyItem() override;

    QString name() const { return itemName; }
    QVariant value() const { return itemValue; }
    bool isOpen() const { return open; }
    bool isChanged() const { return changed; }
    NBPropertyItem *parentProperty() const { return parentItem; }
    NBPropertyList *propertyList() const { return list; }
    int childCount() const { return int(children.size()); }
    NBPropertyItem *child(int index) const { return children.value(index); }
    // Appends to the children; inserts nothing into the list.
    void addChild(NBPropertyItem *item) { children.append(item); }
    void removeChild(NBPropertyItem *item) { children.removeOne(item); }
    // Rows that never get an editor area.
    void setNoEditor(bool on) { noEditorFlag = on; }
    bool noEditor() const { return noEditorFlag; }
    // How many rows the row hangs below: 0 for a top-level row.
    int depth() const;

    // The colour the row is painted on: the current row's colour for the current row.
    QColor backgroundColor() const;

    virtual void setOpen(bool open);
    virtual bool hasChildItems() const;
    virtual void createChildItems();
    virtual void fillChildItems();
    virtual void setItemValue(const QVariant &value);
    // A double-click on a row without children.
    virtual void toggleValue();

    // The process-wide row colours, set before any list exists.
    static QColor firstRowColor;
    static QColor secondRowColor;
    static QColor currentRowColor;

private:
    void deleteChildren();

    QVariant itemValue;
    NBPropertyItem *parentItem;
    NBPropertyList *list;
    bool open = false;
    bool changed = false;
    QString itemName;
    QList<NBPropertyItem *> children;
    bool noEditorFlag = false;
};

// A name and value list of NBPropertyItem rows: alternating row colours, a grid, a
// coloured current row, the children of opened rows drawn indented with an expander
// box. A press on the box or a double-click opens and closes a row, and so do "+",
// "-", Right and Left on the current row. The value column takes the width left.
class NBPropertyList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit NBPropertyList(QWidget *parent, const char *name = nullptr);
    ~NBPropertyList() override;

    int valueColumn() const { return valueCol; }
    NBPropertyItem *propertyItem(const QModelIndex &index) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void toggleOpen(QTreeWidgetItem *item);

private:
    int valueCol = 1;
};

} // namespace ravo
