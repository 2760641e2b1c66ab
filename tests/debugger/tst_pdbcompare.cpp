// The debugger script against Python's own pdb: the same small programs, breakpoints
// and commands must give the same stops, frames and local values (pdbtrace.py drives
// pdb), so that a change of the script cannot drift from pdb unseen.

#include "tests/common/python.h"
#include "tests/debugger/pdbstops.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace ravo;

namespace {

const char recursion[] = "def fact(n):\n"                  // 1
                         "    if n <= 1:\n"                // 2
                         "        return 1\n"              // 3
                         "    result = n * fact(n - 1)\n"  // 4
                         "    return result\n"             // 5
                         "\n"                              // 6
                         "value = fact(3)\n"               // 7
                         "print(value)\n";                 // 8

const char generator[] = "def squares(limit):\n"          // 1
                         "    for i in range(limit):\n"   // 2
                         "        yield i * i\n"          // 3
                         "\n"                             // 4
                         "total = 0\n"                    // 5
                         "for square in squares(3):\n"    // 6
                         "    total += square\n"          // 7
                         "print(total)\n";                // 8

const char methods[] = "class Counter:\n"                     // 1
                       "    def __init__(self, start):\n"     // 2
                       "        self.count = start\n"         // 3
                       "    def add(self, step):\n"           // 4
                       "        text = 'step %d' % step\n"    // 5
                       "        self.count += step\n"         // 6
                       "        return text\n"                // 7
                       "\n"                                   // 8
                       "counter = Counter(2)\n"               // 9
                       "labels = [counter.add(k) for k in (1, 2)]\n" // 10
                       "print(labels, counter.count)\n";      // 11

} // namespace

class TestPdbCompare : public QObject
{
    Q_OBJECT
private:
    ManagerFixture fixture;

    // Waits for the next stop or the end of the program; false at the end.
    bool nextStop(const std::function<void()> &command)
    {
        const qsizetype replies = fixture.record.replies.size();
        const qsizetype boxes = fixture.modal.boxes.size();
        command();
        if (!QTest::qWaitFor([&] { return fixture.record.replies.size() > replies || fixture.modal.boxes.size() > boxes; },
                             20000))
            return false;
        return fixture.record.replies.size() > replies && fixture.record.replies.constLast().startsWith(QLatin1String("line "));
    }

    QStringList underTheIde(const QString &path, const QString &breakpoints, const QString &commands)
    {
        fixture.start(PdbStops::python);
        // Ready once it has sent its module path and shown its prompt: a load before
        // that would take the module path for its reply.
        if (!QTest::qWaitFor([&] { return fixture.record.running == QList<bool>{true}
                                          && fixture.record.output.endsWith(QStringLiteral(">>> ")); },
                             20000))
            return {QStringLiteral("no interpreter")};
        QStringList stops;
        fixture.manager->remoteLoad(path, {path}, QString(), QDir(fixture.dir.path()));
        for (const QString &line : breakpoints.split(QLatin1Char(','), Qt::SkipEmptyParts))
            fixture.manager->remoteBreakpoint(path, line.toUInt(), true);
        // pdb stops at the program's first line before its first command.
        bool stopped = nextStop([&] { fixture.manager->remoteStep(); });
        for (const QString &command : commands.split(QLatin1Char(','))) {
            if (!stopped)
                break;
            stops << PdbStops::lastStop(fixture);
            NBPythonManager *manager = fixture.manager;
            stopped = nextStop([&] {
                if (command == QLatin1String("s"))
                    manager->remoteStep();
                else if (command == QLatin1String("n"))
                    manager->remoteStepOver();
                else
                    manager->remoteContinue();
            });
        }
        if (stopped)
            stops << PdbStops::lastStop(fixture);
        fixture.tearDown();
        return stops;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(PdbStops::python, "PyQt6.QtCore");
        fixture.setUpOnce();
    }

    void sameStopsAsPdb_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("breakpoints");
        QTest::addColumn<QString>("commands");
        QTest::newRow("recursion, stepping in and out") << QByteArray(recursion) << QString() << "s,s,s,s,s,s,s,s,s,s,s,s";
        QTest::newRow("recursion, a breakpoint and steps over")
            << QByteArray(recursion) << "4" << "c,s,s,n,n,n,c";
        QTest::newRow("generator") << QByteArray(generator) << "3" << "c,c,n,n,s,s,s,c";
        QTest::newRow("methods and a comprehension") << QByteArray(methods) << "6" << "c,s,s,c,n,n,n,n";
    }
    void sameStopsAsPdb()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, breakpoints);
        QFETCH(QString, commands);
        const QString path = fixture.write(QStringLiteral("prog.py"), source);
        const QStringList expected = PdbStops::underPdb(path, breakpoints, commands);
        QVERIFY(expected.size() > 3);
        QCOMPARE(PdbStops::withoutAddresses(underTheIde(path, breakpoints, commands)),
                 PdbStops::withoutAddresses(expected));
    }
};

NB_TEST_MAIN(TestPdbCompare)
#include "tst_pdbcompare.moc"
