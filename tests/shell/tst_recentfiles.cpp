/*
 * Checks the recent files and recent projects lists that the Shell holds through RecentFiles. The
 * tests cover the order of entries on adding, removing and moving, the ten entries each list keeps
 * across a restart, and how the lists merge with another program's lists at quit. They also cover
 * how entries show in the menus and the Open drop-down, and what choosing an entry opens. Each
 * test builds a Shell, drives RecentFiles::self() and reads the menus through shownEntries.
 * cleanup empties and flushes the store, so no test starts with stored lists. Tests that restart
 * first end the Shell, then flush, so the next Shell reads the lists back from the file.
 */
#include "tests/common/settingselsewhere.h"
#include "tests/common/testmain.h"

#include "tests/editors/fakeeditor.h"

#include "base/action.h"
#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/recentfiles.h"
#include "base/recentlist.h"
#include "base/settings.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using ravo::Action;
using ravo::Editors;
using ravo::RecentFiles;
using ravo::Settings;
using ravo::Shell;

namespace {
// The entries a menu shows when it opens, separators as "-".
QStringList shownEntries(QMenu *menu)
{
    // Emitted first, as a real menu would be before it opens, so the entries read below are built
    // from the current lists.
    Q_EMIT menu->aboutToShow();
    QStringList entries;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions)
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Counts down from first to last, both included: numbered("/f", 12, 3) gives "/f12" down to "/f3",
// ten entries, newest first as the lists order them. A first below last gives an empty list.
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
    void initTestCase()
    {
        // Called once, before any test builds a Shell, so every Shell below is made after it.
        useFakeEditors();
    }

    void cleanup()
    {
        // Empties the store and writes it out, so the next test's Shell reads no lists left
        // behind.
        Settings::self()->clear();
        Settings::flush();
    }

