// The part's commands: their texts, keys, pictures and places in the menus, tool bars
// and project context menus, and which of them follow the project.
#include "tests/common/testmain.h"
#include "tests/common/mainwindow.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "part/nbpart.h"
#include "project/project.h"
#include "shell/shell.h"

#include <QToolButton>

using ravo::Action;
using ravo::Shell;

// Checks the part's actions by their keys as registered with Action, reading them after the main
// window has created them.
class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The main window is built once before any row runs, so every key in the tables below can be
    // found with Action::find.
    void initTestCase() { NbTest::mainWindow(); }

    // Each row gives an action's key, its exact text including any & mnemonic marker, and whether
    // it must carry an icon. The tool bar entries are separate actions under "NBPart/toolbar/";
    // their texts have no & (for example "Form Editor" against "&Form Editor").
    void commands_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::newRow("runProject") << "NBPart/runProject" << "Run &project" << true;
        QTest::newRow("runFile") << "NBPart/runFile" << "Run current &file" << true;
        QTest::newRow("runFileProject") << "NBPart/runFileProject" << "Run" << true;
        QTest::newRow("selectTarget") << "NBPart/selectTarget" << "Select t&arget" << false;
        QTest::newRow("runDesigner") << "NBPart/runDesigner" << "&Form Editor" << true;
        QTest::newRow("toolbar/runDesigner") << "NBPart/toolbar/runDesigner" << "Form Editor" << true;
        QTest::newRow("runFolian") << "NBPart/runFolian" << "&PyQt Documentation" << true;
        QTest::newRow("toolbar/runFolian") << "NBPart/toolbar/runFolian" << "PyQt Documentation" << true;
        QTest::newRow("about") << "NBPart/about" << "&About" << false;
        QTest::newRow("subClassing") << "NBPart/subClassing" << "&Sub-classing" << false;
        QTest::newRow("usingQtDesigner") << "NBPart/usingQtDesigner" << "&Using Qt Designer" << false;
        // Keys under "Project/" belong to the project's prefix but are still checked here along
        // with the NBPart ones.
        QTest::newRow("openimpl") << "Project/context/uifile/openimpl" << "Generate py with pyuic" << false;
        QTest::newRow("configure") << "NBPart/configure" << "&Configure" << false;
        QTest::newRow("createFromExample") << "Project/createFromExample" << "New from &example" << false;
        QTest::newRow("newForm") << "NBPart/newForm" << "New &Form" << true;
        QTest::newRow("toolbar/newForm") << "NBPart/toolbar/newForm" << "New Form" << true;
        QTest::newRow("subclass") << "Project/context/uifile/subclass" << "Inherit" << false;
        QTest::newRow("addClass") << "Project/addClass" << "Add C&lass" << true;
        QTest::newRow("addForm") << "NBPart/addForm" << "Add &Form" << true;
        QTest::newRow("addMainpy") << "Project/addMainpy" << "Add &main.py" << false;
    }

    // Reads each row's key, text and picture flag, then compares the found action against them.
    void commands()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, picture);
        Action *action = Action::find(key);
        // QVERIFY returns from the test at once on a missing action, so the compares below never
        // dereference null.
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        // The picture column holds whether an icon is wanted, so it is compared with the icon
        // being non-null rather than with the icon itself.
        QCOMPARE(!action->icon().isNull(), picture);
        QVERIFY(!action->isCheckable());
        // Only "NBPart/runFileProject" has a key, F5; every other row must have an empty shortcut,
        // so a key added to any other action fails here.
        QCOMPARE(action->shortcut(), key == "NBPart/runFileProject" ? QKeySequence(Qt::Key_F5) : QKeySequence());
    }

    // Each row names an action group of the shell and the keys that must appear in it, in the
    // group's own order.
    void places_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("run") << "menu/Run/Std" << QStringList{"NBPart/runProject", "NBPart/runFile"};
        QTest::newRow("run tool bar") << "toolbar/Run" << QStringList{"NBPart/runFileProject"};
        QTest::newRow("run misc") << "menu/Run/Misc" << QStringList{"NBPart/selectTarget"};
        QTest::newRow("tools") << "menu/Tools" << QStringList{"NBPart/runDesigner", "NBPart/runFolian"};
        QTest::newRow("tools tool bar") << "toolbar/Tools"
                                        << QStringList{"NBPart/toolbar/runDesigner", "NBPart/toolbar/runFolian"};
        QTest::newRow("help") << "menu/Help/Std" << QStringList{"NBPart/about"};
        QTest::newRow("help misc") << "menu/Help/Misc" << QStringList{"NBPart/subClassing", "NBPart/usingQtDesigner"};
        QTest::newRow("form context") << "project/context/uifile/open"
                                      << QStringList{"Project/context/uifile/openimpl",
                                                     "Project/context/uifile/subclass"};
        QTest::newRow("project new") << "menu/Project/New" << QStringList{"Project/createFromExample"};
        QTest::newRow("file new") << "menu/File/New" << QStringList{"NBPart/newForm"};
        QTest::newRow("file new tool bar") << "toolbar/File/New" << QStringList{"NBPart/toolbar/newForm"};
        QTest::newRow("folder add") << "project/context/folder/add"
                                    << QStringList{"Project/addClass", "NBPart/addForm"};
        QTest::newRow("project add") << "project/context/project/add"
                                     << QStringList{"Project/addClass", "NBPart/addForm", "Project/addMainpy"};
        QTest::newRow("project menu") << "menu/Project/Std" << QStringList{"Project/addClass", "NBPart/addForm"};
        QTest::newRow("options") << "menu/Options/Main" << QStringList{"NBPart/configure"};
    }

    // Collects, in the group's order, every action whose name starts with "NBPart/" plus any
    // listed key. An NBPart action placed in the wrong group therefore shows up as extra, while
    // other actions are ignored unless listed. For "project add" the result must be exactly
    // Project/addClass, NBPart/addForm, Project/addMainpy.
    void places()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, keys);
        QStringList found;
        for (QAction *action : Shell::self()->group(group)->actions()) {
            if (action->objectName().startsWith("NBPart/") || keys.contains(action->objectName()))
                found.append(action->objectName());
        }
        QCOMPARE(found, keys);
    }

    // The run action must have at least one tool button, checked first so last() is not called on
    // an empty list, and the newest of them must show its text beside the icon.
    void runButtonShowsItsText()
    {
        Action *run = Action::find("NBPart/runFileProject");
        QVERIFY(!run->toolButtons.isEmpty());
        QCOMPARE(run->toolButtons.last()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }

    // The four project-bound actions start disabled and then track the project's enabled signal
    // both ways. "NBPart/runFile" must still be enabled after both emits, so it does not depend on
    // a project.
    void projectCommandsStartOffAndFollowTheProject()
    {
        const QStringList keys = {"NBPart/runProject", "NBPart/selectTarget", "Project/addClass", "NBPart/addForm"};
        for (const QString &key : keys)
            QVERIFY(!Action::find(key)->isEnabled());
        // Emitting the project's enabled signal directly drives the actions without opening a
        // project file.
        emit ravo::Project::self()->enabled(true);
        for (const QString &key : keys)
            QVERIFY(Action::find(key)->isEnabled());
        emit ravo::Project::self()->enabled(false);
        for (const QString &key : keys)
            QVERIFY(!Action::find(key)->isEnabled());
        QVERIFY(Action::find("NBPart/runFile")->isEnabled());
    }
};

NB_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
