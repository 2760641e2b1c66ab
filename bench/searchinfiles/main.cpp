// Search in files against grep and, when it is installed, ripgrep: one literal and one
// regular expression over every .py file below a folder (default /usr/lib/python3), all
// in the same run. Prints the hits of each and the time ratios (ours over theirs; each
// time the best of a few runs, the files in the page cache). Then one file of a single 2 MB line with 100
// hits, searched into the message pane of a main window: the time until the pane has
// laid out its lines.
#include "base/messageoutput.h"
#include "base/utils.h"
#include "editors/searchinfiles.h"
#include "shell/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {
// Each search runs this often, ours and the others' in turn, and the best time counts:
// the machine may be busy with other work.
const int runs = 10;

struct Result
{
    qint64 matches = 0;
    qint64 lines = 0; // distinct file and line pairs
    double seconds = 0;
};

Result searchInFiles(SearchInFiles &dialog, const QString &folder, const QString &text, bool regularExpression)
{
    dialog.comboDirectory->setEditText(folder);
    dialog.comboPattern->setEditText(QStringLiteral("*.py"));
    dialog.comboSearch->setEditText(text);
    dialog.checkCaseSensetive->setChecked(true);
    dialog.checkWholeWord->setChecked(false);
    dialog.checkRegExp->setChecked(regularExpression);

    // The entries of a line come one after the other: a line counts at its first entry,
    // which keeps the counting out of the time.
    Result result;
    QString lastFile;
    int lastLine = 0;
    const auto connection = QObject::connect(&dialog, &SearchInFiles::newEntry,
                                             [&](const QString &entry, int line, const QString &file) {
                                                 if (entry.startsWith(QLatin1String("#bgcolor{")))
                                                     return;
                                                 ++result.matches;
                                                 if (line != lastLine || file != lastFile) {
                                                     ++result.lines;
                                                     lastFile = file;
                                                     lastLine = line;
                                                 }
                                             });
    QElapsedTimer timer;
    timer.start();
    dialog.buttonSearch->click();
    result.seconds = timer.nsecsElapsed() / 1e9;
    QObject::disconnect(connection);
    return result;
}

// The time of one run of `program`, and its output.
double timed(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *output = process.readAllStandardOutput();
    return seconds;
}

// grep -rn or rg -n (matching lines) and with -o (matches), the same files and pattern.
Result external(const QString &program, const QStringList &options, const QString &folder, const QString &text)
{
    Result result;
    QByteArray output;
    result.seconds = timed(program, options + QStringList{QStringLiteral("-n"), QStringLiteral("-e"), text, folder},
                           &output);
    result.lines = output.count('\n');
    timed(program, options + QStringList{QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("-e"), text, folder},
          &output);
    result.matches = output.count('\n');
    return result;
}

Result grep(const QString &folder, const QString &text, bool regularExpression)
{
    return external(QStringLiteral("grep"),
                    {QStringLiteral("-r"), QStringLiteral("-a"), QStringLiteral("--include=*.py"),
                     QStringLiteral("--exclude-dir=.*"), QStringLiteral("--exclude=.*"),
                     regularExpression ? QStringLiteral("-P") : QStringLiteral("-F")},
                    folder, text);
}

// ripgrep with every thread it likes; links followed like ours, no ignore files.
Result ripgrep(const QString &folder, const QString &text, bool regularExpression)
{
    QStringList options = {QStringLiteral("--no-ignore"), QStringLiteral("--no-messages"), QStringLiteral("-L"),
                           QStringLiteral("-a"), QStringLiteral("--no-heading"), QStringLiteral("-g"),
                           QStringLiteral("*.py")};
    if (!regularExpression)
        options.append(QStringLiteral("-F"));
    return external(QStringLiteral("rg"), options, folder, text);
}

QString hits(const Result &ours, const Result &theirs)
{
    return ours.lines == theirs.lines && ours.matches == theirs.matches ? QStringLiteral("same hits")
                                                                          : QStringLiteral("HITS DIFFER");
}
} // namespace

