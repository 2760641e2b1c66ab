/*
 * Drives the classes panel through a shared editors fixture. Each test first clears the stored
 * sort and splitter settings, then sets the fixture up, takes the panel's single instance and
 * shows it, and tears the fixture down afterwards. Outlines come from a parser running on a
 * thread. Tests therefore either poll the views with QTRY macros or wait until the parser's stored
 * checksum for the file matches the text's checksum before acting. Views and widgets are found by
 * object name and actions by their registered key. Project load and close are simulated by
 * emitting the project's signals.
 */
#include "tests/common/testmain.h"
#include "tests/editors/editorsfixture.h"

#include "editors/editor.h"
#include "project/project.h"
#include "pymodel/classespanel.h"
#include "pymodel/classesview.h"
#include "pymodel/classesviewitem.h"
#include "pymodel/pythonparser.h"
#include "base/action.h"
#include "base/settings.h"

#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>

using ravo::Action;
using ravo::ClassesPanel;
using ravo::ClassesView;
using ravo::ClassesViewItem;
using ravo::PythonParser;

namespace {

const char sample[] = "import os\n"          // 0
                      "class A:\n"           // 1
                      "    def f(self):\n"   // 2
                      "        pass\n"       // 3
                      "\n"                   // 4
                      "    def g(self):\n"   // 5
                      "        pass\n"       // 6
                      "def top():\n"         // 7
                      "    pass\n";          // 8

// Checked state of the action registered under key, as the sort and dock menus show it.
bool checked(const char *key)
{
    return Action::find(QString::fromLatin1(key))->isChecked();
}

} // namespace

class TestClassesPanel : public QObject
{
    Q_OBJECT

    EditorsFixture fx;
    // Taken anew after every fixture setUp, in init and again in settingsSurviveTheSession, rather
    // than kept across one.
    ClassesPanel *panel = nullptr;

    // Finds a view by object name. classesView holds the current file's outline; classesViewAll is
    // the page the show-all box switches to.
    ClassesView *view(const char *name) { return panel->findChild<ClassesView *>(QString::fromLatin1(name)); }

