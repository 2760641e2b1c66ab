// Commands and events in any order: opening files, changing the highlighting, resizing,
// hiding and showing, wrapping, typing, selecting and typing over a selection, pasting,
// undo, scrolling, Replace All. After each step the styles the
// document keeps equal a fresh highlight of its text, and what the screen shows equals
// a fresh paint of the view.

#include "tests/common/fonts.h"
#include "tests/common/shownview.h"
#include "tests/common/testmain.h"

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview.h"

#include <QClipboard>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace zwwidgets;
using NbTest::Step;

namespace {

const QStringList commands = {QStringLiteral("open"),   QStringLiteral("highlight"), QStringLiteral("resize"),
                              QStringLiteral("toggle"), QStringLiteral("wrap"),      QStringLiteral("key"),
                              QStringLiteral("undo"),   QStringLiteral("redo"),      QStringLiteral("move"),
                              QStringLiteral("scroll"), QStringLiteral("events"),    QStringLiteral("select"),
                              QStringLiteral("type"),   QStringLiteral("block"),     QStringLiteral("replace")};
const QStringList keys = {QStringLiteral("return"), QStringLiteral("backspace"), QStringLiteral("quotes"),
                          QStringLiteral("ab"),     QStringLiteral("paste")};
enum Command { Open, Highlight, Resize, Toggle, Wrap, Key, Undo, Redo, Move, Scroll, Events, Select, Type, Block, Replace };
constexpr int KeyMask = 7;
// A step so marked is followed at once by the next, with no event handled between.
constexpr int Held = 8;
// What "paste" puts in: lines that open and close strings.
const QString pasted = QStringLiteral("x = '''a\n\"\"\"b\n'''c\n");
// What "replace" replaces and with what: by a longer text, by nothing, by a line break
// (none doubles the text when repeated).
const QList<QPair<QString, QString>> replacements = {
    {QStringLiteral("d"), QStringLiteral("de")}, {QStringLiteral("e"), QString()}, {QStringLiteral("o"), QStringLiteral("o\n")}};

// One step as the rows below write it, e.g. "key 1 2 ab" or "wrap-" (held).
QString describe(const Step &step)
{
    QString text = commands.at(step.command);
    switch (step.command) {
    case Open:
    case Move:
        text += QStringLiteral(" %1").arg(step.a);
        break;
    case Highlight:
        text += step.a ? QStringLiteral(" python") : QStringLiteral(" none");
        break;
    case Resize:
    case Select:
    case Replace:
        text += QStringLiteral(" %1 %2").arg(step.a).arg(step.b);
        break;
    case Key:
        text += QStringLiteral(" %1 %2 %3").arg(step.a).arg(step.b).arg(keys.at(step.c & KeyMask));
        break;
    case Type:
        text += QStringLiteral(" %1").arg(keys.at(step.c & KeyMask));
        break;
    case Scroll:
        text += QStringLiteral(" %1 %2").arg(step.b ? QStringLiteral("h") : QStringLiteral("v")).arg(step.a);
        break;
    default:
        break;
    }
    return step.c & Held ? text + QLatin1Char('-') : text;
}

QList<Step> parse(const QString &text)
{
    QList<Step> steps;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        Step step;
        if (words.first().endsWith(QLatin1Char('-'))) {
            words.first().chop(1);
            step.c = Held;
        }
        step.command = int(commands.indexOf(words.first()));
        if (step.command < 0)
            qFatal("unknown step %s", qPrintable(part));
        const auto number = [&words](int i) { return words.value(i).toInt(); };
        switch (step.command) {
        case Open:
        case Move:
            step.a = number(1);
            break;
        case Highlight:
            step.a = words.value(1) == QLatin1String("python");
            break;
        case Resize:
        case Select:
        case Replace:
            step.a = number(1);
            step.b = number(2);
            break;
        case Key:
            step.a = number(1);
            step.b = number(2);
            step.c |= int(keys.indexOf(words.value(3)));
            break;
        case Type:
            step.c |= int(keys.indexOf(words.value(1)));
            break;
        case Scroll:
            step.b = words.value(1) == QLatin1String("h");
            step.a = number(2);
            break;
        default:
            break;
        }
        steps << step;
    }
    return steps;
}

QString listed(const QList<Step> &steps)
{
    QStringList parts;
    for (const Step &step : steps)
        parts << describe(step);
    return parts.join(QStringLiteral("; "));
}

class Session
{
public:
    explicit Session(const QStringList &paths)
        : paths(paths)
    {
        QFont font = NbTest::fixedPitchFont();
        font.setPointSize(10);
        manager.setFont(font);
        auto *layout = new QVBoxLayout(&window);
        document = new TextDocument(&manager);
        editor = new TextEditor(document, &window);
        manager.registerEditor(editor, document);
        layout->addWidget(editor);
        window.resize(500, 400);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not exposed");
    }

