// The outline parser over every .py file below a folder (/usr/lib/python3.11 unless
// one is given), against Python's own `ast` walk of the same files in the same run;
// then the reparse of a 100,000-line file after one typed character (as one text and
// line by line), and the class
// browser's tree taking in that file's outline.

#include "pymodel/classesview.h"
#include "pymodel/node.h"
#include "pymodel/pythonparser.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

using ravo::Node;
using ravo::PythonParser;

namespace {

void count(const Node *node, int *classes, int *functions)
{
    for (; node; node = node->next) {
        ++(node->kind == Node::Class ? *classes : *functions);
        count(node->firstChild, classes, functions);
    }
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // The parser loads its pictures, which needs a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/lib/python3.11");

    QStringList paths;
    QDirIterator it(root, {QStringLiteral("*.py")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    paths.sort();

    // Reading and parsing, as the all-files view does; then parsing alone.
    auto *parser = new PythonParser(nullptr);
    QElapsedTimer timer;
    timer.start();
    QStringList texts;
    for (const QString &path : std::as_const(paths))
        texts.append(PythonParser::readSource(path));
    const qint64 readNs = timer.nsecsElapsed();
    int classes = 0;
    int functions = 0;
    timer.restart();
    for (int i = 0; i < paths.size(); ++i)
        count(parser->parse(texts.at(i), paths.at(i)), &classes, &functions);
    const qint64 parseNs = timer.nsecsElapsed();
    timer.restart();
    for (int i = 0; i < paths.size(); ++i)
        parser->parse(texts.at(i), paths.at(i));
    const qint64 cachedNs = timer.nsecsElapsed();

    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(NB_BENCH_SOURCE_DIR "/outline/ast_walk.py"), root});
    python.waitForFinished(-1);
    const QStringList figures = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char(' '));
    const double astMs = figures.size() == 4 ? figures.at(3).toDouble() * 1000 : 0;

    std::printf("files: %lld below %s\n", qlonglong(paths.size()), qPrintable(root));
    std::printf("outline: %d classes, %d functions; read %.1f ms, parse %.1f ms, together %.1f ms\n", classes,
                functions, ms(readNs), ms(parseNs), ms(readNs + parseNs));
    std::printf("outline of unchanged texts (cache): %.1f ms\n", ms(cachedNs));
    if (figures.size() == 4) {
        std::printf("python ast walk: %s files, %s classes, %s functions; %.1f ms\n", qPrintable(figures.at(0)),
                    qPrintable(figures.at(1)), qPrintable(figures.at(2)), astMs);
        std::printf("ratio ast / outline (read and parse): %.1f\n", astMs / ms(readNs + parseNs));
    } else {
        std::printf("python ast walk: not run (%s)\n", qPrintable(python.errorString()));
    }

    // A 100,000-line file made of the library's text; one character typed in its middle.
    QString big;
    for (qsizetype i = 0, lines = 0; lines < 100000; i = (i + 1) % texts.size()) {
        big += texts.at(i) + QLatin1Char('\n');
        lines += texts.at(i).count(QLatin1Char('\n')) + 1;
    }
    int lines = 0;
    qsizetype cut = 0;
    for (; cut < big.size() && lines < 100000; ++cut) {
        if (big.at(cut) == QLatin1Char('\n'))
            ++lines;
    }
    big.truncate(cut);
    const QString name = QStringLiteral("/bench/big.py");
    parser->parse(big, name);
    const int rounds = qEnvironmentVariableIntValue("NB_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("NB_BENCH_ROUNDS") : 50;
    QList<qint64> typed;
    QList<qint64> unchanged;
    for (int r = 0; r < rounds; ++r) {
        big.insert(big.size() / 2, QLatin1Char('x'));
        timer.restart();
        parser->parse(big, name);
        typed.append(timer.nsecsElapsed());
        timer.restart();
        parser->parse(big, name);
        unchanged.append(timer.nsecsElapsed());
    }
    std::sort(typed.begin(), typed.end());
    std::sort(unchanged.begin(), unchanged.end());
    std::printf("100,000-line file (%lld characters): reparse after one typed character median %.2f ms, "
                "max %.2f ms; unchanged text (cache hit) median %.2f ms\n",
                qlonglong(big.size()), ms(typed.at(rounds / 2)), ms(typed.last()), ms(unchanged.at(rounds / 2)));

    // The same file held line by line, as an editor holds it and the class browser reads
    // it: nothing is joined into one text.
    QStringList bigLines = big.split(QLatin1Char('\n'));
    const PythonParser::LineSource source = [&bigLines](const PythonParser::LineReader &read) {
        for (const QString &line : std::as_const(bigLines))
            read(line);
    };
    parser->parseLines(source, name);
    typed.clear();
    unchanged.clear();
    for (int r = 0; r < rounds; ++r) {
        bigLines[bigLines.size() / 2].append(QLatin1Char('x'));
        timer.restart();
        parser->parseLines(source, name);
        typed.append(timer.nsecsElapsed());
        timer.restart();
        parser->parseLines(source, name);
        unchanged.append(timer.nsecsElapsed());
    }
    std::sort(typed.begin(), typed.end());
    std::sort(unchanged.begin(), unchanged.end());
    std::printf("the same file line by line (as from an editor): reparse after one typed character median %.2f ms, "
                "max %.2f ms; unchanged lines (cache hit) median %.2f ms\n",
                ms(typed.at(rounds / 2)), ms(typed.last()), ms(unchanged.at(rounds / 2)));

    // The class browser's tree: the first fill with the big file's outline, and the merge
    // of the outline after one more typed character (every offset behind it moves).
    ravo::ClassesView view(nullptr, "classesView");
    view.resize(300, 600);
    timer.restart();
    view.updateSubTree(nullptr, {parser->parse(big, name)});
    const qint64 fillNs = timer.nsecsElapsed();
    big.insert(big.size() / 2, QLatin1Char('x'));
    Node *changed = parser->parse(big, name);
    timer.restart();
    view.updateSubTree(nullptr, {changed});
    const qint64 mergeNs = timer.nsecsElapsed();
    int definitions = 0;
    int unused = 0;
    count(changed, &definitions, &unused);
    std::printf("classes view with that outline (%d definitions): first fill %.1f ms, merge after a typed "
                "character %.1f ms\n",
                definitions + unused, ms(fillNs), ms(mergeNs));
    delete parser;
    return 0;
}
