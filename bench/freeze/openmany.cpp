// Opening 200 small Python files at once as File > Open does with a choice of many
// (FREEZE_FILES changes the number), then closing them all.
#include "bench/freeze/freezecase.h"

#include "base/filetypemanager.h"
#include "editors/editors.h"

#include <QFile>
#include <QStringList>

namespace {

const FreezeCase openMany("openmany", [](FreezeRun &run) {
    const int wanted = qEnvironmentVariableIntValue("FREEZE_FILES");
    const int count = wanted > 0 ? wanted : 200;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = run.folder.filePath(QStringLiteral("small%1.py").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(QStringLiteral("import os\n\n\nclass Small%1:\n    def value(self):\n        return %1\n")
                       .arg(i)
                       .toUtf8());
        paths.append(path);
    }
    run.measure(QStringLiteral("open %1 small files at once").arg(count), [&](const FreezeRun::Done &done) {
        for (const QString &path : std::as_const(paths))
            ravo::FileTypeManager::open(path);
        done();
    });
    run.measure(QStringLiteral("close them all"), [&](const FreezeRun::Done &done) {
        ravo::Editors::self()->closeAllUnasked();
        done();
    });
});

} // namespace
