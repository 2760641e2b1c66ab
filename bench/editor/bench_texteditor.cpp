// Figures for the editor widget on a long generated Python file: opening, saving,
// searching the whole text without a match, replacing every occurrence of a rare word,
// and gathering completion candidates.
// Run: bench_texteditor [lines]   (default 100000)

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace zwwidgets;

namespace {

void measure(const char *what, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    std::printf("%-40s %8.1f ms\n", what, timer.nsecsElapsed() / 1e6);
}

// Before every 1000th line a "class RareN:" header is added, so 100000 lines give 100 headers at i
// = 0, 1000, …, 99000. "Rare" appears only in those headers, while "value" is on every body line
// but always followed by an underscore and digits.
QByteArray pythonText(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        if (i % 1000 == 0)
            text += "class Rare" + QByteArray::number(i) + ":\n";
        text += "    value_" + QByteArray::number(i % 97) + " = compute(\"text\", " + QByteArray::number(i)
            + ")  # note\n";
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when none is set, so the editor can be shown
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt gives 0 for an argument that is not a number, and that produces an empty file.
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.py"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(pythonText(lines));
    file.close();

    TextEditorManager manager;
    // All the steps work on this one editor in order, so saveAs writes the text just opened, undo
    // takes back the replaceAll before it, and completion sees the restored text.
    TextEditor editor(new TextDocument(&manager));
    editor.resize(800, 600);
    editor.show();
    std::printf("%d lines\n", lines);
    measure("open", [&] { editor.open(path); });
    measure("saveAs", [&] { editor.saveAs(dir.filePath(QStringLiteral("copy.py"))); });
    measure("find, no match", [&] { editor.find(QStringLiteral("absent"), true, false, false, false, false); });
    measure("find whole word, no match",
            [&] { editor.find(QStringLiteral("value"), true, true, false, false, false); });
    measure("findRegexp, no match",
            [&] { editor.findRegexp(QStringLiteral("absent\\d+"), true, false, false); });
    measure("replaceAll rare word", [&] {
        // The count is printed inside the timed lambda, so its printf is counted in the figure.
        std::printf("  replaced %d\n", editor.replaceAll(QStringLiteral("Rare"), QStringLiteral("Common"), true,
                                                         false, false));
    });
    measure("undo of replaceAll", [&] { editor.undo(); });
    measure("completion candidates", [&] { editor.completionCandidates(QStringLiteral("val")); });
    return 0;
}
