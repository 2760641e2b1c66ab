/*
 * Helpers that makeCommands calls for each table row: the row's translated text, a check that the
 * receiver has the slot, and, once the command is made, its icon and its place in the shell's
 * groups.
 */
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
    // The translation context is the receiver's class name; a text without a translation comes
    // back unchanged.
    return QCoreApplication::translate(receiver->metaObject()->className(), row.text);
}

void CommandTable::finish(const Command &row, QAction *made)
{
    if (made && row.picture)
        made->setIcon(QIcon(*Utils::icon(QString::fromLatin1(row.picture))));
    if (row.groups.isEmpty())
        return;
    ShellInterface *shell = ShellInterface::self();
    // Without a shell the icon is still set, but the command joins no group.
    if (!shell)
        return;
    for (const char *path : row.groups) {
        ActionGroup *group = shell->group(QString::fromLatin1(path));
        // A group path the shell does not know is passed over without a warning.
        if (!group)
            continue;
        if (made)
            group->add(made);
        else
            group->addSeparator();
    }
}

bool CommandTable::resolves(const Command &row, const QObject *receiver)
{
    // The slot in connect notation: a code digit, then the signature.
    const QMetaObject *meta = receiver->metaObject();
    // A SLOT() string begins with the digit of QSLOT_CODE, e.g. "1exit()"; a SIGNAL() string fails
    // this test and is reported. The signature is normalized before lookup.
    if (row.slot && row.slot[0] == '0' + QSLOT_CODE
        && meta->indexOfSlot(QMetaObject::normalizedSignature(row.slot + 1).constData()) >= 0)
        return true;
    qWarning("Command %s: %s has no slot %s", row.key, meta->className(), row.slot ? row.slot + 1 : "");
    return false;
}

} // namespace ravo