int main(int argc, char **argv)
{
    // Our own settings store and no display needed.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/lib/python3");

    SearchInFiles dialog;
    // In the IDE the fonts are loaded long before a search; here the first label
    // text would load them inside the first measurement.
    dialog.labelProcessing->setText(folder);
    dialog.adjustSize();
    const struct
    {
        const char *text;
        bool regularExpression;
    } searches[] = {{"import", false}, {"def [a-z_]+\\(", true}};
    const bool haveRipgrep = !QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty();
    std::printf("Search in files of *.py below %s, %d threads; best of %d runs%s\n", qPrintable(folder),
                QThread::idealThreadCount(), runs, haveRipgrep ? "" : " (ripgrep not installed)");
    for (const auto &run : searches) {
        const QString text = QString::fromLatin1(run.text);
        Result ours;
        Result theirs;
        Result rg;
        ours.seconds = theirs.seconds = rg.seconds = 1e9;
        const auto best = [](Result *kept, const Result &result) {
            const double seconds = qMin(kept->seconds, result.seconds);
            *kept = result;
            kept->seconds = seconds;
        };
        for (int round = 0; round < runs; ++round) {
            best(&ours, searchInFiles(dialog, folder, text, run.regularExpression));
            best(&theirs, grep(folder, text, run.regularExpression));
            if (haveRipgrep)
                best(&rg, ripgrep(folder, text, run.regularExpression));
        }
        std::printf("%-14s %-7s search in files: %6lld lines %6lld matches %7.3f s | grep: %6lld lines %6lld matches "
                    "%7.3f s, ratio %.2f, %s",
                    run.text, run.regularExpression ? "regexp" : "literal", ours.lines, ours.matches, ours.seconds,
                    theirs.lines, theirs.matches, theirs.seconds, ours.seconds / theirs.seconds,
                    qPrintable(hits(ours, theirs)));
        if (haveRipgrep) {
            std::printf(" | ripgrep: %6lld lines %6lld matches %7.3f s, ratio %.2f, %s", rg.lines, rg.matches,
                        rg.seconds, ours.seconds / rg.seconds, qPrintable(hits(ours, rg)));
        }
        std::printf("\n");
    }

    QTemporaryDir hugeLine;
    QFile file(hugeLine.filePath(QStringLiteral("huge.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (int hit = 0; hit < 100; ++hit)
        file.write(QByteArray(20 * 1024, 'x') + "needle");
    file.close();
    // The main window takes the folder argument for a file to open: no box for that.
    Utils::setMessageBoxHandler([](const Utils::MessageBoxRequest &) { return -1; });
    ravo::Shell shell(nullptr, "ravo::Shell");
    shell.show();
    ravo::MessageOutput *pane = ravo::MessageOutput::self();
    SearchInFiles *inWindow = new SearchInFiles(&shell);
    QObject::connect(inWindow, &SearchInFiles::newEntry, pane,
                     qOverload<const QString &, int, const QString &>(&ravo::MessageOutput::insertItem));
    for (bool regularExpression : {false, true}) {
        pane->clear();
        inWindow->comboDirectory->setEditText(hugeLine.path());
        inWindow->comboPattern->setEditText(QString());
        inWindow->comboSearch->setEditText(regularExpression ? QStringLiteral("ne+dle") : QStringLiteral("needle"));
        inWindow->checkRegExp->setChecked(regularExpression);
        QElapsedTimer timer;
        timer.start();
        inWindow->buttonSearch->click();
        QCoreApplication::processEvents();
        pane->scrollToBottom();
        std::printf("one 2 MB line, 100 hits, %-7s into the message pane: %d items %8.3f s\n",
                    regularExpression ? "regexp" : "literal", pane->count(), timer.nsecsElapsed() / 1e9);
    }
    return 0;
}
