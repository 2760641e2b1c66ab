#include "tests/debugger/managerfixture.h"

#include "base/installpaths.h"

#include <QTcpSocket>

#include <cerrno>
#include <signal.h>

using namespace ravo;

namespace {

const QString restartQuestion =
    QStringLiteral("The Python interpreter has terminated unexpectedly. Do you want to restart it?");

} // namespace

class TestNBPythonManager : public QObject
{
    Q_OBJECT
private:
    ManagerFixture fixture;

    void waitConnected(int connections)
    {
        QTRY_COMPARE(fixture.record.running.count(true), connections);
    }

private Q_SLOTS:
    void initTestCase() { fixture.setUpOnce(); }
    void cleanup() { fixture.tearDown(); }

    void startsTheScriptWithItsPort()
    {
        fixture.start(ManagerFixture::fakePython());
        waitConnected(1);
        const QList<FakeEvent> starts = fixture.events(QStringLiteral("start"));
        QCOMPARE(starts.size(), 1);
        const QStringList expected{QStringLiteral("-u"), InstallPaths::dataDir() + QStringLiteral("debugger/NBDebugger.py"),
                                   QString::number(fixture.manager->serverPort())};
        QCOMPARE(starts.at(0).argv, expected);
        // The token reaches the child only on its standard input: neither its command
        // line nor its environment, which other users and the program can read, holds it.
        QVERIFY(starts.at(0).token.size() >= 32);
        QVERIFY(!starts.at(0).tokenInEnvironment);
        for (const QString &argument : starts.at(0).argv)
            QVERIFY(!argument.contains(starts.at(0).token));
        QVERIFY(fixture.manager->remoteRunning());
        QVERIFY(fixture.modal.boxes.isEmpty());
    }

    // Commands sent before the script connects go out in order, as one block, and
    // the running signal follows.
    void commandsWaitForTheConnection()
    {
        fixture.start(ManagerFixture::fakePython());
        fixture.manager->remoteBreakpoint(QStringLiteral("/tmp/x.py"), 12, true);
        fixture.manager->remoteStatement(QStringLiteral("1+1"));
        QVERIFY(fixture.record.running.isEmpty());
        waitConnected(1);
        fixture.manager->remoteStep();
        const QByteArray expected(">Break<['/tmp/x.py', '12', '1']\n1+1\n>Step<\n");
        QTRY_COMPARE(fixture.received(fixture.lastStartedPid()), expected);
        const QList<FakeEvent> pieces = fixture.events(QStringLiteral("recv"));
        QVERIFY(pieces.at(0).data.startsWith(">Break<['/tmp/x.py', '12', '1']\n1+1\n"));
        // Output of the interpreter reaches the console.
        QTRY_VERIFY(fixture.record.output.contains(QStringLiteral("got 1+1\n")));
    }

    void outputIsDecodedAcrossReads()
    {
        fixture.start(ManagerFixture::fakePython());
        waitConnected(1);
        fixture.manager->remoteStatement(QStringLiteral("utf8"));
        QTRY_VERIFY(fixture.record.output.contains(QStringLiteral("split €\n")));
    }

