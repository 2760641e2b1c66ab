// Highlighting throughput over a large Python file, and the cost of re-highlighting
// after small edits, against the command-line highlighters installed (KDE's
// kate-syntax-highlighter from libkf5syntaxhighlighting-tools, pygmentize) on the same
// file. Every figure of the comparison is the median of a few runs, the peers' and ours
// alike; the peers write their cheapest output to /dev/null, each opening it itself
// (pygmentize writes each token to its standard output unbuffered, a system call a
// token), and ours is timed also with what they include besides highlighting (its
// definition loaded, ANSI colours written). Prints figures; run on demand.

#include "zwwidgets/highlightformat.h"
#include "zwwidgets/highlightoptions.h"
#include "zwwidgets/highlightpass.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace zwwidgets;

namespace {

constexpr int LineCount = 100000;
// Each compared figure is the median of this many runs: the machine may be busy.
constexpr int Runs = 5;

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The Python standard library's sources, concatenated in a fixed order, up to
// LineCount lines (repeated when the library is smaller).
QStringList pythonLines(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.py")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    QStringList lines;
    while (!files.isEmpty() && lines.size() < LineCount) {
        for (const QString &path : std::as_const(files)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList more = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            lines += more.mid(0, LineCount - lines.size());
            if (lines.size() >= LineCount)
                break;
        }
    }
    return lines;
}

class Document
{
public:
    Document(const TextHighlight &highlight, const QStringList &texts) : m_highlight(highlight)
    {
        for (const QString &text : texts)
            m_lines.push_back(std::make_unique<TextLine>(text));
    }
    int count() const { return int(m_lines.size()); }
    TextLine *line(int i) const { return m_lines[size_t(i)].get(); }
    // Returns how many lines were scanned.
    int rescan(int first, int last)
    {
        const int end = rehighlightLines({&m_highlight}, count(),
                                         [this](int i) { return line(i); }, first, last);
        return end - first + 1;
    }
    // A digest of every character's style and every line's end context: equal digests
    // before and after a change of the engine mean the same colours.
    quint64 stylesDigest() const
    {
        quint64 hash = 14695981039346656037ULL; // FNV-1a
        const auto add = [&hash](quint64 value) { hash = (hash ^ value) * 1099511628211ULL; };
        for (int i = 0; i < count(); ++i) {
            for (int c = 0; c < line(i)->length(); ++c)
                add(quint64(line(i)->attribute(c)));
            add(0x100 + quint64(line(i)->endContext()));
        }
        return hash;
    }
    void colour(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            m_highlight.highlightLine(line(i));
    }

private:
    const TextHighlight &m_highlight;
    std::vector<std::unique_ptr<TextLine>> m_lines;
};

void report(const char *what, qint64 nanoseconds, int lines, qint64 bytes)
{
    const double seconds = double(nanoseconds) / 1e9;
    std::printf("%-34s %9.1f ms  %12.0f lines/s  %8.2f MB/s\n", what, seconds * 1e3,
                lines / seconds, double(bytes) / 1e6 / seconds);
}

// Edits one line, rescans it as the document would, colours a screenful around it, and
// undoes the edit the same way.
void edit(Document &document, int lineIndex, int column, const QString &text, const char *what)
{
    TextLine *line = document.line(lineIndex);
    const QString before = line->text().toString();
    QElapsedTimer timer;
    timer.start();
    line->replace(column, 0, text);
    const int scanned = document.rescan(lineIndex, lineIndex);
    const qint64 rescanTime = timer.nsecsElapsed();
    document.colour(lineIndex, std::min(lineIndex + 49, document.count() - 1));
    const qint64 total = timer.nsecsElapsed();
    line->setText(before);
    timer.restart();
    const int scannedBack = document.rescan(lineIndex, lineIndex);
    const qint64 undoTime = timer.nsecsElapsed();
    std::printf("%s:\n  rescanned %d lines in %.3f ms (with 50 rows coloured: %.3f ms);"
                " undone: %d lines in %.3f ms\n",
                what, scanned, rescanTime / 1e6, total / 1e6, scannedBack, undoTime / 1e6);
}

// A Python line of about `bytes` characters: a list literal of numbers, or one string.
QString longLine(qsizetype bytes, bool listLiteral)
{
    QString text = listLiteral ? QStringLiteral("values = [") : QStringLiteral("text = \"");
    for (int i = 0; text.size() < bytes; ++i)
        text += listLiteral ? QString::number(i % 1000) + QStringLiteral(", ")
                            : QStringLiteral("lorem ipsum ");
    text += listLiteral ? QStringLiteral("]") : QStringLiteral("\"");
    return text;
}

// One keystroke in the middle of a long line: the line is rescanned and coloured.
void longLineKeystroke(const TextHighlight &highlight, qsizetype bytes, bool listLiteral)
{
    Document document(highlight, {QStringLiteral("import sys"), longLine(bytes, listLiteral),
                                  QStringLiteral("print(values)")});
    document.rescan(0, 2);
    document.colour(0, 2);
    TextLine *line = document.line(1);
    QElapsedTimer timer;
    timer.start();
    line->replace(line->length() / 2, 0, QStringLiteral("7"));
    document.rescan(1, 1);
    document.colour(1, 1);
    std::printf("keystroke in a %7lld-character %s: %9.3f ms", qlonglong(line->length()),
                listLiteral ? "list literal  " : "string literal", timer.nsecsElapsed() / 1e6);
    // As a view shows the line's first screen: a keystroke near its start, coloured up
    // to the view's right edge.
    timer.restart();
    line->replace(100, 0, QStringLiteral("7"));
    document.rescan(1, 1);
    highlight.highlightLine(line, 300);
    std::printf("   near the start, first screen: %7.3f ms\n", timer.nsecsElapsed() / 1e6);
}

// Writes the document's lines with ANSI colour codes, as kate-syntax-highlighter's
// "ansi" output does: a code at each change of style, the text as UTF-8.
void writeAnsi(const TextHighlight &highlight, const Document &document, QIODevice *out)
{
    // The code that starts each style, made once; empty for a style without a colour.
    QList<QByteArray> codes(256);
    for (int style = 0; style < codes.size(); ++style) {
        const HighlightFormat *format = highlight.format(style);
        if (!format || !format->color.isValid())
            continue;
        codes[style] = "\x1b[38;2;" + QByteArray::number(format->color.red()) + ';'
                       + QByteArray::number(format->color.green()) + ';' + QByteArray::number(format->color.blue())
                       + (format->fontFlags & 2 ? ";1" : "") + (format->fontFlags & 1 ? ";3" : "") + 'm';
    }
    const QByteArray reset("\x1b[0m");
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray buffer;
    const auto append = [&](QStringView text) {
        const qsizetype at = buffer.size();
        buffer.resize(at + 3 * text.size());
        char *end = utf8.appendToBuffer(buffer.data() + at, text);
        buffer.truncate(end - buffer.constData());
    };
    for (int i = 0; i < document.count(); ++i) {
        const TextLine *line = document.line(i);
        const QStringView text = line->text();
        int from = 0;
        while (from < line->length()) {
            const int style = line->attribute(from);
            int to = from + 1;
            while (to < line->length() && line->attribute(to) == style)
                ++to;
            const QByteArray &code = codes.at(style);
            buffer += code;
            append(text.sliced(from, to - from));
            if (!code.isEmpty())
                buffer += reset;
            from = to;
        }
        buffer += '\n';
        if (buffer.size() > 65536) {
            out->write(buffer);
            buffer.resize(0);
        }
    }
    out->write(buffer);
}

// Our figures, each the median of Runs runs over a fresh document.
struct Ours
{
    qint64 definition = 0; // compiling the Python definition
    qint64 passes = 0;     // the context and the colouring pass
    qint64 output = 0;     // writing the coloured lines to /dev/null
};

Ours timeOurs(const QStringList &texts)
{
    QList<qint64> definition, passes, output;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const TextHighlight python(QStringLiteral("python"), HighlightOptions());
        definition.append(timer.nsecsElapsed());
        Document document(python, texts);
        timer.restart();
        document.rescan(0, document.count() - 1);
        document.colour(0, document.count() - 1);
        passes.append(timer.nsecsElapsed());
        QFile null(QProcess::nullDevice());
        if (!null.open(QIODevice::WriteOnly))
            return {};
        timer.restart();
        writeAnsi(python, document, &null);
        output.append(timer.nsecsElapsed());
    }
    return {median(definition), median(passes), median(output)};
}

