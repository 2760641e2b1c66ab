#include "tests/common/testmain.h"

#include "shell/action.h"
#include "shell/recentfiles.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using ravo::Action;
using ravo::RecentFiles;
using ravo::Settings;
using ravo::Shell;

namespace {
// The entries a menu shows when it opens, separators as "-".
QStringList shownEntries(QMenu *menu)
{
    Q_EMIT menu->aboutToShow();
    QStringList entries;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions)
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

QStringList numbered(const QString &stem, int first, int last)
{
    QStringList list;
    for (int i = first; i >= last; --i)
        list.append(stem + QString::number(i));
    return list;
}
} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Settings::self()->clear();
        Settings::flush();
    }

    void aReopenedFileMovesToTheFront()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        QCOMPARE(recent->parent(), &shell);
        recent->addRecent("/a");
        recent->addRecent("/b");
        recent->addRecent("/c");
        recent->addRecent("/a");
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/a", "/c", "/b"}));
        recent->removeRecent("/c");
        recent->removeRecent("/none");
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/a", "/b"}));
    }

    void tenOfEachListSurviveARestart()
    {
        {
            Shell shell;
            RecentFiles *recent = RecentFiles::self();
            for (int i = 1; i <= 12; ++i) {
                recent->addRecent("/f" + QString::number(i));
                recent->addRecentProject("/p" + QString::number(i) + ".pro", "p" + QString::number(i));
            }
            QCOMPARE(shownEntries(recent->recentFilesMenu()), numbered("/f", 12, 1));
            QCOMPARE(recent->recentProjects().size(), 12);
        }
        // The list flushed the store itself, after the main window's own flush.
        QCOMPARE(Settings::readListEntry("/recent/files"), numbered("/f", 12, 3));
        Settings::flush();

        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        QCOMPARE(shownEntries(recent->recentFilesMenu()), numbered("/f", 12, 3));
        QCOMPARE(recent->recentProjectNames(), numbered("p", 12, 3));
        QStringList projects;
        for (int i = 12; i >= 3; --i)
            projects.append("/p" + QString::number(i) + ".pro");
        QCOMPARE(recent->recentProjects(), projects);
        QCOMPARE(shownEntries(recent->recentProjectsMenu()), projects);
    }

    void projectNamesFollowTheirPaths()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecentProject("/one.pro", "One");
        recent->addRecentProject("/two.pro", "Two");
        recent->addRecentProject("/three.pro", "Three");
        recent->removeRecentProject("/two.pro");
        QCOMPARE(recent->recentProjects(), QStringList({"/three.pro", "/one.pro"}));
        QCOMPARE(recent->recentProjectNames(), QStringList({"Three", "One"}));
        // Renamed after the options dialog: moved to the front under its new name.
        recent->removeRecentProject("/one.pro");
        recent->addRecentProject("/one.pro", "First");
        recent->addRecentProject("/three.pro", "Three");
        QCOMPARE(recent->recentProjects(), QStringList({"/three.pro", "/one.pro"}));
        QCOMPARE(recent->recentProjectNames(), QStringList({"Three", "First"}));
    }

    void unequalProjectListsAreMadeEqual_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::newRow("names missing") << QStringList({"/x/a.pro", "/x/b.pro", "/x/c.pro"}) << QStringList({"A"})
                                       << QStringList({"A", "b", "c"});
        QTest::newRow("names left over") << QStringList({"/x/a.pro"}) << QStringList({"A", "B", "C"})
                                         << QStringList({"A"});
    }

    void unequalProjectListsAreMadeEqual()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expectedNames);
        Settings::writeEntry("/project/recent", paths);
        Settings::writeEntry("/project/recentNames", names);
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        QCOMPARE(recent->recentProjects(), paths);
        QCOMPARE(recent->recentProjectNames(), expectedNames);
        // Removing any project keeps the lists in step.
        for (const QString &path : std::as_const(paths))
            recent->removeRecentProject(path);
        QVERIFY(recent->recentProjects().isEmpty());
        QVERIFY(recent->recentProjectNames().isEmpty());
    }

    void menusHangAfterTheOpenCommands()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecent("/src/main.py");
        recent->addRecent("/src/R&D.py");
        recent->addRecentProject("/src/app.pro", "app");

        // The commands the editor manager and the project make.
        QMenu file;
        QAction *before = file.addAction("New");
        Action *open = Action::create("&Open", "Editors/open", QKeySequence(), &shell, SLOT(timeout()));
        open->addTo(&file);
        QAction *after = file.addAction("Save");
        QMenu project;
        Action *openProject = Action::create("&Open project", "Project/open", QKeySequence(), &shell, SLOT(timeout()));
        openProject->addTo(&project);
        QToolBar bar;
        Action *openButton = Action::create("Open", "Editors/toolbar/open", QKeySequence(), &shell, SLOT(timeout()));
        openButton->addTo(&bar);

        QMenu *dropDown = recent->installMenus();
        QVERIFY(dropDown);
        QCOMPARE(recent->installMenus(), dropDown);
        QToolButton *button = openButton->toolButtons.last();
        QCOMPARE(button->menu(), dropDown);
        QCOMPARE(file.actions(), QList<QAction *>({before, open, recent->recentFilesMenu()->menuAction(), after}));
        QCOMPARE(recent->recentFilesMenu()->title(), QString("Open &recent"));
        QCOMPARE(project.actions().value(1), recent->recentProjectsMenu()->menuAction());
        QCOMPARE(recent->recentProjectsMenu()->title(), QString("Open &recent project"));

        // Projects with their picture, a separator, then the files; an "&" shows as itself.
        QCOMPARE(shownEntries(dropDown), QStringList({"/src/app.pro", "-", "/src/R&&D.py", "/src/main.py"}));
        QVERIFY(!dropDown->actions().at(0)->icon().isNull());
        QCOMPARE(dropDown->actions().at(2)->data().toString(), QString("/src/R&D.py"));
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/src/R&&D.py", "/src/main.py"}));
        QCOMPARE(shownEntries(recent->recentProjectsMenu()), QStringList({"/src/app.pro"}));

        recent->removeRecentProject("/src/app.pro");
        QCOMPARE(shownEntries(dropDown).first(), QString("-"));
        delete open;
        delete openProject;
        delete openButton;
    }

    void missingCommandsAndMenusAreTolerated()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecent("/src/main.py");
        auto *gone = new QMenu;
        Action *open = Action::create("&Open", "Editors/open", QKeySequence(), &shell, SLOT(timeout()));
        open->addTo(gone);
        delete gone;

        // No tool button, a destroyed menu, no project command: nothing is put anywhere.
        QVERIFY(!recent->installMenus());
        const QObjectList holders = recent->recentFilesMenu()->menuAction()->associatedObjects();
        QVERIFY(std::none_of(holders.cbegin(), holders.cend(), [](QObject *holder) { return qobject_cast<QMenu *>(holder); }));
        // The sub-menu still lists the files when it opens.
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/src/main.py"}));
        delete open;
    }
};

NB_TEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
