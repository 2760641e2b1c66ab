// The debugger script on the real interpreter, driven through the process manager.

#include "tests/common/python.h"
#include "tests/debugger/hostilenames.h"
#include "tests/debugger/managerfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace ravo;

namespace {

const QString debuggerPython = QStringLiteral("/usr/bin/python");

const char debuggedProgram[] = "import os, sys\n"                 // 1
                       "\n"                               // 2
                       "def square(n):\n"                 // 3
                       "    result = n * n\n"             // 4
                       "    return result\n"              // 5
                       "\n"                               // 6
                       "values = {'a': 1, 'b.c': {'d': 2}}\n" // 7
                       "total = 0\n"                      // 8
                       "for i in range(3):\n"             // 9
                       "    total += square(i)\n"         // 10
                       "print('args', sys.argv[1:], os.getcwd())\n" // 11
                       "print('total', total)\n"          // 12
                       "sys.exit(3)\n";                   // 13

const char debuggedFailing[] = "def f():\n"        // 1
                       "    return 1 / 0\n" // 2
                       "f()\n";            // 3

// Says its process's id, then holds the interpreter's lock until it gets SIGUSR1: no
// other thread of the process runs meanwhile, so what comes on the connection then is
// not read before the program ends.
const char holding[] = "import os, signal, sys\n"                                  // 1
                       "released = []\n"                                          // 2
                       "signal.signal(signal.SIGUSR1, lambda *_: released.append(1))\n" // 3
                       "interval = sys.getswitchinterval()\n"                     // 4
                       "sys.setswitchinterval(1000)\n"                            // 5
                       "print('holding', os.getpid(), flush=True)\n"              // 6
                       "while not released:\n"                                    // 7
                       "    pass\n"                                               // 8
                       "sys.setswitchinterval(interval)\n";                       // 9

// Says it runs, then passes line 5 until a breakpoint there stops it.
const char looping[] = "import time\n"                                             // 1
                       "print('running', flush=True)\n"                            // 2
                       "while True:\n"                                             // 3
                       "    time.sleep(0.02)\n"                                    // 4
                       "    x = 1\n";                                              // 5

// An exception leaving a slot: PyQt ends the process unless sys.excepthook is set.
const char slotRaising[] = "from PyQt6.QtCore import QTimer\n"            // 1
                           "from PyQt6.QtGui import QGuiApplication\n"    // 2
                           "\n"                                           // 3
                           "def on_timeout():\n"                          // 4
                           "    raise ValueError('bad value')\n"          // 5
                           "\n"                                           // 6
                           "app = QGuiApplication([])\n"                  // 7
                           "QTimer.singleShot(0, on_timeout)\n"           // 8
                           "app.exec()\n"                                 // 9
                           "print('after the loop')\n";                   // 10

// Output that looks like replies, then a breakpoint that must still stop.
const char forging[] = "print('<td>Exit</td>')\n"         // 1
                       "print('<i>Syntax</i>')\n"         // 2
                       "print('<td>Line</td>')\n"         // 3
                       "print('>Exit<0')\n"               // 4
                       "x = 1\n"                          // 5
                       "print('done')\n";                 // 6

// A child that returns normally, a parent that waits for it.
const char forking[] = "import os\n"                                   // 1
                       "pid = os.fork()\n"                             // 2
                       "if pid == 0:\n"                                // 3
                       "    print('child', flush=True)\n"              // 4
                       "else:\n"                                       // 5
                       "    os.waitpid(pid, 0)\n"                      // 6
                       "    print('parent after the child')\n";        // 7

// Writes to standard error and ends.
const char lastWords[] = "import sys\n"                          // 1
                         "sys.stderr.write('last words\\n')\n";  // 2

// What the pipe that the process `pid` writes its standard output into holds, unread by
// this process, which reads it: copied from the pipe (tee), not taken, so that the
// window's loop still reads it all later, in one go.
QByteArray unreadOutput(qint64 pid)
{
    // A descriptor's link names its pipe ("pipe:[inode]") as it stands.
    const auto linkOf = [](const QByteArray &path) {
        char target[64];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        return n > 0 ? QByteArray(target, int(n)) : QByteArray();
    };
    const QByteArray pipe = linkOf("/proc/" + QByteArray::number(pid) + "/fd/1");
    int readEnd = -1;
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
        if (pipe.startsWith("pipe:") && linkOf("/proc/self/fd/" + fd.toLatin1()) == pipe)
            readEnd = fd.toInt();
    }
    int copy[2];
    if (readEnd < 0 || ::pipe2(copy, O_NONBLOCK | O_CLOEXEC) != 0)
        return QByteArray();
    QByteArray held;
    if (::tee(readEnd, copy[1], 1 << 16, SPLICE_F_NONBLOCK) > 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(copy[0], buffer, sizeof buffer)) > 0;)
            held.append(buffer, n);
    }
    ::close(copy[0]);
    ::close(copy[1]);
    return held;
}