// Runs a command-line highlighter on `path` with its output thrown away; the elapsed
// nanoseconds, -1 when it could not run or failed.
qint64 runPeer(const QString &program, QStringList arguments, const QString &path)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    arguments << path;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed();
}

// The median of Runs runs of a peer on `path`, -1 when a run failed.
qint64 medianPeer(const QString &program, const QStringList &arguments, const QString &path)
{
    QList<qint64> times;
    for (int run = 0; run < Runs; ++run) {
        const qint64 time = runPeer(program, arguments, path);
        if (time < 0)
            return -1;
        times.append(time);
    }
    return median(times);
}

// The peers on the same text, each run as often as ours: the whole run, the run on an
// empty file (its start-up: the process, the interpreter, the definition loaded) and
// the difference; against our passes alone and with what the peers' runs include.
void comparePeers(const QStringList &texts, qint64 bytes, const Ours &ours)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.py"));
    const QString empty = dir.filePath(QStringLiteral("empty.py"));
    QFile file(big);
    if (!file.open(QIODevice::WriteOnly) || file.write(texts.join(QLatin1Char('\n')).toUtf8()) < 0)
        return;
    file.close();
    QFile emptyFile(empty);
    if (!emptyFile.open(QIODevice::WriteOnly))
        return;
    emptyFile.close();

    const qint64 oursWhole = ours.definition + ours.passes + ours.output;
    std::printf("\nMedians of %d runs each. Ours: the definition compiled %.1f ms, both passes %.1f ms, "
                "ANSI colours written to /dev/null %.1f ms; in all %.1f ms (no process started)\n",
                Runs, ours.definition / 1e6, ours.passes / 1e6, ours.output / 1e6, oursWhole / 1e6);
    struct Peer
    {
        const char *program;
        QStringList arguments;
        const char *includes;
    };
    const Peer peers[] = {
        {"kate-syntax-highlighter",
         {QStringLiteral("-s"), QStringLiteral("Python"), QStringLiteral("-f"), QStringLiteral("ansi"),
          QStringLiteral("-b"), QStringLiteral("-o"), QProcess::nullDevice()},
         "its cheapest output, ANSI colours (-f ansi -b), written to /dev/null itself (-o): process start, "
         "definitions loaded, highlighting, formatting"},
        {"pygmentize",
         {QStringLiteral("-l"), QStringLiteral("python"), QStringLiteral("-f"), QStringLiteral("null"),
          QStringLiteral("-o"), QProcess::nullDevice()},
         "its cheapest output, the null formatter (the text as it is, -f null), written to /dev/null itself "
         "(-o): process and Python start, lexer loaded, lexing"},
    };
    for (const Peer &peer : peers) {
        // The system's own first: a shim earlier in PATH would add its own start-up.
        const QString name = QString::fromLatin1(peer.program);
        QString program = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(name);
        if (program.isEmpty()) {
            std::printf("%s: not installed\n", peer.program);
            continue;
        }
        const qint64 startUp = medianPeer(program, peer.arguments, empty);
        const qint64 whole = medianPeer(program, peer.arguments, big);
        if (startUp < 0 || whole < 0) {
            std::printf("%s: failed\n", peer.program);
            continue;
        }
        const qint64 net = std::max<qint64>(1, whole - startUp);
        std::printf("%s (%s):\n  whole run %.1f ms, on an empty file %.1f ms, the difference (highlighting and "
                    "output) %.1f ms, %.2f MB/s\n  ours %.1f times as fast with both passes alone, %.1f times "
                    "with the ANSI output too (like for like with the difference), %.1f times in all against its "
                    "whole run\n",
                    peer.program, peer.includes, whole / 1e6, startUp / 1e6, net / 1e6,
                    double(bytes) * 1e3 / double(net), double(net) / double(ours.passes),
                    double(net) / double(ours.passes + ours.output), double(whole) / double(oursWhole));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString folder = QStringLiteral("/usr/lib/python3.11");
    if (argc > 1)
        folder = QString::fromLocal8Bit(argv[1]);
    const QStringList texts = pythonLines(folder);
    if (texts.isEmpty()) {
        std::fprintf(stderr, "No Python sources below %s\n", qPrintable(folder));
        return 1;
    }
    qint64 bytes = 0;
    for (const QString &text : texts)
        bytes += text.toUtf8().size() + 1;
    std::printf("%lld lines, %.2f MB of Python from %s\n", qlonglong(texts.size()), bytes / 1e6,
                qPrintable(folder));

    QElapsedTimer timer;
    timer.start();
    const TextHighlight python(QStringLiteral("python"), HighlightOptions());
    std::printf("compiling the Python definition: %.3f ms\n", timer.nsecsElapsed() / 1e6);

    Document document(python, texts);
    timer.restart();
    document.rescan(0, document.count() - 1);
    const qint64 contextPass = timer.nsecsElapsed();
    report("context pass (whole file)", contextPass, document.count(), bytes);
    timer.restart();
    document.colour(0, document.count() - 1);
    const qint64 colouringPass = timer.nsecsElapsed();
    report("colouring pass (whole file)", colouringPass, document.count(), bytes);
    report("both passes", contextPass + colouringPass, document.count(), bytes);
    comparePeers(texts, bytes, timeOurs(texts));
    std::printf("digest of every character's style: %016llx\n",
                qulonglong(document.stylesDigest()));

    const int middle = document.count() / 2;
    edit(document, middle, 0, QStringLiteral("x"), "typing one character in the middle");
    edit(document, 0, 0, QStringLiteral("\"\"\""), "opening a triple-quoted string at the top");

    for (const qsizetype size : {10000, 100000, 1000000}) {
        longLineKeystroke(python, size, true);
        longLineKeystroke(python, size, false);
    }
    return 0;
}
