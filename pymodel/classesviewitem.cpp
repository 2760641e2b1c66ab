/*
 * Items of the class browser tree, ordered by the owning view's sorting mode (0 outside a
 * ClassesView): mode 0 by offset, mode 1 by name, mode 2 classes by name and other kinds by offset
 * behind a "zzzzzz" prefix. Keys are cached per mode and offset.
 */
#include "pymodel/classesviewitem.h"

#include "pymodel/classesview.h"

namespace ravo {

ClassesViewItem::ClassesViewItem(const QString &name)
    : QTreeWidgetItem(Type)
{
    setText(0, name);
}

ClassesViewItem::ClassesViewItem(QTreeWidget *view, const QString &name)
    : QTreeWidgetItem(view, Type)
{
    setText(0, name);
}

ClassesViewItem::ClassesViewItem(QTreeWidgetItem *parent, const QString &name)
    : QTreeWidgetItem(parent, Type)
{
    setText(0, name);
}

int ClassesViewItem::mode() const
{
    auto *view = qobject_cast<ClassesView *>(treeWidget());
    return view ? view->sortingMode() : 0;
}

bool ClassesViewItem::keyIsOffset(int mode) const
{
    // Mode 0, and non-class items in mode 2, sort by offset, so a change of offset alone can move
    // such an item.
    return mode == 0 || (mode == 2 && kind != QLatin1String("Class"));
}

QString ClassesViewItem::key() const
{
    return keyIn(mode());
}

QString ClassesViewItem::keyIn(int mode) const
{
    // Sorting compares keys many times over; build each once per mode and offset.
    if (mode == m_keyMode && offset == m_keyOffset && !m_key.isNull())
        return m_key;
    QString key;
    if (mode == 0)
        key = QString::asprintf("%010i", offset);
    else if (mode == 1)
        key = text(0);
    else if (mode == 2)
        key = kind == QLatin1String("Class") ? text(0) : QString::asprintf("zzzzzz%010i", offset);
    else
        key = QLatin1String("");
    // Underscores become '1', so in name order "_init" (key "1init") sorts before "Abc", since '1'
    // precedes capital letters.
    key.replace(QLatin1Char('_'), QLatin1Char('1'));
    m_key = key;
    m_keyMode = mode;
    m_keyOffset = offset;
    return m_key;
}

bool ClassesViewItem::operator<(const QTreeWidgetItem &other) const
{
    if (other.type() != Type)
        return QTreeWidgetItem::operator<(other);
    return precedes(static_cast<const ClassesViewItem &>(other), mode());
}

bool ClassesViewItem::precedes(const ClassesViewItem &other, int mode) const
{
    // An edit moves the offsets of thousands of items at once: their keys are not
    // printed again, but compared as the numbers they print.
    const int order = keyIsOffset(mode) && other.keyIsOffset(mode)
                          ? (offset > other.offset) - (offset < other.offset)
                          : QString::compare(keyIn(mode), other.keyIn(mode), Qt::CaseSensitive);
    // Ties, such as two definitions named "run" or any pair in an unknown mode whose keys are both
    // empty, keep their text order.
    return order < 0 || (order == 0 && m_textIndex < other.m_textIndex);
}

} // namespace ravo
