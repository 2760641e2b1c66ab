// The debug manager over the stand-in interpreter: its commands and their states, the
// exact commands a run sends, and what the replies of the debugger do in the editors,
// the frame stack and the boxes. Replies are fed in as the interpreter's output.

#include "tests/debugger/debugfixture.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/filewriting.h"
#include "base/messagemarkup.h"
#include "base/messageoutput.h"
#include "debugger/nbpropertylist.h"
#include "project/project.h"

#include <QDir>
#include <QScopeGuard>

#include <QStackedWidget>
#include <QToolButton>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace ravo;

namespace {

const char managedProgram[] = "import helper\n" // 1
                       "\n"              // 2
                       "def f(n):\n"     // 3
                       "    m = n + 1\n" // 4
                       "    return m\n"  // 5
                       "\n"              // 6
                       "x = f(1)\n"      // 7
                       "y = f(x)\n"      // 8
                       "print(x, y)\n"   // 9
                       "z = 3\n";        // 10

const char helper[] = "def g():\n"   // 1
                      "    return 1\n"; // 2

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

class TestNBDebugManager : public QObject
{
    Q_OBJECT
private:
    DebugFixture f;
    QString script;
    QString helperFile;
    QStringList signalLog;

    QByteArray sent() const { return f.fixture.received(f.fixture.lastStartedPid()); }
    bool enabled(const char *key) const { return Action::find(QString::fromLatin1(key))->isEnabled(); }

    // Feeds a reply line to the manager as if the interpreter had written it.
    void reply(const QString &line)
    {
        emit f.fixture.manager->dataStdout(f.fixture.signedReplies(line) + QLatin1Char('\n'));
    }

    // Starts a file run of `script` with breakpoints, waits until the stand-in got
    // the load command and answers with the stop at the program's first line.
    void startRun(const QList<int> &breakpoints = {})
    {
        f.open(script, breakpoints);
        f.debug->debugScript();
        QTRY_VERIFY(sent().contains(">Load<"));
        firstStop();
    }

    // The first stop, after which the watch asks for the variables.
    void firstStop()
    {
        reply(QStringLiteral(">Line<[%1, '1', '<module>']").arg(quoted(script)));
        waitForLine(">Variables<['0', '1', '', ");
    }

    // The step commands (step, step over, continue) the stand-in got after the first
    // `from` bytes, in order. The watch may ask for variables meanwhile.
    QList<QByteArray> stepCommandsAfter(qsizetype from) const
    {
        QList<QByteArray> commands;
        for (const QByteArray &line : sent().mid(from).split('\n')) {
            if (line == ">Step<" || line == ">StepOver<" || line == ">Continue<")
                commands.append(line + '\n');
        }
        return commands;
    }

    // Waits until the stand-in got a whole line starting with `start` after the first
    // `from` bytes: it may be read while the line is still coming in.
    void waitForLine(const char *start, qsizetype from = 0)
    {
        const auto got = [&]() {
            const QByteArray data = sent().mid(from);
            const qsizetype at = data.indexOf(start);
            return at >= 0 && data.indexOf('\n', at) >= 0;
        };
        QTRY_VERIFY(got());
    }

    QByteArray loadCommand() const
    {
        return QStringLiteral(">Load<([%1],[%2, %1])\n")
            .arg(quoted(script), quoted(f.fixture.dir.path()))
            .toUtf8();
    }

private Q_SLOTS:
    void initTestCase() { f.fixture.setUpOnce(); }

    void init()
    {
        f.start(ManagerFixture::fakePython());
        script = f.write(QStringLiteral("prog.py"), managedProgram);
        helperFile = f.write(QStringLiteral("helper.py"), helper);
        signalLog.clear();
        connect(f.debug, &NBDebugManager::executing, this, [this](bool on) { signalLog << QStringLiteral("executing %1").arg(on); });
        connect(f.debug, &NBDebugManager::debugging, this, [this](bool on) { signalLog << QStringLiteral("debugging %1").arg(on); });
        connect(f.debug, &NBDebugManager::acceptingCommands, this,
                [this](bool on) { signalLog << QStringLiteral("accepting %1").arg(on); });
        connect(f.debug, &NBDebugManager::clearTrace, this, [this]() { signalLog << QStringLiteral("clearTrace"); });
    }

    void cleanup() { f.tearDown(); }

