// The debugger script on the real interpreter, driven through the process manager.

#include "tests/debugger/managerfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace ravo;

namespace {

const QString python = QStringLiteral("/usr/bin/python");

const char program[] = "import os, sys\n"                 // 1
                       "\n"                               // 2
                       "def square(n):\n"                 // 3
                       "    result = n * n\n"             // 4
                       "    return result\n"              // 5
                       "\n"                               // 6
                       "values = {'a': 1, 'b': [2]}\n"    // 7
                       "total = 0\n"                      // 8
                       "for i in range(3):\n"             // 9
                       "    total += square(i)\n"         // 10
                       "print('args', sys.argv[1:], os.getcwd())\n" // 11
                       "print('total', total)\n"          // 12
                       "sys.exit(3)\n";                   // 13

const char failing[] = "def f():\n"        // 1
                       "    return 1 / 0\n" // 2
                       "f()\n";            // 3

const char waiting[] = "import os, time\n"                                         // 1
                       "while not os.path.exists('go'):\n"                         // 2
                       "    time.sleep(0.02)\n"                                    // 3
                       "x = 1\n"                                                   // 4
                       "x = 2\n";                                                  // 5

} // namespace

class TestNBDebugger : public QObject
{
    Q_OBJECT
private:
    ManagerFixture fixture;

    QString write(const QString &name, const QByteArray &text)
    {
        QFile file(fixture.dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return file.fileName();
    }

    // Runs one execution command and waits for its report: a reply, or the box of
    // the exit report. Exactly one comes.
    QString execute(void (NBPythonManager::*command)())
    {
        const auto count = [this]() {
            qsizetype found = fixture.modal.boxes.size();
            for (const QString &reply : std::as_const(fixture.record.replies))
                found += reply.startsWith(QLatin1String("sysPath")) ? 0 : 1;
            return found;
        };
        const qsizetype before = count();
        const qsizetype boxes = fixture.modal.boxes.size();
        (fixture.manager->*command)();
        const auto reports = [&]() { return count() - before; };
        if (!QTest::qWaitFor([&]() { return reports() > 0; }, 20000))
            return QStringLiteral("no report");
        QTest::qWait(200);
        if (reports() != 1)
            return QStringLiteral("%1 reports").arg(reports());
        return fixture.modal.boxes.size() > boxes ? fixture.modal.boxes.constLast().text
                                                  : fixture.record.replies.constLast();
    }

    void startInterpreter()
    {
        fixture.start(python);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.running, QList<bool>{true}, 20000);
        QTRY_VERIFY(fixture.record.output.endsWith(QStringLiteral(">>> ")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QProcess check;
        check.start(python, {QStringLiteral("-c"), QStringLiteral("import PyQt6.QtCore")});
        if (!check.waitForFinished(30000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
            QSKIP("no interpreter with PyQt6 at /usr/bin/python");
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
        const QString path = write(QStringLiteral("prog.py"), program);
        // Breakpoints name files by any path; they are compared by the real one.
        QVERIFY(QFile::link(fixture.dir.path(), fixture.dir.filePath(QStringLiteral("link"))));
        const QString linked = fixture.dir.filePath(QStringLiteral("link/prog.py"));
        startInterpreter();

        fixture.manager->remoteLoad(path, {path}, QStringLiteral("a 'b c'"), QDir(fixture.dir.path()));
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
                     QStringLiteral("variables 1 0 values 'a'=1:Integer:3 'b'=[2]:List:10"));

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
        const QString path = write(QStringLiteral("prog.py"), program);
        startInterpreter();
        fixture.manager->remoteLoad(path, {path}, QString(), QDir(fixture.dir.path()));
        QCOMPARE(execute(&NBPythonManager::remoteStep), QStringLiteral("line %1:1:<module>:0").arg(path));
        QCOMPARE(execute(&NBPythonManager::remoteStepOver), QStringLiteral("line %1:3:<module>:0").arg(path));
    }

    void exception()
    {
        const QString path = write(QStringLiteral("boom.py"), failing);
        startInterpreter();
        fixture.manager->remoteLoad(path, {path}, QString(), QDir(fixture.dir.path()));
        QCOMPARE(execute(&NBPythonManager::remoteContinue),
                 QStringLiteral("except ZeroDivisionError|division by zero %1:2:f:0 %1:3:<module>:1").arg(path));
    }

    void syntaxError()
    {
        const QString path = write(QStringLiteral("bad.py"), "x = 1\ny = (\n");
        startInterpreter();
        fixture.manager->remoteLoad(path, {path}, QString(), QDir(fixture.dir.path()));
        const QString report = execute(&NBPythonManager::remoteStep);
        QVERIFY2(report.startsWith(QStringLiteral("syntax %1|2|").arg(path)), qPrintable(report));
        QVERIFY(report.endsWith(QStringLiteral("|y = (|set")));
    }

    void nothingLoaded()
    {
        startInterpreter();
        QCOMPARE(execute(&NBPythonManager::remoteContinue), QStringLiteral("except RuntimeError|No program is loaded. "));
    }

    void breakpointWhileRunning()
    {
        const QString path = write(QStringLiteral("wait.py"), waiting);
        startInterpreter();
        fixture.manager->remoteLoad(path, {path}, QString(), QDir(fixture.dir.path()));
        fixture.manager->remoteContinue();
        QTest::qWait(300);
        QVERIFY(fixture.record.replies.size() == 1); // only the module path
        fixture.manager->remoteBreakpoint(path, 5, true);
        // The script takes breakpoints on a thread of their own, at once.
        QTest::qWait(500);
        QVERIFY(!write(QStringLiteral("go"), "").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.replies.constLast(), QStringLiteral("line %1:5:<module>:0").arg(path),
                                  20000);
    }

    void missingQtModule()
    {
        QTemporaryDir shadow;
        QVERIFY(QDir(shadow.path()).mkpath(QStringLiteral("PyQt6")));
        QFile module(shadow.filePath(QStringLiteral("PyQt6/__init__.py")));
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("raise ImportError('no Qt here')\n");
        module.close();
        fixture.start(python, {{"PYTHONPATH", shadow.path().toLocal8Bit()}});
        QTRY_COMPARE_WITH_TIMEOUT(fixture.modal.boxes.size(), 1, 20000);
        QCOMPARE(fixture.modal.boxes.at(0).caption, QStringLiteral("Qt Installation"));
    }
};

NB_TEST_MAIN(TestNBDebugger)
#include "tst_nbdebugger.moc"