const char reading[] = "text = input()\n"  // 1
                       "print(text)\n";    // 2

// A thread that reaches breakpoint() while the main thread stands at a breakpoint.
const char threaded[] = "import threading, time\n"                              // 1
                        "def worker():\n"                                       // 2
                        "    time.sleep(0.5)\n"                                 // 3
                        "    wv = 'worker'\n"                                   // 4
                        "    breakpoint()\n"                                    // 5
                        "    wv2 = 2\n"                                         // 6
                        "t = threading.Thread(target=worker, name='worker'); t.start()\n" // 7
                        "mv = 1\n"                                              // 8
                        "time.sleep(1)\n"                                       // 9
                        "mv2 = 2\n"                                             // 10
                        "t.join()\n"                                            // 11
                        "print('end')\n";                                       // 12

// Two tasks of a pool that reach breakpoint() together.
const char pooled[] = "import concurrent.futures\n"                               // 1
                      "def task(n):\n"                                           // 2
                      "    value = n * 10\n"                                     // 3
                      "    breakpoint()\n"                                       // 4
                      "    return value\n"                                       // 5
                      "with concurrent.futures.ThreadPoolExecutor(2, thread_name_prefix='task') as pool:\n" // 6
                      "    results = list(pool.map(task, [1, 2]))\n"             // 7
                      "print('end', results)\n";                                 // 8

// Looks for what the debugger's connection token could be read back from.
const char prying[] = "import os, sys\n"                                                    // 1
                      "print('environment', sorted(os.environ.items()))\n"                 // 2
                      "print('process environment', open('/proc/self/environ', 'rb').read())\n" // 3
                      "print('command line', open('/proc/self/cmdline', 'rb').read())\n"   // 4
                      "print('input', repr(sys.stdin.read()), os.read(0, 4096))\n"          // 5
                      "for name in sorted(os.listdir('/proc/self/fd')):\n"                 // 6
                      "    try:\n"                                                         // 7
                      "        print('descriptor', name, os.readlink('/proc/self/fd/' + name),\n" // 8
                      "              os.pread(int(name), 4096, 0))\n"                      // 9
                      "    except OSError:\n"                                              // 10
                      "        pass\n";                                                    // 11

} // namespace

class TestNBDebugger : public QObject
{
    Q_OBJECT
private:
    ManagerFixture fixture;
    int m_reports = 0;

    // Runs one execution command and waits for its report: a reply, or the box of
    // the exit report. Exactly one comes: a second would come before the answer to
    // what is asked next, the output of a statement after a stop, the restarted
    // interpreter's prompt after the end.
    QString execute(const std::function<void()> &command)
    {
        const auto count = [this]() {
            qsizetype found = fixture.modal.boxes.size();
            for (const QString &reply : std::as_const(fixture.record.replies))
                found += reply.startsWith(QLatin1String("sysPath")) ? 0 : 1;
            return found;
        };
        const qsizetype before = count();
        const qsizetype boxes = fixture.modal.boxes.size();
        const qsizetype starts = fixture.record.running.size();
        command();
        const auto reports = [&]() { return count() - before; };
        if (!QTest::qWaitFor([&]() { return reports() > 0; }, 20000))
            return QStringLiteral("no report");
        const bool ended = fixture.modal.boxes.size() > boxes;
        const QString report = ended ? fixture.modal.boxes.constLast().text : fixture.record.replies.constLast();
        bool answered = false;
        if (ended) {
            answered = QTest::qWaitFor([&] { return fixture.record.running.size() >= starts + 2 && fixture.record.running.constLast()
                                                    && fixture.record.output.endsWith(QStringLiteral(">>> ")); },
                                       20000);
        } else {
            const QString mark = QStringLiteral("after report %1").arg(++m_reports);
            fixture.manager->remoteStatement(QStringLiteral("print('%1')").arg(mark));
            answered = QTest::qWaitFor([&] { return fixture.record.output.contains(mark + QLatin1Char('\n')); }, 20000);
        }
        if (!answered)
            return QStringLiteral("no answer after the report ") + report;
        if (reports() != 1)
            return QStringLiteral("%1 reports").arg(reports());
        return report;
    }