    void deaths_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("8") << 8 << QStringLiteral("Python Version")
                           << QStringLiteral("Nimbrel requires Python version 3 or later with PyQt6 to be installed.\n"
                                             "The version found was earlier than this.");
        QTest::newRow("9") << 9 << QStringLiteral("Qt Installation")
                           << QStringLiteral("The Python Qt module cannot be loaded. This means that you will not be\n"
                                             "able to access either the interactive Python interpreter or the debugger\n"
                                             "within Nimbrel.");
        QTest::newRow("0") << 0 << QStringLiteral("Restart Python") << restartQuestion;
        QTest::newRow("1") << 1 << QStringLiteral("Restart Python") << restartQuestion;
    }
    // A death without a restart leaves the manager stopped; the next command starts
    // an interpreter without asking and reaches it.
    void deaths()
    {
        QFETCH(int, status);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        fixture.start(ManagerFixture::fakePython());
        waitConnected(1);
        const qint64 first = fixture.lastStartedPid();
        fixture.modal.boxAnswers << 1; // "&Cancel" for the question
        fixture.manager->remoteStatement(QStringLiteral("exit %1").arg(status));
        QTRY_COMPARE(fixture.modal.boxes.size(), 1);
        QCOMPARE(fixture.modal.boxes.at(0).caption, caption);
        QCOMPARE(fixture.modal.boxes.at(0).text, text);
        if (caption == QLatin1String("Restart Python")) {
            QCOMPARE(fixture.modal.boxes.at(0).buttonTexts,
                     (QStringList{QStringLiteral("&Restart"), QStringLiteral("&Cancel")}));
            QCOMPARE(fixture.modal.boxes.at(0).defaultButton, 0);
            QCOMPARE(fixture.modal.boxes.at(0).escapeButton, 1);
        }
        QCOMPARE(fixture.record.running, (QList<bool>{true, false}));
        QVERIFY(!fixture.manager->remoteRunning());

        // The command is the marker: once it is answered, the one interpreter started
        // since the death is the one the command started.
        fixture.record.output.clear();
        QVERIFY(fixture.roundTrip(QStringLiteral("again")));
        QVERIFY(fixture.record.output.startsWith(QStringLiteral("\n")));
        QCOMPARE(fixture.events(QStringLiteral("start")).size(), 2);
        QVERIFY(fixture.lastStartedPid() != first);
        QCOMPARE(fixture.received(fixture.lastStartedPid()), QByteArray("again\n"));
        QCOMPARE(fixture.record.running, (QList<bool>{true, false, true}));
        QCOMPARE(fixture.modal.boxes.size(), 1);
    }

    void restartAfterDeath()
    {
        fixture.start(ManagerFixture::fakePython());
        waitConnected(1);
        fixture.modal.boxAnswers << 0; // "&Restart"
        fixture.manager->remoteStatement(QStringLiteral("exit 0"));
        waitConnected(2);
        QCOMPARE(fixture.events(QStringLiteral("start")).size(), 2);
        QCOMPARE(fixture.record.running, (QList<bool>{true, false, true}));
    }

    // The killed interpreter's end asks nothing; the commands waiting for it are
    // dropped with it, and the running state changes only when the new one connects.
    void restartDropsWaitingCommands()
    {
        fixture.start(ManagerFixture::fakePython());
        fixture.manager->remoteStatement(QStringLiteral("for the cancelled run"));
        fixture.manager->remoteRestart();
        fixture.manager->remoteStatement(QStringLiteral("for the new run"));
        waitConnected(1);
        QTRY_COMPARE(fixture.received(fixture.lastStartedPid()), QByteArray("for the new run\n"));
        QCOMPARE(fixture.record.running, QList<bool>{true});
        const qint64 connected = fixture.lastStartedPid();

        fixture.manager->remoteRestart();
        QCOMPARE(fixture.record.running, QList<bool>{true});
        QVERIFY(fixture.manager->remoteRunning());
        waitConnected(2);
        QVERIFY(fixture.lastStartedPid() != connected);
        // The killed one is gone once its end was taken in; a command answered by the
        // new one after that lets whatever its end set off happen.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(connected), 0) != 0 && errno == ESRCH, 20000);
        QVERIFY(fixture.roundTrip(QStringLiteral("marker")));
        QVERIFY(fixture.modal.boxes.isEmpty());
        QCOMPARE(fixture.record.running, (QList<bool>{true, true}));
    }

    void failedStart()
    {
        fixture.start(fixture.dir.filePath(QStringLiteral("no-python")));
        QCOMPARE(fixture.modal.boxes.size(), 1);
        QCOMPARE(fixture.modal.boxes.at(0).caption, QStringLiteral("Debugger"));
        QCOMPARE(fixture.modal.boxes.at(0).text,
                 QStringLiteral("There was an error trying to start the Python interpreter."));
        // Each command tries again, says so again, and is dropped.
        fixture.manager->remoteStatement(QStringLiteral("1"));
        QCOMPARE(fixture.modal.boxes.size(), 2);
        QCOMPARE(fixture.record.running, QList<bool>{false});
        QVERIFY(!fixture.manager->remoteRunning());

        // Once the interpreter can start, a restart after a failed one brings it up
        // without the dropped command.
        Settings::writeEntry(QStringLiteral("/paths/python"), ManagerFixture::fakePython());
        fixture.manager->remoteStatement(QStringLiteral("2"));
        waitConnected(1);
        QTRY_COMPARE(fixture.received(fixture.lastStartedPid()), QByteArray("2\n"));
    }

    // A restart whose start fails leaves no claim of a running interpreter.
    void failedRestartIsStopped()
    {
        fixture.start(ManagerFixture::fakePython());
        waitConnected(1);
        Settings::writeEntry(QStringLiteral("/paths/python"), fixture.dir.filePath(QStringLiteral("no-python")));
        fixture.manager->remoteRestart();
        QCOMPARE(fixture.modal.boxes.size(), 1);
        QVERIFY(!fixture.manager->remoteRunning());
        QCOMPARE(fixture.record.running, (QList<bool>{true, false}));
    }

    void missingScriptWarns()
    {
        const QByteArray saved = qgetenv("NIMBREL_DATA_DIR");
        qputenv("NIMBREL_DATA_DIR", fixture.dir.path().toLocal8Bit());
        fixture.start(ManagerFixture::fakePython());
        qputenv("NIMBREL_DATA_DIR", saved);
        QCOMPARE(fixture.modal.boxes.size(), 1);
        QCOMPARE(fixture.modal.boxes.at(0).caption, QStringLiteral("Warning"));
        QCOMPARE(fixture.modal.boxes.at(0).text, QStringLiteral("Debugger file:\n%1/debugger/NBDebugger.py\nwas not found.")
                                                     .arg(fixture.dir.path()));
        // The start goes on.
        QTRY_COMPARE(fixture.events(QStringLiteral("start")).size(), 1);
    }

    // A connection without the child's token is closed and never receives a command;
    // so is any connection once the child's is held.
    void foreignClientsRefused()
    {
        fixture.start(ManagerFixture::fakePython(), {{"FAKE_PYTHON_TOKEN", "not-the-token"}});
        fixture.manager->remoteStatement(QStringLiteral("secret"));
        QTRY_COMPARE(fixture.events(QStringLiteral("closed")).size(), 1);
        QVERIFY(fixture.events(QStringLiteral("recv")).isEmpty());
        QVERIFY(fixture.record.running.isEmpty());
        fixture.tearDown();

        fixture.start(ManagerFixture::fakePython());
        waitConnected(1);
        QTcpSocket intruder;
        intruder.connectToHost(QHostAddress::LocalHost, fixture.manager->serverPort());
        QVERIFY(intruder.waitForConnected(5000));
        intruder.write(fixture.events(QStringLiteral("start")).at(0).token.toLatin1() + "\n");
        QTRY_COMPARE(intruder.state(), QAbstractSocket::UnconnectedState);
        fixture.manager->remoteStatement(QStringLiteral("still mine"));
        QTRY_COMPARE(fixture.received(fixture.lastStartedPid()), QByteArray("still mine\n"));
        QCOMPARE(intruder.bytesAvailable(), 0);
    }

    void intruderBeforeTheChild()
    {
        fixture.start(ManagerFixture::fakePython(), {{"FAKE_PYTHON_EXIT", "5"}});
        fixture.modal.boxAnswers << 1;
        QTcpSocket intruder;
        intruder.connectToHost(QHostAddress::LocalHost, fixture.manager->serverPort());
        QVERIFY(intruder.waitForConnected(5000));
        intruder.write("guess\n");
        QTRY_COMPARE(intruder.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(fixture.record.running.isEmpty() || !fixture.record.running.contains(true));
    }

    // A connection that says nothing is closed after a few seconds, while the
    // interpreter is still starting.
    void silentClientClosed()
    {
        fixture.start(ManagerFixture::fakePython(), {{"FAKE_PYTHON_SILENT", "1"}});
        QTRY_COMPARE(fixture.events(QStringLiteral("start")).size(), 1);
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, fixture.manager->serverPort());
        QVERIFY(silent.waitForConnected(5000));
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QAbstractSocket::UnconnectedState, 8000);
        QVERIFY(fixture.record.running.isEmpty());
    }
};

NB_TEST_MAIN(TestNBPythonManager)
#include "tst_nbpythonmanager.moc"
