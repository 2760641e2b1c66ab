// Debugging sessions on the real interpreter that meet the odd ends of programs and of
// the debugger itself: console errors, errors in the tracer, exits from slots,
// redirected output, reloaded files, failed starts, lines without code, large values
// and console output that comes while a statement is typed.

#include "tests/common/python.h"
#include "tests/debugger/debugfixture.h"

#include "base/settings.h"
#include "debugger/nbpythonconsole.h"
#include "debugger/projectlink.h"
#include "debugger/pylist.h"
#include "project/project.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QProcess>
#include <QTimer>

#include <signal.h>

using namespace ravo;

namespace {

const QString sessionPython = QStringLiteral("/usr/bin/python");

const char sessionProgram[] = "x = 1\n"                // 1
                              "y = 2\n"                // 2
                              "print('end', x + y)\n"; // 3

// A slot of a PyQt program runs `body`.
QByteArray slotProgram(const QByteArray &body)
{
    return "from PyQt6.QtCore import QCoreApplication, QTimer\n" // 1
           "class Bad(Exception):\n"                             // 2
           "    def __str__(self):\n"                            // 3
           "        raise ValueError('no text')\n"               // 4
           "def on_timeout():\n"                                 // 5
           "    "
        + body
        + "\n"                                                   // 6
          "app = QCoreApplication([])\n"                         // 7
          "QTimer.singleShot(0, on_timeout)\n"                   // 8
          "app.exec()\n";                                        // 9
}

QString exitText(int status)
{
    return QStringLiteral("The script being debugged terminated with an exit status of %1.").arg(status);
}

} // namespace

class TestDebugSessions : public QObject
{
    Q_OBJECT
private:
    DebugFixture f;

    QList<Utils::MessageBoxRequest> &boxes() { return f.fixture.modal.boxes; }
    QString &output() { return f.fixture.record.output; }

    // Opens the program `source` with breakpoints on `lines` (from 0) and starts a file
    // run, which stops at the program's first line.
    QString startRun(const QByteArray &source, const QList<int> &lines = {})
    {
        const QString script = f.write(QStringLiteral("prog.py"), source);
        f.open(script, lines);
        f.debug->debugScript();
        return f.stopped() ? script : QString();
    }

    // Lets the stopped program go on and waits for the box that ends its run; the number
    // of boxes shown then.
    qsizetype continueToTheEnd()
    {
        f.debug->continueExecution();
        if (!QTest::qWaitFor([this] { return !boxes().isEmpty(); }, 20000))
            return 0;
        return boxes().size();
    }

    // Every file open in an editor.
    static QStringList openFiles()
    {
        QStringList files;
        const QList<Editor *> editors = Editors::self()->editors();
        for (Editor *editor : editors)
            files << editor->fileName();
        return files;
    }

