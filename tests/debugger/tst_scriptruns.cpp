// Scripts run in interpreters of their own, beside the console's interpreter.

#include "tests/debugger/managerfixture.h"
#include "tests/editors/fakeeditor.h"

#include "shell/shell.h"

#include <QFileInfo>
#include <QProcess>

using namespace ravo;

// Runs scripts through the manager of a real Shell and learns from the fake interpreter's recorded
// events which processes started, where, with which arguments, and that they ran.
class TestScriptRuns : public QObject
{
    Q_OBJECT
private:
    ManagerFixture fixture;
    Shell *shell = nullptr;

    // Start events of everything but the debugger script, that is the script runs; value(1) gives
    // an empty string for an event with fewer than two arguments, so such an event counts as a run
    // too.
    QList<FakeEvent> runs() const
    {
        QList<FakeEvent> found;
        for (const FakeEvent &event : fixture.events(QStringLiteral("start"))) {
            if (!event.argv.value(1).endsWith(QLatin1String("NBDebugger.py")))
                found.append(event);
        }
        return found;
    }

    // One QProcess child means only the console's interpreter.
    int processes() const { return int(fixture.manager->findChildren<QProcess *>().size()); }

    // Creates an empty file in the fixture folder and returns its absolute path, or an empty
    // string when it cannot be opened.
    QString script(const QString &name)
    {
        QFile file(fixture.dir.filePath(name));
        return file.open(QIODevice::WriteOnly) ? QFileInfo(file).absoluteFilePath() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        useFakeEditors();
        fixture.setUpOnce();
    }
    void init()
    {
        // The main window makes the manager, which starts the console's interpreter.
        fixture.start(ManagerFixture::fakePython(), {}, [this] {
            // Made inside the factory, so that it is the Shell that creates the manager and
            // becomes its parent.
            shell = new Shell(nullptr, "ravo::Shell");
            return NBPythonManager::self();
        });
        QCOMPARE(fixture.manager->parent(), shell);
        QTRY_COMPARE(fixture.record.running, QList<bool>{true});
    }
    void cleanup()
    {
        // Deleting the shell deletes the manager as its child, so only the pointer is cleared and
        // the fixture's tearDown is not used.
        delete shell;
        fixture.manager = nullptr;
    }

    void untitledEditorRunsNothing()
    {
        QVERIFY(Editors::self()->currentEditor()->fileName().isEmpty());
        fixture.manager->runScript();
        // Nothing starts beside the console's interpreter.
        QCOMPARE(processes(), 1);
        QVERIFY(fixture.modal.boxes.isEmpty());
    }

    // Two runs of the current file, each in its folder, with output nobody reads:
    // both finish, and their ends touch neither the console's interpreter nor the user.
    void runsBesideTheConsole()
    {
        const QString path = script(QStringLiteral("run.py"));
        Editors::self()->open(path);
        fixture.manager->runScript();
        fixture.manager->runScript();
        // Waits until both runs have reported that they ran.
        QTRY_COMPARE(fixture.events(QStringLiteral("ran")).size(), 2);
        const QList<FakeEvent> started = runs();
        QCOMPARE(started.size(), 2);
        for (const FakeEvent &run : started) {
            // Only -u and the path, since runScript passes no arguments.
            QCOMPARE(run.argv, (QStringList{QStringLiteral("-u"), path}));
            // Compared in canonical form, with links resolved, on both sides.
            QCOMPARE(run.cwd, QFileInfo(fixture.dir.path()).canonicalFilePath());
        }
        // Both run processes are gone once they finish, leaving the console's interpreter alone.
        QTRY_COMPARE(processes(), 1);
        QVERIFY(fixture.modal.boxes.isEmpty());
        QCOMPARE(fixture.record.running, QList<bool>{true});
        QVERIFY(fixture.manager->remoteRunning());
        fixture.manager->remoteStatement(QStringLiteral("still here"));
        // The console's interpreter still answers: the fake replies with "got" and the statement.
        QTRY_VERIFY(fixture.record.output.contains(QStringLiteral("got still here\n")));
    }

    void argumentsAreSplit()
    {
        const QString path = script(QStringLiteral("args.py"));
        fixture.manager->runProcess(path, QStringLiteral("a 'b c' \"\""), QDir::tempPath());
        QTRY_COMPARE(fixture.events(QStringLiteral("ran")).size(), 1);
        // The arguments are split as splitArguments splits them, "" giving an empty last word.
        QCOMPARE(runs().at(0).argv, (QStringList{QStringLiteral("-u"), path, QStringLiteral("a"),
                                                 QStringLiteral("b c"), QString()}));
        QCOMPARE(runs().at(0).cwd, QFileInfo(QDir::tempPath()).canonicalFilePath());
    }

    void failedStart()
    {
        const QString path = script(QStringLiteral("run.py"));
        Editors::self()->open(path);
        // Points the interpreter setting at a file that does not exist, so the run cannot start.
        Settings::writeEntry(QStringLiteral("/paths/python"), fixture.dir.filePath(QStringLiteral("no-python")));
        fixture.manager->runScript();
        QCOMPARE(fixture.modal.boxes.size(), 1);
        QCOMPARE(fixture.modal.boxes.at(0).caption, QStringLiteral("Run Script"));
        QCOMPARE(fixture.modal.boxes.at(0).text, QStringLiteral("There was an error trying to run:\n") + path);
        // A failed start leaves no extra process, and the console's interpreter keeps running.
        QCOMPARE(processes(), 1);
        QVERIFY(fixture.manager->remoteRunning());
    }
};

NB_TEST_MAIN(TestScriptRuns)
#include "tst_scriptruns.moc"
