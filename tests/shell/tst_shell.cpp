/*
 * Tests that build the main window, Shell, and check its menus, top tool bars, panel shortcuts,
 * dock toggles, start-up cleanup, how it ends the event loop, and how long its services live. Each
 * test constructs its own Shell, so what it checks comes from construction alone. Commands are
 * looked up by key with Action::find. The helpers in the anonymous namespace read the menu bar,
 * the top tool bars and the panel frames. The services table pairs each service's name with a
 * function calling its self(), and one data-driven test runs once per entry.
 */
#include "tests/common/keptcopy.h"
#include "tests/common/testmain.h"
#include "tests/common/unwrittenfifo.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/messageoutput.h"
#include "base/recentfiles.h"
#include "base/settings.h"
#include "debugger/nbdebugmanager.h"
#include "debugger/nbpythonconsole.h"
#include "debugger/nbpythonmanager.h"
#include "editors/editors.h"
#include "editors/searchmanager.h"
#include "part/nbpart.h"
#include "project/fileexplorer.h"
#include "project/project.h"
#include "pymodel/classespanel.h"
#include "shell/shell.h"

#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include <sys/stat.h>

using ravo::Action;
using ravo::ActionGroup;
using ravo::Settings;
using ravo::Shell;

namespace {
// Titles keep their '&' mnemonics, so callers compare against strings such as "&File".
QStringList menuTitles(Shell &shell)
{
    QStringList titles;
    const QList<QAction *> entries = shell.menuBar()->actions();
    for (const QAction *entry : entries)
        titles.append(entry->text());
    return titles;
}

// Gives the first menu whose title matches exactly, '&' included, or nullptr if none does; callers
// dereference the result unchecked, so the title must exist.
QMenu *menu(Shell &shell, const QString &title)
{
    const QList<QAction *> entries = shell.menuBar()->actions();
    for (QAction *entry : entries) {
        if (entry->text() == title)
            return entry->menu();
    }
    return nullptr;
}

// The tool bars of the top area, in order.
QList<QToolBar *> toolBars(Shell &shell)
{
    QList<QToolBar *> bars;
    // Only direct children are searched, so a tool bar nested deeper in the window is never
    // listed; the result keeps the children's order, filtered to the top area.
    const QList<QToolBar *> children = shell.findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (QToolBar *bar : children) {
        if (shell.toolBarArea(bar) == Qt::TopToolBarArea)
            bars.append(bar);
    }
    return bars;
}

// The panel commands are checked through the stack's parent frame, whose visibility the tests
// read.
QWidget *leftPanel(Shell &shell)
{
    return shell.leftStack()->parentWidget();
}

QWidget *bottomPanel(Shell &shell)
{
    return shell.bottomStack()->parentWidget();
}

bool showsTextLabel(const char *key)
{
    // A button shows its label exactly when its style is not icon-only; the key must name an
    // existing action that has at least one tool button.
    return Action::find(QString::fromLatin1(key))->toolButtons.first()->toolButtonStyle() != Qt::ToolButtonIconOnly;
}

// What a service's self() answers.
template<class Service>
const void *instanceOf()
{
    // Turning each answer into const void * lets services of unrelated types share one table and
    // be compared against nullptr.
    return Service::self();
}

// The services the main window makes, each by what its self() answers.
const QList<QPair<const char *, const void *(*)()>> services = {
    {"ShellInterface", instanceOf<ravo::ShellInterface>},
    {"Editors", instanceOf<ravo::Editors>},
    {"MessageOutput", instanceOf<ravo::MessageOutput>},
    {"FileExplorer", instanceOf<ravo::FileExplorer>},
    {"Project", instanceOf<ravo::Project>},
    {"ClassesPanel", instanceOf<ravo::ClassesPanel>},
    {"NBPart", instanceOf<ravo::NBPart>},
    {"SearchManager", instanceOf<ravo::SearchManager>},
    {"NBPythonManager", instanceOf<ravo::NBPythonManager>},
    {"NBDebugManager", instanceOf<ravo::NBDebugManager>},
    {"NBPythonConsole", instanceOf<ravo::NBPythonConsole>},
    {"RecentFiles", instanceOf<ravo::RecentFiles>},
};

// Lets the service test prove that calling self() built no main window as a side effect.
bool anyShellWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *window) { return qobject_cast<Shell *>(window); });
}

// An object that reports, as it is destroyed, what Shell::self() answers then.
class SelfProbe : public QObject
{
public:
    // Parented to the shell, the probe is deleted among the shell's children while the shell is
    // being destroyed, so it observes self() partway through teardown; *answer must outlive it.
    SelfProbe(QObject *parent, QObject **answer)
        : QObject(parent)
        , m_answer(answer)
    {
    }
    ~SelfProbe() override { *m_answer = Shell::self(); }

private:
    // Where the destructor writes Shell::self(); owned by the caller.
    QObject **m_answer;
};
} // namespace

