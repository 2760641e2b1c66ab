#pragma once

#include "base/action.h"

#include <QKeySequence>
#include <QList>
#include <QString>

namespace ravo {

// One row of a command table, the one way the parts describe their commands: the menu
// text with its mnemonic (translated in the context of the receiver's class), the key
// the command is registered and found under, its key combination, the name of its
// picture (null for none), the receiver's slot in connect notation, and the groups of
// the main window it goes into, in the order of the rows. A row without a key is a
// separator in its groups.
struct Command
{
    const char *text;
    const char *key;
    QKeySequence accel;
    const char *picture;
    const char *slot;
    QList<const char *> groups;
};

// A row that is a separator in `group`.
inline Command separatorIn(const char *group)
{
    return {nullptr, nullptr, {}, nullptr, nullptr, {group}};
}

namespace CommandTable {
// The text of a row as shown, and what a made command of the row still needs: its
// picture, and its place (or the row's separator) in its groups.
QString text(const Command &row, const QObject *receiver);
void finish(const Command &row, QAction *made);
// Whether `receiver` has the slot the row names. A row whose slot it lacks (misspelt, or
// renamed in the class) is reported by a warning naming the row, and made all the same.
bool resolves(const Command &row, const QObject *receiver);
} // namespace CommandTable

// Makes the commands of a table in the order of its rows through the factory of
// `CommandAction` (Action::create or a program's own of that shape), each calling
// `receiver`'s slot, and puts each command and separator into its groups. Returns the
// commands made, in order, separators left out.
template<class CommandAction = Action>
QList<CommandAction *> makeCommands(const QList<Command> &table, QObject *receiver)
{
    QList<CommandAction *> made;
    for (const Command &row : table) {
        CommandAction *action = nullptr;
        if (row.key) {
            CommandTable::resolves(row, receiver);
            action = CommandAction::create(CommandTable::text(row, receiver), row.key, row.accel, receiver, row.slot);
            made.append(action);
        }
        CommandTable::finish(row, action);
    }
    return made;
}

// Makes the command of one row that has a key, placed as makeCommands places it: for a
// command its maker sets up further (a dock page's toggle).
template<class CommandAction = Action>
CommandAction *makeCommand(const Command &row, QObject *receiver)
{
    return makeCommands<CommandAction>({row}, receiver).constFirst();
}

} // namespace ravo
