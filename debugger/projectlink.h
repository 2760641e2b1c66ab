#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QObject;

namespace ravo {

// What the debugger asks of the project and of the integration part: the project's
// folder, files and run target, and its breakpoint store. Each answer is one small
// function, so that the debugger does not depend on how the project keeps them.
namespace ProjectLink {

bool isOpen();
// The project folder without a trailing separator; null when no project is open.
QString projectDir();
// The absolute paths of every file of the project, in project order.
QStringList files();
// The run target: a separator and the start script's path below the project folder;
// empty when none was chosen.
QString target();
// The absolute path of the script that `target` names, or a null string when it would
// lead outside the project folder or the system cannot be given its name.
QString targetScript(const QString &target);
// True, after the path gate's box, when the system cannot be given the name of the
// script that `target` names.
bool targetNameRefused(const QString &target);
// Lets the user choose the target (a modal dialog).
void selectTarget();
// The stored breakpoints as (absolute file path, line from 0), in project file order.
QList<QPair<QString, int>> breakpoints();
// Adds or removes the stored breakpoint of `file` at `line` (from 0).
void toggleBreakpoint(const QString &file, int line);
// Whether the open project stores the breakpoints of the file `file` reads.
bool storesBreakpoints(const QString &file);

// Calls `closed` in `receiver`'s thread when the project closes, and follows the
// project's enabled(bool) with `debugProject`'s setEnabled(bool).
void watchProject(QObject *receiver, const std::function<void()> &closed, QAction *debugProject);

} // namespace ProjectLink
} // namespace ravo
