/*
 * Tests the left dock's file explorer. Each test builds a fresh Shell with start(), works the
 * explorer's list view, tree view, directory line and ways of opening files, then checks what the
 * views, settings and message boxes show. Before each test the fixture f makes files under a
 * scratch folder, and it removes them afterwards. Its modal member records message boxes and
 * supplies answers to dialogs. Tests that cover a restart read the saved mode only after quit().
 */
#include "tests/common/testmain.h"
#include "tests/common/unwrittenfifo.h"
#include "tests/project/finddomitem.h"
#include "tests/project/fileviewfixture.h"

#include "base/action.h"
#include "base/settings.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "project/fileexplorer.h"
#include "project/fileslistpanel.h"
#include "project/fileslistview.h"
#include "project/filestreefolder.h"
#include "project/filestreeview.h"
#include "project/project.h"
#include "shell/shell.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

using ravo::Action;
using ravo::FileExplorer;
using ravo::FilesListView;
using ravo::FilesTreeView;
using ravo::Settings;
using ravo::Shell;

class TestFileExplorer : public QObject
{
    Q_OBJECT
    FileViewFixture f;
    // Null when no shell runs; start() sets it, and quit() deletes it and nulls it again, so the
    // quit() in cleanup() does no harm after a test that already quit.
    Shell *shell = nullptr;

    // These helpers look their widgets up on every call instead of storing them, because a test
    // may quit and start the shell again between two uses.
    FileExplorer *explorer() { return FileExplorer::self(); }
    // The tree view's parent is the stack that holds the tree at index 0 and the list panel at
    // index 1; qobject_cast gives null if that parent is not a QStackedWidget.
    QStackedWidget *stack() { return qobject_cast<QStackedWidget *>(explorer()->treeView()->parentWidget()); }
    FilesListView *list() { return explorer()->listView(); }
    // Found by object name among the list panel's children; null when no QLineEdit has that name.
    QLineEdit *dirLine() { return explorer()->listPanel()->findChild<QLineEdit *>("dirLine"); }

    void start() { shell = new Shell(nullptr, "ravo::Shell"); }
    void quit()
    {
        delete shell;
        shell = nullptr;
    }

private Q_SLOTS:
    void init() { f.setUp(); }

    // The shell goes first, so it no longer exists when the fixture's teardown runs.
    void cleanup()
    {
        quit();
        f.tearDown();
    }

    void firstStartShowsTheHomeFolderAsAList()
    {
        // With the settings cleared there is no saved mode, so mode 1, the list, comes from the
        // default, and the list shows the home folder with a trailing separator.
        Settings::self()->clear();
        start();
        QCOMPARE(explorer()->mode(), 1);
        QCOMPARE(stack()->currentIndex(), 1);
        QCOMPARE(stack()->indexOf(explorer()->treeView()), 0);
        QCOMPARE(explorer()->listPanel()->objectName(), QStringLiteral("FilesListPanel"));
        QCOMPARE(list()->objectName(), QStringLiteral("filesListView"));
        const QString home = QDir::homePath() + "/";
        QCOMPARE(list()->dir(), home);
        QCOMPARE(dirLine()->text(), home);
        QCOMPARE(shell->leftStack()->currentWidget(), stack());
        QVERIFY(Action::find("leftDock/files")->isChecked());
        QCOMPARE(Action::find("leftDock/files")->text(), QStringLiteral("Files"));
    }

    void theModeSurvivesARestart()
    {
        Settings::self()->clear();
        start();
        QSignalSpy spy(list(), &FilesListView::changeMode);
        // "Tree mode" from the list's menu.
        list()->fileMenu()->actions().last()->trigger();
        QCOMPARE(stack()->currentIndex(), 0);
        QCOMPARE(explorer()->mode(), 0);
        quit();
        // The default of -1 tells a missing entry apart from a saved 0, the tree mode.
        QCOMPARE(Settings::readNumEntry("/fileexplorer/listMode", -1), 0);
        start();
        QCOMPARE(stack()->currentIndex(), 0);
        QVERIFY(explorer()->treeView()->homeItem()->isExpanded());
        // "List mode" from the tree's menu.
        explorer()->treeView()->folderMenu()->actions().last()->trigger();
        QCOMPARE(stack()->currentIndex(), 1);
        quit();
        QCOMPARE(Settings::readNumEntry("/fileexplorer/listMode", -1), 1);
    }

