// The Python outline in the project tree: built for the selected file, kept or removed
// as the selection moves and items collapse, rebuilt on each reparse, sorted by name or
// line, and never written to the project file.
#include "tests/common/mainwindow.h"
#include "tests/common/whiletheloopturns.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"
#include "tests/part/projectfixture.h"

#include "base/action.h"
#include "part/nbpart.h"
#include "pymodel/pythonparser.h"

#include <QTemporaryDir>

using ravo::Action;
using ravo::NBPart;
using ravo::Project;
using namespace ProjectTest;

// Each test starts from the state init leaves: the project reloaded with one breakpoint element
// under main.py and notes.txt selected, so no outline exists yet and main.py's element holds only
// that breakpoint.
class TestProjectOutline : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Installed once in initTestCase and cleared in init before every test.
    ModalAnswers m_answers;
    // The project folder, "demo" inside the temporary directory; file() joins names onto it,
    // giving the absolute paths that outline elements carry in their filename attribute.
    QString m_project;

    const QStringList mainOutline{"pyclass A"};

    QString file(const QString &name) const { return m_project + '/' + name; }

    // Expands or collapses the item of a project path, then processes events so that whatever
    // reacts to the change has updated the document before the caller checks it.
    void setOpen(const QString &path, bool open)
    {
        QTreeWidgetItem *target = item(path);
        QVERIFY(target);
        Project::self()->view()->setOpen(target, open);
        QCoreApplication::processEvents();
    }

    // The texts of the items below `path`'s item, in the tree's order.
    QStringList itemTexts(const QString &path)
    {
        QStringList texts;
        QTreeWidgetItem *parent = item(path);
        // A missing item yields an empty list, since the null check guards the loop.
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts.append(parent->child(i)->text(0));
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Only a path here: init loads the project into this folder before every test.
        m_project = m_dir.filePath("demo");
        m_answers.install();
        NbTest::mainWindow();
        // No stored sort mode: the tree starts in line order.
        QCOMPARE(Project::self()->view()->sortAttribute(), QString("line"));
        // The three checks hold together: class and function items share one sort mode, which
        // sortsByNameOrLine changes through either kind's actions.
        QVERIFY(Action::find("Project/pyclass/sortByLineNumber")->isChecked());
        QVERIFY(Action::find("Project/pyfunction/sortByLineNumber")->isChecked());
        QVERIFY(!Action::find("Project/pyclass/sortByName")->isChecked());
    }

    void init()
    {
        // Reloading and then selecting a text file leaves every outline unbuilt, which the first
        // comparison of each test depends on.
        m_answers.clear();
        loadProject(m_project, "<breakpoint line=\"1\"/>");
        select("/notes.txt");
    }

    void selectingAFileBuildsItsOutline()
    {
        select("/main.py");
        const QDomElement main = element("/main.py");
        // The outline element follows the breakpoint child, which is kept.
        QCOMPARE(childTags(main), QStringList({"breakpoint line=1", "pyclass A"}));
        const QDomElement a = main.lastChildElement();
        QCOMPARE(childTags(a), QStringList({"pyfunction f", "pyfunctionprivate __g"}));
        // Lines are counted from 0 and written with at least six digits, zero-padded; the columns
        // here are all 0.
        const QList<QStringList> expected{{"A", "000000", "0"}, {"f", "000001", "0"}, {"__g", "000004", "0"}};
        const QList<QDomElement> elements{a, a.firstChildElement(), a.lastChildElement()};
        for (int i = 0; i < elements.size(); ++i) {
            const QDomElement e = elements.at(i);
            QCOMPARE(QStringList({e.attribute("name"), e.attribute("line"), e.attribute("column")}), expected.at(i));
            // Every generated element is typed "temp", expanded, and names its source file by
            // absolute path; savingWritesNoOutline checks that "temp" never reaches the saved
            // project.
            QCOMPARE(e.attribute("type"), QString("temp"));
            QCOMPARE(e.attribute("filename"), file("main.py"));
            QCOMPARE(e.attribute("open"), QString("1"));
        }
        QVERIFY(item("/main.py/A/__g"));

        // The file again, or one of its outline items: nothing changes.
        const QString before = Project::self()->document().toString();
        select("/main.py/A/f");
        select("/main.py");
        // Comparing the whole serialized document shows that neither selection rebuilt, duplicated
        // or removed anything.
        QCOMPARE(Project::self()->document().toString(), before);
    }

    void leavingAFileRemovesItsOutlineUnlessExpanded()
    {
        select("/main.py");
        // "/main.pyx" begins with "/main.py" but is another file.
        select("/main.pyx");
        // Leaving main.py drops only its generated children; the stored breakpoint stays.
        QCOMPARE(childTags(element("/main.py")), QStringList({"breakpoint line=1"}));
        QCOMPARE(childTags(element("/main.pyx")), QStringList({"pyfunction x"}));

        select("/main.py");
        QCOMPARE(childTags(element("/main.pyx")), QStringList());
        // Expanded, the file keeps its outline after the selection moves away, and selecting it
        // again does not add a second copy.
        setOpen("/main.py", true);
        select("/notes.txt");
        QCOMPARE(childTags(element("/main.py")), QStringList({"breakpoint line=1", "pyclass A"}));
        select("/main.py");
        QCOMPARE(childTags(element("/main.py")), QStringList({"breakpoint line=1", "pyclass A"}));
        // Still the two methods of A, so the kept outline was neither emptied nor duplicated.
        QCOMPARE(childTags(element("/main.py/A")).size(), 2);
    }

    void collapsingRemovesTheOutlineOfAFileNotSelected()
    {
        select("/main.py");
        // Collapsing while the file is still selected keeps the outline; only a collapse after the
        // selection has moved removes it.
        setOpen("/main.py", true);
        setOpen("/main.py", false);
        QCOMPARE(childTags(element("/main.py")), QStringList({"breakpoint line=1", "pyclass A"}));
        setOpen("/main.py", true);
        select("/notes.txt");
        setOpen("/main.py", false);
        QCOMPARE(childTags(element("/main.py")), QStringList({"breakpoint line=1"}));
    }

    void nothingForSeveralItemsOrFilesWithoutDefinitions()
    {
        select("/sub/app.py");
        // No outline element at all is made for app.py, not even an empty one.
        QCOMPARE(childTags(element("/sub/app.py")), QStringList());
        select("/main.py");
        // Adding notes.txt to the selection gives two selected items; with more than one, no
        // outline is kept.
        item("/notes.txt")->setSelected(true);
        QCoreApplication::processEvents();
        QCOMPARE(Project::self()->selectedUrls().size(), 2);
        // The outline file was cleared: selecting main.py alone builds it again.
        select("/main.py");
        QCOMPARE(childTags(element("/main.py")), QStringList({"breakpoint line=1", "pyclass A"}));
    }

    void reparseRebuildsAShownOutlineOnly()
    {
        select("/main.py");
        ravo::PythonParser *parser = ravo::PythonParser::self();
        parser->parse("\n\ndef top():\n    pass\nclass B(A):\n    pass\n", file("main.py"));
        const QDomElement main = element("/main.py");
        // The earlier outline is replaced, not merged: pyclass A is gone.
        QCOMPARE(childTags(main), QStringList({"breakpoint line=1", "pyfunction top", "pyclass B"}));
        QCOMPARE(main.lastChildElement().attribute("line"), QString("000004"));

        // Not shown: a reparse makes none.
        parser->parse("def y():\n    pass\n", file("main.pyx"));
        QCOMPARE(childTags(element("/main.pyx")), QStringList());
        // Text without definitions leaves the element without outline.
        parser->parse("print(1)\n", file("main.py"));
        QCOMPARE(childTags(main), QStringList({"breakpoint line=1"}));
    }

    // A save writes the document on a thread: a reparse arriving meanwhile changes the
    // outline once the save is over, never under the thread reading it.
    void reparseWaitsForTheSave()
    {
        select("/main.py");
        ravo::PythonParser *parser = ravo::PythonParser::self();
        QStringList duringSave;
        bool saved = false;
        NbTest::whileTheLoopTurns([&] {
            // Queued, the parse only runs when the event loop turns, which here happens while
            // save() is still in progress, so duringSave captures the document as the save sees
            // it.
            QMetaObject::invokeMethod(
                parser,
                [&] {
                    parser->parse("def top():\n    pass\n", file("main.py"));
                    duringSave = childTags(element("/main.py"));
                },
                Qt::QueuedConnection);
            saved = Project::self()->save();
        });
        QVERIFY(saved);
        // During the save the old outline is still there; afterwards the reparse has been applied
        // and its tree item exists.
        QCOMPARE(duringSave, QStringList({"breakpoint line=1", "pyclass A"}));
        QCOMPARE(childTags(element("/main.py")), QStringList({"breakpoint line=1", "pyfunction top"}));
        QVERIFY(item("/main.py/top"));
    }

    void savingWritesNoOutline()
    {
        select("/main.py");
        // Expanded, so the outline is still present at save time and would be written if it were
        // not left out.
        setOpen("/main.py", true);
        QVERIFY(Project::self()->save());
        const QByteArray saved = readFile(file("demo.pro"));
        QVERIFY(saved.contains("<breakpoint line=\"1\"/>"));
        QVERIFY(!saved.contains("pyclass"));
        // "temp" is the type attribute every outline element carries.
        QVERIFY(!saved.contains("temp"));
    }

    void sortsByNameOrLine()
    {
        writeFile(file("main.py"), "class Z:\n    pass\nclass B:\n    pass\n");
        select("/main.py");
        QCOMPARE(itemTexts("/main.py"), QStringList({"Z", "B"}));

        // Triggering the class action also checks the function action and unchecks both line
        // actions: one mode for both kinds, held as the view's sort attribute.
        Action::find("Project/pyclass/sortByName")->trigger();
        QVERIFY(Action::find("Project/pyfunction/sortByName")->isChecked());
        QVERIFY(!Action::find("Project/pyclass/sortByLineNumber")->isChecked());
        QVERIFY(!Action::find("Project/pyfunction/sortByLineNumber")->isChecked());
        QCOMPARE(Project::self()->view()->sortAttribute(), QString("name"));
        QCOMPARE(itemTexts("/main.py"), QStringList({"B", "Z"}));

        // Going back through the function action restores line order for classes too.
        Action::find("Project/pyfunction/sortByLineNumber")->trigger();
        QVERIFY(Action::find("Project/pyclass/sortByLineNumber")->isChecked());
        QVERIFY(!Action::find("Project/pyclass/sortByName")->isChecked());
        QCOMPARE(itemTexts("/main.py"), QStringList({"Z", "B"}));
    }

    void linesOfSevenDigits()
    {
        QString text = QString("\n").repeated(999999) + "def late():\n    pass\n";
        text.prepend("def early():\n    pass\n");
        writeFile(file("main.py"), text.toLatin1());
        select("/main.py");
        const QDomElement main = element("/main.py");
        QCOMPARE(main.lastChildElement().attribute("line"), QString("1000001"));
        QCOMPARE(main.lastChildElement().previousSiblingElement().attribute("line"), QString("000000"));
    }
};

NB_TEST_MAIN(TestProjectOutline)
#include "tst_projectoutline.moc"
