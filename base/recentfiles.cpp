#include "base/recentfiles.h"

#include "base/action.h"
#include "base/filetypemanager.h"
#include "base/pathlength.h"
#include "base/recentlist.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/shownname.h"
#include "base/singleton.h"
#include "base/systemname.h"
#include "base/utils.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

namespace ravo {

namespace {
const QString filesKey = QStringLiteral("/recent/files");
const QString projectsKey = QStringLiteral("/project/recent");
const QString projectNamesKey = QStringLiteral("/project/recentNames");

// An entry showing `path` as it is, on one line and with no mnemonic; a byte that is no
// UTF-8 written out, so that it never looks like the name holding U+FFFD.
QAction *addEntry(QMenu *menu, const QString &path, const QIcon &icon = QIcon())
{
    QAction *entry = menu->addAction(icon, ShownName::inMenu(SystemName::shownPath(path)));
    entry->setData(path);
    return entry;
}

// Puts `subMenu` right after the item of the command `key` in the last menu the
// command was put into; without such a menu nothing happens.
void insertAfterCommand(const char *key, QMenu *subMenu, const QString &title)
{
    Action *command = Action::find(QString::fromLatin1(key));
    if (!command || command->popups.isEmpty() || !command->popups.last())
        return;
    QMenu *menu = command->popups.last();
    subMenu->setTitle(title);
    const QList<QAction *> items = menu->actions();
    menu->insertMenu(items.value(command->menuIds.last() + 1), subMenu);
}
} // namespace

class RecentFiles::Private
{
public:
    // Goes with its tool button.
    QPointer<QMenu> toolButtonMenu;
    QMenu *recentFilesMenu = nullptr;
    QMenu *recentProjectsMenu = nullptr;
    RecentList files{false};
    RecentList projects{true};
};

RecentFiles::RecentFiles(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    Singleton<RecentFiles>::set(this);

    // Only the kept entries: an edited store may hold any number, and every menu shows all.
    d->files.read({Settings::readListEntry(filesKey)});
    d->projects.read({Settings::readListEntry(projectsKey), Settings::readListEntry(projectNamesKey)});

    QWidget *window = ShellInterface::self()->widget();
    d->recentFilesMenu = new QMenu(window);
    d->recentProjectsMenu = new QMenu(window);
    for (QMenu *menu : {d->recentFilesMenu, d->recentProjectsMenu}) {
        connect(menu, &QMenu::aboutToShow, this, &RecentFiles::updateRecentMenu);
        connect(menu, &QMenu::triggered, this, &RecentFiles::openInternal);
    }
}

RecentFiles::~RecentFiles()
{
    // Each list goes as this program's changes over the list stored then, which the
    // write reads again: another program's entries stay, and a list read wrong is never
    // put back.
    Settings::mergeListEntries({filesKey}, [files = d->files](const QList<QStringList> &stored) {
        return files.mergedOver(stored);
    });
    Settings::mergeListEntries({projectsKey, projectNamesKey}, [projects = d->projects](const QList<QStringList> &stored) {
        return projects.mergedOver(stored);
    });
    Settings::flush();
    Singleton<RecentFiles>::release(this);
    delete d;
}

RecentFiles *RecentFiles::self()
{
    return Singleton<RecentFiles>::instance();
}

QMenu *RecentFiles::installMenus()
{
    if (d->toolButtonMenu)
        return d->toolButtonMenu;

    Action *open = Action::find(QStringLiteral("Editors/toolbar/open"));
    if (open && !open->toolButtons.isEmpty()) {
        QToolButton *button = open->toolButtons.last();
        d->toolButtonMenu = new QMenu(button);
        button->setMenu(d->toolButtonMenu);
        // The button still opens a file; its arrow shows the list at once.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        connect(d->toolButtonMenu, &QMenu::aboutToShow, this, &RecentFiles::updateRecentMenu);
        connect(d->toolButtonMenu, &QMenu::triggered, this, &RecentFiles::openInternal);
    }
    insertAfterCommand("Editors/open", d->recentFilesMenu, tr("Open &recent"));
    insertAfterCommand("Project/open", d->recentProjectsMenu, tr("Open &recent project"));
    return d->toolButtonMenu;
}

QMenu *RecentFiles::recentFilesMenu() const
{
    return d->recentFilesMenu;
}

QMenu *RecentFiles::recentProjectsMenu() const
{
    return d->recentProjectsMenu;
}

QStringList RecentFiles::recentProjects() const
{
    return d->projects.paths();
}

QStringList RecentFiles::recentProjectNames() const
{
    return d->projects.names();
}

void RecentFiles::updateRecentMenu()
{
    // The sub-menus fill also without the drop-down of the Open tool button.
    d->recentFilesMenu->clear();
    d->recentProjectsMenu->clear();
    if (d->toolButtonMenu)
        d->toolButtonMenu->clear();

    const QIcon projectIcon(*Utils::icon(QStringLiteral("16x16_Project")));
    const QStringList projects = d->projects.paths();
    for (const QString &project : projects) {
        if (d->toolButtonMenu)
            addEntry(d->toolButtonMenu, project, projectIcon);
        addEntry(d->recentProjectsMenu, project);
    }
    if (d->toolButtonMenu)
        d->toolButtonMenu->addSeparator();
    const QStringList files = d->files.paths();
    for (const QString &file : files) {
        if (d->toolButtonMenu)
            addEntry(d->toolButtonMenu, file);
        addEntry(d->recentFilesMenu, file);
    }
}

// Entries are absolute, so that they open from any working folder.
void RecentFiles::addRecent(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (PathLength::fits(absolute))
        d->files.add(absolute);
}

void RecentFiles::removeRecent(const QString &path)
{
    d->files.remove(QFileInfo(path).absoluteFilePath());
}

void RecentFiles::addRecentProject(const QString &path, const QString &name)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (PathLength::fits(absolute))
        d->projects.add(absolute, name);
}

void RecentFiles::removeRecentProject(const QString &path)
{
    d->projects.remove(QFileInfo(path).absoluteFilePath());
}

void RecentFiles::followMove(const QString &from, const QString &to)
{
    d->files.followMove(from, to);
    d->projects.followMove(from, to);
}

void RecentFiles::openInternal(QAction *item)
{
    const QString path = item->data().toString();
    if (!path.isEmpty())
        FileTypeManager::open(path);
}

} // namespace ravo