    void theListFollowsTheTreesFolder()
    {
        // Mode 0 is written before start(), so the shell opens in tree mode. The folder item is
        // then added by hand, and its first child, a.py, becomes the current item.
        Settings::writeEntry("/fileexplorer/listMode", 0);
        f.file("work/a.py");
        start();
        FilesTreeView *tree = explorer()->treeView();
        auto *folder = new ravo::FilesTreeFolder(tree, "work", f.path("work") + "/");
        folder->setOpen(true);
        tree->setCurrentItem(folder->child(0));
        // Swapping to the list takes the folder of the tree's current item, so a.py inside work
        // gives the list "work/".
        explorer()->slotSwapLeftPanelMode();
        QCOMPARE(list()->dir(), f.path("work") + "/");
        QCOMPARE(dirLine()->text(), f.path("work") + "/");
        // A top-level item leaves the list where it is.
        explorer()->slotSwapLeftPanelMode();
        tree->setCurrentItem(tree->rootItem());
        explorer()->slotSwapLeftPanelMode();
        QCOMPARE(list()->dir(), f.path("work") + "/");
    }

    void theDirectoryLine()
    {
        f.file("ab/c/x.py");
        f.folder("a");
        start();
        QSignalSpy entered(list(), &FilesListView::newDir);
        // Typed a character at a time: only existing folders other than the listed one.
        dirLine()->clear();
        QTest::keyClicks(dirLine(), f.path("ab/c"));
        QStringList listed;
        for (const QList<QVariant> &args : entered)
            listed.append(args.first().toString());
        const QString p = f.path();
        QCOMPARE(listed.mid(listed.indexOf(p + "/")),
                 QStringList({p + "/", p + "/a/", p + "/ab/", p + "/ab/c/"}));
        QCOMPARE(list()->dir(), p + "/ab/c/");
        QCOMPARE(dirLine()->text(), p + "/ab/c");
        // A trailing separator makes no difference; backslashes and "//" are tidied.
        entered.clear();
        // The folder stays "p/ab/c/", so no signal is emitted.
        QTest::keyClick(dirLine(), '/');
        QCOMPARE(entered.count(), 0);
        dirLine()->setText(p + "\\ab//");
        QCOMPARE(list()->dir(), p + "/ab/");
        // Return turns a relative or untidy path into the folder's absolute path.
        dirLine()->setText(p + "/ab/../a");
        QTest::keyClick(dirLine(), Qt::Key_Return);
        QCOMPARE(dirLine()->text(), p + "/a/");
        QCOMPARE(list()->dir(), p + "/a/");
        // A path that leads nowhere, confirmed with Return, leaves the list in the last folder,
        // "p/a/".
        dirLine()->setText(p + "/nothing");
        QTest::keyClick(dirLine(), Qt::Key_Return);
        QCOMPARE(list()->dir(), p + "/a/");
    }

    void upStopsAtTheRoot()
    {
        start();
        QPushButton *up = explorer()->listPanel()->findChild<QPushButton *>("upButton");
        list()->setDir(f.path() + "/");
        up->click();
        // Up moves to the parent of the scratch folder; from "/" it stays at "/".
        QCOMPARE(list()->dir(), QFileInfo(f.path()).absolutePath() + "/");
        list()->setDir("/");
        up->click();
        QCOMPARE(list()->dir(), QStringLiteral("/"));
        QCOMPARE(dirLine()->text(), QStringLiteral("/"));
    }