    void commandsAndTheirStartState()
    {
        const QList<QAction *> menu = f.shell->group(QStringLiteral("menu/Run/Debug"))->actions();
        QStringList keys;
        for (QAction *action : menu)
            keys << action->objectName();
        QCOMPARE(keys, QStringList({"NBDebug/debugScript", "NBDebug/debugProject", "NBDebug/continue",
                                    "NBDebug/singleStep", "NBDebug/stepOver", "NBDebug/stopDebug",
                                    "NBDebug/breakpoint"}));
        QCOMPARE(menu.at(2)->text(), QStringLiteral("Run/Continue &execution"));
        QCOMPARE(menu.at(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
        QCOMPARE(menu.at(3)->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(menu.at(4)->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(menu.at(6)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(Action::find(QStringLiteral("NBDebug/toolbar/continue"))->text(),
                 QStringLiteral("Run/Continue execution"));

        // Idle: only the stop commands and the project command are off.
        QVERIFY(!enabled("NBDebug/stopDebug"));
        QVERIFY(!enabled("NBDebug/toolbar/stopDebug"));
        QVERIFY(!enabled("NBDebug/debugProject"));
        for (const char *key : {"NBDebug/debugScript", "NBDebug/continue", "NBDebug/singleStep", "NBDebug/stepOver",
                                "NBDebug/breakpoint", "NBDebug/toolbar/continue", "NBDebug/toolbar/singleStep",
                                "NBDebug/toolbar/stepOver", "NBDebug/toolbar/breakpoint"})
            QVERIFY2(enabled(key), key);

        // Both dock toggles read "Watch"; only the watch's button shows it.
        Action *watchToggle = Action::find(QStringLiteral("leftDock/watch"));
        Action *stackToggle = Action::find(QStringLiteral("bottomDock/frameStack"));
        QCOMPARE(watchToggle->text(), QStringLiteral("Watch"));
        QCOMPARE(stackToggle->text(), QStringLiteral("Watch"));
        QVERIFY(watchToggle->isCheckable() && stackToggle->isCheckable());
        QVERIFY(!f.debug->watch()->windowIcon().isNull());
    }

    void raisingTheWatchRaisesTheFrameStack()
    {
        f.debug->makeVisible();
        QCOMPARE(f.shell->leftStack()->currentWidget(), f.debug->watch());
        QCOMPARE(f.shell->bottomStack()->currentWidget(), f.debug->frameStack());
        QVERIFY(Action::find(QStringLiteral("leftDock/watch"))->isChecked());
        QVERIFY(!Action::find(QStringLiteral("leftDock/files"))->isChecked());
        QVERIFY(Action::find(QStringLiteral("bottomDock/frameStack"))->isChecked());
        QVERIFY(!Action::find(QStringLiteral("bottomDock/messages"))->isChecked());
        QVERIFY(!Action::find(QStringLiteral("bottomDock/pythonConsole"))->isChecked());
        const auto label = [](const char *key) {
            QToolButton *button = Action::find(QString::fromLatin1(key))->toolButtons.first();
            return button->toolButtonStyle() != Qt::ToolButtonIconOnly;
        };
        QVERIFY(label("leftDock/watch"));
        QVERIFY(!label("leftDock/files"));
        QVERIFY(!label("leftDock/project"));
    }

    void debugFileSendsLoadAndTheEditorsBreakpoints()
    {
        startRun({8, 2});
        // The program starts after its breakpoints, with the step to its first line.
        QVERIFY(sent().startsWith(
            loadCommand()
            + QStringLiteral(">Break<[%1, '9', '1']\n>Break<[%1, '3', '1']\n>Step<\n>Variables<").arg(quoted(script)).toUtf8()));
        QVERIFY(f.debug->isDebugging());
        // Running to the first line, then stopped there: the stop commands are on and
        // so are the step commands.
        QCOMPARE(signalLog, QStringList({"clearTrace", "executing 0", "accepting 0", "debugging 0", "debugging 1",
                                         "executing 1", "accepting 0", "executing 0", "accepting 1"}));
        QVERIFY(enabled("NBDebug/stopDebug"));
        QVERIFY(enabled("NBDebug/toolbar/stopDebug"));
        QVERIFY(enabled("NBDebug/singleStep"));
        QCOMPARE(DebugFixture::markedLines(f.editorOf(script)), (QList<QPair<int, QColor>>{{0, QColor("#bfffbf")}}));
        QCOMPARE(f.frameRows(), QStringList({"#0 in <module>() at " + script + ":1"}));
    }

    // Until the first stop comes the step commands are off.
    void runStartsExecuting()
    {
        f.open(script);
        f.debug->debugScript();
        QTRY_VERIFY(sent().contains(">Load<"));
        QVERIFY(!enabled("NBDebug/singleStep"));
        QVERIFY(enabled("NBDebug/stopDebug"));
        firstStop();
        QVERIFY(enabled("NBDebug/singleStep"));
    }

    // The text that is debugged is the text on screen.
    void modifiedEditorSavedFirst()
    {
        Editor *editor = f.open(script);
        editor->setText(QString::fromLatin1(managedProgram) + QStringLiteral("w = 4"));
        QVERIFY(editor->isModified());
        f.debug->debugScript();
        QVERIFY(!editor->isModified());
        QFile file(script);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("z = 3\nw = 4"), saved.constData());
        QTRY_VERIFY(sent().contains(">Load<"));
    }

    // A text that could not be written is not what would be debugged: the box says why
    // and no run starts, for a file and for a project.
    void failedSaveStartsNoRun_data()
    {
        QTest::addColumn<bool>("project");
        QTest::newRow("file") << false;
        QTest::newRow("project") << true;
    }
    void failedSaveStartsNoRun()
    {
        QFETCH(bool, project);
        if (project) {
            QVERIFY(QDir().mkpath(f.fixture.dir.filePath(QStringLiteral("demo"))));
            f.write(QStringLiteral("demo/main.py"), "x = 1\n");
            QVERIFY2(f.openProject(QStringLiteral("demo")), "the project file did not load");
        }
        Editor *editor = f.open(script);
        editor->setText(QString::fromLatin1(managedProgram) + QStringLiteral("w = 4"));
        f.fixture.modal.clear();
        FileWriteFault::setHook([](FileWriteFault::Step step) { return step == FileWriteFault::Write ? ENOSPC : 0; });
        if (project)
            f.debug->debugProject();
        else
            f.debug->debugScript();
        FileWriteFault::setHook({});
        QCOMPARE(f.fixture.modal.boxes.size(), 1);
        QVERIFY2(f.fixture.modal.boxes.at(0).text.startsWith("The file\n" + script + "\ncould not be saved.\n"),
                 qPrintable(f.fixture.modal.boxes.at(0).text));
        QVERIFY(editor->isModified());
        QVERIFY(!f.debug->isDebugging());
        QVERIFY(f.fixture.roundTrip(QStringLiteral("marker")));
        QCOMPARE(sent(), QByteArray("marker\n"));
    }

    // At a stop the cursor stands on the marked line; the mark's colour shows.
    void executionMarkOverTheCurrentLine()
    {
        startRun();
        f.debug->singleStep();
        reply(QStringLiteral(">Line<[%1, '4', 'f', %1, '7', '<module>']").arg(quoted(script)));
        Editor *editor = f.editorOf(script);
        QCOMPARE(editor->cursorLine(), 3);
        auto *view = editor->findChild<zwwidgets::TextEditor *>()->view();
        const QImage image = view->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            colours.insert(image.pixel(image.width() / 2, y));
        QVERIFY(colours.contains(QColor("#bfffbf").rgb()));
        QVERIFY(!colours.contains(QColor("#efefff").rgb())); // the current line's colour
    }

    void untitledFileOnlyWarns()
    {
        f.debug->debugScript();
        QCOMPARE(f.fixture.modal.boxes.size(), 1);
        QCOMPARE(f.fixture.modal.boxes.at(0).caption, QStringLiteral("Warning"));
        QCOMPARE(f.fixture.modal.boxes.at(0).text,
                 QStringLiteral("Can't debug the Untitled file.\nSave the file before start debug mode."));
        QVERIFY(signalLog.isEmpty());
        QVERIFY(!f.debug->isDebugging());
        // A step command without a run and without a project does the same, sending nothing.
        f.debug->singleStep();
        QCOMPARE(f.fixture.modal.boxes.size(), 2);
        QVERIFY(f.fixture.roundTrip(QStringLiteral("marker")));
        QCOMPARE(sent(), QByteArray("marker\n"));
    }

    // A step without a run starts one, which the step takes to the first line.
    void stepWithoutRunStartsAFileRun()
    {
        f.open(script, {4});
        f.debug->singleStep();
        QTRY_COMPARE(sent(), loadCommand() + QStringLiteral(">Break<[%1, '5', '1']\n>Step<\n").arg(quoted(script)).toUtf8());
        QVERIFY(!enabled("NBDebug/singleStep"));
        firstStop();
        QVERIFY(enabled("NBDebug/singleStep"));
    }

    // Continue without a run starts one that goes to its first breakpoint: the
    // program starts with the continue, after its breakpoints.
    void continueWithoutRunGoesOn()
    {
        f.open(script, {0});
        f.debug->continueExecution();
        QTRY_COMPARE(sent(), loadCommand() + QStringLiteral(">Break<[%1, '1', '1']\n>Continue<\n").arg(quoted(script)).toUtf8());
        QVERIFY(!enabled("NBDebug/singleStep"));
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        reply(QStringLiteral(">Line<[%1, '4', 'f', %1, '7', '<module>']").arg(quoted(script)));
        QVERIFY(enabled("NBDebug/singleStep"));
        QCOMPARE(DebugFixture::markedLines(f.editorOf(script)), (QList<QPair<int, QColor>>{{3, QColor("#bfffbf")}}));
    }

    void stepCommandsAndTheRunningState_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("single step") << "NBDebug/singleStep" << QByteArray(">Step<\n");
        QTest::newRow("step over") << "NBDebug/stepOver" << QByteArray(">StepOver<\n");
        QTest::newRow("continue") << "NBDebug/continue" << QByteArray(">Continue<\n");
        QTest::newRow("tool bar step") << "NBDebug/toolbar/singleStep" << QByteArray(">Step<\n");
    }

    void stepCommandsAndTheRunningState()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, command);
        startRun();
        const QByteArray before = sent();
        signalLog.clear();
        Action::find(key)->trigger();
        QTRY_COMPARE(stepCommandsAfter(before.size()), QList<QByteArray>{command});
        QCOMPARE(signalLog, QStringList({"executing 1", "accepting 0"}));
        // Running: the eight commands are off, the others keep their state.
        for (const char *off : {"NBDebug/continue", "NBDebug/singleStep", "NBDebug/stepOver", "NBDebug/breakpoint",
                                "NBDebug/toolbar/continue", "NBDebug/toolbar/singleStep", "NBDebug/toolbar/stepOver",
                                "NBDebug/toolbar/breakpoint"})
            QVERIFY2(!enabled(off), off);
        QVERIFY(enabled("NBDebug/stopDebug"));
        QVERIFY(enabled("NBDebug/debugScript"));
        // A command given while one executes goes nowhere.
        f.debug->continueExecution();
        QVERIFY(f.fixture.roundTrip(QStringLiteral("marker")));
        QCOMPARE(stepCommandsAfter(before.size()), QList<QByteArray>{command});

        signalLog.clear();
        reply(QStringLiteral(">Line<[%1, '4', 'f', %1, '7', '<module>']").arg(quoted(script)));
        QCOMPARE(signalLog.mid(0, 2), QStringList({"executing 0", "accepting 1"}));
        QVERIFY(enabled("NBDebug/singleStep"));
        QVERIFY(enabled("NBDebug/toolbar/breakpoint"));
    }

    // While a command executes, the stop's mark stays for a moment, so that a quick
    // step moves it without a blink; a program that runs on has no current line.
    void currentLineWhileExecuting()
    {
        startRun();
        Editor *editor = f.editorOf(script);
        f.debug->singleStep();
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{0, QColor("#bfffbf")}}));
        reply(QStringLiteral(">Line<[%1, '4', 'f', %1, '7', '<module>']").arg(quoted(script)));
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{3, QColor("#bfffbf")}}));
        f.debug->continueExecution();
        QCOMPARE(DebugFixture::markedLineCount(), 1);
        QTRY_COMPARE(DebugFixture::markedLineCount(), 0);
        reply(QStringLiteral(">Line<[%1, '8', '<module>']").arg(quoted(script)));
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{7, QColor("#bfffbf")}}));
    }

    void stopMarksTheInnermostFrameAndFillsTheStack()
    {
        startRun({8});
        const QByteArray before = sent();
        f.debug->singleStep();
        reply(QStringLiteral(">Line<[%1, '4', 'f', %1, '7', '<module>']").arg(quoted(script)));
        // The stop: frame 0's line (4, editor line 3) in the editor's colour, the
        // cursor on it, the stack listed with row 0 chosen.
        Editor *editor = f.editorOf(script);
        QCOMPARE(f.current(), editor);
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{3, QColor("#bfffbf")}}));
        QCOMPARE(editor->cursorLine(), 3);
        QCOMPARE(f.frameRows(), QStringList({"#0 in f() at " + script + ":4", "#1 in <module>() at " + script + ":7"}));
        QCOMPARE(f.debug->frameStack()->currentRow(), 0);
        QCOMPARE(f.shell->leftStack()->currentWidget(), f.debug->watch());
        QCOMPARE(f.shell->bottomStack()->currentWidget(), f.debug->frameStack());
        // ...and the watch asks for frame 0's locals and globals again.
        waitForLine(">Variables<['0', '0', '', ", before.size());
        waitForLine(">Variables<['0', '1', '', ", before.size());

        // Choosing row 1 shows its frame and asks for its variables.
        const QByteArray stopped = sent();
        f.debug->frameStack()->setCurrentRow(1);
        QCOMPARE(DebugFixture::markedLines(editor), (QList<QPair<int, QColor>>{{6, QColor("#bfffbf")}}));
        QTRY_VERIFY(sent().mid(stopped.size()).contains(">Variables<['1', '0', '', "));

        // Replies fill the lists, leaving out the interpreter's own names at the top.
        reply(QStringLiteral(">Variables<['0', '', 'n', '1', '3', 'QT_VERSION', '1', '3', 'm', '2', '3']"));
        reply(QStringLiteral(">Variables<['1', '', 'PYQT_VERSION', '1', '3', 'f', '<function>', '7']"));
        QCOMPARE(DebugFixture::rows(f.debug->watch()->localsList()), QStringList({"n=1", "m=2"}));
        QCOMPARE(DebugFixture::rows(f.debug->watch()->globalsList()), QStringList({"f=<function>"}));

        // The end of the run clears the stack, the watch and every mark.
        signalLog.clear();
        f.debug->cancel();
        QCOMPARE(f.frameRows(), QStringList());
        QCOMPARE(f.debug->watch()->localsList()->topLevelItemCount(), 0);
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        QCOMPARE(signalLog, QStringList({"clearTrace", "executing 0", "accepting 0", "debugging 0"}));
        QVERIFY(!enabled("NBDebug/stopDebug"));
    }

    void stopInAFileNotOpenOpensIt()
    {
        startRun();
        f.debug->singleStep();
        reply(QStringLiteral(">Line<[%1, '2', 'g', %2, '1', '<module>']").arg(quoted(helperFile), quoted(script)));
        Editor *opened = f.editorOf(helperFile);
        QVERIFY(opened);
        QCOMPARE(f.current(), opened);
        QCOMPARE(DebugFixture::markedLines(opened), (QList<QPair<int, QColor>>{{1, QColor("#bfffbf")}}));
        // The outer frame's file keeps no stale mark.
        QCOMPARE(DebugFixture::markedLines(f.editorOf(script)), (QList<QPair<int, QColor>>{}));
        QCOMPARE(f.frameRows().at(0), "#0 in g() at " + helperFile + ":2");
    }

    void stopWithoutFramesTouchesNoEditor()
    {
        startRun();
        f.debug->singleStep();
        reply(QStringLiteral(">Line<[]"));
        QVERIFY(enabled("NBDebug/singleStep"));
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        QCOMPARE(f.frameRows(), QStringList());
        QVERIFY(f.debug->isDebugging());
    }

    void startingARunCancelsTheOneBefore()
    {
        startRun();
        const qint64 first = f.fixture.lastStartedPid();
        f.debug->singleStep();
        reply(QStringLiteral(">Line<[%1, '7', '<module>']").arg(quoted(script)));
        QCOMPARE(DebugFixture::markedLineCount(), 1);
        f.debug->debugScript();
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        QCOMPARE(f.frameRows(), QStringList());
        // The connected interpreter is replaced; the new one gets only the new run.
        QTRY_VERIFY(f.fixture.lastStartedPid() != first);
        QTRY_COMPARE(sent(), loadCommand() + ">Step<\n");
    }

    void breakpointsDuringAndOutsideARun()
    {
        Editor *editor = f.open(script);
        editor->setCursorPosition(4, 0);
        // No run: the marker changes, nothing is sent.
        f.debug->switchBreakpoint();
        QCOMPARE(editor->breakpoints(), QList<int>{4});
        startRun();
        const QByteArray started = sent();
        QVERIFY(started.contains(QStringLiteral(">Break<[%1, '5', '1']\n>Step<\n>Variables<").arg(quoted(script)).toUtf8()));
        // During a run the editor's own list decides between clear and set.
        editor->setCursorPosition(4, 0);
        f.debug->switchBreakpoint();
        editor->setCursorPosition(9, 0);
        f.debug->switchBreakpoint();
        QTRY_VERIFY(sent().mid(started.size()).contains(
            QStringLiteral(">Break<[%1, '5', '0']\n>Break<[%1, '10', '1']\n").arg(quoted(script)).toUtf8()));
        QCOMPARE(sent().mid(started.size()).count(">Break<"), 2);
        QCOMPARE(editor->breakpoints(), QList<int>{9});
    }

    // A stop asks for its frame's values once, one request per list; so does a frame
    // chosen, however often it is chosen, and a row opened.
    void oneRequestForTheValues()
    {
        startRun();
        int round = 0;
        // The value requests sent after the first `from` bytes, once all has come.
        const auto requests = [&](qsizetype from) {
            if (!f.fixture.roundTrip(QStringLiteral("round %1").arg(++round)))
                return qsizetype(-1);
            return qsizetype(sent().mid(from).count(">Variables<"));
        };
        QCOMPARE(requests(0), 2);
        qsizetype from = sent().size();
        f.debug->singleStep();
        reply(QStringLiteral(">Line<[%1, '4', 'f', %1, '7', '<module>']").arg(quoted(script)));
        QCOMPARE(requests(from), 2);

        NBFrameStack *stack = f.debug->frameStack();
        from = sent().size();
        stack->setCurrentRow(1);
        emit stack->itemActivated(stack->item(1)); // a double click, Return
        QCOMPARE(requests(from), 2);
        QVERIFY(sent().mid(from).contains(">Variables<['1', '0', '', "));
        // Chosen again, the row shows its place again, its values not asked for.
        Editor *editor = f.editorOf(script);
        editor->setCursorPosition(0, 0);
        from = sent().size();
        emit stack->itemActivated(stack->item(1));
        QCOMPARE(editor->cursorLine(), 6);
        QCOMPARE(requests(from), 0);

        reply(QStringLiteral(">Variables<['0', '', 'd', \"{'a': 1}\", '11']"));
        NBVariableList *locals = f.debug->watch()->localsList();
        QCOMPARE(locals->topLevelItemCount(), 1);
        from = sent().size();
        static_cast<NBPropertyItem *>(locals->topLevelItem(0))->setOpen(true);
        QCOMPARE(requests(from), 1);
        QVERIFY(sent().mid(from).contains(">Variables<['1', '0', 'd', "));
    }

    // The interpreter's output holds what the program writes, which may be a reply with
    // the token: a stop or a syntax error no step or continue command waits for, or an
    // exception with no run on, opens, marks, enables and shows nothing.
    void reportsNothingWaitsFor_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("report");
        const QString stop = QStringLiteral(">Line<[%1, '2', 'g']");
        QTest::newRow("stop, no run") << false << stop;
        QTest::newRow("stop while stopped") << true << stop;
        QTest::newRow("syntax error while stopped") << true << QStringLiteral(">Syntax<[%1, '2', '4', 'bad']");
        QTest::newRow("exception, no run") << false << QStringLiteral(">Exception<['ValueError', 'x', %1, '2', 'g']");
    }
    void reportsNothingWaitsFor()
    {
        QFETCH(bool, run);
        QFETCH(QString, report);
        if (run)
            startRun();
        const QStringList rows = f.frameRows();
        const bool stepping = enabled("NBDebug/singleStep");
        const int marks = DebugFixture::markedLineCount();
        reply(report.arg(quoted(helperFile)));
        QVERIFY(!f.editorOf(helperFile));
        QCOMPARE(f.frameRows(), rows);
        QCOMPARE(enabled("NBDebug/singleStep"), stepping);
        QCOMPARE(DebugFixture::markedLineCount(), marks);
        QVERIFY(f.fixture.modal.boxes.isEmpty());
        QCOMPARE(f.debug->isDebugging(), run);
    }

    // A stop in a thread other than the main one says which in the message pane.
    void stopInAnotherThreadIsNamed()
    {
        startRun();
        MessageOutput *pane = MessageOutput::self();
        const int before = pane->count();
        f.debug->continueExecution();
        reply(QStringLiteral(">Thread<['#color{red}worker']"));
        reply(QStringLiteral(">Line<[%1, '2', 'g']").arg(quoted(helperFile)));
        QCOMPARE(pane->count(), before + 1);
        QCOMPARE(MessageMarkup::plainText(pane->item(before)->text()).remove(QChar(0x2060)),
                 QStringLiteral("The program stopped in its thread '#color{red}worker', not in its main thread."));
        QCOMPARE(DebugFixture::markedLines(f.editorOf(helperFile)).value(0).first, 1);
        // The main thread's stop says nothing; a name comes with its own stop only.
        f.debug->singleStep();
        reply(QStringLiteral(">Thread<['other']"));
        reply(QStringLiteral(">Variables<['0', '']"));
        reply(QStringLiteral(">Line<[%1, '7', '<module>']").arg(quoted(script)));
        QCOMPARE(pane->count(), before + 1);
    }

    // A frame whose file name is not absolute is never looked for in the IDE's own
    // folder, whatever lies there: its row lists it, and the pane says it is not found.
    void relativeNameNotFound()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("lib")));
        const QString decoy = folder.filePath(QStringLiteral("lib/mod.py"));
        QFile file(decoy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("def decoy():\n    pass\n    pass\n");
        file.close();
        const QString ideFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        startRun();
        MessageOutput *pane = MessageOutput::self();
        const int before = pane->count();
        f.debug->singleStep();
        reply(QStringLiteral(">Line<['lib/mod.py', '3', 'f', %1, '7', '<module>']").arg(quoted(script)));
        QVERIFY(QDir::setCurrent(ideFolder));
        QVERIFY(!f.editorOf(decoy));
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        QCOMPARE(f.frameRows().value(0), QStringLiteral("#0 in f() at lib/mod.py:3"));
        QCOMPARE(pane->count(), before + 1);
        QCOMPARE(MessageMarkup::plainText(pane->item(before)->text()).remove(QChar(0x2060)),
                 QStringLiteral("Can't show line 3 of 'lib/mod.py': the file was not found."));
        f.debug->frameStack()->setCurrentRow(1);
        QCOMPARE(DebugFixture::markedLines(f.editorOf(script)).value(0).first, 6);
    }

    void exceptionBox_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marks");
        QTest::newRow("with frames")
            << ">Exception<['ZeroDivisionError', 'division by zero', %1, '5', 'f', %1, '7', '<module>']"
            << "<qt>An exception ZeroDivisionError: division by zero was raised in function <tt>f</tt>  in:<br>%2 at "
               "line 5.</qt>"
            << true;
        QTest::newRow("markup of the program escaped")
            << ">Exception<['ValueError', '<b>bad</b> & worse', %1, '7', '<module>']"
            << "<qt>An exception ValueError: &lt;b&gt;bad&lt;/b&gt; &amp; worse was raised in function "
               "<tt>&lt;module&gt;</tt>  in:<br>%2 at line 7.</qt>"
            << true;
        QTest::newRow("without a function") << ">Exception<['KeyError', 'x', %1, '7', '']"
                                            << "<qt>An exception KeyError: x was raised  in:<br>%2 at line 7.</qt>" << true;
        QTest::newRow("without frames") << ">Exception<['SystemError', '<i>odd</i>']"
                                        << "<qt>An exception SystemError: &lt;i&gt;odd&lt;/i&gt; was raised.</qt>" << false;
    }

    void exceptionBox()
    {
        QFETCH(QString, report);
        QFETCH(QString, text);
        QFETCH(bool, marks);
        startRun();
        const qint64 first = f.fixture.lastStartedPid();
        f.debug->continueExecution();
        bool markedWhileShown = false;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            f.fixture.modal.boxes.append(request);
            // The mark stays while the box is read, past the time after which a
            // program that runs on loses its mark.
            QTest::qWait(300);
            markedWhileShown = DebugFixture::markedLineCount() > 0;
            return 0;
        });
        reply(marks ? report.arg(quoted(script)) : report);
        f.fixture.modal.install();
        QCOMPARE(f.fixture.modal.boxes.size(), 1);
        QCOMPARE(f.fixture.modal.boxes.at(0).caption, QStringLiteral("Exception"));
        QCOMPARE(f.fixture.modal.boxes.at(0).text, marks ? text.arg(script) : text);
        QCOMPARE(markedWhileShown, marks);
        // Closing the box ends the run: no mark is left and the interpreter restarts.
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        QVERIFY(!f.debug->isDebugging());
        QTRY_VERIFY(f.fixture.lastStartedPid() != first);
    }

    void syntaxErrorBox()
    {
        startRun();
        f.debug->continueExecution();
        bool placed = false;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            f.fixture.modal.boxes.append(request);
            Editor *editor = f.current();
            placed = placed
                     || (editor->cursorLine() == 6 && editor->cursorColumn() == 4
                         && DebugFixture::markedLines(editor).value(0).first == 6);
            return 0;
        });
        const qint64 first = f.fixture.lastStartedPid();
        reply(QStringLiteral(">Syntax<[%1, '7', '4', 'invalid <syntax>']").arg(quoted(script)));
        // The next report comes from the interpreter started after the first, for a
        // run of its own.
        QTRY_VERIFY(f.fixture.lastStartedPid() != first);
        startRun();
        f.debug->continueExecution();
        reply(QStringLiteral(">Syntax<[]"));
        f.fixture.modal.install();
        QCOMPARE(f.fixture.modal.boxes.size(), 2);
        QCOMPARE(f.fixture.modal.boxes.at(0).caption, QStringLiteral("invalid <syntax>"));
        QCOMPARE(f.fixture.modal.boxes.at(0).text,
                 QStringLiteral("<qt>A syntax error ' invalid &lt;syntax&gt; ' was found in:<br>%1 at line 7.</qt>")
                     .arg(script));
        QVERIFY(placed);
        QCOMPARE(f.fixture.modal.boxes.at(1).caption, QStringLiteral("Syntax Error"));
        QCOMPARE(f.fixture.modal.boxes.at(1).text,
                 QStringLiteral("There was a syntax error but no other information is available."));
        QCOMPARE(DebugFixture::markedLineCount(), 0);
        QVERIFY(!f.debug->isDebugging());
    }

    void projectRunsDebugTheTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("runs");
        // The refusal's box, the project folder written as %1.
        QTest::addColumn<QString>("box");
        QTest::newRow("inside") << "/main.py" << true << QString();
        QTest::newRow("outside") << "/../prog.py" << false
                                 << "Can't debug the target\n/../prog.py\nIt lies outside the project folder.";
        // Inside, but the look-alike of a name that is no UTF-8 beside it.
        QTest::newRow("a look-alike inside")
            << "/bad\uFFFD.py" << false
            << "Can't&nbsp;use&nbsp;<b>'%1/bad\uFFFD.py'</b>:<br><b>'%1/bad\\xFF.py'</b>&nbsp;beside&nbsp;it&nbsp;would"
               "&nbsp;be&nbsp;taken&nbsp;for&nbsp;it,&nbsp;as&nbsp;that&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8.<br>Rename"
               "&nbsp;that&nbsp;one&nbsp;with&nbsp;another&nbsp;program.";
    }

    void projectRunsDebugTheTarget()
    {
        QFETCH(QString, target);
        QFETCH(bool, runs);
        QFETCH(QString, box);
        const QString folder = f.fixture.dir.filePath(QStringLiteral("demo"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray odd = QFile::encodeName(folder) + "/bad\xff.py";
        const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // The name the toolkit's removal leaves.
        const auto removed = qScopeGuard([&odd] { ::unlink(odd.constData()); });
        f.write(QStringLiteral("demo/bad\uFFFD.py"), "x = 2\n");
        const QString main = f.write(QStringLiteral("demo/main.py"), "x = 1\n");
        const QString project = f.write(
            QStringLiteral("demo/demo.pro"),
            QStringLiteral("<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"demo\" "
                           "target=\"%1\">\n        <pyfile name=\"main.py\" type=\"file\"/>\n    </project>\n"
                           "</ravoproject>")
                .arg(target)
                .toUtf8());
        Project::self()->load(project);
        QVERIFY2(Project::self()->isOpen(), "the project file did not load");
        QVERIFY(enabled("NBDebug/debugProject"));
        // An editor's markers are not the project's breakpoints.
        f.open(script, {3});
        f.fixture.modal.clear();
        // A step command with a project open debugs the project.
        f.debug->singleStep();
        if (!runs) {
            QCOMPARE(f.fixture.modal.boxes.size(), 1);
            QCOMPARE(f.fixture.modal.boxes.at(0).text, box.contains("%1") ? box.arg(folder) : box);
            QVERIFY(!f.debug->isDebugging());
            QVERIFY(f.fixture.roundTrip(QStringLiteral("marker")));
            QCOMPARE(sent(), QByteArray("marker\n"));
            return;
        }
        QTRY_COMPARE(sent(), QStringLiteral(">Load<([%1],[%2, %3])\n>Step<\n")
                                 .arg(quoted(main), quoted(folder), quoted(folder + target))
                                 .toUtf8());
        // Frames below the project folder are listed by their project path.
        reply(QStringLiteral(">Line<[%1, '1', '<module>']").arg(quoted(main)));
        QCOMPARE(f.frameRows(), QStringList({"#0 in <module>() at main.py:1"}));
    }

    void exitReportEndsTheRun()
    {
        startRun();
        f.debug->continueExecution();
        reply(QStringLiteral(">Exit<0"));
        QCOMPARE(f.fixture.modal.boxes.size(), 1);
        QCOMPARE(f.fixture.modal.boxes.at(0).text,
                 QStringLiteral("The script being debugged terminated with an exit status of 0."));
        QVERIFY(!f.debug->isDebugging());
        QVERIFY(!enabled("NBDebug/stopDebug"));
        QVERIFY(enabled("NBDebug/singleStep"));
    }
};

NB_TEST_MAIN(TestNBDebugManager)
#include "tst_nbdebugmanager.moc"
