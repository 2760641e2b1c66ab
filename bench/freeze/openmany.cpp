// Opening 200 small Python files chosen at once in File > Open (FREEZE_FILES changes
// the number), then closing them all, three times (FREEZE_CYCLES): the stalls, and the
// resident memory once each close's memory release is over.
#include "bench/freeze/freezecase.h"
#include "bench/freeze/resident.h"

#include "base/action.h"
#include "base/memoryrelease.h"
#include "base/utils.h"
#include "editors/editor.h"
#include "editors/editors.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

const FreezeCase openMany("openmany", [](FreezeRun &run) {
    // An unset or non-positive FREEZE_FILES gives 200 files.
    const int wanted = qEnvironmentVariableIntValue("FREEZE_FILES");
    const int count = wanted > 0 ? wanted : 200;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = run.folder.filePath(QStringLiteral("small%1.py").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        // Each file is six lines holding class SmallN whose method returns N.
        file.write(QStringLiteral("import os\n\n\nclass Small%1:\n    def value(self):\n        return %1\n")
                       .arg(i)
                       .toUtf8());
        paths.append(path);
    }
    // The handler answers every file dialog with all the paths at once. It holds paths by
    // reference, and it is reset at the end of the case while paths still lives.
    Utils::setFileDialogHandler([&paths](const Utils::FileDialogRequest &) {
        return Utils::FileDialogAnswer{paths, QString()};
    });
    ravo::Editors *editors = ravo::Editors::self();
    const int wantedCycles = qEnvironmentVariableIntValue("FREEZE_CYCLES");
    const int cycles = wantedCycles > 0 ? wantedCycles : 3;
    // Taken once before the first cycle, so every cycle's memory line is printed against the same
    // baseline.
    const qint64 residentBefore = residentMegabytes();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        run.measure(QStringLiteral("open %1 small files at once, cycle %2").arg(count).arg(cycle),
                    [&](const FreezeRun::Done &done) {
                        // The step counts as done once the current editor shows the last path.
                        const auto lastOpen = [editors, &paths] {
                            const ravo::Editor *current = editors->currentEditor();
                            return current && current->fileName() == paths.last();
                        };
                        // The check after trigger covers the case where all the opening finishes
                        // inside trigger with no later listChanged. A second call to done has no
                        // effect, because measure keeps only the first time.
                        QObject::connect(editors, &ravo::Editors::listChanged, editors, [lastOpen, done] {
                            if (lastOpen())
                                done();
                        });
                        ravo::Action::find(QStringLiteral("Editors/open"))->trigger();
                        if (lastOpen())
                            done();
                    });
        // Removes this cycle's listChanged connection to editors, so the next cycle's step does
        // not start with an old lambda still connected.
        QObject::disconnect(editors, &ravo::Editors::listChanged, editors, nullptr);
        const qint64 residentOpen = residentMegabytes();
        run.measure(QStringLiteral("close them all, cycle %1").arg(cycle), [&](const FreezeRun::Done &done) {
            // The close step ends only when MemoryRelease emits released, so the "closed" figure
            // is read after the release.
            QObject::connect(ravo::MemoryRelease::self(), &ravo::MemoryRelease::released, editors, done);
            editors->closeAllUnasked();
        });
        QObject::disconnect(ravo::MemoryRelease::self(), &ravo::MemoryRelease::released, editors, nullptr);
        std::printf("%-14s %-52s resident before %5lld MB   open %5lld MB   closed %5lld MB\n",
                    qPrintable(run.caseName), qPrintable(QStringLiteral("memory, cycle %1").arg(cycle)), residentBefore,
                    residentOpen, residentMegabytes());
        std::fflush(stdout);
    }
    // Clears the handler, so later cases get no answer built from this case's paths.
    Utils::setFileDialogHandler(nullptr);
});

} // namespace
