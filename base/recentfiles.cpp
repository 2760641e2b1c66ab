#include "base/recentfiles.h"

#include "base/action.h"
#include "base/filetypemanager.h"
#include "base/movedpath.h"
#include "base/pathlength.h"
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
// The number of entries of each list kept in the settings.
const int keptEntries = 10;

const QString filesKey = QStringLiteral("/recent/files");
const QString projectsKey = QStringLiteral("/project/recent");
const QString projectNamesKey = QStringLiteral("/project/recentNames");

// The name a project is listed under when it has none, or none that fits.
QString nameOfFile(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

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
    QStringList files;
    QStringList projects;
    QStringList projectNames;
};

RecentFiles::RecentFiles(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    Singleton<RecentFiles>::set(this);

    // Only the kept entries: an edited store may hold any number, and every menu shows all.
    d->files = Settings::readListEntry(filesKey).mid(0, keptEntries);
    d->projects = Settings::readListEntry(projectsKey).mid(0, keptEntries);
    d->projectNames = Settings::readListEntry(projectNamesKey).mid(0, keptEntries);
    // Lists of unequal length come only from an edited store: drop names without a
    // project and name a project without one after its file.
    while (d->projectNames.size() > d->projects.size())
        d->projectNames.removeLast();
    while (d->projectNames.size() < d->projects.size())
        d->projectNames.append(nameOfFile(d->projects.at(d->projectNames.size())));
    // Nor what is longer than a path, which names no file.
    d->files.removeIf([](const QString &path) { return !PathLength::fits(path); });
    for (qsizetype i = d->projects.size() - 1; i >= 0; --i) {
        if (!PathLength::fits(d->projects.at(i))) {
            d->projects.removeAt(i);
            d->projectNames.removeAt(i);
        } else if (!PathLength::fits(d->projectNames.at(i))) {
            d->projectNames[i] = nameOfFile(d->projects.at(i));
        }
    }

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
    // The store drops a project whose name is no UTF-8 (Settings::syncStore): its name
    // goes with it, so that the others keep theirs.
    for (qsizetype i = d->projects.size() - 1; i >= 0; --i) {
        if (!SystemName::usable(d->projects.at(i))) {
            d->projects.removeAt(i);
            d->projectNames.removeAt(i);
        }
    }
    Settings::writeEntry(projectsKey, d->projects.mid(0, keptEntries));
    Settings::writeEntry(projectNamesKey, d->projectNames.mid(0, keptEntries));
    Settings::writeEntry(filesKey, d->files.mid(0, keptEntries));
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
    return d->projects;
}

QStringList RecentFiles::recentProjectNames() const
{
    return d->projectNames;
}

void RecentFiles::updateRecentMenu()
{
    // The sub-menus fill also without the drop-down of the Open tool button.
    d->recentFilesMenu->clear();
    d->recentProjectsMenu->clear();
    if (d->toolButtonMenu)
        d->toolButtonMenu->clear();

    const QIcon projectIcon(*Utils::icon(QStringLiteral("16x16_Project")));
    for (const QString &project : std::as_const(d->projects)) {
        if (d->toolButtonMenu)
            addEntry(d->toolButtonMenu, project, projectIcon);
        addEntry(d->recentProjectsMenu, project);
    }
    if (d->toolButtonMenu)
        d->toolButtonMenu->addSeparator();
    for (const QString &file : std::as_const(d->files)) {
        if (d->toolButtonMenu)
            addEntry(d->toolButtonMenu, file);
        addEntry(d->recentFilesMenu, file);
    }
}

// Entries are absolute, so that they open from any working folder.
void RecentFiles::addRecent(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!PathLength::fits(absolute))
        return;
    removeRecent(path);
    d->files.prepend(absolute);
}

void RecentFiles::removeRecent(const QString &path)
{
    d->files.removeOne(QFileInfo(path).absoluteFilePath());
}

void RecentFiles::addRecentProject(const QString &path, const QString &name)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!PathLength::fits(absolute))
        return;
    removeRecentProject(path);
    d->projects.prepend(absolute);
    d->projectNames.prepend(PathLength::fits(name) ? name : nameOfFile(absolute));
}

void RecentFiles::removeRecentProject(const QString &path)
{
    const qsizetype at = d->projects.indexOf(QFileInfo(path).absoluteFilePath());
    if (at < 0)
        return;
    d->projects.removeAt(at);
    d->projectNames.removeAt(at);
}

void RecentFiles::followMove(const QString &from, const QString &to)
{
    // An entry already naming the new place stays once, at the better of its two places.
    for (QStringList *list : {&d->files, &d->projects}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            const QString moved = MovedPath::after(list->at(i), from, to);
            if (moved.isNull() || !PathLength::fits(moved))
                continue;
            const qsizetype other = list->indexOf(moved);
            if (other >= 0 && other < i) {
                list->removeAt(i);
                if (list == &d->projects)
                    d->projectNames.removeAt(i);
                --i;
                continue;
            }
            if (other > i) {
                list->removeAt(other);
                if (list == &d->projects)
                    d->projectNames.removeAt(other);
            }
            (*list)[i] = moved;
        }
    }
}

void RecentFiles::openInternal(QAction *item)
{
    const QString path = item->data().toString();
    if (!path.isEmpty())
        FileTypeManager::open(path);
}

} // namespace ravo
