/*
 * Gives the debugger read access to the open project's folder, files and run target, and to the
 * breakpoint store kept by the integration part. Most functions first check through isOpen() that
 * a project exists and is open, and otherwise return a null or empty value or do nothing.
 * toggleBreakpoint() needs only the part, and watchProject() needs only the project object.
 */
#include "debugger/projectlink.h"

#include "part/nbpart.h"
#include "project/project.h"

#include <QAction>

namespace ravo {
namespace ProjectLink {

namespace {
// The project attribute under which the run target is kept; target() reads it.
const QString targetKey = QStringLiteral("target");
}

bool isOpen()
{
    Project *project = Project::self();
    // A null singleton counts as closed, so the callers below never dereference a missing project.
    return project && project->isOpen();
}

QString projectDir()
{
    return isOpen() ? Project::self()->projectDir() : QString();
}

QStringList files()
{
    return isOpen() ? Project::self()->files(QString()) : QStringList();
}

QString target()
{
    return isOpen() ? Project::self()->attribute(targetKey) : QString();
}

QString targetScript(const QString &target)
{
    return isOpen() ? Project::self()->safePath(target) : QString();
}

bool targetNameRefused(const QString &target)
{
    // False while no project is open: a closed project refuses no name.
    return isOpen() && Project::self()->refusesName(target);
}

void selectTarget()
{
    NBPart *part = NBPart::self();
    if (isOpen() && part)
        part->selectTarget();
}

QList<QPair<QString, int>> breakpoints()
{
    // The part goes first when the main window goes.
    NBPart *part = NBPart::self();
    // Both checks are needed, since an open project does not imply that the part still exists.
    return isOpen() && part ? part->breakpoints() : QList<QPair<QString, int>>();
}

void toggleBreakpoint(const QString &file, int line)
{
    // Unlike its neighbours this does not require an open project; only the part must exist.
    if (NBPart *part = NBPart::self())
        part->toggleBreakpoint(file, line);
}

bool storesBreakpoints(const QString &file)
{
    NBPart *part = NBPart::self();
    return isOpen() && part && part->storesBreakpoints(file);
}

void watchProject(QObject *receiver, const std::function<void()> &closed, QAction *debugProject)
{
    Project *project = Project::self();
    // Without a project nothing is connected, and a project that appears later is not watched.
    if (!project)
        return;
    QObject::connect(project, &Project::closed, receiver, closed);
    // The action only follows later enabled() signals; its current state is not set here.
    QObject::connect(project, &Project::enabled, debugProject, &QAction::setEnabled);
}

} // namespace ProjectLink
} // namespace ravo
