#include "base/commandtable.h"

#include "base/actiongroup.h"
#include "base/shellinterface.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMetaObject>

namespace ravo {

QString CommandTable::text(const Command &row, const QObject *receiver)
{
    return QCoreApplication::translate(receiver->metaObject()->className(), row.text);
}

void CommandTable::finish(const Command &row, QAction *made)
{
    if (made && row.picture)
        made->setIcon(QIcon(*Utils::icon(QString::fromLatin1(row.picture))));
    if (row.groups.isEmpty())
        return;
    ShellInterface *shell = ShellInterface::self();
    if (!shell)
        return;
    for (const char *path : row.groups) {
        ActionGroup *group = shell->group(QString::fromLatin1(path));
        if (!group)
            continue;
        if (made)
            group->add(made);
        else
            group->addSeparator();
    }
}

} // namespace ravo
