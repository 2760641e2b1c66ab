// The editors of the main window under commands and events in any order: files opened
// into new and reused editors (the first one maximized from the event loop), editors
// made, closed and switched, the window resized, hidden and shown, wrapping, typing,
// select all, cut and paste, and undo. After each step the current editor's styles equal a fresh highlight of its
// text, and the screen shows what a fresh paint of its view shows.

#include "tests/common/shownview.h"
#include "tests/common/testmain.h"
#include "tests/editors/editorhelpers.h"
#include "tests/editors/modalanswers.h"

#include "editors/editors.h"
#include "editors/zweditor.h"
#include "shell/shell.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/textview.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace ravo;
using NbTest::Step;

namespace {

enum Command { Open, New, Close, Switch, Resize, Toggle, Key, Undo, Wrap, Clip, Wait, CommandCount };
const char *const names[] = {"open", "new", "close", "switch", "resize", "toggle", "key", "undo", "wrap", "clip", "wait"};
constexpr int Held = 4;

zwwidgets::TextEditor *currentWidget()
{
    auto *editor = qobject_cast<ZWEditor *>(Editors::self()->currentEditor());
    return editor ? EditorsTest::widgetOf(editor) : nullptr;
}

void perform(Shell &shell, const QStringList &paths, const Step &step)
{
    Editors *editors = Editors::self();
    const QList<Editor *> list = editors->editors();
    Editor *current = editors->currentEditor();
    switch (step.command) {
    case Open:
        editors->open(paths.at(step.a % paths.size()));
        break;
    case New:
        editors->newEditor();
        break;
    case Close:
        // A modified editor would ask; the last one stays.
        if (current && !current->isModified() && list.size() > 1)
            editors->close(current);
        break;
    case Switch:
        if (!list.isEmpty())
            editors->setCurrentEditor(list.at(step.a % list.size()));
        break;
    case Resize:
        shell.resize(step.a + 300, step.b + 300);
        break;
    case Toggle:
        NbTest::toggleShown(&shell);
        break;
    case Key:
        if (zwwidgets::TextEditor *widget = currentWidget()) {
            NbTest::moveCursorTo(widget->view(), step.a, step.b, false);
            NbTest::typeKey(widget->view(), step.c & 3);
        }
        break;
    case Undo:
        if (step.a % 2)
            editors->undo();
        else
            editors->redo();
        break;
    case Wrap:
        editors->setWrap(!editors->getWrap());
        break;
    case Clip:
        // The Edit menu's commands, on what the keys left selected or on all of it.
        if (current) {
            if (step.a % 3 == 0)
                current->selectAll();
            else if (step.a % 3 == 1)
                current->cut();
            else
                current->paste();
        }
        break;
    default:
        QTest::qWait(step.a % 20);
        break;
    }
}

QString run(const QStringList &paths, const QList<Step> &steps, int *at)
{
    Shell shell(nullptr, "ravo::Shell");
    shell.resize(900, 700);
    shell.show();
    if (!QTest::qWaitForWindowExposed(&shell))
        return QStringLiteral("the window was not exposed");
    return NbTest::firstFault(
        steps, Held, [&](const Step &step) { perform(shell, paths, step); },
        [&] {
            zwwidgets::TextEditor *widget = currentWidget();
            if (!widget)
                return QString();
            const QString styles = NbTest::stylesFault(widget->document(), widget->view()->highlighting());
            return styles.isEmpty() ? NbTest::pixelsFault(&shell, widget->view()) : styles;
        },
        at);
}

} // namespace

class TestEditorsInterleave : public QObject
{
    Q_OBJECT
    ModalAnswers modal;
    QTemporaryDir dir;
    QStringList paths;

private slots:
    void initTestCase()
    {
        modal.install();
        QApplication::setCursorFlashTime(0);
        paths = NbTest::writeRunFiles(dir.path());
    }

    void shuffled()
    {
        QRandomGenerator random(1);
        QList<Step> steps;
        const int count = NbTest::loopSize(300, 60, 5000);
        for (int i = 0; i < count; ++i) {
            Step step{int(random.bounded(int(CommandCount))), int(random.bounded(0, 700)), int(random.bounded(0, 500)),
                      int(random.bounded(4))};
            if (random.bounded(3) == 0)
                step.c |= Held;
            steps << step;
        }
        int at = -1;
        QString fault = run(paths, steps, &at);
        if (fault.isEmpty())
            return;
        steps = NbTest::shrinkSteps(steps.mid(0, at + 1),
                                    [this](const QList<Step> &s, int *a) { return run(paths, s, a); }, &fault);
        QStringList listed;
        for (const Step &step : steps)
            listed << QStringLiteral("%1(%2, %3, %4)").arg(QLatin1String(names[step.command])).arg(step.a).arg(step.b).arg(step.c);
        QFAIL(qPrintable(QStringLiteral("%1\nsteps: %2").arg(fault, listed.join(QStringLiteral(", ")))));
    }
};

NB_TEST_MAIN(TestEditorsInterleave)
#include "tst_editorsinterleave.moc"
