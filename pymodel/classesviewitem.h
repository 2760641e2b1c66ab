#pragma once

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

    // The sort key in the owning view's mode: 0 the offset as six digits (document
    // order), 1 the name, 2 the name for classes and "zzzzzz" with the offset for
    // functions; any "_" reads as "1".
    QString key() const;
    bool operator<(const QTreeWidgetItem &other) const override;

    // Offset of the definition's line in its file's text.
    int offset = 0;
    // "Class", "Function" or "FunctionPrivate".
    QString kind;
    // The file of the definition; empty in the current-file view.
    QString fileName;

private:
    mutable QString m_key;
    mutable int m_keyMode = -1;
    mutable int m_keyOffset = 0;
};

} // namespace ravo
