// The IDE as a user meets it: the keyboard always reaches the current editor, and no
// key sequence is bound twice in one window.

#include "tests/common/testmain.h"
#include "tests/editors/modalanswers.h"

#include "base/action.h"
#include "base/messageoutput.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "editors/editorslist.h"
#include "editors/editorstab.h"
#include "shell/shell.h"

#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>

using ravo::Action;
using ravo::Editor;
using ravo::Editors;
using ravo::Shell;

namespace {
// Returns the full path of the written file, or an empty string when it cannot be opened or fewer
// bytes than given were written; callers pass the result straight on, so such a failure shows up
// in their later comparisons of file names.
QString writeFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

// Types into whatever has the keyboard focus, as a user does.
void type(const QString &text)
{
    // Tests call start() before typing, because this reads the application's focus widget. A
    // failed QVERIFY2 here returns from this helper only, and the calling test goes on with its
    // next check.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the keyboard focus");
    QTest::keyClicks(focus, text);
}

// The text a user typed reached the current editor.
#define QVERIFY_TYPING_REACHES_CURRENT()                                                                   \
    do {                                                                                                   \
        Editor *current = Editors::self()->currentEditor();                                                \
        QVERIFY(current->hasFocus());                                                                      \
        const QString before = current->text();                                                            \
        type(QStringLiteral("zq"));                                                                        \
        QVERIFY2(current->text().contains(QLatin1String("zq")), qPrintable(before + " -> " + current->text())); \
        current->undo();                                                                                   \
        current->undo();                                                                                   \
    } while (false)

// Formats an action for a clash report as its object name, its text in quotes and its key
// sequences joined by commas, for example Editors/close "Close" Ctrl+W for an action with those
// values.
QString shortcutText(const QAction *action)
{
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
        keys.append(key.toString());
    return action->objectName() + " \"" + action->text() + "\" " + keys.join(',');
}

// A point of the tab `id` in the bar's own coordinates. The bar's protected tabAt() is
// reached through a member pointer named in a subclass, so no cast is needed.
struct TabsProbe : zwwidgets::TabBar
{
    using TabBar::tabAt;
};
// Scans the bar's middle row every 2 pixels from the left and takes the first point whose tab is
// `id`, moved 6 pixels right so the click falls inside the tab rather than on its left edge; for a
// tab starting at x 0 that gives (6, height / 2). When no point matches, the result is (-1, -1).
QPoint tabPoint(ravo::EditorsTab *tabs, int id)
{
    // The pointer's type names TabBar, where tabAt is declared, so `tabs->*tabAt` applies it to
    // the EditorsTab object directly.
    int (zwwidgets::TabBar::*tabAt)(const QPoint &) const = &TabsProbe::tabAt;
    for (int x = 0; x < tabs->width(); x += 2) {
        const QPoint point(x, tabs->height() / 2);
        if ((tabs->*tabAt)(point) == id)
            return point + QPoint(6, 0);
    }
    return QPoint(-1, -1);
}

// Whether the action takes part in the shortcut map of the window: enabled, with a key,
// and on some widget of that window.
bool isLive(const QAction *action)
{
    // A disabled action, or one without keys, cannot answer a key press, so it cannot clash.
    if (!action->isEnabled() || action->shortcuts().isEmpty())
        return false;
    // Only widget owners count: an action that belongs to no widget, or only to objects that are
    // not widgets, is left out.
    const QList<QObject *> widgets = action->associatedObjects();
    return std::any_of(widgets.cbegin(), widgets.cend(), [](QObject *o) { return o->isWidgetType(); });
}
} // namespace

// Each test gets a new Shell and temporary folder from init() and loses them in cleanup(); the
// modal-dialog answers are installed once for the run and emptied before each test, so answers
// queued by one test never reach the next.
class TestFocus : public QObject
{
    Q_OBJECT
private:
    ModalAnswers modal;
    QTemporaryDir *dir = nullptr;
    Shell *shell = nullptr;

