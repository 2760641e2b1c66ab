#include "project/project.h"

#include "base/action.h"
#include "base/dockpages.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>

namespace ravo {

class Project::Private
{
public:
    QWidget *view = nullptr;
    QString lastAddDir;
    QString lastLoadDir;
    QString lastAddFilesDir;
};

Project::Project(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<Project>::set(this);

    ShellInterface *shell = ShellInterface::self();
    d->view = new QWidget(shell->widget());
    d->view->setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_Project"))));

    Action *toggle = Action::create(tr("Project"), "leftDock/project", QKeySequence(), this, SLOT(makeVisible()));
    toggle->setIcon(QIcon(*Utils::icon(QStringLiteral("22x22_Project"))));
    toggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, toggle, d->view);

    const QString home = QDir::homePath();
    d->lastAddDir = Settings::readEntry(QStringLiteral("/project/lastAddDir"), home);
    d->lastLoadDir = Settings::readEntry(QStringLiteral("/project/lastLoadDir"), home);
    d->lastAddFilesDir = Settings::readEntry(QStringLiteral("/project/lastAddFilesDir"), home);
}

Project::~Project()
{
    // The tree went with the main window's left panel.
    d->view = nullptr;
    Settings::writeEntry(QStringLiteral("/project/lastAddDir"), d->lastAddDir);
    Settings::writeEntry(QStringLiteral("/project/lastLoadDir"), d->lastLoadDir);
    Settings::writeEntry(QStringLiteral("/project/lastAddFilesDir"), d->lastAddFilesDir);
    Settings::flush();
    Singleton<Project>::release(this);
    delete d;
}

Project *Project::self()
{
    return Singleton<Project>::instance();
}

void Project::makeVisible()
{
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/project"), d->view);
}

} // namespace ravo
