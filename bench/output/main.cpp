// A program run from the IDE that writes one long line without a line end, in the
// real main window: the longest stall of the GUI thread while the output comes in, and
// the time until the program has ended and its output is in the message pane. The
// peer is the same program with its output read and dropped by a bare process object.
//
//     bench_output [SIZE...]     sizes in bytes, with K or M (default 100K 1M 10M 200M)
//
// A run that has not ended after NB_BENCH_LIMIT seconds (default 120) is stopped and
// said so.
#include "bench/common/stallprobe.h"

#include "base/messageoutput.h"
#include "base/settings.h"
#include "base/utils.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "shell/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>

namespace {
qint64 bytes(const QString &size)
{
    const QChar unit = size.isEmpty() ? QChar() : size.back().toUpper();
    const qint64 factor = unit == QLatin1Char('K') ? 1024 : unit == QLatin1Char('M') ? 1024 * 1024 : 1;
    return QStringView(size).chopped(factor == 1 ? 0 : 1).toLongLong() * factor;
}

bool running()
{
    const QList<QProcess *> children = ravo::NBPart::self()->findChildren<QProcess *>();
    return std::any_of(children.cbegin(), children.cend(),
                       [](const QProcess *child) { return child->state() != QProcess::NotRunning; });
}

double peerSeconds(const QString &script)
{
    QProcess process;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&process] { process.readAllStandardOutput(); });
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-u"), script});
    process.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e9;
}

void stop()
{
    const QList<QProcess *> children = ravo::NBPart::self()->findChildren<QProcess *>();
    for (QProcess *child : children) {
        child->kill();
        child->waitForFinished(5000);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList sizes = app.arguments().mid(1);
    if (sizes.isEmpty())
        sizes = {QStringLiteral("100K"), QStringLiteral("1M"), QStringLiteral("10M"), QStringLiteral("200M")};
    const int limit = qEnvironmentVariableIsSet("NB_BENCH_LIMIT") ? qEnvironmentVariableIntValue("NB_BENCH_LIMIT") : 120;

    Utils::setMessageBoxHandler([](const Utils::MessageBoxRequest &) { return -1; });
    ravo::Settings::writeEntry(QStringLiteral("/paths/python"), QStringLiteral("/usr/bin/python3"));
    ravo::Shell shell(nullptr, "ravo::Shell");
    shell.resize(1000, 700);
    shell.show();
    ravo::MessageOutput *pane = ravo::MessageOutput::self();

    QTemporaryDir folder;
    std::printf("One line without a line end written by a program run from the IDE\n");
    std::printf("%10s %16s %12s %10s %14s\n", "bytes", "longest stall", "total", "peer", "pane line");
    for (const QString &size : std::as_const(sizes)) {
        const qint64 count = bytes(size);
        const QString script = folder.filePath(QStringLiteral("long%1.py").arg(count));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral("import sys\n"
                                  "block = 'x' * 65536\n"
                                  "left = %1\n"
                                  "while left > 0:\n"
                                  "    sys.stdout.write(block[:left])\n"
                                  "    left -= len(block)\n")
                       .arg(count)
                       .toUtf8());
        file.close();
        pane->clear();
        ravo::Editors::self()->open(script);
        QCoreApplication::processEvents();

        StallProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        ravo::NBPart::self()->runPyEditorFile();
        bool ended = true;
        do {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (clock.elapsed() > limit * 1000) {
                ended = false;
                break;
            }
        } while (running());
        // The output read at the end reaches the pane.
        QCoreApplication::processEvents();
        const double total = clock.nsecsElapsed() / 1e9;
        probe.stop();
        const qsizetype shown = pane->count() ? pane->item(pane->count() - 1)->text().size() : 0;
        if (ended)
            std::printf("%10lld %13.1f ms %10.2f s %8.2f s %9lld chars\n", count, double(probe.longestMs()), total,
                        peerSeconds(script), qint64(shown));
        else
            std::printf("%10lld %13.1f ms  not ended after %d s\n", count, double(probe.longestMs()), limit);
        std::fflush(stdout);
        if (!ended)
            stop();
        ravo::Editors::self()->closeAll();
    }
    return 0;
}
