// Search in files against grep and, when it is installed, ripgrep, the way a user waits
// on it: from the press on Search until the message pane of a main window shows its
// last row. A literal and a regular expression over every .py file below a folder
// (default /usr/lib/python3), and "#define" over every file of that folder and
// /usr/include, all in the same run. "per hit" hands the pane one entry at a time
// (the path before batches), "batched" is the IDE's path. Prints the hits of each
// and the median of a few runs (the files in the page cache), and ours over theirs.
// Then one file of a single 2 MB line with 100 hits, searched into the pane.
#include "base/messageoutput.h"
#include "base/utils.h"
#include "editors/searchinfiles.h"
#include "shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {
// Each search runs this often, ours and the others' in turn, and the median counts:
// the machine may be busy with other work.
const int runs = 5;

struct Result
{
    qint64 matches = 0;
    qint64 lines = 0; // distinct file and line pairs
    double seconds = 0;
};

struct Search
{
    const char *text;
    bool regularExpression;
    QString folder;
    QString pattern; // empty: every file
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The search pressed in `dialog`, its entries into `pane` one at a time or in batches,
// timed until the pane has painted its last row.
Result searchInFiles(SearchInFiles &dialog, ravo::MessageOutput *pane, const Search &search, bool perHit)
{
    dialog.comboDirectory->setEditText(search.folder);
    dialog.comboPattern->setEditText(search.pattern);
    dialog.comboSearch->setEditText(QString::fromLatin1(search.text));
    dialog.checkCaseSensetive->setChecked(true);
    dialog.checkWholeWord->setChecked(false);
    dialog.checkRegExp->setChecked(search.regularExpression);
    pane->clear();
    QCoreApplication::processEvents();

    // The entries of a line come one after the other: a line counts at its first entry.
    Result result;
    QString lastFile;
    int lastLine = 0;
    const auto count = [&](const ravo::MessageEntries &entries) {
        for (const ravo::MessageEntry &entry : entries) {
            if (entry.text.startsWith(QLatin1String("#bgcolor{")))
                continue;
            ++result.matches;
            if (entry.line != lastLine || entry.file != lastFile) {
                ++result.lines;
                lastFile = entry.file;
                lastLine = entry.line;
            }
        }
    };
    const auto toPane = perHit ? QObject::connect(&dialog, &SearchInFiles::newEntries, pane,
                                                  [pane](const ravo::MessageEntries &entries) {
                                                      for (const ravo::MessageEntry &entry : entries)
                                                          pane->insertItem(entry.text, entry.line, entry.file);
                                                  })
                               : QObject::connect(&dialog, &SearchInFiles::newEntries, pane,
                                                  &ravo::MessageOutput::insertItems);
    const auto counting = QObject::connect(&dialog, &SearchInFiles::newEntries, count);
    QElapsedTimer timer;
    timer.start();
    dialog.buttonSearch->click();
    QCoreApplication::processEvents();
    pane->viewport()->repaint();
    result.seconds = timer.nsecsElapsed() / 1e9;
    QObject::disconnect(toPane);
    QObject::disconnect(counting);
    return result;
}

// The time of one run of `program`, and its output. The output goes to a file, as a
// shell's redirection would: reading megabytes through a pipe would time the pipe.
double timed(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("output"));
    QProcess process;
    process.setStandardOutputFile(path);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile file(path);
    *output = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

Result grep(const Search &search)
{
    QStringList options = {QStringLiteral("-R"), QStringLiteral("-a"), QStringLiteral("--exclude-dir=.*"),
                           QStringLiteral("--exclude=.*"),
                           search.regularExpression ? QStringLiteral("-P") : QStringLiteral("-F")};
    if (!search.pattern.isEmpty())
        options.append(QStringLiteral("--include=") + search.pattern);
    return external(QStringLiteral("grep"), options, search.folder, QString::fromLatin1(search.text));
}

// ripgrep with every thread it likes; links followed like ours, no ignore files.
Result ripgrep(const Search &search)
{
    QStringList options = {QStringLiteral("--no-ignore"), QStringLiteral("--no-messages"), QStringLiteral("-L"),
                           QStringLiteral("-a"), QStringLiteral("--no-heading")};
    if (!search.pattern.isEmpty())
        options << QStringLiteral("-g") << search.pattern;
    if (!search.regularExpression)
        options.append(QStringLiteral("-F"));
    return external(QStringLiteral("rg"), options, search.folder, QString::fromLatin1(search.text));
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
    // The folder and /usr/include side by side, as links in a folder of their own.
    QTemporaryDir both;
    QFile::link(QDir(folder).absolutePath(), both.filePath(QStringLiteral("folder")));
    QFile::link(QStringLiteral("/usr/include"), both.filePath(QStringLiteral("include")));

    // The main window takes the folder argument for a file to open: no box for that.
    Utils::setMessageBoxHandler([](const Utils::MessageBoxRequest &) { return -1; });
    ravo::Shell shell(nullptr, "ravo::Shell");
    shell.show();
    ravo::MessageOutput *pane = ravo::MessageOutput::self();
    pane->makeVisible();
    auto *dialog = new SearchInFiles(&shell);
    // In the IDE the fonts are loaded long before a search; here the first label
    // text would load them inside the first measurement.
    dialog->labelProcessing->setText(folder);
    dialog->adjustSize();

    const Search searches[] = {{"import", false, folder, QStringLiteral("*.py")},
                               {"def [a-z_]+\\(", true, folder, QStringLiteral("*.py")},
                               {"#define", false, both.path(), QString()}};
    const bool haveRipgrep = !QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty();
    std::printf("Search in files to the last row of the message pane, %d threads; median of %d runs%s\n",
                QThread::idealThreadCount(), runs, haveRipgrep ? "" : " (ripgrep not installed)");
    for (const Search &search : searches) {
        QList<double> perHit, batched, grepped, ripgrepped;
        Result ours, theirs, rg;
        for (int round = 0; round < runs; ++round) {
            perHit.append(searchInFiles(*dialog, pane, search, true).seconds);
            ours = searchInFiles(*dialog, pane, search, false);
            batched.append(ours.seconds);
            theirs = grep(search);
            grepped.append(theirs.seconds);
            if (haveRipgrep) {
                rg = ripgrep(search);
                ripgrepped.append(rg.seconds);
            }
        }
        const double after = median(batched);
        std::printf("%-14s %-7s %s%s: %7lld lines %7lld matches | per hit %7.3f s | batched %7.3f s | grep %7.3f s "
                    "(ratio %.2f, %s)",
                    search.text, search.regularExpression ? "regexp" : "literal",
                    search.folder == folder ? "" : "with /usr/include ",
                    search.pattern.isEmpty() ? "every file" : qPrintable(search.pattern), ours.lines, ours.matches,
                    median(perHit), after, median(grepped), after / median(grepped), qPrintable(hits(ours, theirs)));
        if (haveRipgrep)
            std::printf(" | ripgrep %7.3f s (ratio %.2f, %s)", median(ripgrepped), after / median(ripgrepped),
                        qPrintable(hits(ours, rg)));
        std::printf("\n");
    }

    QTemporaryDir hugeLine;
    QFile file(hugeLine.filePath(QStringLiteral("huge.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (int hit = 0; hit < 100; ++hit)
        file.write(QByteArray(20 * 1024, 'x') + "needle");
    file.close();
    for (bool regularExpression : {false, true}) {
        const Search search{regularExpression ? "ne+dle" : "needle", regularExpression, hugeLine.path(), QString()};
        const Result result = searchInFiles(*dialog, pane, search, false);
        std::printf("one 2 MB line, 100 hits, %-7s into the message pane: %d items %8.3f s\n",
                    regularExpression ? "regexp" : "literal", pane->count(), result.seconds);
    }
    return 0;
}
