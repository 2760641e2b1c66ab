// The class browser when the current file has N top-level classes: opening the file,
// leaving it for another one and coming back. FREEZE_CLASSES lists the sizes
// (default 2000,6000,20000).
#include "bench/freeze/freezecase.h"

#include "editors/editors.h"

#include <QFile>

namespace {

// Each class takes four lines (header, method, pass, blank), so count classes make 4 × count
// lines, with names C0 … C(count−1) and methods m0 … to match.
QString writeClasses(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < count; ++i)
        file.write(QStringLiteral("class C%1:\n    def m%1(self):\n        pass\n\n").arg(i).toUtf8());
    return path;
}

const FreezeCase classes("classes", [](FreezeRun &run) {
    // The sizes are separated by commas; an entry that is not a number becomes 0 and gives an
    // empty file named many0.py.
    const QString sizes = qEnvironmentVariable("FREEZE_CLASSES", QStringLiteral("2000,6000,20000"));
    ravo::Editors *editors = ravo::Editors::self();
    // The one-class file is written once and serves every size as the file to switch to.
    const QString other = writeClasses(run.folder.filePath(QStringLiteral("other.py")), 1);
    for (const QString &size : sizes.split(QLatin1Char(','))) {
        const int count = size.toInt();
        const QString many = writeClasses(run.folder.filePath(QStringLiteral("many%1.py").arg(count)), count);
        // Each open or close call runs within its step and calls done at once; whatever it leaves
        // queued is counted until the GUI thread goes quiet.
        run.measure(QStringLiteral("%1 classes: open the file").arg(count), [&](const FreezeRun::Done &done) {
            editors->open(many);
            done();
        });
        run.measure(QStringLiteral("%1 classes: open another file").arg(count), [&](const FreezeRun::Done &done) {
            editors->open(other);
            done();
        });
        run.measure(QStringLiteral("%1 classes: back to the file").arg(count), [&](const FreezeRun::Done &done) {
            editors->open(many);
            done();
        });
        run.measure(QStringLiteral("%1 classes: close it").arg(count), [&](const FreezeRun::Done &done) {
            // close() acts on the current editor, which is the big file just reopened, so only the
            // one-class file stays open into the next size.
            editors->close();
            done();
        });
    }
});

} // namespace