    void aReopenedFileMovesToTheFront()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        // The list object hangs under the Shell, so each test's lists go away with its Shell.
        QCOMPARE(recent->parent(), &shell);
        recent->addRecent("/a");
        recent->addRecent("/b");
        recent->addRecent("/c");
        // Re-adding "/a" moves it from last to first rather than listing it twice, giving /a, /c,
        // /b.
        recent->addRecent("/a");
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/a", "/c", "/b"}));
        recent->removeRecent("/c");
        // A path that is not listed is removed without any change.
        recent->removeRecent("/none");
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/a", "/b"}));
    }

    void tenOfEachListSurviveARestart()
    {
        {
            Shell shell;
            RecentFiles *recent = RecentFiles::self();
            // Twelve of each, two more than the store keeps.
            for (int i = 1; i <= 12; ++i) {
                recent->addRecent("/f" + QString::number(i));
                recent->addRecentProject("/p" + QString::number(i) + ".pro", "p" + QString::number(i));
            }
            // While the program runs, all twelve are listed; only the stored copy is cut to ten.
            QCOMPARE(shownEntries(recent->recentFilesMenu()), numbered("/f", 12, 1));
            QCOMPARE(recent->recentProjects().size(), 12);
        }
        // The list flushed the store itself, after the main window's own flush.
        QCOMPARE(Settings::readListEntry("/recent/files"), numbered("/f", 12, 3));
        // Drops the settings object, so the next Shell reads the lists from the file and not from
        // memory.
        Settings::flush();

        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        QCOMPARE(shownEntries(recent->recentFilesMenu()), numbered("/f", 12, 3));
        // Each name stays paired with its path: "p12" belongs to "/p12.pro", and so on down to
        // "p3".
        QCOMPARE(recent->recentProjectNames(), numbered("p", 12, 3));
        QStringList projects;
        for (int i = 12; i >= 3; --i)
            projects.append("/p" + QString::number(i) + ".pro");
        QCOMPARE(recent->recentProjects(), projects);
        QCOMPARE(shownEntries(recent->recentProjectsMenu()), projects);
    }

    // An edited store with any number of entries gives the ten that are kept.
    void storedListsAreCutToTheirKeptLength()
    {
        // Stored newest first, so the ten kept are the first ten in the file, 2000 down to 1991.
        Settings::writeEntry("/recent/files", numbered("/f", 2000, 1));
        Settings::writeEntry("/project/recent", numbered("/p", 2000, 1));
        Settings::writeEntry("/project/recentNames", numbered("n", 2000, 1));
        Settings::flush();
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        QCOMPARE(shownEntries(recent->recentFilesMenu()), numbered("/f", 2000, 1991));
        QCOMPARE(recent->recentProjects(), numbered("/p", 2000, 1991));
        QCOMPARE(recent->recentProjectNames(), numbered("n", 2000, 1991));
    }

    // A path longer than the system takes names no file: it is not listed, nor kept in
    // the store, and a project name that long gives way to the name of its file. A
    // store edited to hold such entries loses them at the next start.
    void entriesLongerThanAPathAreNotKept()
    {
        // longest is 4096 characters ("/" plus 4094 plus "/") and is kept; tooLong is 4097
        // characters and is dropped.
        const QString longest = "/" + QString(4094, 'p') + "/";
        const QString tooLong = "/" + QString(4096, 'p');
        // Each character takes two bytes.
        const QString longName = QString(2049, QChar(0xe9));
        {
            Shell shell;
            RecentFiles *recent = RecentFiles::self();
            recent->addRecent("/a");
            recent->addRecent(tooLong);
            recent->addRecent(longest);
            recent->addRecentProject("/p.pro", "P");
            recent->addRecentProject(tooLong + ".pro", "Long");
            // Its name is too long to keep, so the project is listed as "q", its file name without
            // ".pro".
            recent->addRecentProject("/q.pro", longName);
            recent->addRecentProject("/r.pro", longName.left(2048));
            // Only "/a" and longest are listed; tooLong is not.
            QCOMPARE(shownEntries(recent->recentFilesMenu()).size(), 2);
            QCOMPARE(recent->recentProjects(), QStringList({"/r.pro", "/q.pro", "/p.pro"}));
            QCOMPARE(recent->recentProjectNames(), QStringList({longName.left(2048), "q", "P"}));
        }
        QCOMPARE(Settings::readListEntry("/recent/files"), QStringList({longest, "/a"}));

        // The long entries go straight into the store, past the checks made when an entry is
        // added.
        Settings::writeEntry("/recent/files", QStringList({"/f", tooLong, "/g"}));
        Settings::writeEntry("/project/recent", QStringList({"/p.pro", tooLong, "/q.pro"}));
        Settings::writeEntry("/project/recentNames", QStringList({"P", "Long", longName}));
        Settings::flush();
        {
            Shell shell;
            RecentFiles *recent = RecentFiles::self();
            QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/f", "/g"}));
            QCOMPARE(recent->recentProjects(), QStringList({"/p.pro", "/q.pro"}));
            // "Long" goes with its dropped path, and the over-long name gives way to "q", so the
            // names stay in step with the paths.
            QCOMPARE(recent->recentProjectNames(), QStringList({"P", "q"}));
        }
        QFile store(Settings::self()->fileName());
        // Each dropped entry alone is over 4096 characters, so a file smaller than that holds none
        // of them.
        QVERIFY2(store.size() < 4096, qPrintable(QString::number(store.size())));
    }

    // Two programs side by side, each with its own recent lists, quit one after the
    // other: each writes its own changes over the lists the other one stored, so both
    // keep their entries (the last to quit on top), a removal, a new name and a move
    // hold, and ten entries are kept.
    void twoProgramsKeepEachOthersEntries_data()
    {
        QTest::addColumn<bool>("thisOneFirst");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("names");
        // The store starts with /s8 to /s1 and /p1.pro to /p3.pro. This program adds /a1, /a2 and
        // /a.pro, removes /p3.pro and moves /s5. The other adds /b1, removes /s2, re-adds /p2.pro
        // as "Second" and adds /q.pro. The other quits last, so /b1 and /q.pro lead, and the seven
        // remaining /s entries fill the list to ten.
        QTest::newRow("this one quits first")
            << true << QStringList({"/b1", "/a2", "/a1", "/s8", "/s7", "/s6", "/m/s5", "/s4", "/s3", "/s1"})
            << QStringList({"/q.pro", "/p2.pro", "/a.pro", "/p1.pro"}) << QStringList({"Q", "Second", "A", "P1"});
        // Here this program quits last, so /a2, /a1 and /a.pro lead, above the other program's
        // changes.
        QTest::newRow("the other one quits first")
            << false << QStringList({"/a2", "/a1", "/b1", "/s8", "/s7", "/s6", "/m/s5", "/s4", "/s3", "/s1"})
            << QStringList({"/a.pro", "/q.pro", "/p2.pro", "/p1.pro"}) << QStringList({"A", "Q", "Second", "P1"});
    }
    void twoProgramsKeepEachOthersEntries()
    {
        QFETCH(bool, thisOneFirst);
        QFETCH(QStringList, files);
        QFETCH(QStringList, projects);
        QFETCH(QStringList, names);
        const QStringList filesKeys = {"/recent/files"};
        const QStringList projectsKeys = {"/project/recent", "/project/recentNames"};
        Settings::writeEntry(filesKeys.at(0), numbered("/s", 8, 1));
        Settings::writeEntry(projectsKeys.at(0), QStringList({"/p1.pro", "/p2.pro", "/p3.pro"}));
        Settings::writeEntry(projectsKeys.at(1), QStringList({"P1", "P2", "P3"}));
        Settings::flush();

        // The other program, started before this one quits: its lists as it read them.
        const std::unique_ptr<ravo::SettingsStore> other(Settings::openStore());
        const auto read = [&other](const QStringList &keys) {
            QList<QStringList> lists;
            for (const QString &key : keys)
                lists.append(other->value(Settings::keyRoot() + key).toStringList());
            return lists;
        };
        // Filled from what that store read, so these lists hold the starting entries before the
        // other program's changes below.
        ravo::RecentList otherFiles(false);
        ravo::RecentList otherProjects(true);
        otherFiles.read(read(filesKeys));
        otherProjects.read(read(projectsKeys));
        otherFiles.add("/b1");
        otherFiles.remove("/s2");
        otherProjects.add("/p2.pro", "Second");
        otherProjects.add("/q.pro", "Q");
        // For each list, the other program merges its own entries over what the file holds at that
        // moment, then syncs. The sync must succeed.
        const auto otherQuits = [&] {
            for (const auto &[list, keys] : {std::pair{otherFiles, filesKeys}, std::pair{otherProjects, projectsKeys}}) {
                QStringList full;
                for (const QString &key : keys)
                    full.append(Settings::keyRoot() + key);
                other->mergeLists(full, [list = list](const QList<QStringList> &stored) { return list.mergedOver(stored); });
            }
            QVERIFY(other->sync());
        };

        {
            Shell shell;
            RecentFiles *recent = RecentFiles::self();
            recent->addRecent("/a1");
            recent->addRecent("/a2");
            recent->addRecentProject("/a.pro", "A");
            recent->removeRecentProject("/p3.pro");
            recent->followMove("/s5", "/m/s5");
            // Called while the Shell still lives, so this program quits second and its changes go
            // on top.
            if (!thisOneFirst)
                otherQuits();
        }
        if (thisOneFirst)
            otherQuits();
        QCOMPARE(NbTest::storedElsewhere(filesKeys.at(0)).toStringList(), files);
        QCOMPARE(NbTest::storedElsewhere(projectsKeys.at(0)).toStringList(), projects);
        QCOMPARE(NbTest::storedElsewhere(projectsKeys.at(1)).toStringList(), names);
    }

    // A section that sorts between "[nb]" and the keys in it ("[nb/../../z]") hid the
    // lists from the toolkit's lookup of a single key: they showed empty, and a quit wrote
    // "@Invalid()" in their place. They show, and a quit that changed nothing keeps them.
    void listsBesideASectionSortedBeforeThemAreKept()
    {
        const QString root = Settings::keyRoot();
        // Writes out and drops the object that used the old root before the root changes.
        Settings::flush();
        Settings::setKeyRoot("/nb");
        // The guard puts the old root back even when a check below fails.
        const auto restore = qScopeGuard([&root] { Settings::setKeyRoot(root); });
        const QString store = Settings::self()->fileName();
        // self() made an object to give its file name; dropping it makes the next Shell read the
        // file written below.
        Settings::flush();
        const QByteArray text = "[nb]\nproject\\recent=/p.pro\nproject\\recentNames=P\nrecent\\files=/a.py, /b.py\n\n"
                                "[nb/../../z]\ny=2\n";
        QVERIFY(QDir().mkpath(QFileInfo(store).path()));
        {
            QFile file(store);
            // Opening must succeed and every byte must be written.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        {
            Shell shell;
            RecentFiles *recent = RecentFiles::self();
            QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/a.py", "/b.py"}));
            QCOMPARE(recent->recentProjects(), QStringList{"/p.pro"});
            QCOMPARE(recent->recentProjectNames(), QStringList{"P"});
        }
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        for (const QByteArray &line :
             {QByteArray("project\\recent=/p.pro\n"), QByteArray("project\\recentNames=P\n"), QByteArray("recent\\files=/a.py, /b.py\n")})
            QVERIFY2(written.contains(line), written.constData());
    }

    void projectNamesFollowTheirPaths()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecentProject("/one.pro", "One");
        recent->addRecentProject("/two.pro", "Two");
        recent->addRecentProject("/three.pro", "Three");
        // Removing the middle project drops its name with it, so each name stays at the index of
        // its path.
        recent->removeRecentProject("/two.pro");
        QCOMPARE(recent->recentProjects(), QStringList({"/three.pro", "/one.pro"}));
        QCOMPARE(recent->recentProjectNames(), QStringList({"Three", "One"}));
        // Renamed after the options dialog: moved to the front under its new name.
        recent->removeRecentProject("/one.pro");
        recent->addRecentProject("/one.pro", "First");
        // Re-adding the project already at the front keeps both the order and the name.
        recent->addRecentProject("/three.pro", "Three");
        QCOMPARE(recent->recentProjects(), QStringList({"/three.pro", "/one.pro"}));
        QCOMPARE(recent->recentProjectNames(), QStringList({"Three", "First"}));
    }

    // The IDE's moves take the entries at and below what moved along; an entry that
    // already named the new place stays once, at the front of the two.
    void entriesFollowTheIdesMoves_data()
    {
        QTest::addColumn<QStringList>("opened"); // files, then projects after "|", oldest first
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("projects");
        // A single file moved into another folder keeps its place in the list under its new path.
        QTest::newRow("a file") << QStringList{"/w/a.py", "/w/b.py"} << "/w/a.py" << "/w/t/a.py"
                                << QStringList{"/w/b.py", "/w/t/a.py"} << QStringList{};
        // Moving "/w" carries "/w/a.py" and "/w/s/b.py" along, but not "/wx/c.py", which only
        // shares the first characters. Each keeps its place, so the list reads /v/s/b.py,
        // /wx/c.py, /v/a.py.
        QTest::newRow("a folder") << QStringList{"/w/a.py", "/wx/c.py", "/w/s/b.py", "|", "/w/p.pro", "/x/q.pro"}
                                  << "/w" << "/v" << QStringList{"/v/s/b.py", "/wx/c.py", "/v/a.py"}
                                  << QStringList{"/x/q.pro", "/v/p.pro"};
        // "/w/a.py" at the front moves onto "/t/a.py" behind it, and a single "/t/a.py" remains.
        QTest::newRow("onto an entry behind") << QStringList{"/t/a.py", "/w/a.py"} << "/w/a.py" << "/t/a.py"
                                              << QStringList{"/t/a.py"} << QStringList{};
        // The list was /b.py, /t/a.py, /w/a.py. The moved entry joins "/t/a.py", which keeps its
        // place ahead of it.
        QTest::newRow("onto an entry ahead") << QStringList{"/w/a.py", "/t/a.py", "/b.py"} << "/w/a.py" << "/t/a.py"
                                             << QStringList{"/b.py", "/t/a.py"} << QStringList{};
        QTest::newRow("onto a project behind") << QStringList{"|", "/t/p.pro", "/w/p.pro"} << "/w" << "/t"
                                               << QStringList{} << QStringList{"/t/p.pro"};
    }

    void entriesFollowTheIdesMoves()
    {
        QFETCH(QStringList, opened);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, files);
        QFETCH(QStringList, projects);
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        // Paths before the "|" marker go to the files list and paths after it go to the projects
        // list.
        bool project = false;
        for (const QString &path : std::as_const(opened)) {
            if (path == "|")
                project = true;
            else if (project)
                recent->addRecentProject(path, "name of " + path);
            else
                recent->addRecent(path);
        }
        recent->followMove(from, to);
        QCOMPARE(shownEntries(recent->recentFilesMenu()), files);
        QCOMPARE(recent->recentProjects(), projects);
        // Each project keeps its own name.
        for (int i = 0; i < projects.size(); ++i)
            QVERIFY(recent->recentProjectNames().at(i).endsWith(QFileInfo(projects.at(i)).fileName()));
    }

    void unequalProjectListsAreMadeEqual_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expectedNames");
        // Each missing name is filled from its file name without ".pro", so "/x/b.pro" gets "b".
        QTest::newRow("names missing") << QStringList({"/x/a.pro", "/x/b.pro", "/x/c.pro"}) << QStringList({"A"})
                                       << QStringList({"A", "b", "c"});
        // Names beyond the last path are dropped.
        QTest::newRow("names left over") << QStringList({"/x/a.pro"}) << QStringList({"A", "B", "C"})
                                         << QStringList({"A"});
    }

    void unequalProjectListsAreMadeEqual()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expectedNames);
        // Not flushed: the Shell reads both lists from the settings object in memory.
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

    // Each entry is one line naming its file as it is: a line break, a tab (which a menu
    // takes for the start of a shortcut) or another control character shows as its symbol.
    void entriesShowNamesOnOneLine()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecent("/src/line\nbreak.py");
        recent->addRecent("/src/tab\tand\rreturn.py");
        recent->addRecentProject("/src/two\nlines.pro", "two\nlines");
        // The newest entry comes first. The tab and the carriage return show as the Unicode
        // control pictures U+2409 and U+240D, and the line break as U+240A.
        QCOMPARE(shownEntries(recent->recentFilesMenu()),
                 QStringList({"/src/tab\u2409and\u240dreturn.py", "/src/line\u240abreak.py"}));
        // The projects menu shows the path, not the project's name.
        QCOMPARE(shownEntries(recent->recentProjectsMenu()), QStringList({"/src/two\u240alines.pro"}));
        // The action's data keeps the path as it is, line break included, so choosing the entry
        // opens the right file.
        QCOMPARE(recent->recentFilesMenu()->actions().at(1)->data().toString(), QString("/src/line\nbreak.py"));
    }

    void menusHangAfterTheOpenCommands()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecent("/src/main.py");
        recent->addRecent("/src/R&D.py");
        recent->addRecentProject("/src/app.pro", "app");

        // The project's command in the Project menu.
        Action *openProject = Action::find("Project/open");
        const QList<QAction *> project = openProject->popups.last()->actions();
        // The recent projects sub-menu sits right after the open command in the popup that holds
        // it.
        QCOMPARE(project.value(project.indexOf(openProject) + 1), recent->recentProjectsMenu()->menuAction());
        QCOMPARE(recent->recentProjectsMenu()->title(), QString("Open &recent project"));
        Action *open = Action::find("Editors/open");
        const QList<QAction *> file = open->popups.last()->actions();
        QCOMPARE(file.value(file.indexOf(open) + 1), recent->recentFilesMenu()->menuAction());
        QCOMPARE(recent->recentFilesMenu()->title(), QString("Open &recent"));

        // Returns the drop-down it put on the toolbar's Open button.
        QMenu *dropDown = recent->installMenus();
        QVERIFY(dropDown);
        QToolButton *button = Action::find("Editors/toolbar/open")->toolButtons.last();
        QCOMPARE(button->menu(), dropDown);
        // With MenuButtonPopup, a click on the button still runs Open, and the arrow beside it
        // shows the list.
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);

        // Projects with their picture, a separator, then the files; an "&" shows as itself.
        QCOMPARE(shownEntries(dropDown), QStringList({"/src/app.pro", "-", "/src/R&&D.py", "/src/main.py"}));
        QVERIFY(!dropDown->actions().at(0)->icon().isNull());
        QCOMPARE(dropDown->actions().at(2)->data().toString(), QString("/src/R&D.py"));
        // The "&" is doubled in the sub-menus too, so it shows and is not taken as a shortcut
        // mark.
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/src/R&&D.py", "/src/main.py"}));
        QCOMPARE(shownEntries(recent->recentProjectsMenu()), QStringList({"/src/app.pro"}));

        recent->removeRecentProject("/src/app.pro");
        // With no project left, the drop-down starts at its separator.
        QCOMPARE(shownEntries(dropDown).first(), QString("-"));
    }

    void choosingAnEntryOpensItByItsKind()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.py");
        const QString second = dir.filePath("second.txt");
        const QString project = dir.filePath("app.pro");
        for (const QString &path : {first, second, project}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The IDE's project loads it as well.
            if (path == project)
                QVERIFY(file.write("<!DOCTYPE ravoproject><ravoproject><project name=\"app\"/></ravoproject>") > 0);
        }
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecent(first);
        recent->addRecent(second);
        recent->addRecentProject(project, "app");
        // The timer only serves as the receiving object of the connection; the handler stops it.
        QTimer projectHandler;
        ravo::FileType *projects = ravo::FileTypeManager::self()->find("project");
        QVERIFY(projects->connectOpenFile(&projectHandler, [&projectHandler](const QString &) { projectHandler.stop(); }));
        QSignalSpy projectOpened(projects, &ravo::FileType::openFile);

        // The older file, from the sub-menu: it opens and moves to the front.
        shownEntries(recent->recentFilesMenu());
        // Index 1 is the older file, first, behind second.
        recent->recentFilesMenu()->actions().at(1)->trigger();
        QCOMPARE(Editors::self()->currentEditor()->fileName(), first);
        // Opening the file moved it to the front.
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({first, second}));

        // The project, from the drop-down: it goes to the project, not to an editor.
        QMenu *dropDown = recent->installMenus();
        shownEntries(dropDown);
        // Index 0 of the drop-down is the project.
        dropDown->actions().at(0)->trigger();
        QCOMPARE(projectOpened.size(), 1);
        QCOMPARE(projectOpened.first().first().toString(), project);
        // No editor was opened for the project, so the current editor still shows first.
        QCOMPARE(Editors::self()->currentEditor()->fileName(), first);
    }

    // Paths given relative to the working folder reach the editors and the lists as
    // absolute paths, so an entry opens the same file from any other folder.
    void relativePathsBecomeAbsolute()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const QString file = dir.filePath("a.py");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        // "sub/../a.py" is resolved against the working folder and reaches the editor and the list
        // as the absolute path of a.py.
        ravo::FileTypeManager::open("sub/../a.py");
        // A relative project path is resolved against the same folder.
        recent->addRecentProject("app.pro", "app");
        Editors *editors = Editors::self();
        QCOMPARE(editors->currentEditor()->fileName(), file);
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList{file});
        QCOMPARE(shownEntries(recent->recentProjectsMenu()), QStringList{dir.filePath("app.pro")});

        // Another spelling of the same file, from another folder, finds its editor.
        QVERIFY(QDir::setCurrent(dir.filePath("sub")));
        editors->newEditor();
        editors->open("../a.py");
        // Opening "../a.py" from sub finds the editor already on that file, so there are only the
        // new editor and that one.
        QCOMPARE(editors->editors().size(), 2);
        QCOMPARE(editors->currentEditor()->fileName(), file);
        // Closes the editor on a.py, so choosing the list entry must open the file again.
        editors->close();
        recent->recentFilesMenu()->actions().at(0)->trigger();
        QCOMPARE(editors->currentEditor()->fileName(), file);
        // Reopening from the list keeps a single entry.
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList{file});
        // Puts the working folder back for the tests that follow.
        QDir::setCurrent(previous);
    }

    void missingPopupsAndButtonsAreTolerated()
    {
        Shell shell;
        RecentFiles *recent = RecentFiles::self();
        recent->addRecent("/src/main.py");
        // The project's command in a menu that is gone by the time the menus are installed.
        delete Action::find("Project/open")->popups.last();
        const QObjectList holders = recent->recentProjectsMenu()->menuAction()->associatedObjects();
        QVERIFY(std::none_of(holders.cbegin(), holders.cend(),
                             [](QObject *holder) { return qobject_cast<QMenu *>(holder); }));

        // Without the Open tool button the sub-menus still list the files.
        Action *openButton = Action::find("Editors/toolbar/open");
        QToolButton *button = openButton->toolButtons.last();
        // Removing the action from the toolbar deletes its button later; the posted deletion runs
        // next, so toolButtons empties.
        qobject_cast<QToolBar *>(button->parentWidget())->removeAction(openButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(openButton->toolButtons.isEmpty());
        // With no Open button there is nowhere to hang the drop-down, so none is returned.
        QVERIFY(!recent->installMenus());
        QCOMPARE(shownEntries(recent->recentFilesMenu()), QStringList({"/src/main.py"}));
        // The projects sub-menu was not attached anywhere new.
        QVERIFY(recent->recentProjectsMenu()->menuAction()->associatedObjects().size() == holders.size());
    }
};

NB_TEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