    // Loads `path` and starts it with a step: its stop at the program's first line.
    QString load(const QString &path, const QString &arguments = QString())
    {
        return execute([&] {
            fixture.manager->remoteLoad(path, {path}, arguments, QDir(fixture.dir.path()));
            fixture.manager->remoteStep();
        });
    }

    QString execute(void (NBPythonManager::*command)())
    {
        NBPythonManager *manager = fixture.manager;
        return execute([manager, command] { (manager->*command)(); });
    }

    void startInterpreter()
    {
        fixture.start(debuggerPython);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.running, QList<bool>{true}, 20000);
        QTRY_VERIFY(fixture.record.output.endsWith(QStringLiteral(">>> ")));
    }

    // Loads the looping program and lets it run: it has said so.
    QString runLoopingProgram()
    {
        const QString path = fixture.write(QStringLiteral("loop.py"), looping);
        startInterpreter();
        if (load(path) != QStringLiteral("line %1:1:<module>:0").arg(path))
            return QString();
        fixture.manager->remoteContinue();
        if (!QTest::qWaitFor([this] { return fixture.record.output.contains(QStringLiteral("running\n")); }, 20000))
            return QString();
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(debuggerPython, "PyQt6.QtCore");
        fixture.setUpOnce();
    }
    void cleanup() { fixture.tearDown(); }

    void console()
    {
        startInterpreter();
        QVERIFY(fixture.record.replies.value(0).startsWith(QStringLiteral("sysPath |")));
        fixture.record.output.clear();
        fixture.manager->remoteStatement(QStringLiteral("6*7"));
        QTRY_COMPARE(fixture.record.output, QStringLiteral("42\n>>> "));

        fixture.record.output.clear();
        fixture.manager->remoteStatement(QStringLiteral("def f(x):"));
        fixture.manager->remoteStatement(QStringLiteral("    return x + 'é'"));
        fixture.manager->remoteStatement(QString());
        fixture.manager->remoteStatement(QStringLiteral("f('€')"));
        QTRY_COMPARE(fixture.record.output, QStringLiteral("... ... >>> '€é'\n>>> "));

        // Errors go to standard error, which reaches the console too.
        fixture.record.output.clear();
        fixture.manager->remoteStatement(QStringLiteral("undefined_name"));
        QTRY_VERIFY(fixture.record.output.contains(QStringLiteral("NameError")));
        QTRY_VERIFY(fixture.record.output.contains(QStringLiteral(">>> ")));
        // The console's names are its own.
        fixture.record.output.clear();
        fixture.manager->remoteStatement(QStringLiteral("__name__"));
        QTRY_COMPARE(fixture.record.output, QStringLiteral("'__console__'\n>>> "));
    }

    void debugRun()
    {
        const QString path = fixture.write(QStringLiteral("prog.py"), debuggedProgram);
        // Breakpoints name files by any path; they are compared by the real one.
        QVERIFY(QFile::link(fixture.dir.path(), fixture.dir.filePath(QStringLiteral("link"))));
        const QString linked = fixture.dir.filePath(QStringLiteral("link/prog.py"));
        startInterpreter();

        QCOMPARE(load(path, QStringLiteral("a 'b c'")), QStringLiteral("line %1:1:<module>:0").arg(path));
        fixture.manager->remoteBreakpoint(linked, 4, true);
        fixture.manager->remoteBreakpoint(path, 8, true);
        fixture.manager->remoteBreakpoint(path, 8, false);
        QCOMPARE(execute(&NBPythonManager::remoteContinue),
                 QStringLiteral("line %1:4:square:0 %1:10:<module>:1").arg(path));

        fixture.manager->remoteVariables(0, NBPyVariable::Locals);
        QTRY_COMPARE(fixture.record.replies.constLast(), QStringLiteral("variables 0 0  n=0:Integer:3"));
        fixture.manager->remoteVariables(1, NBPyVariable::Globals);
        QTRY_VERIFY(fixture.record.replies.constLast().startsWith(QStringLiteral("variables 1 0  ")));
        QStringList names;
        for (const NBPyVariable &variable : fixture.record.lastVariables)
            names << variable.name + QLatin1Char(':') + variable.type;
        QVERIFY2(names.contains(QStringLiteral("values:Dictionary")), qPrintable(names.join(QLatin1Char(' '))));
        QVERIFY(names.contains(QStringLiteral("total:Integer")));
        QVERIFY(names.contains(QStringLiteral("os:Module")));
        QVERIFY(!names.contains(QStringLiteral("square:Function"))); // a hidden type
        // The module's locals are its globals: the views hide them.
        fixture.manager->remoteVariables(1, NBPyVariable::Locals);
        QTRY_VERIFY(fixture.record.replies.constLast().startsWith(QStringLiteral("variables 0 1  ")));
        fixture.manager->remoteVariables(1, NBPyVariable::Globals, false, QStringLiteral("values"));
        QTRY_COMPARE(fixture.record.replies.constLast(),
                     QStringLiteral("variables 1 0 values 'a'=1:Integer:3 'b.c'={'d': 2}:Dictionary:11"));
        // A key with a point in it is one step of the path.
        fixture.manager->remoteVariables(1, NBPyVariable::Globals, false, QStringLiteral("values.'b.c'"));
        QTRY_COMPARE(fixture.record.replies.constLast(), QStringLiteral("variables 1 0 values.'b.c' 'd'=2:Integer:3"));

        QCOMPARE(execute(&NBPythonManager::remoteStepOver),
                 QStringLiteral("line %1:5:square:0 %1:10:<module>:1").arg(path));
        // Back in the caller.
        QVERIFY(execute(&NBPythonManager::remoteStep).startsWith(QStringLiteral("line %1:").arg(path)));
        QCOMPARE(fixture.record.lastTrace.size(), 1);
        QCOMPARE(fixture.record.lastTrace.at(0).function, QStringLiteral("<module>"));
        // Into the call on the next round.
        QCOMPARE(execute(&NBPythonManager::remoteContinue),
                 QStringLiteral("line %1:4:square:0 %1:10:<module>:1").arg(path));
        fixture.manager->remoteVariables(0, NBPyVariable::Locals);
        QTRY_COMPARE(fixture.record.replies.constLast(), QStringLiteral("variables 0 0  n=1:Integer:3"));

        fixture.manager->remoteBreakpoint(linked, 4, false);
        fixture.record.output.clear();
        QCOMPARE(execute(&NBPythonManager::remoteContinue),
                 QStringLiteral("The script being debugged terminated with an exit status of 3."));
        QVERIFY(fixture.record.output.contains(
            QStringLiteral("args ['a', 'b c'] %1\ntotal 5\n").arg(QDir(fixture.dir.path()).canonicalPath())));
        // The exit restarts the interpreter, which connects again.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.running, (QList<bool>{true, false, true}), 20000);
    }

    void stepFromTheStart()
    {
        const QString path = fixture.write(QStringLiteral("prog.py"), debuggedProgram);
        startInterpreter();
        QCOMPARE(load(path), QStringLiteral("line %1:1:<module>:0").arg(path));
        QCOMPARE(execute(&NBPythonManager::remoteStep), QStringLiteral("line %1:3:<module>:0").arg(path));
        QCOMPARE(execute(&NBPythonManager::remoteStepOver), QStringLiteral("line %1:7:<module>:0").arg(path));
    }

    // The load starts nothing: the first command does, after the breakpoints, so a
    // continue stops at one on the first line, and so does one after a docstring.
    void continueFromTheLoad_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("breakpoint");
        QTest::newRow("first line") << QByteArray("x = 1\nx = 2\n") << 1;
        QTest::newRow("after a docstring") << QByteArray("\"\"\"Doc.\"\"\"\nx = 1\nx = 2\n") << 2;
    }
    void continueFromTheLoad()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, breakpoint);
        const QString path = fixture.write(QStringLiteral("prog.py"), source);
        startInterpreter();
        QCOMPARE(execute([&] {
                     fixture.manager->remoteLoad(path, {path}, QString(), QDir(fixture.dir.path()));
                     fixture.manager->remoteBreakpoint(path, unsigned(breakpoint), true);
                     fixture.manager->remoteContinue();
                 }),
                 QStringLiteral("line %1:%2:<module>:0").arg(path).arg(breakpoint));
        QCOMPARE(execute(&NBPythonManager::remoteContinue),
                 QStringLiteral("The script being debugged terminated with an exit status of 0."));
    }

    // Each run ends with one report in the given form; %1 is the program's path.
    void runs_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("breakpoint");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("output");
        QTest::newRow("exception") << QByteArray(debuggedFailing) << 0
                                   << "except ZeroDivisionError|division by zero %1:2:f:0 %1:3:<module>:1" << QString();
        QTest::newRow("exception in a slot")
            << QByteArray(slotRaising) << 0 << "except ValueError|bad value %1:5:on_timeout:0" << QString();
        QTest::newRow("output like replies")
            << QByteArray(forging) << 5 << "line %1:5:<module>:0"
            << "<td>Exit</td>\n<i>Syntax</i>\n<td>Line</td>\n>Exit<0\n";
        QTest::newRow("fork") << QByteArray(forking) << 0
                              << "The script being debugged terminated with an exit status of 0."
                              << "child\nparent after the child\n";
        QTest::newRow("input") << QByteArray(reading) << 0
                               << "except EOFError|EOF when reading a line %1:1:<module>:0" << QString();
    }
    void runs()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, breakpoint);
        QFETCH(QString, report);
        QFETCH(QString, output);
        const QString path = fixture.write(QStringLiteral("prog.py"), source);
        startInterpreter();
        QCOMPARE(load(path), QStringLiteral("line %1:1:<module>:0").arg(path));
        if (breakpoint)
            fixture.manager->remoteBreakpoint(path, unsigned(breakpoint), true);
        fixture.record.output.clear();
        QCOMPARE(execute(&NBPythonManager::remoteContinue), report.contains(QLatin1String("%1")) ? report.arg(path) : report);
        QVERIFY2(fixture.record.output.contains(output), qPrintable(fixture.record.output));
        // No other box, such as the question after an interpreter's death (execute
        // waited for the answer after the report).
        QCOMPARE(fixture.modal.boxes.size(), report.startsWith(QLatin1String("The ")) ? 1 : 0);
    }

    // Console text that looks like a reply is shown, and the interpreter lives on.
    void consoleOutputLikeReplies()
    {
        startInterpreter();
        fixture.record.output.clear();
        fixture.manager->remoteStatement(QStringLiteral("print('<td>Exit</td>'); print('>Exit<0')"));
        QTRY_COMPARE(fixture.record.output, QStringLiteral("<td>Exit</td>\n>Exit<0\n>>> "));
        QVERIFY(fixture.modal.boxes.isEmpty());
        QCOMPARE(fixture.record.running, QList<bool>{true});
    }

    void syntaxError()
    {
        const QString path = fixture.write(QStringLiteral("bad.py"), "x = 1\ny = (\n");
        startInterpreter();
        const QString report = load(path);
        QVERIFY2(report.startsWith(QStringLiteral("syntax %1|2|").arg(path)), qPrintable(report));
        QVERIFY(report.endsWith(QStringLiteral("|y = (|set")));
    }

    void nothingLoaded()
    {
        startInterpreter();
        QCOMPARE(execute(&NBPythonManager::remoteContinue), QStringLiteral("except RuntimeError|No program is loaded. "));
    }

    // The script takes breakpoints on a thread of their own, while the program runs.
    void breakpointWhileRunning()
    {
        const QString path = runLoopingProgram();
        QVERIFY(!path.isEmpty());
        QCOMPARE(fixture.record.replies.size(), 2); // the module path and the first stop
        fixture.manager->remoteBreakpoint(path, 5, true);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.replies.constLast(), QStringLiteral("line %1:5:<module>:0").arg(path),
                                  20000);
        QCOMPARE(fixture.record.replies.size(), 3);
    }

    // A statement typed while the program runs is run when it stops at a breakpoint,
    // or before its end is reported, even when the program ends before the interpreter
    // has looked at what came.
    void statementWhileRunning_data()
    {
        QTest::addColumn<bool>("stops");
        QTest::newRow("stop") << true;
        QTest::newRow("end") << false;
    }
    void statementWhileRunning()
    {
        QFETCH(bool, stops);
        QString path;
        qint64 pid = 0;
        if (stops) {
            path = runLoopingProgram();
            QVERIFY(!path.isEmpty());
        } else {
            path = fixture.write(QStringLiteral("hold.py"), holding);
            startInterpreter();
            QCOMPARE(load(path), QStringLiteral("line %1:1:<module>:0").arg(path));
            fixture.manager->remoteContinue();
            static const QRegularExpression said(QStringLiteral("holding (\\d+)\n"));
            QVERIFY(QTest::qWaitFor([&] { return said.match(fixture.record.output).hasMatch(); }, 20000));
            pid = said.match(fixture.record.output).captured(1).toLongLong();
        }
        fixture.manager->remoteStatement(QStringLiteral("print('from the console')"));
        if (stops)
            fixture.manager->remoteBreakpoint(path, 5, true);
        else
            QCOMPARE(::kill(pid_t(pid), SIGUSR1), 0);
        // On failure: the console's text, then the replies.
        const auto seen = [this] { return fixture.record.output + '|' + fixture.record.replies.join('|'); };
        QTRY_VERIFY2_WITH_TIMEOUT(fixture.record.output.contains(QStringLiteral("from the console\n>>> ")),
                                  qPrintable(seen()), 20000);
        if (stops)
            QTRY_COMPARE_WITH_TIMEOUT(fixture.record.replies.constLast(),
                                      QStringLiteral("line %1:5:<module>:0").arg(path), 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(fixture.modal.boxes.size(), 1, 20000);
    }

    // What the program writes to standard error before it ends is shown before its
    // end is reported, which stops the interpreter, however late the window's loop
    // comes to read it: here the loop stands still until both wait in the pipe.
    void standardErrorBeforeTheEnd()
    {
        const QString path = fixture.write(QStringLiteral("words.py"), lastWords);
        startInterpreter();
        QCOMPARE(load(path), QStringLiteral("line %1:1:<module>:0").arg(path));
        const auto *interpreter = fixture.manager->findChild<QProcess *>();
        QVERIFY(interpreter);
        fixture.manager->remoteContinue();
        const QDeadlineTimer deadline(20000);
        QByteArray unread;
        while (!(unread = unreadOutput(interpreter->processId())).contains(">Exit<") && !deadline.hasExpired())
            QThread::msleep(10);
        QVERIFY2(unread.contains("last words\n") && unread.contains(">Exit<"), unread.constData());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.modal.boxes.size(), 1, 20000);
        QVERIFY2(fixture.record.output.contains(QStringLiteral("last words\n")), qPrintable(fixture.record.output));
    }

    // A hostile name as the program's file, its breakpoint's file, its argument and a
    // watch name: each reaches the interpreter as it is and comes back so, and none
    // runs as a statement.
    void hostileNames_data() { HostileNames::addRows(false); }
    void hostileNames()
    {
        QFETCH(QString, name);
        const QString path = fixture.write(name, "import sys\n"
                                                 "x = 1\n"
                                                 "x = 2\n"
                                                 "print('argument', ' '.join(map('{:x}'.format, map(ord, sys.argv[1]))))\n");
        QVERIFY(!path.isEmpty());
        startInterpreter();
        const QChar quote = name.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
        const bool quotable = !name.contains(quote);
        QCOMPARE(load(path, quotable ? quote + name + quote : QStringLiteral("x")),
                 QStringLiteral("line %1:1:<module>:0").arg(path));
        fixture.manager->remoteVariables(0, NBPyVariable::Locals, false, name);
        QTRY_COMPARE(fixture.record.replies.constLast(), QStringLiteral("variables 0 1 %1 ").arg(name));
        fixture.manager->remoteBreakpoint(path, 3, true);
        fixture.record.output.clear();
        QCOMPARE(execute(&NBPythonManager::remoteContinue), QStringLiteral("line %1:3:<module>:0").arg(path));
        QCOMPARE(execute(&NBPythonManager::remoteContinue),
                 QStringLiteral("The script being debugged terminated with an exit status of 0."));
        QStringList codes;
        for (const char32_t c : (quotable ? name : QStringLiteral("x")).toUcs4())
            codes << QString::number(uint(c), 16);
        QVERIFY2(fixture.record.output.contains(QStringLiteral("argument ") + codes.join(QLatin1Char(' ')) + '\n'),
                 qPrintable(fixture.record.output));
        QVERIFY(!fixture.record.output.contains(QStringLiteral("INJECTED")));
    }

    // A thread that comes to a stop while another stands at one waits until that one
    // goes on, and then reports its own: each command gets one report, every stop is
    // reported once, and commands at a thread's stop let that thread go on, the main
    // thread going on as its own last stop told it.
    void threadsStopOneAtATime_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("breakpoint");
        QTest::addColumn<QString>("commands"); // c continue, n step over
        // Each report: the innermost frame's line and function and the thread when it
        // is not the main one, or the end.
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<bool>("ordered");
        QTest::newRow("breakpoint() in a thread while the main one stands")
            << QByteArray(threaded) << 9 << "cnnnnn"
            << QStringList{"9 <module>", "5 worker worker", "10 <module>", "11 <module>", "12 <module>", "end 0"}
            << true;
        QTest::newRow("breakpoint() in two tasks of a pool")
            << QByteArray(pooled) << 0 << "ccc"
            << QStringList{"4 task task_0", "4 task task_1", "end 0"} << false;
    }
    void threadsStopOneAtATime()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, breakpoint);
        QFETCH(QString, commands);
        QFETCH(QStringList, reports);
        QFETCH(bool, ordered);
        const QString path = fixture.write(QStringLiteral("threads.py"), source);
        startInterpreter();
        QCOMPARE(execute([&] {
                     fixture.manager->remoteLoad(path, {path}, QString(), QDir(fixture.dir.path()));
                     fixture.manager->remoteStep();
                 }),
                 QStringLiteral("line %1:1:<module>:0").arg(path));
        if (breakpoint)
            fixture.manager->remoteBreakpoint(path, unsigned(breakpoint), true);
        fixture.record.output.clear();
        QStringList seen;
        for (const QChar command : std::as_const(commands)) {
            // execute() fails on a command that gets no report or two.
            const QString report = execute(command == QLatin1Char('c') ? &NBPythonManager::remoteContinue
                                                                       : &NBPythonManager::remoteStepOver);
            if (report.startsWith(QLatin1String("line "))) {
                const NBStackTrace frame = fixture.record.lastTrace.value(0);
                QCOMPARE(frame.file, path);
                seen << QStringLiteral("%1 %2 %3").arg(frame.line).arg(frame.function, fixture.record.lastThread).trimmed();
            } else {
                seen << (report == QLatin1String("The script being debugged terminated with an exit status of 0.")
                             ? QStringLiteral("end 0")
                             : report);
            }
        }
        if (!ordered) {
            std::sort(seen.begin(), seen.end());
            std::sort(reports.begin(), reports.end());
        }
        QCOMPARE(seen, reports);
        QVERIFY2(fixture.record.output.contains(QStringLiteral("end")), qPrintable(fixture.record.output));
    }

    // The token that signs the replies reaches the script where the program cannot read
    // it back: not in its environment, command line or standard input, nor in a
    // descriptor it finds open.
    void tokenOutOfTheProgramsReach()
    {
        QString raw;
        const QString path = fixture.write(QStringLiteral("pry.py"), prying);
        fixture.start(debuggerPython);
        connect(fixture.manager, &NBPythonManager::dataStdout, this, [&raw](const QString &text) { raw += text; });
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.running, QList<bool>{true}, 20000);
        QCOMPARE(load(path), QStringLiteral("line %1:1:<module>:0").arg(path));
        fixture.record.output.clear();
        QCOMPARE(execute(&NBPythonManager::remoteContinue),
                 QStringLiteral("The script being debugged terminated with an exit status of 0."));
        static const QRegularExpression signedReply(QStringLiteral(">SysPath<([0-9a-f]{32})\\["));
        const QString token = signedReply.match(raw).captured(1);
        QVERIFY2(!token.isEmpty(), qPrintable(raw.left(200)));
        const QString &output = fixture.record.output;
        QVERIFY2(output.contains(QStringLiteral("process environment b'")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("input '' b''")), qPrintable(output));
        QVERIFY(output.contains(QStringLiteral("descriptor 0 /dev/null")));
        QVERIFY2(!output.contains(token), qPrintable(output));
    }

    void missingQtModule()
    {
        QTemporaryDir shadow;
        QVERIFY(QDir(shadow.path()).mkpath(QStringLiteral("PyQt6")));
        QFile module(shadow.filePath(QStringLiteral("PyQt6/__init__.py")));
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("raise ImportError('no Qt here')\n");
        module.close();
        fixture.start(debuggerPython, {{"PYTHONPATH", shadow.path().toLocal8Bit()}});
        QTRY_COMPARE_WITH_TIMEOUT(fixture.modal.boxes.size(), 1, 20000);
        QCOMPARE(fixture.modal.boxes.at(0).caption, QStringLiteral("Qt Installation"));
    }
};

NB_TEST_MAIN(TestNBDebugger)
#include "tst_nbdebugger.moc"
