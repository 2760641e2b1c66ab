// The breakpoint store in the project document: toggling, listing, the round trip
// through the project file, and the markers put into editors when a file or the
// project loads.
#include "tests/common/mainwindow.h"
#include "tests/common/whiletheloopturns.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"
#include "tests/part/projectfixture.h"

#include "base/action.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "editors/zweditor.h"
#include "part/nbpart.h"
#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/textview.h"

#include <QTemporaryDir>
#include <QTimer>

using ravo::Editor;
using ravo::Editors;
using ravo::NBPart;
using ravo::Project;
using namespace ProjectTest;

using Breakpoints = QList<QPair<QString, int>>;

// A Qt test object whose slots QtTest runs in turn, with init before each, so every test starts
// from a freshly written and loaded project with no editor open; each slot named like another plus
// "_data" supplies that slot's rows, read back with QFETCH.
class TestBreakpoints : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Installed once in initTestCase and cleared in init, so answers left by one test never reach
    // the next.
    ModalAnswers m_answers;
    // The project folder inside the temporary directory, set once; loadProject writes demo.pro and
    // its files below it.
    QString m_project;

    // The absolute path the store uses for a project file, e.g. "sub/app.py" gives m_project +
    // "/sub/app.py"; the expected Breakpoints lists are built from it.
    QString file(const QString &name) const { return m_project + '/' + name; }

    // Returns the current editor only when it shows the file asked for, and null otherwise, so a
    // failed open fails the caller's QVERIFY instead of passing with another editor.
    Editor *openEditor(const QString &name)
    {
        Editors::self()->open(file(name));
        Editor *editor = Editors::self()->currentEditor();
        return editor && editor->fileName() == file(name) ? editor : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The project path below is built from the directory, so it must exist first.
        QVERIFY(m_dir.isValid());
        m_project = m_dir.filePath("demo");
        m_answers.install();
        NbTest::mainWindow();
    }

    // Clearing answers and closing every editor before reloading means no marker or pending answer
    // carries over; loadProject also writes main.py and the other files again, undoing any
    // writeFile of an earlier test.
    void init()
    {
        m_answers.clear();
        Editors::self()->closeAll();
        loadProject(m_project);
    }

    // The first toggle must add an element holding only its line attribute; later toggles on the
    // same lines remove them again.
    void toggleAddsThePlainElementAndASecondToggleRemovesIt()
    {
        NBPart *part = NBPart::self();
        const QDomElement main = element("/main.py");
        part->toggleBreakpoint(file("main.py"), 4);
        QCOMPARE(childTags(main), QStringList({"breakpoint line=4"}));
        // One attribute (line) and no child nodes: nothing else is stored with a breakpoint.
        const QDomElement stored = main.firstChildElement();
        QCOMPARE(stored.attributes().count(), 1);
        QVERIFY(!stored.hasChildNodes());

        part->toggleBreakpoint(file("main.py"), 3);
        QCOMPARE(part->breakpoints(), Breakpoints({{file("main.py"), 4}, {file("main.py"), 3}}));
        part->toggleBreakpoint(file("main.py"), 4);
        part->toggleBreakpoint(file("main.py"), 3);
        QCOMPARE(childTags(main), QStringList());
        QVERIFY(part->breakpoints().isEmpty());
    }

    void filesOutsideTheProjectStoreNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("outside") << m_dir.filePath("elsewhere.py");
        // An empty path, as an editor without a file would pass.
        QTest::newRow("untitled") << QString();
        // Names compare whole: "main.p" is no file of the project.
        QTest::newRow("prefix") << m_project + "/main.p";
        // The path of a folder element, which is no file.
        QTest::newRow("folder") << m_project + "/sub";
    }

    void filesOutsideTheProjectStoreNothing()
    {
        QFETCH(QString, path);
        // The whole document text is compared, so any added element or attribute anywhere fails
        // the row.
        const QString before = Project::self()->document().toString();
        NBPart::self()->toggleBreakpoint(path, 2);
        QCOMPARE(Project::self()->document().toString(), before);
    }

    void noProjectStoresNothing()
    {
        NBPart::self()->toggleBreakpoint(file("main.py"), 2);
        Project::self()->close();
        NBPart::self()->toggleBreakpoint(file("main.py"), 2);
        NBPart::self()->addBreakpoint(file("main.py"), 5);
        NBPart::self()->removeBreakpoint(file("main.py"), 2);
        QVERIFY(NBPart::self()->breakpoints().isEmpty());
        loadProject(m_project, "<breakpoint line=\"2\"/>");
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("main.py"), 2}}));
    }

    void survivesSaveCloseAndReloadAndShowsInTheMargin()
    {
        NBPart::self()->toggleBreakpoint(file("main.py"), 1);
        // Kept although the file has fewer lines; shown nowhere, sent to no debugger.
        NBPart::self()->toggleBreakpoint(file("main.py"), 500);
        NBPart::self()->toggleBreakpoint(file("sub/app.py"), 4);
        // Closing writes the project file, which the next line reads from disk.
        QVERIFY(Project::self()->close());
        QVERIFY(readFile(file("demo.pro")).contains("<breakpoint line=\"500\"/>"));

        Project::self()->load(file("demo.pro"));
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("main.py"), 1}, {file("sub/app.py"), 4}}));
        Editor *editor = openEditor("main.py");
        QVERIFY(editor);
        QCOMPARE(editor->breakpoints(), QList<int>({1}));
        editor->setCursorPosition(1, 0);
        editor->toggleBreakpoint();
        editor->toggleBreakpoint();
        QCOMPARE(openEditor("sub/app.py")->breakpoints(), QList<int>({4}));
        // notes.txt has no breakpoint elements, so its editor shows none.
        QCOMPARE(openEditor("notes.txt")->breakpoints(), QList<int>());
    }

    void runMenuCommandGoesThroughTheStore()
    {
        Editor *editor = openEditor("sub/app.py");
        QVERIFY(editor);
        editor->setCursorPosition(3, 0);
        QAction *command = ravo::Action::find("NBDebug/breakpoint");
        QVERIFY(command);
        command->trigger();
        // The store and the editor margin change together on each trigger.
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("sub/app.py"), 3}}));
        QCOMPARE(editor->breakpoints(), QList<int>({3}));
        command->trigger();
        QVERIFY(NBPart::self()->breakpoints().isEmpty());
        QCOMPARE(editor->breakpoints(), QList<int>());
    }

    void marginPressSwitchesTheStoredBreakpoint()
    {
        Editor *editor = openEditor("sub/app.py");
        QVERIFY(editor);
        editor->show();
        auto *view = editor->findChild<zwwidgets::TextView *>();
        auto *margin = editor->findChild<zwwidgets::IndicatorMargin *>();
        QVERIFY(view && margin);
        // The middle of line 5's row, wherever the view has scrolled to.
        const auto y = [view] { return view->rowY(5) - view->yOffset() + view->rowHeight() / 2; };
        QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(4, y()));
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("sub/app.py"), 5}}));
        QCOMPARE(editor->breakpoints(), QList<int>({5}));
        // The press also moves the cursor to the pressed line.
        QCOMPARE(editor->cursorLine(), 5);
        QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(4, y()));
        QVERIFY(NBPart::self()->breakpoints().isEmpty());
        QCOMPARE(editor->breakpoints(), QList<int>());
        // Below the last line of the text, a press does nothing.
        QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(4, view->rowY(11) - view->yOffset() + 2));
        QVERIFY(editor->breakpoints().isEmpty());
    }

    // A stored line is taken when it is the decimal text of one of the file's lines, as
    // the store writes it; any other names no line: it is shown nowhere, sent to no
    // debugger, and stays in the project file as it is. main.py has lines 0 to 5, and
    // sub/app.py, which no editor shows, 0 to 9 (a final line end makes no line).
    void storedLinesTakenOnlyWhenTheFileHasThem_data()
    {
        // line is the stored attribute text; taken is the line it must be taken as, or -1 when it
        // names no line.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("taken");
        QTest::newRow("first line") << QByteArray("0") << 0;
        QTest::newRow("a line") << QByteArray("4") << 4;
        QTest::newRow("last line") << QByteArray("5") << 5;
        QTest::newRow("beyond the end") << QByteArray("6") << -1;
        // Fits an int but is far past main.py's last line.
        QTest::newRow("far beyond") << QByteArray("2147483647") << -1;
        // Too large for an int, so it can name no line.
        QTest::newRow("beyond a number") << QByteArray("99999999999") << -1;
        QTest::newRow("negative") << QByteArray("-1") << -1;
        QTest::newRow("no number") << QByteArray("abc") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("fraction") << QByteArray("1.5") << -1;
        // These three are numbers but not the decimal text the store writes, so they are refused.
        QTest::newRow("leading zero") << QByteArray("04") << -1;
        QTest::newRow("sign") << QByteArray("+4") << -1;
        QTest::newRow("blank") << QByteArray(" 4") << -1;
    }

    void storedLinesTakenOnlyWhenTheFileHasThem()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, taken);
        // Closed first so that openProject writes a demo.pro holding only these elements.
        QVERIFY(Project::self()->close());
        const QByteArray element = "<breakpoint line=\"" + line + "\"/>";
        QVERIFY(NbTest::openProject(m_project + "/demo.pro",
                                    "        <pyfile name=\"main.py\" type=\"file\">" + element
                                        + "</pyfile>\n        <folder name=\"sub\"><pyfile name=\"app.py\" type=\"file\">"
                                        + element + "<breakpoint line=\"10\"/></pyfile></folder>\n",
                                    {}));
        Breakpoints expected;
        if (taken >= 0)
            expected.append({file("main.py"), taken});
        if (taken >= 0 || line == "6")
            expected.append({file("sub/app.py"), line.toInt()});
        QCOMPARE(NBPart::self()->breakpoints(), expected);

        Editor *editor = openEditor("main.py");
        QVERIFY(editor);
        QCOMPARE(editor->breakpoints(), taken >= 0 ? QList<int>({taken}) : QList<int>());
        for (int shown = 0; shown < 6; ++shown)
            QCOMPARE(editor->marker(shown) != nullptr, shown == taken);
        Editors::self()->closeAll();
        QVERIFY(Project::self()->close());
        // Two copies remain byte for byte, one per file: refused texts are kept as written and
        // taken ones are written back as the same decimal text.
        QCOMPARE(readFile(file("demo.pro")).count(element), 2);
    }

    // A file no editor shows has the lines an editor reading it would have.
    void linesOfAFileOnDiskAreTheEditorsLines_data()
    {
        // Each row is the whole text of sub/app.py.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line without its end") << QByteArray("a");
        QTest::newRow("final line end") << QByteArray("a\n");
        QTest::newRow("empty last line") << QByteArray("a\n\n");
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR") << QByteArray("a\rb\rc");
        QTest::newRow("final CR") << QByteArray("a\rb\r");
        QTest::newRow("CR within LF lines") << QByteArray("a\rb\nc\r");
        QTest::newRow("CR before CRLF") << QByteArray("a\r\r\nb\n\r");
        // A CRLF parted where the file is read in blocks.
        QTest::newRow("CRLF across 64 KiB") << QByteArray(64 * 1024 - 1, 'x') + "\r\nb\rc";
    }

    void linesOfAFileOnDiskAreTheEditorsLines()
    {
        QFETCH(QByteArray, text);
        writeFile(file("sub/app.py"), text);
        QByteArray elements;
        for (int line = 0; line < 5; ++line)
            elements += "<breakpoint line=\"" + QByteArray::number(line) + "\"/>";
        // No file list is given, so app.py stays as written just above.
        QVERIFY(NbTest::openProject(m_project + "/demo.pro",
                                    "<folder name=\"sub\"><pyfile name=\"app.py\" type=\"file\">" + elements
                                        + "</pyfile></folder>\n"));
        QList<int> onDisk;
        // Only app.py has elements, so the paths are all the same and only lines are kept.
        for (const auto &[path, line] : NBPart::self()->breakpoints())
            onDisk.append(line);
        Editor *editor = openEditor("sub/app.py");
        QVERIFY(editor);
        QCOMPARE(onDisk, editor->breakpoints());
        int lines = 0;
        editor->readLines([&lines](QStringView) { ++lines; });
        QCOMPARE(onDisk.size(), lines);
    }

    void handWrittenElements()
    {
        loadProject(m_project, "<breakpoint line=\"2\"/><breakpoint line=\"007\"/><breakpoint line=\"2\"/>"
                               "<breakpoint line=\"x\"/>");
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("main.py"), 2}, {file("main.py"), 2}}));
        Editor *editor = openEditor("main.py");
        QCOMPARE(editor->breakpoints(), QList<int>({2}));

        // One toggle removes both elements of line 2; "007" is not the text "7".
        NBPart::self()->toggleBreakpoint(file("main.py"), 2);
        NBPart::self()->toggleBreakpoint(file("main.py"), 7);
        QCOMPARE(childTags(element("/main.py")),
                 QStringList({"breakpoint line=007", "breakpoint line=x", "breakpoint line=7"}));
    }

    // A save stores the editor's lines over the elements that name lines, and leaves
    // those whose text names none as they were written.
    void aSaveKeepsElementsThatNameNoLine()
    {
        // Only "2" and "4" are taken; "x", "007" and the empty text name no line.
        loadProject(m_project, "<breakpoint line=\"x\"/><breakpoint line=\"2\"/><breakpoint line=\"007\"/>"
                               "<breakpoint line=\"\"/><breakpoint line=\"4\"/>");
        Editor *editor = openEditor("main.py");
        QVERIFY(editor);
        QCOMPARE(editor->breakpoints(), QList<int>({2, 4}));
        editor->setCursorPosition(3, 0);
        QTest::keyClick(editor->findChild<zwwidgets::TextView *>(), Qt::Key_Return);
        QCOMPARE(editor->breakpoints(), QList<int>({2, 5}));
        Editors::self()->save();
        // The "4" element becomes "5" in place; the refused elements and their order are
        // unchanged.
        QCOMPARE(childTags(element("/main.py")),
                 QStringList({"breakpoint line=x", "breakpoint line=2", "breakpoint line=007", "breakpoint line=",
                              "breakpoint line=5"}));
    }

    void projectLoadReplacesTheMarkersOfItsOpenFiles()
    {
        const QString outside = m_dir.filePath("outside.py");
        writeFile(outside, "a\nb\nc\nd\n");
        QVERIFY(Project::self()->close());
        QList<Editor *> editors;
        for (const QString &path : {file("main.py"), file("sub/app.py"), file("notes.txt"), outside}) {
            Editors::self()->open(path);
            editors.append(Editors::self()->currentEditor());
            editors.last()->setBreakpoint(3);
        }
        // demo.pro is written directly and loaded while these editors stay open, so the load must
        // reach editors it did not open.
        writeFile(file("demo.pro"),
                  "<!DOCTYPE ravoproject>\n<ravoproject><project version=\"8.0\" name=\"demo\">"
                  "<pyfile name=\"main.py\" type=\"file\"><breakpoint line=\"0\"/><breakpoint line=\"4\"/></pyfile>"
                  "<folder name=\"sub\"><pyfile name=\"app.py\" type=\"file\"><breakpoint line=\"2\"/></pyfile></folder>"
                  "<file name=\"notes.txt\" type=\"file\"/></project></ravoproject>");
        Project::self()->load(file("demo.pro"));
        QCOMPARE(editors.at(0)->breakpoints(), QList<int>({0, 4}));
        QCOMPARE(editors.at(1)->breakpoints(), QList<int>({2}));
        // notes.txt is in the project with no elements, so its hand-made marker is removed.
        QCOMPARE(editors.at(2)->breakpoints(), QList<int>());
        // outside.py is no project file, so the load leaves its marker alone.
        QCOMPARE(editors.at(3)->breakpoints(), QList<int>({3}));
    }

    // The stored lines are those of the file on disk: a text with unsaved lines put in
    // shows them where its edits moved them when the project loads, and a save stores
    // them so.
    void projectLoadMovesTheStoredLinesOntoAnUnsavedText()
    {
        loadProject(m_project, "<breakpoint line=\"2\"/>");
        Editor *editor = openEditor("main.py");
        QVERIFY(editor);
        QCOMPARE(editor->breakpoints(), QList<int>({2}));
        editor->setCursorPosition(0, 0);
        QTest::keyClick(editor->findChild<zwwidgets::TextView *>(), Qt::Key_Return);
        QVERIFY(editor->isModified());
        QCOMPARE(editor->breakpoints(), QList<int>({3}));

        QVERIFY(Project::self()->close());
        QVERIFY(readFile(file("demo.pro")).contains("<breakpoint line=\"2\"/>"));
        Project::self()->load(file("demo.pro"));
        QCOMPARE(editor->breakpoints(), QList<int>({3}));
        // The store still holds the disk line until the text is saved.
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("main.py"), 2}}));
        Editors::self()->save();
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("main.py"), 3}}));
    }

    // A reload moves the markers with their lines, by the diff a project load over an
    // unsaved text uses, and stores them; a marker whose line went goes, with a line in
    // the message pane that names it.
    void aReloadMovesTheMarkersWithTheirLines_data()
    {
        // before is the file's text when opened, marked its stored lines, after the text read
        // again, moved the expected markers and gone the lines reported as removed.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QList<int>>("moved");
        QTest::addColumn<QList<int>>("gone");
        const QByteArray program = "import sys\n"          // 0
                                   "\n"                    // 1
                                   "def add(a, b):\n"      // 2
                                   "    return a + b\n"    // 3
                                   "\n"                    // 4
                                   "def main():\n"         // 5
                                   "    x = 3\n"           // 6
                                   "    # a comment\n"     // 7
                                   "    y = add(x, 3)\n"   // 8
                                   "    # another\n"       // 9
                                   "    print(y)\n"        // 10
                                   "main()\n";             // 11
        // Three lines put above shift 8 and 10 to 11 and 13.
        const QByteArray added = "import os\nimport re\nimport io\n";
        QTest::newRow("lines added above") << program << QList<int>{8, 10} << added + program << QList<int>{11, 13}
                                           << QList<int>{};
        QTest::newRow("added above, a line between removed")
            << program << QList<int>{8, 10} << added + QByteArray(program).replace("    # another\n", "")
            << QList<int>{11, 12} << QList<int>{};
        QTest::newRow("lines removed above") << program << QList<int>{8, 10}
                                             << QByteArray(program).replace("import sys\n\n", "") << QList<int>{6, 8}
                                             << QList<int>{};
        QTest::newRow("lines added below") << program << QList<int>{6} << program + "main()\n" << QList<int>{6}
                                           << QList<int>{};
        QTest::newRow("a marked line removed") << program << QList<int>{6, 8}
                                               << QByteArray(program).replace("    y = add(x, 3)\n", "")
                                               << QList<int>{6} << QList<int>{8};
        // The marked line is changed, not removed, and keeps its marker.
        QTest::newRow("a marked line changed") << program << QList<int>{8}
                                               << QByteArray(program).replace("add(x, 3)", "add(x, 4)")
                                               << QList<int>{8} << QList<int>{};
    }

    void aReloadMovesTheMarkersWithTheirLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QList<int>, marked);
        QFETCH(QByteArray, after);
        QFETCH(QList<int>, moved);
        QFETCH(QList<int>, gone);
        QByteArray stored;
        for (int line : marked)
            stored += "<breakpoint line=\"" + QByteArray::number(line) + "\"/>";
        // loadProject writes its own main.py, so before is written after it and the stored lines
        // apply to before.
        loadProject(m_project, stored);
        writeFile(file("main.py"), before);
        Editor *editor = openEditor("main.py");
        QVERIFY(editor);
        QCOMPARE(editor->breakpoints(), marked);
        // Cleared so that only the reload's messages are compared.
        ravo::MessageOutput::self()->clear();

        // Another program's change, read again as the Reload answer reads it.
        writeFile(file("main.py"), after);
        QVERIFY(editor->load(file("main.py")));
        QCOMPARE(editor->breakpoints(), moved);
        for (int line = 0; line < 20; ++line)
            QCOMPARE(editor->marker(line) != nullptr, moved.contains(line));
        Breakpoints expected;
        for (int line : moved)
            expected.append({file("main.py"), line});
        QCOMPARE(NBPart::self()->breakpoints(), expected);
        // The project file holds them already.
        const QByteArray written = readFile(file("demo.pro"));
        for (int line : moved)
            QVERIFY2(written.contains("<breakpoint line=\"" + QByteArray::number(line) + "\"/>"), written.constData());
        QStringList said;
        for (int line : gone)
            said.append(QStringLiteral("The breakpoint on line %1 of %2 is removed: the file read again no longer "
                                       "has that line.")
                            .arg(line + 1)
                            .arg(file("main.py")));
        QStringList shown;
        for (int row = 0; row < ravo::MessageOutput::self()->count(); ++row)
            shown.append(ravo::MessageOutput::self()->item(row)->text());
        // Exact equality: no other message may appear in the pane.
        QCOMPARE(shown, said);
    }

    // Reloaded over unsaved edits, the markers of the text shown are the ones that move.
    void aReloadOverUnsavedEditsMovesTheTextsMarkers()
    {
        loadProject(m_project, "<breakpoint line=\"2\"/>");
        writeFile(file("main.py"), "a = 1\nb = 2\nc = 3\nd = 4\n");
        Editor *editor = openEditor("main.py");
        QVERIFY(editor);
        editor->setCursorPosition(3, 0);
        editor->toggleBreakpoint();
        editor->setCursorPosition(3, 5);
        QTest::keyClick(editor->findChild<zwwidgets::TextView *>(), Qt::Key_Return);
        QTest::keyClicks(editor->findChild<zwwidgets::TextView *>(), "e = 5");
        QVERIFY(editor->isModified());
        QCOMPARE(editor->breakpoints(), QList<int>({2, 3}));
        // One line is added at the top on disk, which moves both markers down one.
        writeFile(file("main.py"), "new = 0\na = 1\nb = 2\nc = 3\nd = 4\n");
        QVERIFY(editor->load(file("main.py")));
        QCOMPARE(editor->breakpoints(), QList<int>({3, 4}));
        QCOMPARE(NBPart::self()->breakpoints(), Breakpoints({{file("main.py"), 3}, {file("main.py"), 4}}));
    }

    // A large file is read on a thread, and the user may make another editor current
    // meanwhile: the stored lines go to the editor that loaded, and the current one
    // keeps its own.
    void aLoadOnAThreadMarksItsOwnEditor()
    {
        loadProject(m_project, "<breakpoint line=\"2\"/>");
        NBPart::self()->toggleBreakpoint(file("sub/app.py"), 1);
        Editor *other = openEditor("sub/app.py");
        QVERIFY(other);
        QCOMPARE(other->breakpoints(), QList<int>({1}));
        other->setCursorPosition(0, 0);
        // Return at the top moves app.py's marker from 1 to 2 in the editor only; the store keeps
        // 1.
        QTest::keyClick(other->findChild<zwwidgets::TextView *>(), Qt::Key_Return);
        QCOMPARE(other->breakpoints(), QList<int>({2}));

        // Over the size the editor reads on a thread, in long lines: what takes the time
        // is their number.
        const QByteArray line = "x = 1  # " + QByteArray(118, 'c') + '\n';
        // ReadOnThread / 128 + 1 lines of 128 bytes always exceed ReadOnThread, by at most one
        // line.
        writeFile(file("main.py"), line.repeated(int(ravo::ZWEditor::ReadOnThread / line.size()) + 1));
        Editor *currentWhenLoaded = nullptr;
        // Records which editor is current when the load finishes.
        const QMetaObject::Connection seen = connect(Editors::self(), &Editors::fileLoaded, this, [&] {
            currentWhenLoaded = Editors::self()->currentEditor();
        });
        NbTest::whileTheLoopTurns([this, other] {
            // The user's click, taken while the file is read.
            QTimer::singleShot(0, Editors::self(), [other] { Editors::self()->setCurrentEditor(other); });
            Editors::self()->open(file("main.py"));
        });
        disconnect(seen);
        QCOMPARE(currentWhenLoaded, other);
        // The editor just opened is the last in the list.
        Editor *loaded = Editors::self()->editors().constLast();
        QCOMPARE(loaded->fileName(), file("main.py"));
        QCOMPARE(loaded->breakpoints(), QList<int>({2}));
        // The other editor still shows 2 from its own unsaved edit, not the 1 stored for app.py.
        QCOMPARE(other->breakpoints(), QList<int>({2}));
    }
};

NB_TEST_MAIN(TestBreakpoints)
#include "tst_breakpoints.moc"