    void filesOpenByTheirType()
    {
        const QString script = f.file("code/run.py", "print(1)\n");
        f.file("code/pic.gif");
        start();
        list()->setDir(f.path("code") + "/");
        QTreeWidgetItem *item = f.child(list(), nullptr, "run.py");
        list()->setCurrentItem(item);
        Q_EMIT list()->itemDoubleClicked(item, 0);
        // A double click on run.py opens it in an editor.
        QCOMPARE(ravo::Editors::self()->currentEditor()->fileName(), script);
        const int editors = int(ravo::Editors::self()->editors().size());
        list()->setCurrentItem(f.child(list(), nullptr, "pic.gif"));
        // The GIF opens no editor: the count is unchanged and the script stays current.
        list()->slotOpen();
        QCOMPARE(int(ravo::Editors::self()->editors().size()), editors);
        QCOMPARE(ravo::Editors::self()->currentEditor()->fileName(), script);
    }

    // A FIFO no one writes to, opened from each place a user opens files: it is told of
    // at once, and never opened (which would hold the window until a writer came).
    void aFifoOpensNowhereWithoutWaiting_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        const QString notRegular = QStringLiteral("It is not a regular file.");
        QTest::newRow("list, double click") << "list" << "pipe.py" << notRegular;
        QTest::newRow("list, open as project") << "list" << "pipe.pro" << "Can't&nbsp;open&nbsp;project&nbsp;file";
        QTest::newRow("tree, open") << "tree" << "pipe.py" << notRegular;
        QTest::newRow("File > Open") << "chooser" << "pipe.txt" << notRegular;
        QTest::newRow("project tree") << "project" << "pipe.py" << notRegular;
    }

    void aFifoOpensNowhereWithoutWaiting()
    {
        QFETCH(QString, place);
        QFETCH(QString, name);
        QFETCH(QString, says);
        const QString pipe = f.path("code/" + name);
        f.folder("code");
        NbTest::UnwrittenFifo fifo(pipe);
        QVERIFY(fifo.made());
        start();
        // The test's own arguments, taken for files to open.
        f.modal.boxes.clear();
        if (place == "list") {
            list()->setDir(f.path("code") + "/");
            QTreeWidgetItem *item = f.child(list(), nullptr, name);
            list()->setCurrentItem(item);
            Q_EMIT list()->itemDoubleClicked(item, 0);
        } else if (place == "tree") {
            // A tree view of its own, rooted at the scratch folder, so that "code" is found under
            // its home item.
            FilesTreeView tree(f.path() + "/", QStringList(), nullptr);
            QTreeWidgetItem *code = f.child(&tree, tree.homeItem(), "code");
            tree.expandItem(code);
            QTreeWidgetItem *item = f.child(&tree, code, name);
            QVERIFY(item);
            tree.setCurrentItem(item);
            tree.slotOpen();
        } else if (place == "chooser") {
            // The file chooser is answered with the pipe as the only chosen file and an empty
            // second value.
            f.modal.dialogAnswers.append({{pipe}, QString()});
            ravo::Editors::self()->open();
        } else {
            // A project file that lists the pipe as one of its files, so opening it from the
            // project tree reaches the FIFO.
            const QString file = f.file("code/p.pro", "<!DOCTYPE ravoproject>\n<ravoproject>\n<project version=\"8.0\" "
                                                      "name=\"p\"><pyfile name=\"" + name.toUtf8() + "\"/></project>\n</ravoproject>\n");
            ravo::Project::self()->load(file);
            QTreeWidget *tree = ravo::Project::self()->view();
            // Searches the project's tree for the item whose text is the pipe's name.
            QTreeWidgetItem *item = NbTest::findDomItem(tree, [&name](const QTreeWidgetItem *i) { return i->text(0) == name; });
            QVERIFY(item);
            tree->setCurrentItem(item);
            ravo::Project::self()->openFileInternal();
        }
        // The FIFO was never opened, exactly one box told of it with the row's text, and no editor
        // holds the pipe.
        QVERIFY(!fifo.wasOpened());
        QCOMPARE(f.modal.boxes.size(), 1);
        QVERIFY2(f.modal.boxes.first().text.contains(says), qPrintable(f.modal.boxes.first().text));
        for (ravo::Editor *editor : ravo::Editors::self()->editors())
            QVERIFY(editor->fileName() != pipe);
    }
};

NB_TEST_MAIN(TestFileExplorer)
#include "tst_fileexplorer.moc"
