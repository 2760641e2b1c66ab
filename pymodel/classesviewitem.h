#pragma once

#include <QList>
#include <QTreeWidgetItem>

namespace ravo {

// One class or function in a ClassesView, with the position of its definition. Items
// sort by a key that follows the view's sorting mode.
class ClassesViewItem : public QTreeWidgetItem
{
public:
    // The type by which a ClassesView knows its own items.
    enum { Type = 1200341 };

    // An item of no view yet.
    explicit ClassesViewItem(const QString &name);
    ClassesViewItem(QTreeWidget *view, const QString &name);
    ClassesViewItem(QTreeWidgetItem *parent, const QString &name);

    // The sort key in the owning view's mode: 0 the offset as ten digits (document
    // order, as many as any offset has, so that keys compare as the offsets do), 1 the
    // name, 2 the name for classes and "zzzzzz" with the offset for functions; any "_"
    // reads as "1".
    QString key() const;
    // By key; items of equal keys stand in text order, as a view fills them.
    bool operator<(const QTreeWidgetItem &other) const override;

    // Offset of the definition's line in its file's text.
    int offset = 0;
    // "Class", "Function" or "FunctionPrivate".
    QString kind;
    // The file of the definition; empty in the current-file view.
    QString fileName;

private:
    friend class ClassesView;
    int mode() const;
    QString keyIn(int mode) const;
    // Whether the item stands before `other` in the view's `mode`; an item outside a
    // view does not know the mode.
    bool precedes(const ClassesViewItem &other, int mode) const;
    // Whether the key is the offset's digits, which compare as numbers without being
    // printed.
    bool keyIsOffset(int mode) const;

    mutable QString m_key;
    mutable int m_keyMode = -1;
    mutable int m_keyOffset = 0;
    // Kept by the view while it merges outlines: the place among the siblings in text
    // order, and the children in text order.
    int m_textIndex = 0;
    QList<ClassesViewItem *> m_textOrder;
};

} // namespace ravo
