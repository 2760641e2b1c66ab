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

QString ClassesViewItem::key() const
{
    auto *view = qobject_cast<ClassesView *>(treeWidget());
    const int mode = view ? view->sortingMode() : 0;
    // Sorting compares keys many times over; build each once per mode and offset.
    if (mode == m_keyMode && offset == m_keyOffset && !m_key.isNull())
        return m_key;
    QString key;
    if (mode == 0)
        key = QString::asprintf("%06i", offset);
    else if (mode == 1)
        key = text(0);
    else if (mode == 2)
        key = kind == QLatin1String("Class") ? text(0) : QString::asprintf("zzzzzz%06i", offset);
    else
        key = QLatin1String("");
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
    return QString::compare(key(), static_cast<const ClassesViewItem &>(other).key(), Qt::CaseSensitive) < 0;
}

} // namespace ravo
