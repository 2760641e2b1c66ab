// Search in files against grep: one literal and one regular expression over every .py
// file below a folder (default /usr/lib/python3), run in the same process run. Prints
// the hits of both and the time ratio. Then one file of a single 2 MB line with 100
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
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace {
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

    Result result;
    QSet<QString> lines;
    const auto connection = QObject::connect(&dialog, &SearchInFiles::newEntry,
                                             [&](const QString &entry, int line, const QString &file) {
                                                 if (entry.startsWith(QLatin1String("#bgcolor{")))
                                                     return;
                                                 ++result.matches;
                                                 lines.insert(file + QLatin1Char(':') + QString::number(line));
                                             });
    QElapsedTimer timer;
    timer.start();
    dialog.buttonSearch->click();
    result.seconds = timer.nsecsElapsed() / 1e9;
    QObject::disconnect(connection);
    result.lines = lines.size();
    return result;
}

// grep -rn (matching lines) and grep -rno (matches), the same files and pattern.
Result grep(const QString &folder, const QString &text, bool regularExpression)
{
    Result result;
    for (bool each : {false, true}) {
        QStringList arguments = {QStringLiteral("-rn"), QStringLiteral("-a"), QStringLiteral("--include=*.py"),
                                 QStringLiteral("--exclude-dir=.*"), QStringLiteral("--exclude=.*"),
                                 regularExpression ? QStringLiteral("-P") : QStringLiteral("-F")};
        if (each)
            arguments.append(QStringLiteral("-o"));
        arguments << QStringLiteral("-e") << text << folder;
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral("grep"), arguments);
        process.waitForFinished(-1);
        const QByteArray output = process.readAllStandardOutput();
        if (each) {
            result.matches = output.count('\n');
        } else {
            result.seconds = timer.nsecsElapsed() / 1e9;
            result.lines = output.count('\n');
        }
    }
    return result;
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
    } runs[] = {{"import", false}, {"def [a-z_]+\\(", true}};
    std::printf("Search in files of *.py below %s\n", qPrintable(folder));
    for (const auto &run : runs) {
        const QString text = QString::fromLatin1(run.text);
        const Result ours = searchInFiles(dialog, folder, text, run.regularExpression);
        const Result theirs = grep(folder, text, run.regularExpression);
        std::printf("%-20s %-7s search in files: %7lld lines %7lld matches %8.3f s | grep -rn: %7lld lines "
                    "(-o: %7lld matches) %8.3f s | ratio %.1f | %s\n",
                    run.text, run.regularExpression ? "regexp" : "literal", ours.lines, ours.matches, ours.seconds,
                    theirs.lines, theirs.matches, theirs.seconds,
                    theirs.seconds > 0 ? ours.seconds / theirs.seconds : 0.0,
                    ours.lines == theirs.lines && ours.matches == theirs.matches ? "same hits" : "HITS DIFFER");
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