    void perform(const Step &step)
    {
        TextView *view = editor->view();
        switch (step.command) {
        case Open:
            editor->open(paths.at(step.a % paths.size()));
            break;
        case Highlight:
            editor->setHighlight(step.a ? QStringLiteral("Python") : QStringLiteral("NoHighlight"));
            break;
        case Resize:
            window.resize(step.a, step.b);
            break;
        case Toggle:
            NbTest::toggleShown(&window);
            break;
        case Wrap:
            editor->setWrap(!editor->wrap());
            break;
        case Key:
            NbTest::moveCursorTo(view, step.a, step.b, false);
            type(step.c & KeyMask);
            break;
        case Type:
            type(step.c & KeyMask);
            break;
        case Select:
            // From the cursor to there, as Shift and the mouse select.
            NbTest::moveCursorTo(view, step.a, step.b, true);
            break;
        case Block:
            manager.setVerticalSelection(!manager.verticalSelection);
            break;
        case Replace: {
            // Replace All, in the selection when b is odd.
            const QPair<QString, QString> &replacement = replacements.at(step.a % replacements.size());
            editor->replaceAll(replacement.first, replacement.second, true, false, step.b % 2);
            break;
        }
        case Undo:
            editor->undo();
            break;
        case Redo:
            editor->redo();
            break;
        case Move:
            view->setCursorPosition(step.a % (document->lastLine() + 1), 0, true);
            break;
        case Scroll: {
            QScrollBar *bar = step.b ? view->horizontalScrollBar() : view->verticalScrollBar();
            bar->setValue(step.a % (bar->maximum() + 1));
            break;
        }
        default:
            break;
        }
    }

    // A key, the same over a selection, which it replaces.
    void type(int key)
    {
        if (key < 4) {
            NbTest::typeKey(editor->view(), key);
            return;
        }
        QGuiApplication::clipboard()->setText(pasted);
        editor->view()->paste();
    }

    QString fault()
    {
        const QString styles = NbTest::stylesFault(document, editor->view()->highlighting());
        return styles.isEmpty() ? NbTest::pixelsFault(&window, editor->view()) : styles;
    }

    const QStringList paths;
    TextEditorManager manager;
    QWidget window;
    TextDocument *document = nullptr;
    TextEditor *editor = nullptr;
};

} // namespace

class TestViewInterleave : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QStringList paths;

    QString run(const QList<Step> &steps, int *at)
    {
        Session session(paths);
        return NbTest::firstFault(
            steps, Held, [&session](const Step &step) { session.perform(step); }, [&session] { return session.fault(); },
            at);
    }

private slots:
    void initTestCase()
    {
        // The caret stays as it is drawn; a blink would differ between two paints.
        QApplication::setCursorFlashTime(0);
        paths = NbTest::writeRunFiles(dir.path());
    }

    // Runs that found a fault, cut down to the steps it needs.
    void replayed_data()
    {
        QTest::addColumn<QString>("steps");
        // A wrapped line one row shorter left its last row to the empty area; grown
        // back, that row was taken to show the text it showed before and not painted.
        QTest::newRow("row given back to a wrapped line")
            << "open 1; wrap; resize 121 284; key 1 4 backspace; highlight python; key 1 2 ab";
        // Wrapping on left the horizontal bar with its range: moved, it shifted the
        // rows out of sight, and what the screen showed went stale.
        QTest::newRow("horizontal bar once wrapped") << "open 3; wrap; scroll h 610";
        QTest::newRow("docstring opened into a view not shown")
            << "toggle; open 0; highlight none; highlight python; toggle; resize 300 200";
        QTest::newRow("docstring typed above, wrapped and narrow")
            << "open 0; wrap; resize 160 300; key 0 0 quotes; key 0 3 return; undo; redo";
    }

    void replayed()
    {
        QFETCH(QString, steps);
        int at = -1;
        const QString fault = run(parse(steps), &at);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("after step %1: %2").arg(at + 1).arg(fault)));
    }

    // Random runs; a failure is cut down to a row for replayed_data().
    void shuffled_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void shuffled()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        QList<Step> steps;
        const int count = NbTest::loopSize(300, 60, 20000);
        for (int i = 0; i < count; ++i) {
            Step step{int(random.bounded(qsizetype(commands.size()))), int(random.bounded(200, 700)),
                      int(random.bounded(40, 500)), int(random.bounded(qsizetype(keys.size())))};
            // Selections end anywhere in a line, so that typing over them cuts lines.
            if (step.command == Select)
                step.b = int(random.bounded(40));
            if (step.command == Scroll)
                step.b = int(random.bounded(2));
            if (random.bounded(3) == 0)
                step.c |= Held;
            steps << step;
        }
        int at = -1;
        QString fault = run(steps, &at);
        if (fault.isEmpty())
            return;
        steps = NbTest::shrinkSteps(steps.mid(0, at + 1), [this](const QList<Step> &s, int *a) { return run(s, a); },
                                    &fault);
        QFAIL(qPrintable(QStringLiteral("%1\nsteps: %2").arg(fault, listed(steps))));
    }
};

NB_TEST_MAIN(TestViewInterleave)
#include "tst_viewinterleave.moc"