    ClassesViewItem *item(const char *viewName, const QString &name)
    {
        // Exact, recursive search on column 0 text, so nested methods are found too. With several
        // matches the first in view order wins, and no match gives null, which lets QTRY_VERIFY
        // poll until a parse lands.
        const auto items = view(viewName)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : static_cast<ClassesViewItem *>(items.first());
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // Files go into the fixture's directory. A failed open or a short write stops the whole
        // run, since every later step needs the file on disk.
        const QString path = fx.dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The current editor as the fixture's fake, whose text and cursor the tests set and read
    // directly.
    FakeEditor *current() { return fake(fx.editors->currentEditor()); }

private Q_SLOTS:
    void initTestCase() { fx.setUpOnce(); }

    void init()
    {
        // Without this, sort modes and splitter geometry written by the previous test's tearDown
        // would carry over, and startsWithDefaults would see them.
        for (const char *key : {"/classes/sortMode", "/classes/sortModeClassesAll", "/geometry/classesSplitter"})
            ravo::Settings::removeEntry(QString::fromLatin1(key));
        // Runs after the entries are gone, so the panel reads defaults.
        fx.setUp();
        panel = ClassesPanel::self();
        QVERIFY(panel);
        // The current-file view follows the text only while it shows.
        fx.shell->show();
        // makeVisible raises the classes page in the dock, as makeVisibleRaisesThePage checks.
        panel->makeVisible();
        QVERIFY(QTest::qWaitForWindowExposed(fx.shell));
    }

    // tearDown is also what stores the panel's settings, as settingsSurviveTheSession relies on.
    void cleanup() { fx.tearDown(); }

    void startsWithDefaults()
    {
        // Line order (0) for the current file and classes first (2) for the project view, matching
        // the sortingModes rows of the view test.
        QCOMPARE(view("classesView")->sortingMode(), 0);
        QCOMPARE(view("classesViewAll")->sortingMode(), 2);
        QVERIFY(checked("Classes/context/class/sortByLineNumber"));
        QVERIFY(checked("Classes/context/function/sortByLineNumber"));
        QVERIFY(!checked("Classes/context/class/sortByName"));
        QVERIFY(checked("ClassesAll/context/function/sortByLineNumber"));
        QCOMPARE(Action::find(QStringLiteral("Editors/prevFunction"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
        QCOMPARE(Action::find(QStringLiteral("Editors/nextFunction"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Down));
        auto *box = panel->findChild<QCheckBox *>(QStringLiteral("checkBoxShowAll"));
        // Disabled while no project is loaded; emitting the project's loaded signal enables it.
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->text(), QStringLiteral("Show all project classes"));
        QCOMPARE(panel->findChild<QStackedWidget *>(QStringLiteral("widgetStack"))->currentIndex(), 0);
        QVERIFY(panel->findChild<QWidget *>(QStringLiteral("editorList")));
    }

    void settingsSurviveTheSession()
    {
        // Name order is mode 1, and both the class and the function menus follow the one mode.
        panel->sortByName();
        QVERIFY(checked("Classes/context/class/sortByName"));
        QVERIFY(checked("Classes/context/function/sortByName"));
        QVERIFY(!checked("Classes/context/class/sortByLineNumber"));
        panel->findChild<QSplitter *>(QStringLiteral("splitter"))->setSizes({300, 100});
        panel->showAllClasses(); // leaves the all-files view sorted by name
        // Stores the state into settings, which are read back before the next setUp loads them.
        fx.tearDown();
        QCOMPARE(ravo::Settings::readNumEntry(QStringLiteral("/classes/sortMode"), -1), 1);
        QCOMPARE(ravo::Settings::readNumEntry(QStringLiteral("/classes/sortModeClassesAll"), -1), 1);
        // Two panes give two sizes, whatever their values.
        QVERIFY(ravo::Settings::readListEntry(QStringLiteral("/geometry/classesSplitter")).size() == 2);

        // init's removal ran only before this test, so this setUp reads what tearDown just wrote.
        fx.setUp();
        panel = ClassesPanel::self();
        QCOMPARE(view("classesView")->sortingMode(), 1);
        QVERIFY(checked("Classes/context/function/sortByName"));
        QCOMPARE(view("classesViewAll")->sortingMode(), 1);
        QVERIFY(checked("ClassesAll/context/function/sortByName"));
    }

    void followsTheCurrentEditor()
    {
        const QString path = writeFile(QStringLiteral("a.py"), sample);
        fx.editors->open(path);
        QTRY_VERIFY(item("classesView", QStringLiteral("g")));
        ravo::Editor *withFile = fx.editors->currentEditor();

        // The new editor has no file name, and its empty text leaves the view without items.
        fx.editors->newEditor();
        QTRY_COMPARE(view("classesView")->topLevelItemCount(), 0);
        current()->setText(QStringLiteral("class Typed:\n"));
        panel->reparse(); // the timer's refresh
        QTRY_VERIFY(item("classesView", QStringLiteral("Typed")));

        // Back on the file's editor, its outline replaces the typed one with no reparse call here.
        fx.editors->setCurrentEditor(withFile);
        QTRY_VERIFY(item("classesView", QStringLiteral("top")));
        QVERIFY(!item("classesView", QStringLiteral("Typed")));
    }

    // A hidden page costs an edit nothing: the outline parsed meanwhile is merged when
    // the page shows, and Alt+Down already follows it.
    void hiddenViewCatchesUpWhenShown()
    {
        // reparse stands for the edit timer firing.
        current()->setText(QString::fromLatin1(sample));
        panel->reparse();
        QTRY_VERIFY(item("classesView", QStringLiteral("top")));
        panel->hide();
        current()->setText(QStringLiteral("def first():\n    pass\nclass Later:\n    pass\n"));
        panel->reparse();
        // Matching checksums mean the parser holds an outline of exactly this text. processEvents
        // then lets any queued update reach the panel.
        QTRY_COMPARE(PythonParser::self()->storedChecksum(current()->fileName()),
                     PythonParser::textChecksum(current()->text()));
        QCoreApplication::processEvents();
        // While hidden, the view still shows the old outline.
        QVERIFY(item("classesView", QStringLiteral("top")));
        current()->setCursorPosition(0, 0);
        Action::find(QStringLiteral("Editors/nextFunction"))->trigger();
        QCOMPARE(current()->cursorLine(), 2);
        panel->show();
        // Shown again, the view merges the stored outline at once, with no polling.
        QVERIFY(item("classesView", QStringLiteral("Later")));
        QVERIFY(!item("classesView", QStringLiteral("top")));
    }

    void clickPutsTheCursorOnTheLine()
    {
        // Offsets count characters, so letters beyond ASCII and tabs do not shift lines.
        const QString path = writeFile(QStringLiteral("u.py"), "# \xc3\xa9\xc3\xa9\xc3\xa9 \xe2\x82\xac\xe2\x82\xac\n"
                                                               "class \xc3\x9c:\n\t\"\"\"\xc3\xa4\xc3\xb6\"\"\"\n"
                                                               "\tdef m\xc3\xa9thode(self):\n\t\tpass\n");
        fx.editors->open(path);
        QTRY_VERIFY(item("classesView", QString::fromUtf8("m\xc3\xa9thode")));
        ClassesViewItem *method = item("classesView", QString::fromUtf8("m\xc3\xa9thode"));
        ClassesView *classes = view("classesView");
        emit classes->itemClicked(method, 0);
        QCOMPARE(current()->cursorLine(), 3);
        QCOMPARE(current()->cursorColumn(), 0);
    }

    void clickInTheAllFilesViewOpensTheFile()
    {
        const QString path = writeFile(QStringLiteral("far.py"), sample);
        fx.editors->newEditor();
        panel->gotoTextPos(QString::fromLatin1(sample).indexOf(QLatin1String("def top")), path);
        QCOMPARE(current()->fileName(), path);
        QCOMPARE(current()->cursorLine(), 7);
        // An editor that shows the file already becomes current.
        fx.editors->newEditor();
        // Counted so the second jump can be shown to add no editor.
        const int editors = int(fx.editors->editors().size());
        panel->gotoTextPos(QString::fromLatin1(sample).indexOf(QLatin1String("class A")), path);
        QCOMPARE(current()->fileName(), path);
        QCOMPARE(current()->cursorLine(), 1);
        QCOMPARE(int(fx.editors->editors().size()), editors);
    }

    void previousAndNextDefinition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("expectedLine");
        QTest::addColumn<int>("expectedColumn");

        const QString text = QString::fromLatin1(sample);
        QTest::newRow("next from a blank line") << text << 4 << 0 << true << 5 << 0;
        QTest::newRow("previous from a blank line") << text << 4 << 0 << false << 2 << 0;
        // From inside a definition line the move skips that definition: next from f reaches g, and
        // previous from g reaches f.
        QTest::newRow("next from a definition line") << text << 2 << 6 << true << 5 << 0;
        QTest::newRow("previous from a definition line") << text << 5 << 3 << false << 2 << 0;
        QTest::newRow("previous into the enclosing class") << text << 2 << 0 << false << 1 << 0;
        QTest::newRow("next leaves the class") << text << 6 << 0 << true << 7 << 0;
        // With no definition in the asked direction the cursor does not move, column included.
        QTest::newRow("previous on the first definition stays") << text << 1 << 4 << false << 1 << 4;
        QTest::newRow("previous above every definition stays") << text << 0 << 3 << false << 0 << 3;
        QTest::newRow("next on the last definition stays") << text << 7 << 2 << true << 7 << 2;
        QTest::newRow("next below the last definition stays") << text << 8 << 1 << true << 8 << 1;
        QTest::newRow("previous on a definition on line 0 goes to its start")
            << QStringLiteral("def a():\n    pass\n") << 0 << 5 << false << 0 << 0;
    }

    void previousAndNextDefinition()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, forward);
        QFETCH(int, expectedLine);
        QFETCH(int, expectedColumn);
        current()->setText(text);
        panel->reparse();
        // The outline is parsed on a thread; the panel has it once the parser does.
        QTRY_COMPARE(PythonParser::self()->storedChecksum(current()->fileName()), PythonParser::textChecksum(text));
        current()->setCursorPosition(line, column);
        Action::find(forward ? QStringLiteral("Editors/nextFunction") : QStringLiteral("Editors/prevFunction"))->trigger();
        QCOMPARE(current()->cursorLine(), expectedLine);
        QCOMPARE(current()->cursorColumn(), expectedColumn);
    }

    // An edit parsed while the all-files page shows reaches the current-file view when
    // that page comes back, with no further edit.
    void currentFileViewCatchesUpAfterTheOtherPage()
    {
        auto *box = panel->findChild<QCheckBox *>(QStringLiteral("checkBoxShowAll"));
        // Simulates a project load, which enables the show-all box; the closed signal at the end
        // undoes it for later tests.
        emit ravo::Project::self()->loaded();
        current()->setText(QString::fromLatin1(sample));
        panel->reparse();
        QTRY_VERIFY(item("classesView", QStringLiteral("top")));
        // Checking the box flips to the all-files page, hiding the current-file view.
        box->setChecked(true);
        current()->setText(QStringLiteral("class Later:\n    pass\n"));
        panel->reparse();
        QTRY_COMPARE(PythonParser::self()->storedChecksum(current()->fileName()),
                     PythonParser::textChecksum(current()->text()));
        // Parsed while the other page shows, the edit has not reached the current-file view.
        QVERIFY(item("classesView", QStringLiteral("top")));
        box->setChecked(false);
        // Unchecking brings the page back, and the stored outline merges without another edit.
        QTRY_VERIFY(item("classesView", QStringLiteral("Later")));
        QVERIFY(!item("classesView", QStringLiteral("top")));
        emit ravo::Project::self()->closed();
    }

    void allFilesViewFollowsTheProject()
    {
        auto *box = panel->findChild<QCheckBox *>(QStringLiteral("checkBoxShowAll"));
        auto *stack = panel->findChild<QStackedWidget *>(QStringLiteral("widgetStack"));
        auto *progress = panel->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        ravo::Project *project = ravo::Project::self();
        emit project->loaded();
        // Loading enables the box but stays on page 0 until the box is checked.
        QVERIFY(box->isEnabled());
        QCOMPARE(stack->currentIndex(), 0);

        box->setChecked(true);
        QCOMPARE(stack->currentIndex(), 1);
        // Showing this page leaves classesViewAll in name order (1), not its default 2.
        QCOMPARE(view("classesViewAll")->sortingMode(), 1);
        // The files are read on a thread; the bar goes once they are in.
        QTRY_VERIFY(!progress->isVisibleTo(panel));
        // The bar ends at 100 before it hides.
        QCOMPARE(progress->value(), 100);

        // The dock toggle shows the progress bar again for a new pass.
        panel->switchShowAllClasses(true);
        QVERIFY(progress->isVisibleTo(panel));
        QTRY_VERIFY(!progress->isVisibleTo(panel));
        QCOMPARE(progress->value(), 100);

        // Closing falls back to page 0 and disables the box but leaves it checked, so the next
        // load returns straight to page 1.
        emit project->closed();
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(!box->isEnabled());
        QVERIFY(box->isChecked());
        emit project->loaded();
        QCOMPARE(stack->currentIndex(), 1);
    }

    void makeVisibleRaisesThePage()
    {
        // Raising the classes page leaves the project and files dock actions unchecked.
        panel->makeVisible();
        QVERIFY(checked("leftDock/classes"));
        QVERIFY(!checked("leftDock/project"));
        QVERIFY(!checked("leftDock/files"));
    }
};

NB_TEST_MAIN(TestClassesPanel)
#include "tst_classespanel.moc"
