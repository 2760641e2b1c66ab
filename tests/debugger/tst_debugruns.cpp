// Debugging runs on the real interpreter, driven through the debug manager as the
// commands would: a breakpoint stop, steps, the watch, the exit report, an exception,
// and the one line marked current through edits, runs and their ends.

#include "tests/common/python.h"
#include "tests/debugger/debugfixture.h"

using namespace ravo;

namespace {

const QString runsPython = QStringLiteral("/usr/bin/python");

const char runsProgram[] = "def square(n):\n"          // 1
                       "    result = n * n\n"      // 2
                       "    return result\n"       // 3
                       "\n"                        // 4
                       "total = 0\n"               // 5
                       "for i in range(3):\n"      // 6
                       "    total += square(i)\n"  // 7
                       "print('total', total)\n";  // 8

const char runsFailing[] = "def f():\n"         // 1
                       "    return 1 / 0\n" // 2
                       "f()\n";             // 3

// A slot that stops at its breakpoint, then an event loop that runs until the file
// "go" appears.
const char runsSlot[] = "import os\n"                                      // 1
                        "from PyQt6.QtCore import QCoreApplication, QTimer\n" // 2
                        "\n"                                               // 3
                        "def on_timeout():\n"                              // 4
                        "    value = 1\n"                                  // 5
                        "    print('slot', value, flush=True)\n"           // 6
                        "\n"                                               // 7
                        "def check():\n"                                   // 8
                        "    if os.path.exists('go'):\n"                   // 9
                        "        app.quit()\n"                             // 10
                        "\n"                                               // 11
                        "app = QCoreApplication([])\n"                     // 12
                        "QTimer.singleShot(0, on_timeout)\n"               // 13
                        "poll = QTimer()\n"                                // 14
                        "poll.timeout.connect(check)\n"                    // 15
                        "poll.start(20)\n"                                 // 16
                        "app.exec()\n";                                    // 17

// The lines of every editor drawn on the current line's background, as "file:line".
QStringList currentLines()
{
    QStringList lines;
    const QList<Editor *> editors = Editors::self()->editors();
    for (Editor *editor : editors) {
        for (const auto &line : DebugFixture::markedLines(editor))
            lines << QStringLiteral("%1:%2").arg(editor->label()).arg(line.first);
    }
    return lines;
}

} // namespace

class TestDebugRuns : public QObject
{
    Q_OBJECT
private:
    DebugFixture f;

    QStringList locals() const { return DebugFixture::rows(f.debug->watch()->localsList()); }

    // Waits for the stop after a command: the commands are enabled again.
    bool stopped() const
    {
        return QTest::qWaitFor([this] { return f.debug->isDebugging() && !f.frameRows().isEmpty()
                                               && Action::find(QStringLiteral("NBDebug/singleStep"))->isEnabled(); },
                               20000);
    }

