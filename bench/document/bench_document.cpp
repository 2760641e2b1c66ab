// Figures for the text document on a long and a short generated Python file: loading,
// typing, Return, Backspace, a large paste, select-all delete and its undo.
// Run: bench_document [lines...]   (default 100000, 1000000 and 1000)

#include "zwwidgets/documentview.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIODevice>
#include <QTextStream>

#include <cstdio>
#include <functional>

using namespace zwwidgets;

namespace {

// A view that does what the real one must per edit: follow the cursor and take the
// dirty range, with a highlighter that scans each line for string quotes.
class BenchView : public DocumentView
{
public:
    // The view attaches itself on construction and detaches on destruction, so the document must
    // outlive it; in run() it is declared after the document and so destroyed first.
    explicit BenchView(TextDocument *document)
        : document(document)
    {
        document->attachView(this);
    }
    ~BenchView() override { document->detachView(this); }

    QPoint cursorPosition() const override { return cursor; }
    // Stored as (column, line), the order the benchmark sets `cursor` in.
    void setCursorPosition(int line, int column, bool) override { cursor = QPoint(column, line); }
    QRect selection() const override { return selectionRect; }
    bool blockSelection() const override { return document->manager()->verticalSelection; }
    QRect foundSelection() const override { return QRect(QPoint(), QPoint()); }
    int spaceWidth() const override { return 8; }
    int tabPixelWidth() const override { return 64; }
    void setTabPixelWidth(int) override {}
    int lineHeight() const override { return 16; }
    void updateFontMetrics() override {}
    void recreateRowPixmap() override {}
    void updateMarginVisibility() override {}
    // Counts the updates that came with a dirty range, one whose last line is not negative.
    void updateView(bool) override { dirtySeen += document->dirtyRange().last >= 0 ? 1 : 0; }
    // Context bit 0 is code, 1 is inside a triple-quoted string; each """ flips it, and skipping
    // two more characters counts """" once. "    \"\"\"Builds the widget." goes from 0 to 1, the
    // lines after it stay 1 until the one ending in """ flips back to 0, and a line holding both
    // quotes ends where it began.
    int lineEndContext(int context, TextLine *line) override
    {
        line->setStartContext(context);
        const QStringView text = line->text();
        for (int i = 0; i + 2 < text.length(); ++i) {
            if (text.at(i) == QLatin1Char('"') && text.at(i + 1) == QLatin1Char('"') && text.at(i + 2) == QLatin1Char('"')) {
                context ^= 1;
                i += 2;
            }
        }
        return context;
    }
    // No colours are worked out: the line is only marked as highlighted.
    void highlightLine(TextLine *line) override { line->setAttributesValid(); }
    int styleFontVariant(int) const override { return 0; }
    QColor styleColor(int) const override { return Qt::black; }
    void emitChanged(int) override {}

