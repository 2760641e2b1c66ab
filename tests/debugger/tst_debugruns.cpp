// Debugging runs on the real interpreter, driven through the debug manager as the
// commands would: a breakpoint stop, steps, the watch, the exit report and an exception.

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
};

NB_TEST_MAIN(TestDebugRuns)
#include "tst_debugruns.moc"