    // Order matters: the window is shown, made active and waited for, since the checks read the
    // application's focus widget. qWait(0) then runs the events queued by showing, such as
    // deferred focus changes, before any check.
    void start()
    {
        shell->show();
        QApplication::setActiveWindow(shell);
        QVERIFY(QTest::qWaitForWindowActive(shell));
        QTest::qWait(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        modal.install();
    }

    void init()
    {
        modal.clear();
        dir = new QTemporaryDir;
        shell = new Shell(nullptr, "ravo::Shell");
    }

    void cleanup()
    {
        // The shell goes before the folder that holds the files its editors opened.
        delete shell;
        delete dir;
    }

    void startWithoutFileFocusesTheEditor()
    {
        start();
        QVERIFY_TYPING_REACHES_CURRENT();
    }

    void startWithFileFocusesTheEditor()
    {
        // Files of the command line open before the window shows.
        const QString path = writeFile(QDir(dir->path()), "a.py", "x = 1\n");
        // Opening before start() matches files named on the command line; the check after start()
        // shows that the window kept this file current once shown.
        Editors::self()->open(path);
        start();
        QCOMPARE(Editors::self()->currentEditor()->fileName(), path);
        QVERIFY_TYPING_REACHES_CURRENT();
    }

    // Each row names one branch of commandsFocusTheEditor. "result" jumps to a file that is not
    // open yet, while "result-open" jumps to a.py, which already is.
    void commandsFocusTheEditor_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("File > Open") << "open";
        QTest::newRow("New") << "new";
        QTest::newRow("tab bar") << "tab";
        QTest::newRow("editor list") << "list";
        QTest::newRow("close current") << "close";
        QTest::newRow("search result line") << "result";
        QTest::newRow("search result line, editor already open") << "result-open";
    }