    // Debugs the slot program from its first statement on line `first` (from 0) to
    // its stop in the slot on line `slot`: one line current at each stop.
    void runToTheSlot(const QString &script, int first, int slot)
    {
        f.debug->debugScript();
        QVERIFY(stopped());
        QCOMPARE(currentLines(), QStringList({QStringLiteral("slot.py:%1").arg(first)}));
        f.debug->continueExecution();
        QVERIFY(stopped());
        QCOMPARE(f.frameRows().value(0), QStringLiteral("#0 in on_timeout() at %1:%2").arg(script).arg(slot + 1));
        QCOMPARE(currentLines(), QStringList({QStringLiteral("slot.py:%1").arg(slot)}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(runsPython, "PyQt6.QtCore");
        f.fixture.setUpOnce();
    }
    void init() { f.start(runsPython); }
    void cleanup() { f.tearDown(); }

    void breakpointStepWatchAndExit()
    {
        const QString script = f.write(QStringLiteral("prog.py"), runsProgram);
        Editor *editor = f.open(script, {1});
        // A fresh run shows its stop at the program's first line at once.
        f.debug->debugScript();
        QVERIFY(stopped());
        QCOMPARE(f.frameRows(), QStringList({"#0 in <module>() at " + script + ":1"}));
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{0, QColor("#bfffbf")}}));
        f.debug->continueExecution();
        QVERIFY(stopped());
        QCOMPARE(f.frameRows(),
                 QStringList({"#0 in square() at " + script + ":2", "#1 in <module>() at " + script + ":7"}));
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{1, QColor("#bfffbf")}}));
        QTRY_COMPARE_WITH_TIMEOUT(locals(), QStringList({"n=0"}), 20000);

        f.debug->singleStep();
        QVERIFY(stopped());
        QCOMPARE(f.frameRows().value(0), "#0 in square() at " + script + ":3");
        QCOMPARE(editor->cursorLine(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(locals(), QStringList({"n=0", "result=0"}), 20000);

        // The frame below shows the program's globals in the locals list's place.
        f.debug->frameStack()->setCurrentRow(1);
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{6, QColor("#bfffbf")}}));
        QTRY_VERIFY_WITH_TIMEOUT(DebugFixture::rows(f.debug->watch()->globalsList()).contains("total=0"), 20000);

        // Cleared while stopped, the breakpoint no longer stops the loop.
        editor->setCursorPosition(1, 0);
        f.debug->switchBreakpoint();
        QCOMPARE(editor->breakpoints(), QList<int>());
        f.debug->continueExecution();
        QTRY_COMPARE_WITH_TIMEOUT(f.fixture.modal.boxes.size(), 1, 20000);
        QCOMPARE(f.fixture.modal.boxes.at(0).text,
                 QStringLiteral("The script being debugged terminated with an exit status of 0."));
        QVERIFY(!f.debug->isDebugging());
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        QCOMPARE(f.frameRows(), QStringList());
        QVERIFY(f.fixture.record.output.contains(QStringLiteral("total 5\n")));
    }

    void exceptionNamesTheInnermostFrame()
    {
        const QString script = f.write(QStringLiteral("fail.py"), runsFailing);
        f.open(script);
        f.debug->continueExecution();
        QTRY_COMPARE_WITH_TIMEOUT(f.fixture.modal.boxes.size(), 1, 20000);
        QCOMPARE(f.fixture.modal.boxes.at(0).caption, QStringLiteral("Exception"));
        QCOMPARE(f.fixture.modal.boxes.at(0).text,
                 QStringLiteral("<qt>An exception ZeroDivisionError: division by zero was raised in function "
                                "<tt>f</tt>  in:<br>%1 at line 2.</qt>")
                     .arg(script));
        QVERIFY(!f.debug->isDebugging());
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        // The interpreter is started afresh for the next run.
        QTRY_VERIFY_WITH_TIMEOUT(f.fixture.record.running.endsWith(true), 20000);
    }

    // Lines put in above the stop in a slot and saved: the current line's mark moves
    // with its text, the frames browsed move it to their lines as moved, it goes when the program runs on and
    // when the run stops, and the next run marks its own stops alone.
    void oneCurrentLine()
    {
        QFile::remove(f.fixture.dir.filePath(QStringLiteral("go")));
        const QString script = f.write(QStringLiteral("slot.py"), runsSlot);
        Editor *editor = f.open(script, {4});
        runToTheSlot(script, 0, 4);
        if (QTest::currentTestFailed())
            return;

        editor->setCursorPosition(0, 0);
        zwwidgets::TextView *view = editor->findChild<zwwidgets::TextEditor *>()->view();
        QTest::keyClicks(view, QStringLiteral("# one"));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, QStringLiteral("# two"));
        QTest::keyClick(view, Qt::Key_Return);
        Editors::self()->save();
        QVERIFY(!editor->isModified());
        QCOMPARE(currentLines(), QStringList({"slot.py:6"}));
        // Browsing the frames marks each in its turn, one at a time, where the lines
        // the program runs stand in the text now: app.exec() and the slot's line.
        f.debug->frameStack()->setCurrentRow(1);
        QCOMPARE(currentLines(), QStringList({"slot.py:18"}));
        f.debug->frameStack()->setCurrentRow(0);
        QCOMPARE(currentLines(), QStringList({"slot.py:6"}));

        // The slot returns to the event loop: nothing is current while it runs.
        f.debug->continueExecution();
        QTRY_COMPARE_WITH_TIMEOUT(f.fixture.record.output.contains(QStringLiteral("slot 1\n")), true, 20000);
        QTRY_COMPARE(currentLines(), QStringList());
        f.debug->cancel();
        QCOMPARE(currentLines(), QStringList());

        // The next run stops at its first statement, below the lines put in, then at
        // the breakpoint where the saved text has it, and ends.
        runToTheSlot(script, 2, 6);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!f.write(QStringLiteral("go"), "").isEmpty());
        f.debug->continueExecution();
        QTRY_COMPARE_WITH_TIMEOUT(f.fixture.modal.boxes.size(), 1, 20000);
        QCOMPARE(f.fixture.modal.boxes.at(0).text,
                 QStringLiteral("The script being debugged terminated with an exit status of 0."));
        QCOMPARE(currentLines(), QStringList());
    }
};

NB_TEST_MAIN(TestDebugRuns)
#include "tst_debugruns.moc"
