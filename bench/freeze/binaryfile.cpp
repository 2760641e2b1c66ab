// Opening a 100 MB binary file: how long the window waits and how much memory the IDE
// has taken when the warning about it shows, and the whole open once it is answered.
#include "bench/freeze/freezecase.h"
#include "bench/freeze/resident.h"

#include "base/utils.h"
#include "editors/editors.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

const FreezeCase binaryFile("binaryfile", [](FreezeRun &run) {
    const qint64 megabytes = 100;
    const QString path = run.folder.filePath(QStringLiteral("big.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray block(1024 * 1024, '\0');
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 7919) % 251);
    for (qint64 i = 0; i < megabytes; ++i)
        file.write(block);
    file.close();

    QElapsedTimer clock;
    qint64 warnedAfter = -1;
    qint64 residentAtWarning = -1;
    Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
        if (warnedAfter < 0) {
            warnedAfter = clock.elapsed();
            residentAtWarning = residentMegabytes();
        }
        return request.buttonCodes.isEmpty() ? 0 : request.buttonCodes.first();
    });
    const qint64 residentBefore = residentMegabytes();
    run.measure(QStringLiteral("%1 MB binary file: open, warning answered").arg(megabytes), [&](const FreezeRun::Done &done) {
        clock.start();
        ravo::Editors::self()->open(path);
        done();
    });
    std::printf("%-14s %-52s warning after %8lld ms   memory taken by then %5lld MB\n", run.caseName.toUtf8().constData(),
                "", warnedAfter, residentAtWarning - residentBefore);
    std::fflush(stdout);
    FreezeRun::answerBoxesAtOnce();
    ravo::Editors::self()->closeAll();
});

} // namespace