    static bool enabled(const char *key) { return Action::find(QString::fromLatin1(key))->isEnabled(); }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(sessionPython, "PyQt6.QtCore");
        f.fixture.setUpOnce();
    }
    void init() { f.start(sessionPython); }
    void cleanup()
    {
        f.tearDown();
        Settings::writeEntry(QStringLiteral("/paths/python"), sessionPython);
    }

    // A failing console statement shows its traceback, then the prompt, in the console;
    // the stopped program goes on to its normal end.
    void consoleErrorsStayInTheConsole_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("ending");
        QTest::newRow("raises") << "1/0" << "ZeroDivisionError: division by zero\n>>> ";
        QTest::newRow("syntax error") << "x = = 1" << "SyntaxError: invalid syntax\n>>> ";
        QTest::newRow("unknown name") << "no_such_name" << "NameError: name 'no_such_name' is not defined\n>>> ";
    }
    void consoleErrorsStayInTheConsole()
    {
        QFETCH(QString, statement);
        QFETCH(QString, ending);
        const QString script = startRun(sessionProgram);
        QVERIFY(!script.isEmpty());
        output().clear();
        f.fixture.manager->remoteStatement(statement);
        QTRY_VERIFY2_WITH_TIMEOUT(output().endsWith(ending), qPrintable(output()), 20000);
        QVERIFY2(output().trimmed().startsWith(QLatin1String(statement == "x = = 1" ? "File" : "Traceback")),
                 qPrintable(output()));
        QVERIFY(boxes().isEmpty());
        QVERIFY(f.debug->isDebugging());
        QCOMPARE(continueToTheEnd(), 1);
        QCOMPARE(boxes().at(0).text, exitText(0));
        QVERIFY(output().contains(QStringLiteral("end 3\n")));
        QCOMPARE(openFiles(), QStringList{script});
    }

    // Recursion too deep fails in the tracer: the program's innermost frame is where it
    // happened, and the debugger's files are never opened as its place.
    void recursionIsTheProgramsError()
    {
        const QString script = startRun("def f(n):\n"
                                        "    return f(n + 1)\n"
                                        "f(0)\n");
        QVERIFY(!script.isEmpty());
        QCOMPARE(continueToTheEnd(), 1);
        const QString text = boxes().at(0).text;
        QVERIFY2(text.startsWith(QStringLiteral("<qt>An exception RecursionError: maximum recursion depth exceeded "
                                                "was raised in function <tt>f</tt>  in:<br>%1 at line ")
                                     .arg(script)),
                 qPrintable(text));
        QCOMPARE(openFiles(), QStringList{script});
    }

    // breakpoint() stops at its own line; the run goes on from there.
    void breakpointCallStops()
    {
        const QString script = startRun("x = 1\n"
                                        "breakpoint()\n"
                                        "print('after', x)\n");
        QVERIFY(!script.isEmpty());
        f.debug->continueExecution();
        QVERIFY(f.stopped());
        QCOMPARE(f.frameRows(), QStringList{"#0 in <module>() at " + script + ":2"});
        QCOMPARE(continueToTheEnd(), 1);
        QCOMPARE(boxes().at(0).text, exitText(0));
        QVERIFY(output().contains(QStringLiteral("after 1\n")));
        QVERIFY(!output().contains(QStringLiteral("(Pdb)")));
    }

    // An interrupt while the program is stopped is reported where the program stands.
    void interruptWhileStopped()
    {
        const QString script = startRun(sessionProgram);
        QVERIFY(!script.isEmpty());
        const QList<QProcess *> processes = f.fixture.manager->findChildren<QProcess *>();
        QCOMPARE(processes.size(), 1);
        QCOMPARE(::kill(pid_t(processes.at(0)->processId()), SIGINT), 0);
        QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, 20000);
        QCOMPARE(boxes().at(0).text,
                 QStringLiteral("<qt>An exception KeyboardInterrupt:  was raised in function <tt>&lt;module&gt;</tt>  "
                                "in:<br>%1 at line 1.</qt>")
                     .arg(script));
        QCOMPARE(openFiles(), QStringList{script});
    }

    // A slot that exits ends the run with its status, and the interpreter lives on; an
    // exception without a text is named by Python's own words.
    void slotEndings_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("SystemExit") << QByteArray("raise SystemExit(5)") << exitText(5);
        QTest::newRow("sys.exit with no status") << QByteArray("import sys; sys.exit()") << exitText(0);
        QTest::newRow("str() fails") << QByteArray("raise Bad()")
                                     << "<qt>An exception Bad: &lt;exception str() failed&gt; was raised in function "
                                        "<tt>on_timeout</tt>  in:<br>%1 at line 6.</qt>";
    }
    void slotEndings()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const QString script = startRun(slotProgram(body));
        QVERIFY(!script.isEmpty());
        f.fixture.record.running.clear();
        QCOMPARE(continueToTheEnd(), 1);
        QCOMPARE(boxes().at(0).text, text.contains(QLatin1String("%1")) ? text.arg(script) : text);
        // A fresh interpreter serves the console, with no question about the old one.
        QTRY_VERIFY_WITH_TIMEOUT(f.fixture.record.running.endsWith(true), 20000);
        output().clear();
        f.fixture.manager->remoteStatement(QStringLiteral("6*7"));
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("42\n>>> ")), 20000);
        QCOMPARE(boxes().size(), 1);
    }

    // The debugger's replies do not go through the program's standard output.
    void redirectedOutputStillStops()
    {
        const QString script = startRun("import os\n"                                 // 1
                                        "devnull = os.open(os.devnull, os.O_WRONLY)\n" // 2
                                        "os.dup2(devnull, 1)\n"                       // 3
                                        "print('hidden', flush=True)\n"               // 4
                                        "x = 1\n",                                    // 5
                                        {4});
        QVERIFY(!script.isEmpty());
        f.debug->continueExecution();
        QVERIFY(f.stopped());
        QCOMPARE(f.frameRows(), QStringList{"#0 in <module>() at " + script + ":5"});
        QCOMPARE(continueToTheEnd(), 1);
        QCOMPARE(boxes().at(0).text, exitText(0));
        QVERIFY(!output().contains(QStringLiteral("hidden")));
    }

    // A project run writes every modified editor first, not only the current one.
    void projectRunSavesEveryFile()
    {
        const QString folder = f.fixture.dir.filePath(QStringLiteral("demo"));
        QVERIFY(QDir().mkpath(folder));
        const QString main = f.write(QStringLiteral("demo/main.py"), "import helper\nprint('value', helper.VALUE)\n");
        const QString helper = f.write(QStringLiteral("demo/helper.py"), "VALUE = 1\n");
        const QString project = f.write(
            QStringLiteral("demo/demo.pro"),
            "<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"demo\" target=\"/main.py\">\n"
            "        <pyfile name=\"main.py\" type=\"file\"/>\n        <pyfile name=\"helper.py\" type=\"file\"/>\n"
            "    </project>\n</ravoproject>");
        Project::self()->load(project);
        QVERIFY2(Project::self()->isOpen(), "the project file did not load");
        Editor *helperEditor = f.open(helper);
        helperEditor->setText(QStringLiteral("VALUE = 2"));
        QVERIFY(helperEditor->isModified());
        f.open(main);
        f.debug->debugProject();
        QVERIFY(f.stopped());
        QVERIFY(!helperEditor->isModified());
        QFile written(helper);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().trimmed(), QByteArray("VALUE = 2"));
        QCOMPARE(continueToTheEnd(), 1);
        QVERIFY2(output().contains(QStringLiteral("value 2\n")), qPrintable(output()));
        Project::self()->close();
    }

    // A reloaded file shows the breakpoints it had, and the command on such a line
    // clears it, in the margin too.
    void reloadKeepsBreakpointMarks_data()
    {
        QTest::addColumn<bool>("inProject");
        QTest::newRow("file") << false;
        QTest::newRow("project file") << true;
    }
    void reloadKeepsBreakpointMarks()
    {
        QFETCH(bool, inProject);
        const QString folder = f.fixture.dir.filePath(QStringLiteral("marks"));
        QVERIFY(QDir().mkpath(folder));
        const QString script = f.write(QStringLiteral("marks/prog.py"), sessionProgram);
        if (inProject) {
            const QString project = f.write(
                QStringLiteral("marks/marks.pro"),
                "<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"marks\">\n"
                "        <pyfile name=\"prog.py\" type=\"file\"/>\n    </project>\n</ravoproject>");
            Project::self()->load(project);
            QVERIFY2(Project::self()->isOpen(), "the project file did not load");
        }
        Editor *editor = f.open(script);
        editor->setCursorPosition(1, 0);
        f.debug->switchBreakpoint();
        QCOMPARE(DebugFixture::markerLines(editor), QList<int>{1});

        // Rewritten outside, as a generated stub is appended, and reloaded.
        QFile file(script);
        QVERIFY(file.open(QIODevice::Append));
        file.write("\ndef stub():\n    pass\n");
        file.close();
        QVERIFY(editor->load(script));
        QCOMPARE(DebugFixture::markerLines(editor), QList<int>{1});
        QCOMPARE(editor->breakpoints(), QList<int>{1});

        editor->setCursorPosition(1, 0);
        f.debug->switchBreakpoint();
        QCOMPARE(DebugFixture::markerLines(editor), QList<int>());
        QCOMPARE(editor->breakpoints(), QList<int>());
        if (inProject) {
            QCOMPARE(ProjectLink::breakpoints(), (QList<QPair<QString, int>>()));
            Project::self()->close();
        }
    }

    // Lines another program put above a project file's breakpoint move it at the
    // reload, in the margin and in the store: Debug project stops where it now stands.
    void aReloadMovesTheBreakpointWhereTheRunStops()
    {
        QVERIFY(QDir().mkpath(f.fixture.dir.filePath(QStringLiteral("moved"))));
        const QString script = f.write(QStringLiteral("moved/main.py"), sessionProgram);
        QVERIFY2(f.openProject(QStringLiteral("moved")), "the project file did not load");
        Editor *editor = f.open(script);
        editor->setCursorPosition(1, 0);
        f.debug->switchBreakpoint();

        f.write(QStringLiteral("moved/main.py"), QByteArray("import os\nimport sys\n") + sessionProgram);
        QVERIFY(editor->load(script));
        QCOMPARE(DebugFixture::markerLines(editor), QList<int>{3});
        QCOMPARE(ProjectLink::breakpoints(), (QList<QPair<QString, int>>{{script, 3}}));

        f.debug->debugProject();
        QVERIFY(f.stopped());
        f.debug->continueExecution();
        // A project's run names its files from the project's folder.
        QVERIFY(QTest::qWaitFor([this] { return f.frameRows().value(0).endsWith(QStringLiteral(":4")); }, 20000));
        QCOMPARE(f.frameRows().value(0), QStringLiteral("#0 in <module>() at main.py:4"));
        QCOMPARE(continueToTheEnd(), 1);
        Project::self()->close();
    }

    // An interpreter that cannot start says so once, and the commands stay usable:
    // the next run, with the path mended, starts.
    void failedStartSaysSoOnce()
    {
        const QString script = f.write(QStringLiteral("prog.py"), sessionProgram);
        f.open(script);
        Settings::writeEntry(QStringLiteral("/paths/python"), f.fixture.dir.filePath(QStringLiteral("no-python")));
        // The boxes come while the command runs.
        boxes().clear();
        f.debug->debugScript();
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().at(0).text, QStringLiteral("There was an error trying to start the Python interpreter."));
        QVERIFY(!f.debug->isDebugging());
        for (const char *key : {"NBDebug/continue", "NBDebug/singleStep", "NBDebug/stepOver", "NBDebug/breakpoint"})
            QVERIFY2(enabled(key), key);

        Settings::writeEntry(QStringLiteral("/paths/python"), sessionPython);
        f.debug->singleStep();
        QVERIFY(f.stopped());
        QCOMPARE(f.frameRows(), QStringList{"#0 in <module>() at " + script + ":1"});
        QCOMPARE(boxes().size(), 1);
    }

    // Lines that never run take no breakpoint; one already there can be cleared.
    void blankOrCommentLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("taken");
        QTest::newRow("blank") << 1 << false;
        QTest::newRow("spaces only") << 2 << false;
        QTest::newRow("comment") << 3 << false;
        QTest::newRow("indented comment") << 4 << false;
        QTest::newRow("code") << 5 << true;
        QTest::newRow("code with a comment after it") << 0 << true;
    }
    void blankOrCommentLines()
    {
        QFETCH(int, line);
        QFETCH(bool, taken);
        const QString script =
            f.write(QStringLiteral("prog.py"), "x = 1  # one\n\n   \n# note\n    # indented\ny = 2\n");
        Editor *editor = f.open(script);
        editor->setCursorPosition(line, 0);
        f.debug->switchBreakpoint();
        QCOMPARE(editor->breakpoints(), taken ? QList<int>{line} : QList<int>());
        QCOMPARE(boxes().size(), taken ? 0 : 1);
        if (!taken) {
            QCOMPARE(boxes().at(0).text, QStringLiteral("Blank or comment"));
            // One set before the line lost its code still goes.
            editor->setBreakpoint(line);
            f.debug->switchBreakpoint();
            QCOMPARE(editor->breakpoints(), QList<int>());
        }
    }

    // A large dictionary opens in parts, in its own order; the row after a part loads
    // the next one in its place.
    void largeValuesInParts()
    {
        const QString script = startRun("big = {i: -i for i in range(200000)}\n" // 1
                                        "small = {3: 'c', 1: 'a', 2: 'b'}\n"   // 2
                                        "x = 1\n",                             // 3
                                        {2});
        QVERIFY(!script.isEmpty());
        f.debug->continueExecution();
        QVERIFY(f.stopped());
        NBVariableList *globals = f.debug->watch()->globalsList();
        const auto row = [globals](const QString &name) -> NBVariableItem * {
            for (int i = 0; i < globals->topLevelItemCount(); ++i) {
                auto *item = static_cast<NBVariableItem *>(globals->topLevelItem(i));
                if (item->name() == name && !item->parentProperty())
                    return item;
            }
            return nullptr;
        };
        // The stop refreshes the list, and showing the watch may do it again: the rows
        // to open are those of the last refresh. The interpreter answers in order, so
        // console output asked for after it comes after its reply.
        globals->refresh(0);
        f.fixture.manager->remoteStatement(QStringLiteral("print('settled')"));
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("settled\n")), 20000);
        QVERIFY(row(QStringLiteral("big")) && row(QStringLiteral("small")));

        NBVariableItem *small = row(QStringLiteral("small"));
        small->setOpen(true);
        QTRY_COMPARE_WITH_TIMEOUT(small->childCount(), 3, 20000);
        QCOMPARE(QStringList({small->child(0)->name(), small->child(1)->name(), small->child(2)->name()}),
                 QStringList({"3", "1", "2"}));

        // The longest time the window does not answer, for the record.
        qint64 longest = 0;
        QElapsedTimer gap;
        QTimer probe;
        probe.setInterval(5);
        connect(&probe, &QTimer::timeout, this, [&] {
            longest = qMax(longest, gap.restart());
        });
        gap.start();
        probe.start();
        NBVariableItem *big = row(QStringLiteral("big"));
        big->setOpen(true);
        QTRY_VERIFY_WITH_TIMEOUT(big->childCount() > 0, 20000);
        QCOMPARE(big->childCount(), 201);
        QCOMPARE(big->child(0)->name(), QStringLiteral("0"));
        QCOMPARE(big->child(199)->name(), QStringLiteral("199"));
        QCOMPARE(big->child(199)->text(1), QStringLiteral("-199"));
        auto *more = static_cast<NBVariableItem *>(big->child(200));
        QCOMPARE(more->text(0), QStringLiteral("\u2026"));
        QCOMPARE(more->text(1), QStringLiteral("199800 more: open this row to show them"));

        more->setOpen(true);
        QTRY_COMPARE_WITH_TIMEOUT(big->childCount(), 401, 20000);
        probe.stop();
        qInfo("longest stall while opening: %lld ms", longest);
        QCOMPARE(big->child(200)->name(), QStringLiteral("200"));
        QCOMPARE(big->child(399)->name(), QStringLiteral("399"));
        QCOMPARE(static_cast<NBVariableItem *>(big->child(400))->text(1),
                 QStringLiteral("199600 more: open this row to show them"));
        // The rows stand in the list in the same order, below their dictionary.
        const int first = globals->indexOfTopLevelItem(big);
        QCOMPARE(globals->indexOfTopLevelItem(big->child(200)), first + 201);
        QCOMPARE(globals->indexOfTopLevelItem(big->child(400)), first + 401);
    }

    // A stop asks for the values once: a value's repr runs once at each stop, so a slow
    // one costs its time once.
    void valuesAskedForOncePerStop()
    {
        const QString script = startRun("class Slow:\n"                                   // 1
                                        "    calls = 0\n"                                 // 2
                                        "    def __repr__(self):\n"                       // 3
                                        "        Slow.calls += 1\n"                       // 4
                                        "        print('repr', Slow.calls, flush=True)\n" // 5
                                        "        return 'slow'\n"                         // 6
                                        "def f():\n"                                      // 7
                                        "    s = Slow()\n"                                // 8
                                        "    x = 1\n"                                     // 9
                                        "    y = 2\n"                                     // 10
                                        "    return x\n"                                  // 11
                                        "f()\n",                                          // 12
                                        {8});
        QVERIFY(!script.isEmpty());
        const QStringList locals[] = {{"s=slow"}, {"s=slow", "x=1"}};
        for (int stop = 0; stop < 2; ++stop) {
            if (stop == 0)
                f.debug->continueExecution();
            else
                f.debug->stepOver();
            QVERIFY(f.stopped());
            QTRY_COMPARE_WITH_TIMEOUT(DebugFixture::rows(f.debug->watch()->localsList()), locals[stop], 20000);
        }
        // The interpreter answers in order: what the stops asked for has been answered
        // once this statement's output comes.
        f.fixture.manager->remoteStatement(QStringLiteral("print('settled')"));
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("settled\n")), 20000);
        QCOMPARE(output().count(QStringLiteral("repr ")), 2);
    }

    // Code compiled under a relative name, and a module imported through a relative
    // entry of the module path, are shown from the program's own file, made absolute
    // against the folder it ran in, whatever file of that name lies below the IDE's
    // folder: the stop, the frame's row and the exception.
    void relativeNamesAreThePrograms_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("decoy");
        const QByteArray compiled = "import os\n"
                                    "ns = {}\n"
                                    "exec(compile(open('lib/mod.py').read(), 'lib/mod.py', 'exec'), ns)\n"
                                    "os.chdir('/')\n"
                                    "ns['f']()\n";
        const QByteArray imported = "import os, sys\n"
                                    "sys.path.insert(0, 'lib')\n"
                                    "import mod\n"
                                    "os.chdir('/')\n"
                                    "mod.f()\n";
        QTest::newRow("compiled, a decoy below the IDE's folder") << compiled << true;
        QTest::newRow("compiled, nothing below the IDE's folder") << compiled << false;
        QTest::newRow("imported, a decoy below the IDE's folder") << imported << true;
        QTest::newRow("imported, nothing below the IDE's folder") << imported << false;
    }
    void relativeNamesAreThePrograms()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, decoy);
        QVERIFY(QDir(f.fixture.dir.path()).mkpath(QStringLiteral("lib")));
        const QString module = f.write(QStringLiteral("lib/mod.py"), "def f():\n"          // 1
                                                                      "    a = 1\n"        // 2
                                                                      "    breakpoint()\n" // 3
                                                                      "    return 1 / 0\n"); // 4
        QTemporaryDir ideFolder;
        const QString decoyFile = ideFolder.filePath(QStringLiteral("lib/mod.py"));
        const QByteArray decoyText = "# decoy\n# decoy\n# decoy\n# decoy\n";
        if (decoy) {
            QVERIFY(QDir(ideFolder.path()).mkpath(QStringLiteral("lib")));
            QFile file(decoyFile);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(decoyText) == decoyText.size());
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ideFolder.path()));
        const QString script = startRun(source);
        QVERIFY(!script.isEmpty());
        f.debug->continueExecution();
        const bool stopped = f.stopped();
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(stopped);
        QCOMPARE(f.frameRows().value(0), QStringLiteral("#0 in f() at %1:3").arg(module));
        QCOMPARE(f.current()->fileName(), module);
        QCOMPARE(DebugFixture::markedLines(f.current()).value(0).first, 2);
        QCOMPARE(continueToTheEnd(), 1);
        QVERIFY2(boxes().at(0).text.contains(QStringLiteral("in:<br>%1 at line 4.").arg(module)),
                 qPrintable(boxes().at(0).text));
        QCOMPARE(openFiles(), QStringList({script, module}));
        if (decoy) {
            QFile file(decoyFile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), decoyText);
        }
    }

    // Output that comes while a statement is typed shows at once, after the typed
    // characters; the statement then goes on whole. A traceback comes before its prompt.
    void consoleOutputAsItComes()
    {
        NBPythonConsole *console = NBPythonConsole::self();
        QVERIFY(console);
        QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().endsWith(QStringLiteral(">>> ")), 20000);
        const QString go = f.fixture.dir.filePath(QStringLiteral("go"));
        QFile::remove(go);
        // A thread prints once the file "go" exists.
        QTest::keyClicks(console, QStringLiteral("import os, threading, time; threading.Thread(target=lambda: "
                                                 "([time.sleep(0.02) for _ in iter(lambda: os.path.exists(%1), True)], "
                                                 "print('LATE'))).start()")
                                      .arg(pyListString({go}).mid(1).chopped(1)));
        QTest::keyClick(console, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().endsWith(QStringLiteral("start()\n>>> ")), 20000);
        QTest::keyClicks(console, QStringLiteral("x = "));
        QVERIFY(!f.write(QStringLiteral("go"), "").isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().contains(QStringLiteral("LATE\n")), 20000);
        const QString shown = console->toPlainText();
        QVERIFY2(shown.endsWith(QStringLiteral(">>> x = LATE\nx = ")), qPrintable(shown));
        QTest::keyClicks(console, QStringLiteral("6"));
        QTest::keyClick(console, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(console->toPlainText().endsWith(QStringLiteral("x = 6\n>>> ")), 20000);
        QTest::keyClicks(console, QStringLiteral("x * 7"));
        QTest::keyClick(console, Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(console->toPlainText().endsWith(QStringLiteral("x * 7\n42\n>>> ")),
                                  qPrintable(console->toPlainText()), 20000);

        QTest::keyClicks(console, QStringLiteral("1/0"));
        QTest::keyClick(console, Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(
            console->toPlainText().endsWith(QStringLiteral("1/0\nTraceback (most recent call last):\n"
                                                           "  File \"<console>\", line 1, in <module>\n"
                                                           "ZeroDivisionError: division by zero\n>>> ")),
            qPrintable(console->toPlainText()), 20000);
    }
};

NB_TEST_MAIN(TestDebugSessions)
#include "tst_debugsessions.moc"
