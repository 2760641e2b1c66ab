// A debugged program that prints 500,000 lines (50 MB) to the console: the time from
// Continue to the exit report, the longest stall of the GUI thread meanwhile, and the
// process's resident memory before, right after, and once the console is cleared,
// against the same program under pdb. Run with a display (or offscreen); it needs
// /usr/bin/python with PyQt6.
#include "bench/common/stallprobe.h"

#include "base/settings.h"
#include "base/utils.h"
#include "debugger/nbpythonconsole.h"
#include "debugger/nbpythonmanager.h"
#include "shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Each line the program prints is a six-digit number and a space (7 characters), 92 "x" and a
// newline, so 100 bytes; 500,000 of them make the 50 MB.
const int lineCount = 500000;

// The second field of /proc/self/statm is the resident size in pages, so it is multiplied by the
// page size and given in MiB: 25,600 pages of 4,096 bytes are 100 MB. An unreadable file gives 0.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU time of the calling thread: on a busy machine the stall grows with the load, the
// GUI thread's own work does not.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// Wall time of the same program under plain pdb, from start to exit, for comparison with the IDE's
// run.
double pdbSeconds(const QString &program)
{
    QProcess pdb;
    pdb.setProcessChannelMode(QProcess::MergedChannels);
    // The merged output is drained and dropped as it arrives, so a full pipe never holds the child
    // back and the time is that of printing alone.
    QObject::connect(&pdb, &QProcess::readyRead, [&pdb] { pdb.readAll(); });
    QElapsedTimer clock;
    clock.start();
    pdb.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("pdb"), program});
    // "c" runs the program to its end and "q" leaves pdb; both wait in the pipe until pdb reads
    // them, and closing the channel ends its input afterwards.
    pdb.write("c\nq\n");
    pdb.closeWriteChannel();
    while (pdb.state() != QProcess::NotRunning)
        QTest::qWait(20);
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // HOME and the config folder point into the temporary folder, so the settings the shell reads
    // and writes start empty and go away with `home`.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    // A data folder given in the environment is kept; only an unset one gets the benchmark's own.
    if (qEnvironmentVariableIsEmpty("NIMBREL_DATA_DIR"))
        qputenv("NIMBREL_DATA_DIR", NB_BENCH_DATA_DIR);
    QApplication app(argc, argv);
    ravo::Settings::setKeyRoot(QStringLiteral("/nb"));
    int boxes = 0;
    // Every box is counted and answered as closed without a button; the first box after Continue
    // is taken below as the exit report that ends a run.
    Utils::setMessageBoxHandler([&boxes](const Utils::MessageBoxRequest &) {
        ++boxes;
        return -1;
    });

    const QString program = home.filePath(QStringLiteral("printer.py"));
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral("for i in range(%1):\n    print('%06d ' % i + 'x' * 92)\n").arg(lineCount).toUtf8());
    file.close();

    auto *shell = new ravo::Shell(nullptr, "ravo::Shell");
    shell->show();
    ravo::NBPythonManager *python = ravo::NBPythonManager::self();
    ravo::NBPythonConsole *console = ravo::NBPythonConsole::self();
    bool running = false;
    bool stopped = false;
    QObject::connect(python, qOverload<bool>(&ravo::NBPythonManager::remoteRunning), [&running](bool on) { running = on; });
    QObject::connect(python, &ravo::NBPythonManager::programLine, [&stopped](QList<NBStackTrace> &) { stopped = true; });
    // The return codes 1 to 4 tell which step failed: writing the program, the debugger starting,
    // the run ending, the debugger coming back.
    if (!QTest::qWaitFor([&] { return running; }, 30000))
        return 2;

    std::printf("%d lines of 100 bytes printed by a debugged program\n", lineCount);
    // A second round shows whether the memory of the first was given back.
    for (int round = 1; round <= 2; ++round) {
        const double before = residentMb();
        stopped = false;
        python->remoteLoad(program, {program}, QString(), QDir(home.path()));
        python->remoteContinue();
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        probe.start();
        const int boxesBefore = boxes;
        // Ten minutes at most for the exit report.
        if (!QTest::qWaitFor([&] { return boxes > boxesBefore; }, 600000))
            return 3;
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double cpu = threadCpuMs() - cpuBefore;
        probe.stop();
        const double stall = double(probe.longestMs());
        const double after = residentMb();
        if (!QTest::qWaitFor([&] { return running; }, 30000))
            return 4;
        // The 500 ms wait lets the clearing take effect before the last memory figure is read.
        console->clearText();
        QTest::qWait(500);
        std::printf("run %d: %.2f s, longest stall %.0f ms, GUI thread CPU %.0f ms, console %d lines, resident %.0f MB "
                    "before, %.0f MB at the end, %.0f MB after clearing\n",
                    round, seconds, stall, cpu, console->document()->blockCount(), before, after, residentMb());
    }
    std::printf("pdb: %.2f s\n", pdbSeconds(program));
    delete shell;
    return 0;
}
