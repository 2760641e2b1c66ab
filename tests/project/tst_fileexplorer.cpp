#include "tests/common/testmain.h"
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
    Shell *shell = nullptr;

    FileExplorer *explorer() { return FileExplorer::self(); }
    QStackedWidget *stack() { return qobject_cast<QStackedWidget *>(explorer()->treeView()->parentWidget()); }
    FilesListView *list() { return explorer()->listView(); }
    QLineEdit *dirLine() { return explorer()->listPanel()->findChild<QLineEdit *>("dirLine"); }

    void start() { shell = new Shell(nullptr, "ravo::Shell"); }
    void quit()
    {
        delete shell;
        shell = nullptr;
    }

private Q_SLOTS:
    void init() { f.setUp(); }

    void cleanup()
    {
        quit();
        f.tearDown();
    }

    void firstStartShowsTheHomeFolderAsAList()
    {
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
        Settings::writeEntry("/fileexplorer/listMode", 0);
        f.file("work/a.py");
        start();
        FilesTreeView *tree = explorer()->treeView();
        auto *folder = new ravo::FilesTreeFolder(tree, "work", f.path("work") + "/");
        folder->setOpen(true);
        tree->setCurrentItem(folder->child(0));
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
        QTest::keyClick(dirLine(), '/');
        QCOMPARE(entered.count(), 0);
        dirLine()->setText(p + "\\ab//");
        QCOMPARE(list()->dir(), p + "/ab/");
        // Return turns a relative or untidy path into the folder's absolute path.
        dirLine()->setText(p + "/ab/../a");
        QTest::keyClick(dirLine(), Qt::Key_Return);
        QCOMPARE(dirLine()->text(), p + "/a/");
        QCOMPARE(list()->dir(), p + "/a/");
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
        QCOMPARE(ravo::Editors::self()->currentEditor()->fileName(), script);
        const int editors = int(ravo::Editors::self()->editors().size());
        list()->setCurrentItem(f.child(list(), nullptr, "pic.gif"));
        list()->slotOpen();
        QCOMPARE(int(ravo::Editors::self()->editors().size()), editors);
        QCOMPARE(ravo::Editors::self()->currentEditor()->fileName(), script);
    }
};

NB_TEST_MAIN(TestFileExplorer)
#include "tst_fileexplorer.moc"
