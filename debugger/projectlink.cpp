#include "debugger/projectlink.h"

#include "part/nbpart.h"
#include "project/project.h"

#include <QAction>

namespace ravo {
namespace ProjectLink {

namespace {
const QString targetKey = QStringLiteral("target");
}

bool isOpen()
{
    Project *project = Project::self();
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

void selectTarget()
{
    if (isOpen())
        NBPart::self()->selectTarget();
}

QList<QPair<QString, int>> breakpoints()
{
    return isOpen() ? NBPart::self()->breakpoints() : QList<QPair<QString, int>>();
}

void toggleBreakpoint(const QString &file, int line)
{
    NBPart::self()->toggleBreakpoint(file, line);
}

void watchProject(QObject *receiver, const std::function<void()> &closed, QAction *debugProject)
{
    Project *project = Project::self();
    if (!project)
        return;
    QObject::connect(project, &Project::closed, receiver, closed);
    QObject::connect(project, &Project::enabled, debugProject, &QAction::setEnabled);
}

} // namespace ProjectLink
} // namespace ravo
