// The class browser's pass over all files of an open project of 700 Python files, with
// "Show all project classes" on: the first pass, one with nothing changed and one after
// a file changed.
#include "bench/freeze/freezecase.h"

#include "project/project.h"
#include "pymodel/classespanel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTreeWidget>

namespace {

// Each file holds 20 classes of 5 methods, and each method takes four lines. version is written
// into every method name, so rewriting with version 1 changes all the method names and keeps the
// class names.
void writeModule(const QString &path, int number, int version)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (int c = 0; c < 20; ++c) {
        file.write(QStringLiteral("class Module%1Class%2:\n").arg(number).arg(c).toUtf8());
        for (int m = 0; m < 5; ++m) {
            file.write(QStringLiteral("    def method%1_%2(self, value):\n").arg(m).arg(version).toUtf8());
            file.write("        total = value * 2 + len(str(value))\n        return total\n\n");
        }
    }
}

const FreezeCase projectPass("projectpass", [](FreezeRun &run) {
    const int files = 700;
    const QString root = run.folder.filePath(QStringLiteral("project"));
    QDir().mkpath(root);
    QByteArray body;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("module%1.py").arg(i);
        writeModule(root + QLatin1Char('/') + name, i, 0);
        // Each module goes into the project as a pyfile element named relative to the project
        // folder.
        body += "<pyfile name=\"" + name.toUtf8() + "\" type=\"file\"/>\n";
    }
    const QString pro = root + QStringLiteral("/p.pro");
    QFile file(pro);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(pro));
    // The file is closed before load, so the whole text is on disk when the project reads it.
    file.write("<!DOCTYPE ravoproject>\n<ravoproject>\n<project version=\"8.0\" name=\"p\">\n" + body
               + "</project>\n</ravoproject>\n");
    file.close();
    ravo::Project::self()->load(pro);

    ravo::ClassesPanel *panel = ravo::ClassesPanel::self();
    // The panel's widgets are found by their object names.
    auto *box = panel->findChild<QCheckBox *>(QStringLiteral("checkBoxShowAll"));
    auto *progress = panel->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    auto *all = panel->findChild<QTreeWidget *>(QStringLiteral("classesViewAll"));
    // Over once `over` holds, asked every few milliseconds.
    const auto doneWhen = [](std::function<bool()> over, const FreezeRun::Done &done) {
        // The poll timer deletes itself only once over returns true, so a condition that never
        // holds keeps it polling and the step never ends.
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, over, done] {
            if (!over())
                return;
            poll->deleteLater();
            done();
        });
        poll->start();
    };
    // A pass as the periodic timer makes it, with the bar shown so that its end shows.
    const auto pass = [&](const FreezeRun::Done &done) {
        // The box is already checked by the first step, and this call runs a pass again. The step
        // ends when the progress bar is no longer visible within the panel.
        panel->switchShowAllClasses(true);
        doneWhen([progress, panel] { return !progress->isVisibleTo(panel); }, done);
    };
    run.measure(QStringLiteral("%1 files: first pass (show all classes)").arg(files), [&](const FreezeRun::Done &done) {
        // The first pass counts as over once the all-classes tree has at least one top-level item.
        box->setChecked(true);
        doneWhen([all] { return all->topLevelItemCount() > 0; }, done);
    });
    run.measure(QStringLiteral("%1 files: pass, nothing changed").arg(files), pass);
    // Between the two passes one module is rewritten with version 1, which changes its method
    // names.
    writeModule(root + QStringLiteral("/module7.py"), 7, 1);
    run.measure(QStringLiteral("%1 files: pass, one file changed").arg(files), pass);
    box->setChecked(false);
    ravo::Project::self()->close();
});

} // namespace
