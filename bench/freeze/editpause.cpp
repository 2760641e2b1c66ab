// The pause after an edit in a file of 1,000,000 lines made of the Python standard
// library (read again until it is that long): a new line and two letters typed in the
// middle, then the class browser's periodic refresh, with the Classes page hidden, then
// shown (twice: the first merge after the page shows may differ); the same in the text
// saved as a .txt file, which is parsed for the outline too. Each refresh step ends once
// the new outline is in. FREEZE_LINES changes the length.
#include "bench/freeze/freezecase.h"
#include "bench/freeze/whenreparsed.h"

#include "base/action.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "pymodel/classespanel.h"
#include "pymodel/pythonparser.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/textview.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

QString writeLibraryFile(const QString &path, int lines)
{
    QStringList sources;
    QDirIterator it(QStringLiteral("/usr/lib/python3"), {QStringLiteral("*.py")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        sources.append(it.next());
    QDirIterator std(QStringLiteral("/usr/lib"), {QStringLiteral("python3.*")}, QDir::Dirs);
    while (std.hasNext()) {
        QDirIterator files(std.next(), {QStringLiteral("*.py")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            sources.append(files.next());
    }
    sources.sort();
    if (sources.isEmpty())
        qFatal("no Python sources under /usr/lib");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    int written = 0;
    while (written < lines) {
        for (const QString &source : std::as_const(sources)) {
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly))
                continue;
            while (written < lines && !in.atEnd()) {
                QByteArray line = in.readLine();
                if (!line.endsWith('\n'))
                    line += '\n';
                out.write(line);
                ++written;
            }
            if (written >= lines)
                break;
        }
    }
    return path;
}

void editAndPause(FreezeRun &run, const QString &path, const QString &what)
{
    ravo::Editors *editors = ravo::Editors::self();
    // Each pass starts with the Classes page behind the Files page.
    if (ravo::Action *files = ravo::Action::find(QStringLiteral("leftDock/files")))
        files->trigger();
    // Any text is parsed for the outline, whatever its name.
    run.measure(QStringLiteral("%1: open, outline parsed").arg(what), [&](const FreezeRun::Done &done) {
        whenReparsed(QFileInfo(path).absoluteFilePath(), done);
        editors->open(path);
    });
    ravo::Editor *editor = editors->currentEditor();
    QWidget *view = editor->findChild<zwwidgets::TextEditor *>()->view();
    const QString name = editor->fileName();
    // What the periodic refresh does; if that refresh came first, there is nothing to
    // wait for.
    const auto refresh = [&](const FreezeRun::Done &done) {
        whenReparsed(name, done);
        ravo::ClassesPanel::self()->reparse();
        QTimer::singleShot(15000, done);
    };
    editor->setCursorPosition(500000, 0);
    for (const char *page : {"hidden", "shown", "shown, again"}) {
        if (QLatin1String(page) == QLatin1String("shown"))
            ravo::ClassesPanel::self()->makeVisible();
        run.measure(QStringLiteral("%1: Return + \"de\", page %2").arg(what, QLatin1String(page)),
                    [&](const FreezeRun::Done &done) {
                        QTest::keyClick(view, Qt::Key_Return);
                        QTest::keyClicks(view, QStringLiteral("de"));
                        done();
                    });
        run.measure(QStringLiteral("%1: refresh after it, page %2").arg(what, QLatin1String(page)), refresh);
    }
    editors->closeAllUnasked();
}

const FreezeCase editPause("editpause", [](FreezeRun &run) {
    const int lines = qEnvironmentVariableIntValue("FREEZE_LINES") > 0 ? qEnvironmentVariableIntValue("FREEZE_LINES")
                                                                        : 1000000;
    const QString py = writeLibraryFile(run.folder.filePath(QStringLiteral("library.py")), lines);
    const QString txt = run.folder.filePath(QStringLiteral("library.txt"));
    QFile::copy(py, txt);
    editAndPause(run, py, QStringLiteral("library.py"));
    editAndPause(run, txt, QStringLiteral("library.txt"));
});

} // namespace
