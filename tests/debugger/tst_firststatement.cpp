// A breakpoint on a program's first statement (the first line, or the first after a
// comment or a docstring) stops like any other: Debug file and Debug project, started
// by Continue, Single step or Step over with no run active, stop where Python's own pdb
// stops, started the same way, and nowhere else.

#include "tests/common/python.h"
#include "tests/debugger/debugfixture.h"
#include "tests/debugger/pdbstops.h"

#include <QDir>

using namespace ravo;

namespace {

// Each program's breakpoints are on its first statement and on a later one.
const char firstLine[] = "x = 1\n"          // 1
                         "y = x + 1\n"      // 2
                         "z = y + 1\n"      // 3
                         "print(z)\n";      // 4

const char afterComment[] = "# The program's comment.\n" // 1
                            "x = 1\n"                    // 2
                            "y = x + 1\n"                // 3
                            "z = y + 1\n";               // 4

const char afterDocstring[] = "\"\"\"The program's docstring,\n" // 1
                              "on two lines.\"\"\"\n"            // 2
                              "x = 1\n"                          // 3
                              "y = x + 1\n"                      // 4
                              "z = y + 1\n";                     // 5

} // namespace

class TestFirstStatement : public QObject
{
    Q_OBJECT
private:
    DebugFixture f;

    // The stops of a run that `start` begins with no run active, let go on by Continue
    // from each stop until it ends.
    QStringList stopsOfARun(void (NBDebugManager::*start)())
    {
        QList<Utils::MessageBoxRequest> &boxes = f.fixture.modal.boxes;
        boxes.clear();
        QStringList stops;
        (f.debug->*start)();
        for (int i = 0; i < 10; ++i) {
            const qsizetype replies = f.fixture.record.replies.size();
            const bool answered = QTest::qWaitFor(
                [&] { return !boxes.isEmpty() || (f.fixture.record.replies.size() > replies && f.stopped()); }, 20000);
            if (!answered)
                return stops << QStringLiteral("no report");
            if (!boxes.isEmpty())
                break;
            stops << PdbStops::lastStop(f.fixture);
            f.debug->continueExecution();
        }
        if (boxes.size() != 1
            || boxes.at(0).text != QStringLiteral("The script being debugged terminated with an exit status of 0."))
            stops << QStringLiteral("no exit report");
        return stops;
    }

    // The programs, each with its breakpoints on its first statement and a later one.
    static void addPrograms()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QList<int>>("breakpoints");
        QTest::newRow("line 1") << QByteArray(firstLine) << QList<int>{1, 3};
        QTest::newRow("after a comment") << QByteArray(afterComment) << QList<int>{2, 4};
        QTest::newRow("after a docstring") << QByteArray(afterDocstring) << QList<int>{3, 5};
    }

    // Runs the current row's program, of a project or alone, started by Continue,
    // Single step and Step over in turn, against pdb started the same way.
    void compareWithPdb(bool project)
    {
        QFETCH(QByteArray, source);
        QFETCH(QList<int>, breakpoints);
        QVERIFY(QDir().mkpath(f.fixture.dir.filePath(QStringLiteral("demo"))));
        const QString path = f.write(QStringLiteral("demo/main.py"), source);
        QVERIFY(!path.isEmpty());
        if (project)
            QVERIFY2(f.openProject(QStringLiteral("demo")), "the project file did not load");
        // Set as the user sets them, so that a project stores them too.
        Editor *editor = f.open(path);
        QStringList lines;
        for (int line : std::as_const(breakpoints)) {
            editor->setCursorPosition(line - 1, 0);
            f.debug->switchBreakpoint();
            lines << QString::number(line);
        }
        QCOMPARE(DebugFixture::markerLines(editor).size(), breakpoints.size());

        const struct
        {
            const char *pdbStart;
            void (NBDebugManager::*start)();
        } starts[] = {
            {"c", &NBDebugManager::continueExecution},
            {"s", &NBDebugManager::singleStep},
            {"n", &NBDebugManager::stepOver},
        };
        for (const auto &start : starts) {
            const QStringList expected = PdbStops::underPdb(path, lines.join(QLatin1Char(',')),
                                                            QStringLiteral("c,c,c,c"), QString::fromLatin1(start.pdbStart));
            QVERIFY(expected.size() >= 2);
            QCOMPARE(stopsOfARun(start.start), expected);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(PdbStops::python, "PyQt6.QtCore");
        f.fixture.setUpOnce();
    }
    void init() { f.start(PdbStops::python); }
    void cleanup()
    {
        if (Project::self()->isOpen())
            Project::self()->close();
        f.tearDown();
    }

    void debugFile_data() { addPrograms(); }
    void debugFile() { compareWithPdb(false); }

    void debugProject_data() { addPrograms(); }
    void debugProject() { compareWithPdb(true); }
};

NB_TEST_MAIN(TestFirstStatement)
#include "tst_firststatement.moc"
