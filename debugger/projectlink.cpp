#include "debugger/projectlink.h"

#include "project/project.h"

#include <QAction>
#include <QMetaObject>

namespace ravo {
namespace ProjectLink {

bool isOpen()
{
    return false;
}

QString projectDir()
{
    return QString();
}

QStringList files()
{
    Project *project = Project::self();
    return project ? project->files(QString()) : QStringList();
}

QString target()
{
    return QString();
}

void selectTarget()
{
}

QList<QPair<QString, int>> breakpoints()
{
    return {};
}

void toggleBreakpoint(const QString &, int)
{
}

void watchProject(QObject *receiver, const char *closedSlot, QAction *debugProject)
{
    Project *project = Project::self();
    if (!project)
        return;
    // Looked up by name, so that the debugger follows the project as soon as it
    // announces these, and stays quiet while it does not.
    const QMetaObject *meta = project->metaObject();
    if (meta->indexOfSignal("closed()") >= 0)
        QObject::connect(project, SIGNAL(closed()), receiver, closedSlot);
    if (meta->indexOfSignal("enabled(bool)") >= 0)
        QObject::connect(project, SIGNAL(enabled(bool)), debugProject, SLOT(setEnabled(bool)));
}

} // namespace ProjectLink
} // namespace ravo