    TextDocument *document;
    QPoint cursor;
    QRect selectionRect{QPoint(), QPoint()};
    long dirtySeen = 0;
};

// A 12-line class block is repeated with its number until there are enough lines, then cut: 1000
// lines take 84 blocks (1008 lines) less 8. Lines are joined with no final newline.
QString pythonSource(int lines)
{
    QStringList out;
    out.reserve(lines);
    int n = 0;
    while (out.size() < lines) {
        out << QStringLiteral("class Widget%1(QWidget):").arg(n)
            << QStringLiteral("    \"\"\"A generated widget, number %1.\"\"\"").arg(n)
            << QString()
            << QStringLiteral("    def __init__(self, parent=None):")
            << QStringLiteral("        \"\"\"Builds the widget.")
            << QStringLiteral("")
            << QStringLiteral("        More text of the docstring.\"\"\"")
            << QStringLiteral("        super().__init__(parent)")
            << QStringLiteral("        self.value = %1  # a comment").arg(n)
            << QStringLiteral("        if self.value > 10:")
            << QStringLiteral("            self.setWindowTitle(\"widget %1\")").arg(n)
            << QString();
        ++n;
    }
    out.erase(out.begin() + lines, out.end());
    return out.join(QLatin1Char('\n'));
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Best of three runs of a repeatable piece of work (each run starts from `setUp`).
double best(const std::function<void()> &setUp, const std::function<void()> &work)
{
    // Any real time is below the starting value, so the first run always sets the result.
    double result = 1e300;
    for (int i = 0; i < 3; ++i) {
        setUp();
        result = std::min(result, milliseconds(work));
    }
    return result;
}

struct Figures
{
    double load, typing, returns, backspaces, paste, deleteAll, undoDelete;
};

Figures run(TextEditorManager &manager, int lineCount)
{
    const QString source = pythonSource(lineCount);
    TextDocument document(&manager);
    BenchView view(&document);
    Figures f{};
    // Each load reads a fresh copy through its own stream, so every run starts from the same full
    // text.
    const auto load = [&] {
        QString copy = source;
        QTextStream stream(&copy, QIODevice::ReadOnly);
        document.load(stream);
    };
    f.load = best([] {}, load);
    const int middle = lineCount / 2;
    const auto toMiddle = [&] { load(); view.cursor = QPoint(8, middle); };
    f.typing = best(toMiddle, [&] {
        for (int i = 0; i < 1000; ++i)
            document.insertText(QStringLiteral("x"), 0, 0);
    });
    f.returns = best(toMiddle, [&] {
        for (int i = 0; i < 1000; ++i)
            document.newLine(0, 0);
    });
    // The setup adds 1000 lines at column 0 of the middle line, so the 1000 Backspaces that are
    // timed join them back.
    f.backspaces = best(
        [&] {
            load();
            view.cursor = QPoint(0, middle);
            for (int i = 0; i < 1000; ++i)
                document.newLine(0, 0);
        },
        [&] {
            for (int i = 0; i < 1000; ++i)
                document.backspace(0, 0);
        });
    const QString pasted = pythonSource(10000);
    f.paste = best([&] { load(); view.cursor = QPoint(0, 0); }, [&] { document.insertText(pasted, 0, 0); });
    // The selection runs from the start to the end of the last line, x being the column and y the
    // line.
    const auto selectAll = [&] {
        view.selectionRect = QRect(QPoint(0, 0), QPoint(document.lineLength(document.lastLine()), document.lastLine()));
    };
    f.deleteAll = best([&] { load(); selectAll(); }, [&] { document.selectionAction(2); });
    // The delete happens in the setup, so only its undo is timed; after the last run the text must
    // equal the source again.
    f.undoDelete = best([&] { load(); selectAll(); document.selectionAction(2); }, [&] { document.undo(); });
    if (document.text() != source)
        std::fprintf(stderr, "undo of the delete did not restore the text\n");
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a platform given, the benchmark runs offscreen and needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Arguments that are not numbers read as 0 lines.
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {100000, 1000000, 1000};
    TextEditorManager manager;
    QList<Figures> all;
    for (int lines : sizes) {
        const Figures f = run(manager, lines);
        all << f;
        // The typing figure is printed twice: 1000 characters in 5 ms are 5 µs each, the same
        // number read in other units.
        std::printf("%7d lines: load %9.2f ms | 1000 characters %7.2f ms (%6.2f us each) | "
                    "1000 Returns %7.2f ms | 1000 Backspaces %7.2f ms | paste 10000 lines %8.2f ms | "
                    "select-all delete %8.2f ms | undo of it %8.2f ms\n",
                    lines, f.load, f.typing, f.typing, f.returns, f.backspaces, f.paste, f.deleteAll, f.undoDelete);
    }
    // Loading should grow with the file, no faster.
    if (all.size() >= 2)
        std::printf("load %d lines / %d lines: %.1fx for %.1fx the lines\n", sizes.at(1), sizes.at(0),
                    all.at(1).load / all.at(0).load, double(sizes.at(1)) / sizes.at(0));
    // With the default sizes this divides the 100,000-line figures by the 1,000-line ones; a ratio
    // near 1 means an edit costs the same whatever the file's length.
    if (all.size() >= 2) {
        const Figures &a = all.first();
        const Figures &b = all.last();
        std::printf("ratio %d/%d lines: typing %.2f, Return %.2f, Backspace %.2f\n", sizes.first(), sizes.last(),
                    a.typing / b.typing, a.returns / b.returns, a.backspaces / b.backspaces);
    }
    return 0;
}