    // Two files are open, b.py last and so current, and an editor list sits in the left stack. The
    // keyboard focus is put on that list before the command runs, so each command must itself move
    // the focus to the editor it makes current.
    void commandsFocusTheEditor()
    {
        QFETCH(QString, command);
        const QDir folder(dir->path());
        const QString a = writeFile(folder, "a.py", "a = 1\n");
        const QString b = writeFile(folder, "b.py", "b = 2\nb += 1\n");
        // Parented to the shell, the list is deleted with it in cleanup().
        auto *list = new ravo::EditorsList(shell);
        list->setObjectName("editorList");
        shell->leftStack()->addWidget(list);
        shell->leftStack()->setCurrentWidget(list);
        Editors *editors = Editors::self();
        editors->open(a);
        editors->open(b);
        start();
        // The focus starts elsewhere, as after work in another panel.
        auto *listBox = list->findChild<QListWidget *>();
        listBox->setFocus();
        QVERIFY(listBox->hasFocus());

        if (command == "open") {
            const QString c = writeFile(folder, "c.py", "c = 3\n");
            // The queued answer gives the dialog that Editors/open shows the list holding c.py,
            // which the next check finds as the current file.
            modal.dialogAnswers.append({{c}, QString()});
            Action::find("Editors/open")->trigger();
            QCOMPARE(editors->currentEditor()->fileName(), c);
        } else if (command == "new") {
            // Alt+N goes to the shell window; the count of three and the empty file name show that
            // a new, unsaved editor was made.
            QTest::keyClick(shell, Qt::Key_N, Qt::AltModifier);
            QCOMPARE(editors->editors().size(), 3);
            QVERIFY(editors->currentEditor()->fileName().isEmpty());
        } else if (command == "tab") {
            auto *tabs = shell->findChild<ravo::EditorsTab *>();
            QVERIFY(tabs);
            // Tab 0 holds a.py, the first file opened, as the next check confirms.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabPoint(tabs, 0));
            QCOMPARE(editors->currentEditor()->fileName(), a);
        } else if (command == "list") {
            const QRect first = listBox->visualItemRect(listBox->item(0));
            QTest::mouseClick(listBox->viewport(), Qt::LeftButton, {}, first.center());
            QCOMPARE(editors->currentEditor()->fileName(), a);
        } else if (command == "close") {
            Action::find("Editors/close")->trigger();
            QCOMPARE(editors->editors().size(), 1);
        } else {
            ravo::MessageOutput *pane = ravo::MessageOutput::self();
            pane->makeVisible();
            // For "result" the target is d.py, not open yet, so the click must open it; for
            // "result-open" it is a.py, already open but not current.
            const QString target = command == "result" ? writeFile(folder, "d.py", "d\nd\nd\n") : a;
            pane->insertItem("   3: d", 3, target);
            pane->insertItem("   1: a", 1, target);
            // Lets the pane lay out the new rows before their rectangles are read.
            QTest::qWait(0);
            const QRect item = pane->visualItemRect(pane->item(command == "result" ? 0 : 1));
            QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, item.center());
            QCOMPARE(editors->currentEditor()->fileName(), target);
        }
        QVERIFY_TYPING_REACHES_CURRENT();
    }

    void clickBelowTheLastLinePutsTheCaretThere()
    {
        const QString path = writeFile(QDir(dir->path()), "a.py", "first\nsecond line\nlast");
        Editors::self()->open(path);
        start();
        Editor *editor = Editors::self()->currentEditor();
        // Follows the chain of focus proxies to the innermost widget, which is the one clicked and
        // typed into below.
        QWidget *view = editor->focusProxy();
        while (view->focusProxy())
            view = view->focusProxy();
        editor->setCursorPosition(0, 0);
        // Far left and far right below the text: the start and the end of the last line.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, view->height() - 5));
        // After the first click the caret is at column 0 of "last", so "<" goes before it; the
        // second click puts the caret after "t", giving "<last>".
        type("<");
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 30, view->height() - 5));
        type(">");
        QCOMPARE(editor->textLine(2), QString("<last>"));
        QCOMPARE(editor->textLine(0), QString("first"));
    }

    // Ctrl+W closes the current editor, also in the sub-window the workspace made for it.
    void ctrlWClosesTheCurrentEditor()
    {
        const QDir folder(dir->path());
        Editors *editors = Editors::self();
        editors->open(writeFile(folder, "a.py", "a\n"));
        editors->open(writeFile(folder, "b.py", "b\n"));
        QCOMPARE(editors->currentEditor()->fileName(), folder.filePath("b.py"));
        start();
        QCOMPARE(editors->currentEditor()->fileName(), folder.filePath("b.py"));
        QCOMPARE(editors->editors().size(), 2);
        // The key goes to whatever widget holds the focus, as a user's key would, not to an editor
        // chosen by the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        // QTRY_COMPARE keeps the event loop running while it waits, because the close may finish
        // only after queued events run.
        QTRY_COMPARE(editors->editors().size(), 1);
        // Closing b.py leaves a.py, the other open file, current.
        QCOMPARE(editors->currentEditor()->fileName(), folder.filePath("a.py"));
        QVERIFY_TYPING_REACHES_CURRENT();
    }

    // Two enabled actions with one key sequence in one window make the key do nothing.
    void noShortcutIsAmbiguous()
    {
        Editors *editors = Editors::self();
        editors->newEditor();
        start();
        QList<QAction *> actions = shell->findChildren<QAction *>();
        // The sub-windows' own menus, built on demand.
        for (QMdiSubWindow *window : shell->workspace()->subWindowList()) {
            QVERIFY(window->systemMenu());
            actions += window->systemMenu()->actions();
        }
        // Sorting by pointer and erasing adjacent duplicates leaves each action once, so an action
        // found both as a child and in a system menu adds its sequences to `keys` only once.
        std::sort(actions.begin(), actions.end());
        actions.erase(std::unique(actions.begin(), actions.end()), actions.end());
        // The lower bound keeps an empty or partial collection from letting the check pass without
        // testing anything.
        QVERIFY(actions.size() > 30);

        // Maps each key sequence to the first live action seen with it. A later, different action
        // with the same sequence is recorded as a clash, while an action that lists one sequence
        // twice is not.
        QHash<QKeySequence, QAction *> owner;
        QStringList clashes;
        int keys = 0;
        for (QAction *action : std::as_const(actions)) {
            if (!isLive(action))
                continue;
            for (const QKeySequence &key : action->shortcuts()) {
                if (key.isEmpty())
                    continue;
                ++keys;
                QAction *first = owner.value(key);
                if (first && first != action)
                    clashes.append(key.toString() + ": " + shortcutText(first) + " / " + shortcutText(action));
                else
                    owner.insert(key, action);
            }
        }
        // At least 11 sequences must have been checked, so a run that found no keys cannot pass.
        QVERIFY(keys > 10);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
    }
};

NB_TEST_MAIN(TestFocus)
#include "tst_focus.moc"
