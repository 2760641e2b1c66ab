// Breakpoints stand where their markers stand: after edits above, below and on marked
// lines of a project file, undo and redo, the margin and the editor's list name the
// lines of the text shown, the project's elements those of the text on disk until it
// is saved (or a run saves it), and then the project's elements (in memory and in the
// saved project file) and the stops of a project run on the real interpreter name the
// same lines. A text closed or read again unsaved shows the stored lines; a file opened
// through a symbolic link is the project's file.

#include "tests/common/python.h"
#include "tests/debugger/debugfixture.h"

#include "project/project.h"

#include <QDir>
#include <QHash>
#include <QDomElement>
#include <QRegularExpression>

using namespace ravo;

namespace {

const QString editsPython = QStringLiteral("/usr/bin/python");

// Each line runs once, in order, whatever lines an edit takes out or joins.
const char editsProgram[] = "a = 1\n"         // 1
                            "b = 2\n"         // 2
                            "c = 3\n"         // 3
                            "d = 4\n"         // 4
                            "e = 5\n"         // 5
                            "f = 6\n"         // 6
                            "print('end')\n"; // 7

// The breakpoints the rows start from (from 0): c = 3 and e = 5.
const QList<int> startLines{2, 4};

QList<int> sorted(QList<int> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

class TestBreakpointEdits : public QObject
{
    Q_OBJECT
private:
    DebugFixture f;
    QString folder;
    QString main;
    QString projectFile;

    QList<Utils::MessageBoxRequest> &boxes() { return f.fixture.modal.boxes; }

    // The lines of the breakpoint elements of the project's entry `entry` (main.py or a
    // link to it), and those of the project file on disk after a save.
    QList<int> storedLines(const QString &entry = QStringLiteral("main.py")) const
    {
        QList<int> lines;
        const QDomElement file = Project::self()->nodeForFile(folder + QLatin1Char('/') + entry).toElement();
        for (QDomElement child = file.firstChildElement(QStringLiteral("breakpoint")); !child.isNull();
             child = child.nextSiblingElement(QStringLiteral("breakpoint")))
            lines << child.attribute(QStringLiteral("line")).toInt();
        return lines;
    }
    QList<int> savedLines(const QString &project = QString()) const
    {
        QFile file(project.isEmpty() ? projectFile : project);
        if (!file.open(QIODevice::ReadOnly))
            return {-1};
        static const QRegularExpression element(QStringLiteral("<breakpoint line=\"(\\d+)\"/>"));
        QList<int> lines;
        for (const QRegularExpressionMatch &match : element.globalMatch(QString::fromUtf8(file.readAll())))
            lines << match.captured(1).toInt();
        return lines;
    }

    // Runs the project and lets it go on from each stop: the lines (from 1) it stopped
    // at after its first, until it ends.
    QList<int> stops()
    {
        boxes().clear();
        f.debug->debugProject();
        if (!f.stopped())
            return {-1};
        static const QRegularExpression place(QStringLiteral(" at main\\.py:(\\d+)$"));
        QList<int> lines;
        for (int i = 0; i < 10; ++i) {
            f.debug->continueExecution();
            const bool answered = QTest::qWaitFor(
                [this] {
                    return !boxes().isEmpty()
                           || (f.debug->isDebugging() && !f.frameRows().isEmpty()
                               && Action::find(QStringLiteral("NBDebug/singleStep"))->isEnabled());
                },
                20000);
            if (!answered)
                return lines << -2;
            if (!boxes().isEmpty())
                break;
            const QRegularExpressionMatch match = place.match(f.frameRows().value(0));
            lines << (match.hasMatch() ? match.captured(1).toInt() : -3);
        }
        if (boxes().size() != 1
            || boxes().at(0).text != QStringLiteral("The script being debugged terminated with an exit status of 0."))
            lines << -4;
        return lines;
    }

    // Steps: "@L,C" puts the cursor on line L (from 0) at column C ("$" for the line's
    // end); "'text'" types; "undo" and "redo"; "reload" saves the file and reads it
    // again; "read" reads it again unsaved (as after a change on disk); "reopen" saves,
    // closes and opens the project again; "close" closes the editor and "quit" runs
    // the quit's questions and closing and starts again with the project, each
    // answering "No" to saving; "save" is File > Save; "kill" ends the IDE as a kill
    // does, leaving the files on disk as they stand, and starts it again with the
    // project; "toggle" is the breakpoint command (Ctrl+B) on the cursor's line;
    // anything else is a key.
    void edit(Editor *editor, const QString &steps)
    {
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("reload")) {
                Editors::self()->save();
                QVERIFY(!editor->isModified());
                QVERIFY(editor->load(editor->fileName()));
            } else if (step == QLatin1String("read")) {
                QVERIFY(editor->load(editor->fileName()));
            } else if (step == QLatin1String("reopen")) {
                Editors::self()->save();
                QVERIFY(!editor->isModified());
                QVERIFY(Project::self()->close());
                Project::self()->load(projectFile);
                QVERIFY(Project::self()->isOpen());
            } else if (step == QLatin1String("close")) {
                boxes().clear();
                f.fixture.modal.boxAnswers = {QMessageBox::No};
                QVERIFY(Editors::self()->close(editor));
                QCOMPARE(boxes().size(), 1);
                return;
            } else if (step == QLatin1String("quit")) {
                // What Ctrl+Q does before the program ends, then the next start.
                boxes().clear();
                f.fixture.modal.boxAnswers = {QMessageBox::No};
                QVERIFY(Editors::self()->askToSaveAll());
                QCOMPARE(boxes().size(), 1);
                QVERIFY(Project::self()->close());
                Editors::self()->closeAllUnasked();
                Project::self()->load(projectFile);
                QVERIFY(Project::self()->isOpen());
                return;
            } else if (step == QLatin1String("save")) {
                Action::find(QStringLiteral("Editors/save"))->trigger();
                QVERIFY(!editor->isModified());
            } else if (step == QLatin1String("kill")) {
                kill();
                return;
            } else if (step == QLatin1String("toggle")) {
                Action::find(QStringLiteral("NBDebug/breakpoint"))->trigger();
            } else {
                QVERIFY2(DebugFixture::editStep(editor, step), qPrintable(step));
            }
        }
    }