// The whole main window, built as the program builds it.
class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menusAndToolBarsComeInTheirOrder()
    {
        Shell shell;
        // Nine menus in this order; the tool bar titles checked next carry no '&'.
        QCOMPARE(menuTitles(shell), QStringList({"&File", "&Edit", "&Search", "&Project", "&Run", "&Tools", "&Options",
                                                 "&Window", "&Help"}));
        QStringList names;
        const QList<QToolBar *> bars = toolBars(shell);
        for (const QToolBar *bar : bars)
            names.append(bar->windowTitle());
        QCOMPARE(names, QStringList({"File", "Edit", "Search", "Tools", "Run"}));
    }

    void fileMenuEndsWithExitAndWindowMenuHoldsThePanelCommands()
    {
        Shell shell;
        const QList<QAction *> file = menu(shell, "&File")->actions();
        QVERIFY(file.size() >= 2);
        // A separator must come just before Exit, so the File menu needs at least two entries.
        QVERIFY(file.at(file.size() - 2)->isSeparator());
        QCOMPARE(file.last(), Action::find("Shell/exit"));
        QCOMPARE(file.last()->text(), QString("&Exit"));
        QCOMPARE(file.last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

        const QList<QAction *> window = menu(shell, "&Window")->actions();
        // The Window menu holds exactly the two panel toggles and nothing else.
        QCOMPARE(window, QList<QAction *>({Action::find("Shell/showHideLeftPanel"),
                                           Action::find("Shell/showHideBottomPanel")}));
        QCOMPARE(window.at(0)->text(), QString("Show/hide &left panel"));
        QCOMPARE(window.at(1)->text(), QString("Show/hide &bottom panel"));
    }

    void rebuildKeepsEveryMenuAndOneButtonPerToolBar()
    {
        Shell shell;
        // Both rebuilds of the construction put the command into a menu.
        Action *exit = Action::find("Shell/exit");
        // Construction leaves two entries: the first still points at a live menu, and the last is
        // the File menu now on the menu bar.
        QCOMPARE(exit->popups.size(), 2);
        QVERIFY(exit->popups.at(0));
        QCOMPARE(exit->popups.last().data(), menu(shell, "&File"));

        QObject receiver;
        // The slot is never triggered here; the action only needs to sit in the Edit tool bar's
        // group while the UI is rebuilt twice.
        Action *tool = Action::create("T&ool", "Test/tool", QKeySequence(), &receiver, SLOT(deleteLater()));
        shell.group("toolbar/Edit")->add(tool);
        shell.rebuildUI();
        shell.rebuildUI();
        // Two rebuilds must still leave a single button, not one per rebuild.
        QCOMPARE(tool->toolButtons.size(), 1);
        // Index 1 is the Edit bar, given the top bar order File, Edit, Search, Tools, Run.
        QCOMPARE(tool->toolButtons.first()->parentWidget(), toolBars(shell).at(1));
    }

    void panelShortcutsHideAndShowThePanels()
    {
        Shell shell;
        shell.show();
        // Key clicks reach the window's shortcuts only once it is active.
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        QVERIFY(leftPanel(shell)->isVisible());
        // Ctrl+L toggles the left panel and Ctrl+D the bottom one; each press flips the current
        // state.
        QTest::keyClick(&shell, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(leftPanel(shell)->isHidden());
        QTest::keyClick(&shell, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(leftPanel(shell)->isVisible());

        // Also with the Window menu never opened and the other panel hidden.
        QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(bottomPanel(shell)->isHidden());
        // Hiding one panel does not stop the other panel's shortcut from working.
        QTest::keyClick(&shell, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(leftPanel(shell)->isHidden());
        QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(bottomPanel(shell)->isVisible());
    }

    void everyCommandIsOnTheMainWindow()
    {
        Shell shell;
        // Each command must exist, be an action of the window itself so its shortcut works without
        // opening a menu, and have the window as its QObject parent.
        const QStringList keys = {"Shell/exit", "Shell/showHideLeftPanel", "Shell/showHideBottomPanel",
                                  "leftDock/files", "leftDock/project", "leftDock/classes", "leftDock/watch",
                                  "bottomDock/messages", "bottomDock/frameStack", "bottomDock/pythonConsole"};
        for (const QString &key : keys) {
            Action *command = Action::find(key);
            QVERIFY2(command, qPrintable(key));
            QVERIFY2(shell.actions().contains(command), qPrintable(key));
            QCOMPARE(command->parent(), &shell);
        }
    }

    void startShowsTheFilePage()
    {
        Shell shell;
        // Page 0 of the left stack is the files page.
        QCOMPARE(shell.leftStack()->currentIndex(), 0);
        QVERIFY(Action::find("leftDock/files")->isChecked());
        for (const char *key : {"leftDock/project", "leftDock/classes", "leftDock/watch"}) {
            QVERIFY2(!Action::find(key)->isChecked(), key);
            // Inactive dock buttons show only their icon; only the active one shows its text.
            QVERIFY2(!showsTextLabel(key), key);
        }
        QVERIFY(showsTextLabel("leftDock/files"));
    }

    // What crashed saves left is cleaned up at start: a kept copy's record naming a FIFO
    // does not hold the start (it ends, and the FIFO is never opened), and a record of a
    // save's new file that names a plain file of the user's leaves it.
    void startWaitsOnNoFifoAndRemovesNoFileOfTheUsers()
    {
        // The temporary directory and everything in it are removed when the test returns.
        QTemporaryDir project;
        const QString pipe = project.filePath("a.py");
        NbTest::UnwrittenFifo fifo(pipe);
        QVERIFY(fifo.made());
        const QString copy = NbTest::keepCopy(pipe, "whole\n", "more\n");
        QVERIFY(!copy.isEmpty());
        const QString kept = ravo::keptCopiesFolder();

        const QString mine = project.filePath("x.py");
        QFile mineFile(mine);
        // The file must hold exactly the five bytes of "mine\n".
        QVERIFY(mineFile.open(QIODevice::WriteOnly) && mineFile.write("mine\n") == 5);
        mineFile.close();
        struct stat info;
        // The device and inode of the user's file go into the record below.
        QCOMPARE(::stat(QFile::encodeName(mine).constData(), &info), 0);
        // The record folder sits beside the kept copies folder, in the same parent directory.
        const QString saving = QFileInfo(kept).path() + "/saving";
        QVERIFY(QDir().mkpath(saving));
        QFile record(saving + "/Ab12Cd34Ef56");
        QVERIFY(record.open(QIODevice::WriteOnly));
        // The record is a header line, the encoded path, then the device and inode separated by a
        // space, matching the file as it stands.
        record.write("Zarnwick: the new file of a save\n" + QFile::encodeName(mine) + '\n'
                     + QByteArray::number(quint64(info.st_dev)) + ' ' + QByteArray::number(quint64(info.st_ino))
                     + '\n');
        record.close();

        {
            // Only construction and destruction run; the cleanup must happen within them.
            Shell shell;
        }
        // The FIFO was never opened, the kept copy survives, the user's file is unchanged, and the
        // record folder is left empty.
        QVERIFY(!fifo.wasOpened());
        QVERIFY(QFileInfo::exists(copy));
        QFile after(mine);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("mine\n"));
        QVERIFY(QDir(saving).isEmpty());
        // Kept copies live outside the temporary directory, so they are removed by hand.
        QDir(kept).removeRecursively();
    }

    void leftDockTogglesExcludeEachOther_data()
    {
        // One row per left dock button: its key and the left stack page it raises.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("files") << "leftDock/files" << 0;
        QTest::newRow("project") << "leftDock/project" << 1;
        QTest::newRow("classes") << "leftDock/classes" << 2;
        QTest::newRow("watch") << "leftDock/watch" << 3;
    }

    void leftDockTogglesExcludeEachOther()
    {
        QFETCH(QString, key);
        QFETCH(int, page);
        Shell shell;
        const QStringList keys = {"leftDock/files", "leftDock/project", "leftDock/classes", "leftDock/watch"};
        // The left dock bar holds exactly the four left dock commands.
        QCOMPARE(shell.leftDockBar()->actions().size(), keys.size());

        // A click on the raised page's button, too, leaves it on.
        for (int click = 0; click < 2; ++click) {
            Action::find(key)->toolButtons.first()->click();
            QCOMPARE(shell.leftStack()->currentIndex(), page);
            for (const QString &other : keys) {
                // Only the clicked key is checked and shows its text label; the other three are
                // unchecked and icon-only.
                QCOMPARE(Action::find(other)->isChecked(), other == key);
                QCOMPARE(showsTextLabel(other.toLatin1().constData()), other == key);
            }
        }
    }

    void bottomDockTogglesExcludeEachOther()
    {
        Shell shell;
        Action *frameStack = Action::find("bottomDock/frameStack");
        Action *console = Action::find("bottomDock/pythonConsole");
        // The frame stack command is labelled "Watch".
        QCOMPARE(frameStack->text(), QString("Watch"));
        QCOMPARE(console->text(), QString("Python console"));

        console->toolButtons.first()->click();
        // The console is page 2 of the bottom stack and the frame stack is page 1.
        QCOMPARE(shell.bottomStack()->currentIndex(), 2);
        QVERIFY(console->isChecked());
        QVERIFY(!frameStack->isChecked());

        frameStack->toolButtons.first()->click();
        QCOMPARE(shell.bottomStack()->currentIndex(), 1);
        QVERIFY(frameStack->isChecked());
        QVERIFY(!console->isChecked());

        // Raising the watch raises the frame stack with it.
        console->trigger();
        // Although the console was raised just before, raising the left watch page also brings the
        // bottom stack back to page 1.
        Action::find("leftDock/watch")->trigger();
        QCOMPARE(shell.leftStack()->currentIndex(), 3);
        QCOMPARE(shell.bottomStack()->currentIndex(), 1);
        QVERIFY(frameStack->isChecked());
        QVERIFY(!console->isChecked());
    }

    void dockBarsFollowTheirFrames()
    {
        Shell shell;
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.resize(1000, 760);
        // Lets the resize take effect before timeout() is called directly instead of being waited
        // for.
        QTest::qWait(0);
        shell.timeout();
        QCOMPARE(shell.leftDockBar()->size(), shell.leftDockBar()->parentWidget()->size());
        QCOMPARE(shell.bottomDockBar()->size(), shell.bottomDockBar()->parentWidget()->size());
        // After the call, each dock bar fills its frame, and that frame is 30 pixels across in its
        // narrow direction.
        QCOMPARE(shell.leftDockBar()->height(), 30);
        QCOMPARE(shell.bottomDockBar()->width(), 30);
    }

    void editorAreaHoldsTheWorkspaceAndItsToolBar()
    {
        Shell shell;
        QCOMPARE(shell.workspace()->objectName(), QString("ravo::worspace"));
        QCOMPARE(shell.stackButtonsBar()->objectName(), QString("stackButtons"));
        QCOMPARE(shell.stackButtonsBar()->windowTitle(), QString("Tools"));
        // The stack buttons bar lies inside the workspace's parent, and the editor area layout
        // belongs to the widget one level above that.
        QVERIFY(shell.workspace()->parentWidget()->isAncestorOf(shell.stackButtonsBar()));
        QCOMPARE(shell.editorAreaLayout()->parentWidget(), shell.workspace()->parentWidget()->parentWidget());
        // The stack buttons group is exclusive.
        QVERIFY(shell.group("stackButtons")->isExclusive());
        QCOMPARE(shell.windowTitle(), QString("Nimbrel"));
    }

    void exitEndsTheEventLoopWithZero()
    {
        Shell shell;
        shell.show();
        // The single shot runs once exec() starts the loop; if Exit did not end the loop, exec()
        // would never return.
        QTimer::singleShot(0, [] { Action::find("Shell/exit")->trigger(); });
        QCOMPARE(QApplication::exec(), 0);
    }

    void closingTheWindowEndsTheEventLoopAndKeepsTheWindow()
    {
        Shell shell;
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        bool closed = true;
        // closed starts true, so a false result proves close() was refused while the loop still
        // ended with 0.
        QTimer::singleShot(0, [&] { closed = shell.close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!closed);
        QVERIFY(shell.isVisible());
    }

    void selfIsTheWindowAndNeverBuildsOneDuringShutdown()
    {
        // Starts non-null, so a null answer shows the probe ran and saw self() already cleared.
        QObject *answer = this;
        {
            Shell shell;
            QCOMPARE(Shell::self(), &shell);
            // Owned by the shell and deleted with it at the end of this scope.
            new SelfProbe(&shell, &answer);
        }
        // Teardown must neither leave self() set nor create a new Shell window.
        QCOMPARE(answer, nullptr);
        QCOMPARE(Shell::self(), nullptr);
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<Shell *>(window));
    }

    // Only the main window makes the services: before it and after it, each is null,
    // and asking for one builds no window.
    void servicesLiveWithTheWindowOnly_data()
    {
        QTest::addColumn<int>("service");
        // Each row is named after its service and carries its index into the table.
        for (int i = 0; i < services.size(); ++i)
            QTest::newRow(services.at(i).first) << i;
    }

    void servicesLiveWithTheWindowOnly()
    {
        QFETCH(int, service);
        const auto self = services.at(service).second;
        // With no window alive, self() answers null and builds no window.
        QCOMPARE(self(), nullptr);
        QVERIFY(!anyShellWindow());
        {
            Shell shell;
            // While the window lives, the service exists.
            QVERIFY(self());
        }
        QCOMPARE(self(), nullptr);
        QVERIFY(!anyShellWindow());
    }
};

NB_TEST_MAIN(TestShell)
#include "tst_shell.moc"
