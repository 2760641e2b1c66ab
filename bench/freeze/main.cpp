// How long the IDE's window freezes: each case drives the real widgets of a main window
// under an event-loop latency probe and prints, per step, the longest time the GUI
// thread did not answer and the step's total time. Cases are named on the command line
// (a part of the name is enough); none runs them all.
#include "bench/freeze/freezecase.h"

#include "base/utils.h"
#include "shell/shell.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <ctime>

namespace {
// CPU time of the calling thread: on a busy machine the stalls grow with the load,
// the GUI thread's own work does not.
qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace

void FreezeRun::measure(const QString &label, const Step &step)
{
    // Quiet this long after the step ends, and it is over.
    const qint64 quietMs = 300;
    StallProbe probe;
    QEventLoop loop;
    qint64 doneAt = -1;
    bool started = false;
    QTimer settle;
    settle.setInterval(20);
    QObject::connect(&settle, &QTimer::timeout, [&] {
        if (doneAt >= 0 && probe.elapsedMs() - qMax(doneAt, probe.lastBusyEndMs()) >= quietMs)
            loop.quit();
    });
    const qint64 cpuBefore = threadCpuMs();
    probe.start();
    settle.start();
    QTimer::singleShot(0, [&] {
        started = true;
        step([&] {
            if (doneAt < 0)
                doneAt = probe.elapsedMs();
        });
    });
    loop.exec();
    probe.stop();
    const qint64 cpu = threadCpuMs() - cpuBefore;
    const qint64 total = qMax(doneAt, probe.lastBusyEndMs());
    std::printf("%-14s %-52s longest stall %8lld ms   total %8lld ms   GUI thread CPU %8lld ms\n",
                qPrintable(caseName), qPrintable(label), probe.longestMs(), total, cpu);
    std::fflush(stdout);
}

void FreezeRun::answerBoxesAtOnce()
{
    Utils::setMessageBoxHandler([](const Utils::MessageBoxRequest &request) {
        return request.buttonCodes.isEmpty() ? 0 : request.buttonCodes.first();
    });
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without its data folder the IDE's Python console dies at start, and the answer to
    // the question whether to restart it started it again and again through every case.
    if (qEnvironmentVariableIsEmpty("NIMBREL_DATA_DIR"))
        qputenv("NIMBREL_DATA_DIR", NB_BENCH_DATA_DIR);
    QApplication app(argc, argv);
    FreezeRun::answerBoxesAtOnce();

    QStringList wanted;
    for (int i = 1; i < argc; ++i)
        wanted.append(QString::fromLocal8Bit(argv[i]));
    for (FreezeCase *freezeCase : FreezeCase::all()) {
        const QString name = QString::fromLatin1(freezeCase->name);
        if (!wanted.isEmpty()
            && std::none_of(wanted.cbegin(), wanted.cend(), [&](const QString &w) { return name.contains(w); }))
            continue;
        QTemporaryDir folder;
        auto *shell = new ravo::Shell(nullptr, "ravo::Shell");
        shell->resize(1000, 700);
        shell->show();
        FreezeRun run(*shell, folder);
        run.caseName = name;
        freezeCase->run(run);
        delete shell;
    }
    return 0;
}