    // What a kill -9 leaves is what stands on disk at that moment: the IDE goes (its
    // end writes the project), the files of the folder get those bytes back, and the
    // next start opens the project that was open.
    void kill()
    {
        QHash<QString, QByteArray> disk;
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks);
        for (const QString &name : names) {
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            disk.insert(file.fileName(), file.readAll());
        }
        const QString open = Project::self()->projectFile();
        f.tearDown();
        for (auto it = disk.cbegin(); it != disk.cend(); ++it) {
            QFile file(it.key());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(it.value()) == it->size());
        }
        f.start(editsPython);
        if (!open.isEmpty()) {
            Project::self()->load(open);
            QVERIFY(Project::self()->isOpen());
        }
    }

    // A project file naming main.py as `entry`, with breakpoints stored on `lines`.
    QString writeProject(const QString &name, const QString &entry, const QList<int> &lines = {})
    {
        QByteArray breakpoints;
        for (int line : lines)
            breakpoints += "<breakpoint line=\"" + QByteArray::number(line) + "\"/>";
        return f.write(QStringLiteral("demo/") + name,
                       "<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\""
                           + QFileInfo(name).completeBaseName().toUtf8() + "\" target=\"/main.py\">\n"
                           + "        <pyfile name=\"" + entry.toUtf8() + "\" type=\"file\">" + breakpoints
                           + "</pyfile>\n    </project>\n</ravoproject>\n");
    }

    static void addColumns()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("expected");
    }

    // The current row's steps from the breakpoints on startLines, set in the editor that
    // `opened` opens in a project holding `entry` (main.py, or link.py that leads to
    // it): the margin and the list name the expected lines; the project's elements
    // those of the file on disk, the start lines while the text is unsaved; a project
    // run (which saves the text) stops at the expected lines, and then the elements and
    // the saved project file name them too.
    void marksStoreAndStopsAgree(const QString &entry = QStringLiteral("main.py"),
                                 const QString &opened = QStringLiteral("main.py"))
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, expected);
        QVERIFY(!main.isEmpty() && f.write(QStringLiteral("demo/main.py"), editsProgram) == main);
        QCOMPARE(writeProject(QStringLiteral("demo.pro"), entry), projectFile);
        Project::self()->load(projectFile);
        QVERIFY2(Project::self()->isOpen(), "the project file did not load");
        const QString path = folder + QLatin1Char('/') + opened;
        Editor *editor = f.open(path);
        QVERIFY(editor && editor->fileName() == path);
        for (int line : startLines) {
            editor->setCursorPosition(line, 0);
            f.debug->switchBreakpoint();
        }
        QCOMPARE(storedLines(entry), startLines);

        edit(editor, steps);
        if (QTest::currentTestFailed())
            return;
        agree(path, entry, expected, startLines);
    }

    // The editor of `path` (opened again as the user would when it was closed) shows
    // `expected`; the project's elements for `entry` name `unsaved` while its text is
    // unsaved, else `expected`; a project run (which saves the text) stops at
    // `expected`, and then the elements and the saved project file name them too.
    void agree(const QString &path, const QString &entry, const QList<int> &expected, const QList<int> &unsaved)
    {
        Editor *editor = DebugFixture::editorOf(path);
        if (!editor)
            editor = f.open(path);
        QCOMPARE(DebugFixture::markerLines(editor), expected);
        QCOMPARE(sorted(editor->breakpoints()), expected);
        QCOMPARE(sorted(storedLines(entry)), editor->isModified() ? unsaved : expected);
        QList<int> stopLines;
        for (int line : expected)
            stopLines << line + 1;
        QCOMPARE(stops(), stopLines);
        QVERIFY(!editor->isModified());
        QCOMPARE(sorted(storedLines(entry)), expected);
        QVERIFY(Project::self()->save());
        QCOMPARE(sorted(savedLines()), expected);
    }

    // The rows of a project opened over a text with unsaved edits: the edits `steps`,
    // then the steps `after` once the project is open, and the lines it then shows.
    static void unsavedTextRows()
    {
        QTest::addColumn<QString>("after");
        addColumns();
        QTest::newRow("typed above") << "" << "@0,0 '#x' Return" << QList<int>{3, 5};
        QTest::newRow("line above taken out") << "" << "@0,0 Shift+Down Delete" << QList<int>{1, 3};
        QTest::newRow("line put in between") << "" << "@3,0 Return" << QList<int>{2, 5};
        QTest::newRow("typed on a marked line") << "" << "@2,$ '+1'" << QList<int>{2, 4};
        QTest::newRow("Return at the start of a marked line") << "" << "@2,0 Return" << QList<int>{3, 5};
        QTest::newRow("marked line taken out") << "" << "@2,0 Shift+Down Delete" << QList<int>{3};
        QTest::newRow("lines pasted above") << "" << "@0,0 Shift+Down Shift+Down Ctrl+C @0,0 Ctrl+V"
                                            << QList<int>{4, 6};
        QTest::newRow("saved and killed") << "save kill" << "@0,0 '#x' Return" << QList<int>{3, 5};
    }

    // The current row with main.py open in the project `before` (none, or a.pro, which
    // stores b = 2 and f = 6): its steps edit main.py unsaved, demo.pro (c = 3 and
    // e = 5) opens, and the steps `after` follow. The margin shows demo.pro's lines
    // moved by the edits, never those of a.pro; a run stops there and its save stores
    // them in demo.pro alone: a.pro keeps its own.
    void projectOpenedOver(const QString &before)
    {
        QFETCH(QString, after);
        QFETCH(QString, steps);
        QFETCH(QList<int>, expected);
        const QList<int> linesOfA{1, 5};
        QVERIFY(f.write(QStringLiteral("demo/main.py"), editsProgram) == main);
        const QString a = writeProject(QStringLiteral("a.pro"), QStringLiteral("main.py"), linesOfA);
        writeProject(QStringLiteral("demo.pro"), QStringLiteral("main.py"), startLines);
        if (!before.isEmpty())
            Project::self()->load(a);
        Editor *editor = f.open(main);
        QCOMPARE(DebugFixture::markerLines(editor), before.isEmpty() ? QList<int>() : linesOfA);
        edit(editor, steps);
        QVERIFY(editor->isModified());
        Project::self()->load(projectFile);
        QVERIFY(Project::self()->isOpen());
        QCOMPARE(savedLines(a), linesOfA);
        const QList<int> shown = DebugFixture::markerLines(editor);
        edit(editor, after);
        if (QTest::currentTestFailed())
            return;
        // "after" moves the lines once more where it edits.
        if (after.isEmpty())
            QCOMPARE(shown, expected);
        agree(main, QStringLiteral("main.py"), expected, startLines);
        QCOMPARE(savedLines(a), linesOfA);
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(editsPython, "PyQt6.QtCore");
        f.fixture.setUpOnce();
        folder = f.fixture.dir.filePath(QStringLiteral("demo"));
        QVERIFY(QDir().mkpath(folder));
        main = folder + QStringLiteral("/main.py");
        projectFile = folder + QStringLiteral("/demo.pro");
        QVERIFY(QFile::link(QStringLiteral("main.py"), folder + QStringLiteral("/link.py")));
    }
    void init() { f.start(editsPython); }
    void cleanup() { f.tearDown(); }

    // Edits above, between and below the marked lines.
    void editsAroundMarkedLines_data()
    {
        addColumns();
        QTest::newRow("nothing") << "" << QList<int>{2, 4};
        // The case that was seen: "# x" and Return typed at the top.
        QTest::newRow("typed above") << "@0,0 '#x' Return" << QList<int>{3, 5};
        QTest::newRow("line put in between") << "@3,0 Return" << QList<int>{2, 5};
        QTest::newRow("typed below") << "@6,$ Return 'g=0'" << QList<int>{2, 4};
        QTest::newRow("line above taken out") << "@0,0 Shift+Down Delete" << QList<int>{1, 3};
        QTest::newRow("line just above a marked one taken out") << "@1,0 Shift+Down Delete" << QList<int>{1, 3};
        QTest::newRow("lines above joined") << "@0,$ ';' Delete" << QList<int>{1, 3};
        QTest::newRow("Backspace joins above") << "@1,0 Backspace ';'" << QList<int>{1, 3};
        QTest::newRow("lines pasted above") << "@0,0 Shift+Down Shift+Down Ctrl+C @0,0 Ctrl+V" << QList<int>{4, 6};
    }
    void editsAroundMarkedLines() { marksStoreAndStopsAgree(); }

    // Edits on the marked lines themselves.
    void editsOnMarkedLines_data()
    {
        addColumns();
        QTest::newRow("typed on a marked line") << "@2,$ '+1' Home 'x=0;'" << QList<int>{2, 4};
        QTest::newRow("Return at the end of a marked line") << "@2,$ Return 'z=0'" << QList<int>{2, 5};
        // The marker goes with the code, not with the blank line left above it.
        QTest::newRow("Return at the start of a marked line") << "@2,0 Return" << QList<int>{3, 5};
        QTest::newRow("next line joined to a marked one") << "@2,$ ';' Delete" << QList<int>{2, 3};
        // A marked line that goes takes its breakpoint with it.
        QTest::newRow("marked line taken out") << "@2,0 Shift+Down Delete" << QList<int>{3};
        QTest::newRow("marked line joined to the one above") << "@1,$ ';' Delete" << QList<int>{3};
        QTest::newRow("lines taken out across a marked one") << "@1,0 Shift+Down Shift+Down Shift+Down Delete"
                                                             << QList<int>{1};
    }
    void editsOnMarkedLines() { marksStoreAndStopsAgree(); }

    // Undo and redo, a reload, the project opened again, and the breakpoint command after edits.
    void undoReloadAndToggle_data()
    {
        addColumns();
        QTest::newRow("undone") << "@0,0 Return undo" << QList<int>{2, 4};
        QTest::newRow("undone and redone") << "@0,0 Return undo redo" << QList<int>{3, 5};
        QTest::newRow("taking out the line above undone") << "@1,0 Shift+Down Delete undo" << QList<int>{2, 4};
        QTest::newRow("taking out the line above redone")
            << "@1,0 Shift+Down Delete undo redo" << QList<int>{1, 3};
        QTest::newRow("Return at the start undone") << "@2,0 Return undo" << QList<int>{2, 4};
        QTest::newRow("reloaded") << "@0,0 Return reload" << QList<int>{3, 5};
        QTest::newRow("project opened again") << "@0,0 Return @4,0 Return reopen" << QList<int>{3, 6};
        // Ctrl+B on a marker that moved clears it and stores no second breakpoint.
        QTest::newRow("moved marker cleared") << "@0,0 Shift+Down Delete @1,0 toggle" << QList<int>{3};
        QTest::newRow("moved marker cleared after a reload") << "@0,0 Return reload @3,0 toggle" << QList<int>{5};
        QTest::newRow("set where a marker was") << "@0,0 Return @2,0 toggle" << QList<int>{2, 3, 5};
    }
    void undoReloadAndToggle() { marksStoreAndStopsAgree(); }

    // Undo gives back the breakpoints of the lines it gives back; redo takes them again.
    void undoGivesBackTakenBreakpoints_data()
    {
        addColumns();
        QTest::newRow("marked line taken out, undone") << "@2,0 Shift+Down Delete undo" << QList<int>{2, 4};
        QTest::newRow("marked line taken out, redone") << "@2,0 Shift+Down Delete undo redo" << QList<int>{3};
        QTest::newRow("marked line joined, undone") << "@1,$ ';' Delete undo" << QList<int>{2, 4};
        QTest::newRow("Backspace onto a marked line, undone") << "@2,0 Backspace undo" << QList<int>{2, 4};
        // Lines 1 to 4: a block of whole lines between a first and a last one.
        QTest::newRow("cut across both, undone") << "@1,0 Shift+Down Shift+Down Shift+Down Shift+Down Ctrl+X undo"
                                                 << QList<int>{2, 4};
        QTest::newRow("cut across both, redone")
            << "@1,0 Shift+Down Shift+Down Shift+Down Shift+Down Ctrl+X undo redo" << QList<int>{};
        QTest::newRow("cut, undone, redone and undone")
            << "@1,0 Shift+Down Shift+Down Shift+Down Shift+Down Ctrl+X undo redo undo" << QList<int>{2, 4};
    }
    void undoGivesBackTakenBreakpoints() { marksStoreAndStopsAgree(); }

    // Edits left unsaved: the project keeps the lines of the file on disk, and the
    // margin shows them again once the text is closed or read again.
    void unsavedEditsLeaveTheStoredLines_data()
    {
        addColumns();
        QTest::newRow("closed without saving") << "@0,0 '#x' Return close" << QList<int>{2, 4};
        QTest::newRow("marked line taken out, closed") << "@2,0 Shift+Down Delete close" << QList<int>{2, 4};
        QTest::newRow("quit without saving") << "@0,0 '#x' Return @4,0 Return quit" << QList<int>{2, 4};
        QTest::newRow("read again unsaved") << "@0,0 '#x' Return read" << QList<int>{2, 4};
        // A breakpoint switched on an unsaved text goes with it.
        QTest::newRow("switched unsaved, closed") << "@0,0 '#x' Return @5,0 toggle close" << QList<int>{2, 4};
        QTest::newRow("switched unsaved, run") << "@0,0 '#x' Return @5,0 toggle" << QList<int>{3};
        // Saved first, then closed unsaved: the save's lines.
        QTest::newRow("saved, then closed") << "@0,0 '#x' Return reload @0,0 Return close" << QList<int>{3, 5};
    }
    void unsavedEditsLeaveTheStoredLines() { marksStoreAndStopsAgree(); }

    // Killed after a save: the project file on disk holds the breakpoints of the text
    // the save wrote, so the next start shows them and a project run stops there. The
    // project file stores c = 3 and e = 5 when the rows start.
    void killedAfterASave_data()
    {
        addColumns();
        QTest::newRow("typed above") << "@0,0 '#x' Return save kill" << QList<int>{3, 5};
        QTest::newRow("line above taken out") << "@0,0 Shift+Down Delete save kill" << QList<int>{1, 3};
        QTest::newRow("marked line taken out") << "@2,0 Shift+Down Delete save kill" << QList<int>{3};
        QTest::newRow("Return at the start of a marked line") << "@2,0 Return save kill" << QList<int>{3, 5};
        QTest::newRow("saved twice") << "@0,0 Return save @0,0 Return save kill" << QList<int>{4, 6};
        QTest::newRow("edited again unsaved") << "@0,0 Return save @0,0 Return kill" << QList<int>{3, 5};
        QTest::newRow("nothing moved") << "@6,$ Return 'g=0' save kill" << QList<int>{2, 4};
        QTest::newRow("switched unsaved") << "@0,0 Return @5,0 toggle save kill" << QList<int>{3};
    }
    void killedAfterASave()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, expected);
        QVERIFY(f.write(QStringLiteral("demo/main.py"), editsProgram) == main);
        writeProject(QStringLiteral("demo.pro"), QStringLiteral("main.py"), startLines);
        Project::self()->load(projectFile);
        QVERIFY(Project::self()->isOpen());
        Editor *editor = f.open(main);
        QCOMPARE(DebugFixture::markerLines(editor), startLines);
        edit(editor, steps);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(sorted(savedLines()), expected);
        agree(main, QStringLiteral("main.py"), expected, startLines);
    }

    // A project opened over a text with unsaved edits, no project open before: the
    // text shows the breakpoints that project stores for the file on disk, moved by
    // the edits.
    void projectOpenedOverAnUnsavedText_data() { unsavedTextRows(); }
    void projectOpenedOverAnUnsavedText() { projectOpenedOver(QString()); }

    // Two projects naming one file, switched while its text has unsaved edits: the
    // text shows the second's breakpoints moved by the edits, never the first's, and
    // each project file keeps its own.
    void projectsOfOneFileSwitchedOverAnUnsavedText_data()
    {
        unsavedTextRows();
        QTest::newRow("switched unsaved") << "" << "@0,0 Return @4,0 toggle" << QList<int>{3, 5};
        QTest::newRow("edited on, saved and killed") << "@0,0 Return save kill" << "@0,0 '#x' Return"
                                                     << QList<int>{4, 6};
    }
    void projectsOfOneFileSwitchedOverAnUnsavedText() { projectOpenedOver(QStringLiteral("a.pro")); }

    // The project's file opened through a symbolic link, and a project entry that is a
    // link opened by the file's own path: one file, its breakpoints shown, switched,
    // moved and stored in the project's element.
    void fileReachedThroughALink_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opened");
        addColumns();
        QTest::newRow("opened through a link") << "main.py" << "link.py" << "@0,0 '#x' Return" << QList<int>{3, 5};
        QTest::newRow("entry that is a link") << "link.py" << "main.py" << "@0,0 '#x' Return" << QList<int>{3, 5};
        QTest::newRow("opened through a link, closed unsaved") << "main.py" << "link.py" << "@0,0 Return close"
                                                                << QList<int>{2, 4};
        QTest::newRow("opened through a link, undone") << "main.py" << "link.py" << "@2,0 Shift+Down Delete undo"
                                                        << QList<int>{2, 4};
    }
    void fileReachedThroughALink()
    {
        QFETCH(QString, entry);
        QFETCH(QString, opened);
        marksStoreAndStopsAgree(entry, opened);
        if (QTest::currentTestFailed())
            return;
        // The other path names the same file: its editor, not a second one.
        const QString other = folder + (opened == QLatin1String("main.py") ? "/link.py" : "/main.py");
        const qsizetype count = Editors::self()->editors().size();
        Editors::self()->open(other);
        QCOMPARE(Editors::self()->editors().size(), count);
        QCOMPARE(Editors::self()->currentEditor()->fileName(), folder + QLatin1Char('/') + opened);
    }
};

NB_TEST_MAIN(TestBreakpointEdits)
#include "tst_breakpointedits.moc"
