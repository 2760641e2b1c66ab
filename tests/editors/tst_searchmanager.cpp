/*
 * Tests the search manager's Find, Find Next, Replace and Go to Line commands, first against a
 * scripted editor and then against the real text editor. ScriptedEditor logs each search and
 * replacement call as a string naming the options that were on, so a test can compare exactly what
 * the manager asked for. ModalScript answers each modal dialog in turn from a zero-interval timer,
 * because every command blocks in the dialog's own event loop. The real-editor tests check the
 * resulting text, cursor, undo history, message boxes and layout counts, some against a Python
 * re.sub oracle. cleanup restores the scripted factory after every test.
 */
#include "tests/common/fonts.h"
#include "tests/common/shownview.h"
#include "tests/common/testmain.h"
#include "tests/editors/editorhelpers.h"
#include "tests/editors/fakeeditor.h"
#include "tests/editors/modalanswers.h"
#include "tests/editors/pythonreplace.h"

#include "editors/finddialog.h"
#include "editors/gotolinedialog.h"
#include "editors/replaceaskdialog.h"
#include "editors/replacedialog.h"
#include "editors/searchmanager.h"
#include "editors/zweditor_p.h"
#include "base/action.h"
#include "shell/shell.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <limits>

using ravo::Action;
using ravo::Editors;
using ravo::SearchManager;

namespace {

// An editor that reports every search and replacement it is asked for, and finds or
// misses as its script says: each search takes the next result, none left is a miss.
class ScriptedEditor : public FakeEditor
{
public:
    explicit ScriptedEditor(QWidget *parent)
        : FakeEditor(parent)
    {
    }

    // "find(text case words cursor selection wrap)" naming only the options that are on.
    void find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor, bool inSelection,
              bool wrap) override
    {
        // Flags are listed in a fixed order, each only when it is on; for example find("foo",
        // true, false, true, false, true) logs "find(foo case cursor wrap)", and with every option
        // off the entry is just "find(foo)".
        calls << QStringLiteral("find(") + text
                + flags({{"case", caseSensitive}, {"words", wholeWords}, {"cursor", fromCursor},
                         {"selection", inSelection}, {"wrap", wrap}})
                + QLatin1Char(')');
        // The emptiness check comes first so takeFirst never runs on an empty list: with no
        // results scripted every search misses, and each search uses up one result whether it is
        // true or false.
        found = !results.isEmpty() && results.takeFirst();
    }
    // Logged as "regexp(...)" with wildcard where find has words, and with no wrap flag because
    // this override takes none; it uses up the scripted results the same way find does.
    void findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                    bool inSelection) override
    {
        calls << QStringLiteral("regexp(") + pattern
                + flags({{"case", caseSensitive}, {"wildcard", wildcard}, {"cursor", fromCursor},
                         {"selection", inSelection}})
                + QLatin1Char(')');
        found = !results.isEmpty() && results.takeFirst();
    }
    // Reports only the outcome of the latest find or findRegexp; a replace run through
    // findOccurrences leaves it unchanged.
    bool hasFound() const override { return found; }
    // A replace run over `occurrences` occurrences: "occurrences(text case words regexp
    // cursor selection wrap)", then "replace(text)", "skip" and "later(text)" for the
    // current one and the rest.
    void findOccurrences(const QString &text, bool caseSensitive, bool wholeWords, bool regExp, bool fromCursor,
                         bool inSelection, bool wrap) override
    {
        calls << QStringLiteral("occurrences(") + text
                + flags({{"case", caseSensitive}, {"words", wholeWords}, {"regexp", regExp}, {"cursor", fromCursor},
                         {"selection", inSelection}, {"wrap", wrap}})
                + QLatin1Char(')');
        // Each run starts again at the first occurrence, while occurrences keeps the count the
        // test set, so a second Replace in the same test sees the same number of occurrences.
        current = 0;
    }
    // Returns false for any argument; the scripted run moves forward only through current and
    // occurrences.
    bool findingOccurrences(int) override { return false; }
    // An occurrence can be marked while current is below occurrences, so with occurrences 0 the
    // first mark fails, and the "no occurrence asks nothing" row then gets no question.
    bool markOccurrence() override { return current < occurrences; }
    bool replaceOccurrence(const QString &text) override
    {
        calls << QStringLiteral("replace(") + text + QLatin1Char(')');
        // The post-increment compares before advancing: with occurrences 2 the calls return true,
        // true and then false, and current may end past occurrences.
        return current++ < occurrences;
    }
    void skipOccurrence() override
    {
        calls << QStringLiteral("skip");
        // Skipping moves past the occurrence just as a replacement does, but logs only "skip" with
        // no text.
        ++current;
    }
    int replaceLaterOccurrences(const QString &text, int) override
    {
        calls << QStringLiteral("later(") + text + QLatin1Char(')');
        // std::exchange sets current to occurrences and returns the old index, so the result
        // counts the occurrences not yet reached; after Yes and No on 4 occurrences current is 2,
        // and this returns 2. The int argument is ignored.
        return occurrences - std::exchange(current, occurrences);
    }

    // Outcomes for find and findRegexp, used from the front, one per search.
    QList<bool> results;
    bool found = false;
    // How many occurrences the next replace run holds; replace sets it before it triggers the
    // command.
    int occurrences = 0;
    // Index of the occurrence the run stands at, reset to 0 by findOccurrences.
    int current = 0;

private:
    static QString flags(const QList<QPair<const char *, bool>> &options)
    {
        // Each name that is on gets a leading space, so the result fits straight after the text:
        // case and wrap give " case wrap", and all off gives an empty string.
        QString list;
        for (const auto &option : options) {
            if (option.second)
                list += QLatin1Char(' ') + QLatin1String(option.first);
        }
        return list;
    }
};

// Editor factory that creates an EditorKind, parented to the widget it is given, for each editor
// the manager asks for.
template<class EditorKind>
class Factory : public ravo::EditorFactory
{
public:
    QString name() const override { return QStringLiteral("Test"); }
    ravo::Editor *create(QWidget *parent) override { return new EditorKind(parent); }
};

template<class EditorKind>
void useEditors()
{
    // The maker returns a new Factory each time it is called; from then on editors are EditorKind,
    // which current<EditorKind>() depends on because it casts without checking.
    Editors::setFactoryMaker([] { return new Factory<EditorKind>; });
}

// The IDE's own text editor, as the editor manager makes it without a test factory.
void useRealEditors()
{
    // An empty std::function takes away the test maker, and with it the scripted editors.
    Editors::setFactoryMaker({});
}

template<class EditorKind>
EditorKind *current()
{
    // An unchecked static_cast, valid only when the factory in use made an EditorKind; the
    // real-editor tests therefore ask for ravo::Editor and then qobject_cast to ravo::ZWEditor.
    return static_cast<EditorKind *>(Editors::self()->currentEditor());
}

// Answers the modal dialogs of a test in turn, from the event loop. A dialog with no
// answer left is cancelled and counted, so a test never hangs on one.
class ModalScript : public QObject
{
public:
    using Answer = std::function<void(QDialog *)>;

    // A 0 ms timer fires on each pass of any running event loop, including the nested loop of a
    // dialog's exec, so poll gets to act while the command that opened the dialog is still
    // blocked.
    explicit ModalScript(const QList<Answer> &answers = {})
        : m_answers(answers)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        // The timer keeps running for the lifetime of the script, so one script serves every
        // dialog a test opens, not only the first.
        m_timer.start(0);
    }

    // New answers go after any answers still queued, so a test can add answers between commands.
    void add(const Answer &answer) { m_answers.append(answer); }

    // The names of the dialogs shown, in order.
    QStringList shown;
    // How many dialogs appeared with no answer left and were therefore rejected; tests expect 0
    // when they scripted every dialog.
    int unanswered = 0;

private:
    void poll()
    {
        // activeModalWidget is the topmost modal window, so a question raised during a Replace run
        // is answered before the Replace form that opened it.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The name is recorded before the answer runs, so shown also lists dialogs that were
        // rejected for lack of an answer.
        shown << dialog->objectName();
        if (m_answers.isEmpty()) {
            ++unanswered;
            // reject makes the dialog's exec return 0, which a command reads as cancelled.
            dialog->reject();
            return;
        }
        // The answer is removed before it runs, so each answer is used at most once, even if it
        // spins the event loop itself.
        m_answers.takeFirst()(dialog);
    }

    QList<Answer> m_answers;
    QTimer m_timer;
};

ModalScript::Answer press(const char *button)
{
    // The button is found by object name among the dialog's children; if it is missing, QVERIFY2
    // records the failure and returns from the lambda only, which leaves the dialog open for a
    // later poll.
    return [button](QDialog *dialog) {
        auto *widget = dialog->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY2(widget, button);
        widget->click();
    };
}

// The answers to the replace question as the tables write them.
ModalScript::Answer askAnswer(const QString &answer)
{
    // Escape goes in as a key press and Close through close(), which rejects a visible QDialog;
    // askAnswers checks that both of these, like Cancel, make exec return 0.
    if (answer == QLatin1String("Escape"))
        return [](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
    if (answer == QLatin1String("Close"))
        return [](QDialog *dialog) { dialog->close(); };
    // Maps the words used in the data tables to the object names of the question dialog's buttons.
    static const QHash<QString, const char *> buttons = {
        {"Yes", "buttonYes"}, {"No", "buttonNo"}, {"All", "buttonAll"}, {"Cancel", "buttonCancel"}};
    return press(buttons.value(answer));
}

// Separate bits, so a table row can OR them into one int column; for example RegExp | FromCursor |
// MatchCase is 16 + 4 + 1 = 21. ReplaceAll is read only by replaceForm.
enum FormOption { MatchCase = 1, WholeWords = 2, FromCursor = 4, InSelection = 8, RegExp = 16, ReplaceAll = 32 };

// Fills a find or replace form: the text, the options, the replacement if any.
template<class Form>
void fill(Form *form, const QString &text, int options)
{
    // setEditText changes only the combo box's edit line and adds no entry to its list; every box
    // is set explicitly, so a bit left out of options clears that box rather than keeping its
    // earlier state.
    form->findString->setEditText(text);
    form->caseSensitive->setChecked(options & MatchCase);
    form->wholeWordsOnly->setChecked(options & WholeWords);
    form->fromCursor->setChecked(options & FromCursor);
    form->inSelection->setChecked(options & InSelection);
    form->regExp->setChecked(options & RegExp);
}

ModalScript::Answer findForm(const QString &text, int options)
{
    // The qobject_cast makes sure the answer has reached a find form; on any other dialog QVERIFY
    // fails and OK is not clicked.
    return [=](QDialog *dialog) {
        auto *form = qobject_cast<FindDialog *>(dialog);
        QVERIFY(form);
        fill(form, text, options);
        form->buttonOk->click();
    };
}

ModalScript::Answer replaceForm(const QString &text, const QString &replacement, int options)
{
    // Like findForm, and it also sets the replacement text and the Replace All box, which decides
    // whether the run asks a question for each occurrence.
    return [=](QDialog *dialog) {
        auto *form = qobject_cast<ReplaceDialog *>(dialog);
        QVERIFY(form);
        fill(form, text, options);
        form->replaceString->setEditText(replacement);
        form->replaceAll->setChecked(options & ReplaceAll);
        form->buttonOk->click();
    };
}

ModalScript::Answer lineForm(const QString &text)
{
    // Types the line text without checking it, so the tables can feed in zero, negative,
    // blank-padded or non-numeric entries.
    return [=](QDialog *dialog) {
        auto *form = qobject_cast<GotoLineDialog *>(dialog);
        QVERIFY(form);
        form->comboLine->setEditText(text);
        form->buttonOk->click();
    };
}

// A menu's or tool bar's entries by command key, "|" for a separator.
QStringList actionTexts(const QList<QAction *> &actions)
{
    // Uses each action's object name, which holds its command key, so the comparisons do not
    // depend on translated texts.
    QStringList list;
    for (const QAction *action : actions)
        list << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return list;
}

} // namespace

// QtTest runs each slot in the order it is declared, calling a test once per row of its _data
// function and calling cleanup after each one.
class TestSearchManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Makes the scripted editor the default for every test; tests that need the real editor
        // call useRealEditors before they build their Shell.
        useEditors<ScriptedEditor>();
    }

    void cleanup()
    {
        // The shared manager is checked for null before use, and overwrite mode is turned off
        // because replaceInOverwriteMode turns it on in a manager that later tests share.
        if (zwwidgets::TextEditorManager *manager = ravo::sharedTextEditorManager())
            manager->overwriteMode = false;
        // Puts back the scripted factory, which every real-editor test replaced.
        useEditors<ScriptedEditor>();
    }

    void commandsAndPlaces()
    {
        ravo::Shell shell;
        // Expected key, menu text with its & mnemonic, shortcut, and whether an icon is set; the
        // tool bar twins have no shortcut and no mnemonic.
        const struct
        {
            const char *key;
            const char *text;
            QKeySequence accel;
            bool icon;
        } commands[] = {
            {"Search/Find", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F), true},
            {"Search/FindNext", "Find &Next", QKeySequence(Qt::Key_F3), true},
            {"Search/FindInFiles", "&Search in files", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), true},
            {"Search/Replace", "&Replace", QKeySequence(Qt::CTRL | Qt::Key_R), true},
            {"Search/goToLine", "&Go to Line", QKeySequence(Qt::CTRL | Qt::Key_G), false},
            {"Search/toolbar/Find", "Find", QKeySequence(), true},
            {"Search/toolbar/FindNext", "Find Next", QKeySequence(), true},
            {"Search/toolbar/FindInFiles", "Search in files", QKeySequence(), true},
        };
        for (const auto &command : commands) {
            const Action *action = Action::find(command.key);
            QVERIFY2(action, command.key);
            QCOMPARE(action->text(), QString(command.text));
            QCOMPARE(action->shortcut(), command.accel);
            // Compares only whether an icon is present; Go to Line is the only entry expected to
            // have none.
            QCOMPARE(!action->icon().isNull(), command.icon);
        }

        // The last popup that holds Find is taken to be the Search menu, and its title then
        // confirms this; "|" marks the two separators.
        QMenu *menu = Action::find("Search/Find")->popups.last();
        QCOMPARE(menu->title(), QString("&Search"));
        QCOMPARE(actionTexts(menu->actions()), QStringList({"Search/Find", "Search/FindNext", "Search/FindInFiles", "|",
                                                        "Search/Replace", "|", "Search/goToLine"}));
        const QList<QToolButton *> buttons = Action::find("Search/toolbar/Find")->toolButtons;
        // Exactly one tool button for the tool bar Find, and the tool bar is its parent widget.
        QCOMPARE(buttons.size(), 1);
        auto *bar = qobject_cast<QToolBar *>(buttons.first()->parentWidget());
        QVERIFY(bar);
        QCOMPARE(actionTexts(bar->actions()), QStringList({"Search/toolbar/Find", "Search/toolbar/FindNext", "|",
                                                       "Search/toolbar/FindInFiles"}));

        // Each command reaches its slot; the dialogs open modally, and Find Next with
        // nothing to find opens none.
        ModalScript script;
        // Six triggers but four dialogs: both Finds show the find form, both Find Nexts open
        // nothing because nothing has been searched yet, and Replace and Go to Line show one each.
        // The script holds no answers, so each dialog is rejected and nothing is searched.
        for (const char *key : {"Search/Find", "Search/toolbar/Find", "Search/FindNext", "Search/toolbar/FindNext",
                                "Search/Replace", "Search/goToLine"})
            Action::find(key)->trigger();
        QCOMPARE(script.shown, QStringList({"FindDialog", "FindDialog", "ReplaceDialog", "GotoLineDialog"}));
        QVERIFY(current<ScriptedEditor>()->calls.isEmpty());
        // Find was opened twice yet there is a single FindDialog under the shell, so the manager
        // reuses its dialogs, and the manager itself is a child of the shell.
        QCOMPARE(shell.findChildren<FindDialog *>().size(), 1);
        QCOMPARE(shell.findChildren<ReplaceDialog *>().size(), 1);
        QCOMPARE(shell.findChildren<GotoLineDialog *>().size(), 1);
        QCOMPARE(SearchManager::self()->parent(), &shell);
    }

    void forms_data()
    {
        // One row per form: its object name, its window title, its designed size, whether it has a
        // size grip, the child widgets it must hold, and the order its named, focusable widgets
        // take in the focus chain.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<bool>("sizeGrip");
        QTest::addColumn<QStringList>("widgets");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::newRow("find") << "FindDialog"
                              << "Find..." << QSize(287, 190) << true
                              << QStringList({"TextLabel1", "findString", "ButtonGroup1", "caseSensitive",
                                              "wholeWordsOnly", "fromCursor", "inSelection", "regExp", "buttonOk",
                                              "buttonCancel"})
                              << QStringList({"findString", "caseSensitive", "fromCursor", "regExp",
                                              "wholeWordsOnly", "inSelection", "buttonOk", "buttonCancel"});
        QTest::newRow("replace") << "ReplaceDialog"
                                 << "Replace..." << QSize(347, 272) << true
                                 << QStringList({"TextLabel1", "findString", "TextLabel1_2", "replaceString",
                                                 "ButtonGroup1", "caseSensitive", "inSelection", "wholeWordsOnly",
                                                 "fromCursor", "regExp", "replaceAll", "buttonOk", "buttonCancel"})
                                 << QStringList({"findString", "replaceString", "caseSensitive", "wholeWordsOnly",
                                                 "regExp", "inSelection", "fromCursor", "replaceAll", "buttonOk",
                                                 "buttonCancel"});
        // The question dialog's tab order is left empty, which skips the focus chain walk for it.
        QTest::newRow("ask") << "ReplaceAskDialog"
                             << "Replace" << QSize(434, 107) << false
                             << QStringList({"TextLabel2", "labelText", "buttonYes", "buttonNo", "buttonAll",
                                             "buttonCancel"})
                             << QStringList();
        QTest::newRow("go to line") << "GotoLineDialog"
                                    << "Goto line..." << QSize(230, 72) << true
                                    << QStringList({"TextLabel4", "comboLine", "buttonOk", "buttonCancel"})
                                    << QStringList({"comboLine", "buttonOk", "buttonCancel"});
    }

    void forms()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QSize, designed);
        QFETCH(bool, sizeGrip);
        QFETCH(QStringList, widgets);
        QFETCH(QStringList, tabOrder);
        // The dialog is built with no parent, so the unique_ptr owns it and deletes it when the
        // row ends.
        std::unique_ptr<QDialog> dialog;
        if (form == "FindDialog")
            dialog.reset(new FindDialog);
        else if (form == "ReplaceDialog")
            dialog.reset(new ReplaceDialog);
        else if (form == "ReplaceAskDialog")
            dialog.reset(new ReplaceAskDialog);
        else
            dialog.reset(new GotoLineDialog);
        QCOMPARE(dialog->objectName(), form);
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->isSizeGripEnabled(), sizeGrip);
        // expandedTo allows the dialog to be larger than designed only where its contents need
        // more room; a design of 230x72 with a hint of 240x60 would expect 240x72.
        QCOMPARE(dialog->size(), designed.expandedTo(dialog->minimumSizeHint()));
        for (const QString &name : widgets)
            QVERIFY2(dialog->findChild<QWidget *>(name), qPrintable(name));

        // Check boxes start off, combo boxes empty.
        for (const QCheckBox *box : dialog->findChildren<QCheckBox *>())
            QVERIFY(!box->isChecked());
        for (const QComboBox *combo : dialog->findChildren<QComboBox *>()) {
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->count(), 0);
            QCOMPARE(combo->currentText(), QString());
        }

        // OK is the default button, and Return and Escape reach OK and Cancel.
        if (auto *ok = dialog->findChild<QPushButton *>("buttonOk")) {
            QVERIFY(ok->isDefault());
            QCOMPARE(ok->shortcut(), QKeySequence(Qt::Key_Return));
            QCOMPARE(dialog->findChild<QPushButton *>("buttonCancel")->shortcut(), QKeySequence(Qt::Key_Escape));
        }

        if (!tabOrder.isEmpty()) {
            QWidget *widget = dialog->findChild<QWidget *>(tabOrder.first());
            QStringList order;
            // Walks the focus chain from the first expected widget, stepping past unnamed helper
            // widgets and NoFocus widgets such as labels; because the chain is circular, a wrong
            // order shows up as a list that does not match, not as a crash.
            for (int i = 0; i < tabOrder.size(); ++i) {
                order << widget->objectName();
                do
                    widget = widget->nextInFocusChain();
                while (widget->objectName().isEmpty() || widget->focusPolicy() == Qt::NoFocus);
            }
            QCOMPARE(order, tabOrder);
        }

        // A given name is kept.
        QCOMPARE(FindDialog(nullptr, "named").objectName(), QString("named"));
    }

    void regularExpressionsDisableWholeWords()
    {
        FindDialog find;
        ReplaceDialog replace;
        // The same check runs on both forms: checking Regular expression disables Whole words but
        // keeps it checked, so it counts again as soon as the expression box is cleared.
        for (auto [regExp, words] : {std::pair<QCheckBox *, QCheckBox *>{find.regExp, find.wholeWordsOnly},
                                     {replace.regExp, replace.wholeWordsOnly}}) {
            words->setChecked(true);
            regExp->setChecked(true);
            QVERIFY(!words->isEnabled());
            QVERIFY(words->isChecked());
            regExp->setChecked(false);
            QVERIFY(words->isEnabled());
        }
    }

    void askAnswers_data()
    {
        // Expected exec results: Yes 1, No 2, All 3, and 0 for every way of cancelling, which the
        // replace run reads as "stop".
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("code");
        QTest::newRow("yes") << "Yes" << 1;
        QTest::newRow("no") << "No" << 2;
        QTest::newRow("all") << "All" << 3;
        QTest::newRow("cancel") << "Cancel" << 0;
        QTest::newRow("escape") << "Escape" << 0;
        QTest::newRow("window closed") << "Close" << 0;
    }

    void askAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(int, code);
        ReplaceAskDialog ask;
        QVERIFY(ask.buttonYes->isDefault());
        // The script is built before exec, so its timer is already running when exec's loop
        // starts.
        ModalScript script({askAnswer(answer)});
        QCOMPARE(ask.exec(), code);
    }

    void findText_data()
    {
        // Plain text searches always include wrap, whatever From cursor says; expression searches
        // never show wrap because findRegexp takes none.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("plain, from the top") << "foo" << 0 << QStringList({"find(foo wrap)"});
        QTest::newRow("every option")
            << "foo" << int(MatchCase | WholeWords | FromCursor | InSelection)
            << QStringList({"find(foo case words cursor selection wrap)"});
        QTest::newRow("regular expression") << "fo+" << int(RegExp | FromCursor | MatchCase)
                                            << QStringList({"regexp(fo+ case cursor)"});
        // Whole words is dropped for an expression even when it is checked, matching the form's
        // disabled box.
        QTest::newRow("no whole words for expressions")
            << "fo+" << int(RegExp | WholeWords | InSelection) << QStringList({"regexp(fo+ selection)"});
        // An empty text makes no call at all, not even a failed search.
        QTest::newRow("empty text searches nothing") << "" << int(FromCursor) << QStringList();
    }

    void findText()
    {
        QFETCH(QString, text);
        QFETCH(int, options);
        QFETCH(QStringList, calls);
        ravo::Shell shell;
        ModalScript script({findForm(text, options)});
        // findText blocks in the dialog's exec until the script clicks OK, and it searches only
        // after that.
        SearchManager::self()->findText();
        QCOMPARE(current<ScriptedEditor>()->calls, calls);
        QCOMPARE(script.shown, QStringList({"FindDialog"}));
    }

    void findDialogKeepsItsEntries()
    {
        ravo::Shell shell;
        ScriptedEditor *editor = current<ScriptedEditor>();
        ModalScript script({findForm("foo", MatchCase)});
        // The first run fills the form with "foo" and Match case so the second opening can check
        // that they are kept.
        SearchManager::self()->findText();

        // Shown again with its entries as they were and the text selected; Cancel
        // searches nothing.
        editor->calls.clear();
        script.add([](QDialog *dialog) {
            auto *form = static_cast<FindDialog *>(dialog);
            QCOMPARE(form->findString->currentText(), QString("foo"));
            QCOMPARE(form->findString->lineEdit()->selectedText(), QString("foo"));
            QVERIFY(form->caseSensitive->isChecked());
            // Count 0: a text that was searched is not added to the combo's history list.
            QCOMPARE(form->findString->count(), 0);
            form->buttonCancel->click();
        });
        SearchManager::self()->findText();
        QCOMPARE(script.shown.size(), 2);
        // Cancel makes no call, and there is still a single dialog, so the form shown the second
        // time is the same one.
        QVERIFY(editor->calls.isEmpty());
        QCOMPARE(shell.findChildren<FindDialog *>().size(), 1);
    }

    // Find and Replace open with the text to find focused and selected every time,
    // also after a check box took the focus through its Alt key; an empty text to
    // replace searches nothing.
    void formsFocusTheirTextEveryTime()
    {
        ravo::Shell shell;
        ScriptedEditor *editor = current<ScriptedEditor>();
        QStringList focused;
        // Alt+C is taken to check Match case, which moves the focus onto that box; QTRY_VERIFY
        // waits because window activation and the key's effect arrive through the event loop.
        const auto toggleThenFind = [&focused](QDialog *dialog) {
            QTRY_VERIFY(dialog->isActiveWindow());
            focused << dialog->focusWidget()->objectName();
            auto *caseSensitive = dialog->findChild<QCheckBox *>(QStringLiteral("caseSensitive"));
            QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
            QTRY_VERIFY(caseSensitive->isChecked());
            focused << dialog->focusWidget()->objectName();
            dialog->findChild<QComboBox *>(QStringLiteral("findString"))->setEditText(QStringLiteral("foo"));
            dialog->findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
        };
        QString selected;
        // Backspace deletes the selected text, so OK is pressed with an empty text; selected
        // records what was selected when the form reopened.
        const auto typeAgain = [&focused, &selected](QDialog *dialog) {
            QTRY_VERIFY(dialog->isActiveWindow());
            focused << dialog->focusWidget()->objectName();
            selected = dialog->findChild<QComboBox *>(QStringLiteral("findString"))->lineEdit()->selectedText();
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Backspace);
            dialog->findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
        };
        // Four answers for four openings: Find, Find, Replace, Replace, each first opening setting
        // "foo" and each second opening emptying it.
        ModalScript script({toggleThenFind, typeAgain, toggleThenFind, typeAgain});
        SearchManager::self()->findText();
        SearchManager::self()->findText();
        // Three entries for two openings: the second opening puts the focus back on findString,
        // although caseSensitive had it when the form closed.
        QCOMPARE(focused, QStringList({"findString", "caseSensitive", "findString"}));
        QCOMPARE(selected, QStringLiteral("foo"));
        // Only the first Find searched; the emptied second Find made no call.
        QCOMPARE(editor->calls, QStringList({"find(foo case wrap)"}));

        focused.clear();
        editor->calls.clear();
        SearchManager::self()->replace();
        SearchManager::self()->replace();
        QCOMPARE(focused, QStringList({"findString", "caseSensitive", "findString"}));
        QCOMPARE(selected, QStringLiteral("foo"));
        // The Replace run makes a single occurrences call: the first opening's "foo" with case on,
        // while the emptied second opening searches nothing.
        QCOMPARE(editor->calls, QStringList({"occurrences(foo case wrap)"}));
        QCOMPARE(script.unanswered, 0);
    }

    void findNext()
    {
        ravo::Shell shell;
        ScriptedEditor *editor = current<ScriptedEditor>();
        ModalScript script;

        // Before any Find: the dialog is made, not shown, and nothing is searched.
        SearchManager::self()->findNext();
        // Find Next before any Find still creates the find form under the shell, hidden, which
        // lets the test fill it directly.
        auto *form = shell.findChild<FindDialog *>();
        QVERIFY(form);
        QVERIFY(!form->isVisible());
        QVERIFY(editor->calls.isEmpty());

        // Always from the cursor, and wrapping, whatever From cursor says; the replace
        // form's entries do not count.
        fill(form, "foo", WholeWords);
        // A Replace with different text and RegExp in between shows that Find Next reads only the
        // find form; with occurrences at 0 it asks no question.
        script.add(replaceForm("bar", "baz", RegExp));
        SearchManager::self()->replace();
        // Clears the occurrences call that Replace logged, so only the two Find Next calls are
        // compared.
        editor->calls.clear();
        SearchManager::self()->findNext();
        fill(form, "a.c", RegExp | MatchCase);
        SearchManager::self()->findNext();
        // The second call is an expression search, so it has no words and no wrap, and case
        // follows the box.
        QCOMPARE(editor->calls, QStringList({"find(foo words cursor wrap)", "regexp(a.c case cursor)"}));
        QCOMPARE(script.shown, QStringList({"ReplaceDialog"}));
    }

    void replace_data()
    {
        // Each row gives the form's options, how many occurrences the scripted editor holds, the
        // answers in the order asked, and the calls expected.
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("occurrences");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("calls");
        const QString first = "occurrences(foo wrap)";
        const QString replace = "replace(bar)";
        const QString later = "later(bar)";
        QTest::newRow("no occurrence asks nothing") << 0 << 0 << QStringList() << QStringList{first};
        // Yes replaces the first, No skips the second, and All replaces the two left in one later
        // call, for four occurrences.
        QTest::newRow("yes, no, all") << 0 << 4 << QStringList{"Yes", "No", "All"}
                                      << QStringList{first, replace, "skip", later};
        // Cancel stops the run but keeps the replacement Yes already made; the third occurrence is
        // never reached.
        QTest::newRow("cancel keeps what was replaced") << 0 << 3 << QStringList{"Yes", "Cancel"}
                                                        << QStringList{first, replace};
        QTest::newRow("escape") << 0 << 2 << QStringList{"Escape"} << QStringList{first};
        QTest::newRow("window closed") << 0 << 1 << QStringList{"Close"} << QStringList{first};
        // With one occurrence, No skips it and then markOccurrence fails, so no second question is
        // asked.
        QTest::newRow("no to the last one") << 0 << 1 << QStringList{"No"} << QStringList{first, "skip"};
        // With Replace All the first occurrence goes straight to later, and no question is asked.
        QTest::newRow("replace all asks nothing") << int(ReplaceAll) << 2 << QStringList()
                                                  << QStringList{first, later};
        QTest::newRow("options go with the search")
            << int(ReplaceAll | MatchCase | WholeWords | FromCursor | InSelection) << 1 << QStringList()
            << QStringList{"occurrences(foo case words cursor selection wrap)", later};
        // Whole words is dropped for the expression and wrap is not passed; Yes then No give one
        // replace and one skip.
        QTest::newRow("regular expression: no whole words, no wrap")
            << int(RegExp | WholeWords) << 2 << QStringList{"Yes", "No"}
            << QStringList{"occurrences(foo regexp)", replace, "skip"};
    }

    void replace()
    {
        QFETCH(int, options);
        QFETCH(int, occurrences);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, calls);
        ravo::Shell shell;
        ScriptedEditor *editor = current<ScriptedEditor>();
        // Set before the run, because findOccurrences resets only current.
        editor->occurrences = occurrences;
        ModalScript script({replaceForm("foo", "bar", options)});
        QStringList labels;
        for (const QString &answer : answers) {
            // Records each question's label before answering it; every label is expected to read
            // "foo ?", the text searched followed by a question mark.
            script.add([&labels, answer](QDialog *dialog) {
                labels << static_cast<ReplaceAskDialog *>(dialog)->labelText->text();
                askAnswer(answer)(dialog);
            });
        }
        SearchManager::self()->replace();
        QCOMPARE(editor->calls, calls);
        QCOMPARE(labels, QStringList(answers.size(), "foo ?"));
        QCOMPARE(script.unanswered, 0);
        // One more dialog than answers, counting the Replace form itself.
        QCOMPARE(script.shown.size(), answers.size() + 1);
        // The question goes with its run.
        QVERIFY(shell.findChildren<ReplaceAskDialog *>().isEmpty());

        // A cancelled Replace searches nothing.
        editor->calls.clear();
        // No occurrences call is logged once the form is cancelled.
        script.add(press("buttonCancel"));
        SearchManager::self()->replace();
        QVERIFY(editor->calls.isEmpty());
    }

    void goToLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        // Typed line n moves the scripted editor to line n - 1; the -1 rows are entries that are
        // not a whole positive number, and the overlong row expects max()/2 - 1, that is
        // 1073741822.
        QTest::newRow("first line") << "1" << 0;
        QTest::newRow("a later line") << "42" << 41;
        QTest::newRow("zero") << "0" << -1;
        QTest::newRow("negative") << "-7" << -1;
        QTest::newRow("not a number") << "ten" << -1;
        QTest::newRow("number with text after it") << "12a" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blanks around") << " 5 " << 4;
        QTest::newRow("past any text") << "99999999999999999" << std::numeric_limits<int>::max() / 2 - 1;
    }

    void goToLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        ravo::Shell shell;
        ScriptedEditor *editor = current<ScriptedEditor>();
        editor->setCursorPosition(3, 7);
        ModalScript script;
        script.add([](QDialog *dialog) {
            auto *form = static_cast<GotoLineDialog *>(dialog);
            // The line box has the focus as the form opens.
            QCOMPARE(form->focusWidget(), form->comboLine);
            form->buttonCancel->click();
        });
        SearchManager::self()->goToLine();
        QCOMPARE(editor->cursorLine(), 3);
        QCOMPARE(editor->cursorColumn(), 7);

        script.add(lineForm(text));
        SearchManager::self()->goToLine();
        QCOMPARE(editor->cursorLine(), line);
        // A move always lands at column 0, whatever column the cursor had.
        QCOMPARE(editor->cursorColumn(), 0);

        // The text stays for the next time.
        script.add([text](QDialog *dialog) {
            QCOMPARE(static_cast<GotoLineDialog *>(dialog)->comboLine->currentText(), text);
            static_cast<GotoLineDialog *>(dialog)->buttonCancel->click();
        });
        SearchManager::self()->goToLine();
        // Three openings in all: cancelled, filled, and cancelled again after checking that the
        // text was kept.
        QCOMPARE(script.shown.size(), 3);
    }

    // Through the widget library's editor: what the text becomes.

    void replaceInText_data()
    {
        // cursor holds the column in x and the line in y, as replaceInText passes y then x to
        // setCursorPosition.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("result");
        const QString text = "one two one\ntwo one one";
        QTest::newRow("yes, no, all") << text << QPoint() << "one"
                                      << "1" << 0 << QStringList{"Yes", "No", "All"} << "1 two one\ntwo 1 1";
        QTest::newRow("no, then cancel") << text << QPoint() << "one"
                                         << "1" << 0 << QStringList{"No", "Cancel"} << text;
        QTest::newRow("not there") << text << QPoint() << "three"
                                   << "3" << 0 << QStringList() << text;
        QTest::newRow("all from the cursor wraps once")
            << text << QPoint(0, 1) << "one"
            << "1" << int(ReplaceAll | FromCursor) << QStringList() << "one two one\ntwo 1 1";
        // The cursor at (11, 1) is at the end of the text, so the first search from it finds
        // nothing, wraps to the top, and all four ones change.
        QTest::newRow("after the last one the first search wraps to the top")
            << text << QPoint(11, 1) << "one"
            << "1" << int(ReplaceAll | FromCursor) << QStringList() << "1 two 1\ntwo 1 1";
        // The inserted "aa" is not searched again, so each "a" is replaced once.
        QTest::newRow("replacement holding the text") << "a a" << QPoint() << "a"
                                                      << "aa" << int(ReplaceAll) << QStringList() << "aa aa";
        // "ones" is kept because its "one" is followed by a word character.
        QTest::newRow("whole words") << "one ones one" << QPoint() << "one"
                                     << "1" << int(ReplaceAll | WholeWords) << QStringList() << "1 ones 1";
        QTest::newRow("case") << "One one" << QPoint() << "one"
                              << "1" << int(ReplaceAll | MatchCase) << QStringList() << "One 1";
        // Two Yes answers replace "ab" and "abb"; the lone "a" does not match "ab+".
        QTest::newRow("regular expression") << "ab abb a" << QPoint() << "ab+"
                                            << "X" << int(RegExp) << QStringList{"Yes", "Yes"} << "X X a";
        // An empty replacement removes all three x's, leaving "ab".
        QTest::newRow("removing every occurrence") << "xaxbx" << QPoint() << "x"
                                                   << "" << int(ReplaceAll) << QStringList() << "ab";
    }

    void replaceInText()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, cursor);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(int, options);
        QFETCH(QStringList, answers);
        QFETCH(QString, result);
        // Called before the Shell is built so that the shell's editor is the real one, which the
        // qobject_cast then confirms.
        useRealEditors();
        ravo::Shell shell;
        ravo::Editor *editor = current<ravo::Editor>();
        QVERIFY(qobject_cast<ravo::ZWEditor *>(editor));
        editor->setText(text);
        editor->setCursorPosition(cursor.y(), cursor.x());
        ModalScript script({replaceForm(find, replacement, options)});
        for (const QString &answer : answers)
            script.add(askAnswer(answer));
        SearchManager::self()->replace();
        QCOMPARE(editor->text(), result);
        QCOMPARE(script.unanswered, 0);
        // Every question the row expects is asked, and no other, since none goes unanswered and
        // the count matches.
        QCOMPARE(script.shown.size(), answers.size() + 1);
    }

    // Replace All of many matches: each replacement is one undo step, and the editor
    // reports its modified state once for the run, not once a match.
    void replaceAllOfManyMatches()
    {
        useRealEditors();
        ravo::Shell shell;
        ravo::Editor *editor = current<ravo::Editor>();
        QStringList lines;
        // 300 lines, each with two "foo", make 600 matches in one Replace All.
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("x = foo(%1) + foo").arg(i);
        const QString text = lines.join(QLatin1Char('\n'));
        editor->setText(text);
        QSignalSpy reports(editor, &ravo::Editor::modificationStatusChanged);
        ModalScript script({replaceForm("foo", "bar", ReplaceAll)});
        SearchManager::self()->replace();
        QString replaced = text;
        replaced.replace(QLatin1String("foo"), QLatin1String("bar"));
        QCOMPARE(editor->text(), replaced);
        QVERIFY(editor->isModified());
        // One modification report for the whole run, although 600 edits were made.
        QCOMPARE(reports.count(), 1);
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), QPoint(lines.last().size(), 299));
        // Made from the last backwards, the first replacement is the last one made.
        editor->undo();
        QCOMPARE(editor->textLine(0), QStringLiteral("x = foo(0) + bar"));
        editor->undo();
        QCOMPARE(editor->textLine(0), QStringLiteral("x = foo(0) + foo"));
        QCOMPARE(editor->textLine(1), QStringLiteral("x = bar(1) + bar"));
    }

    // Replace All as a user meets it: in a word-wrapped view that has the focus back as
    // the dialog goes. The caret followed the cursor through every replacement and laid
    // out the rows each time (12 s for 200,000 matches); the rows are laid out a few
    // times for the run however many matches it replaces, and the screen shows what a
    // fresh paint of the view does, the caret at the last replacement.
    void replaceAllInFocusedWrappedView()
    {
        useRealEditors();
        ravo::Shell shell;
        shell.resize(900, 700);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        auto *editor = qobject_cast<ravo::ZWEditor *>(current<ravo::Editor>());
        QVERIFY(editor);
        editor->setWrap(true);
        zwwidgets::TextView *view = EditorsTest::widgetOf(editor)->view();
        // Runs one Replace All over a given number of identical wrapped lines and returns how many
        // row layouts it cost, or -1 if the view lost the focus at any counted edit.
        const auto layoutsOfRun = [&](int matches) -> qint64 {
            const QString line = QStringLiteral("    value = foo(item, 42)  # a line of some length to wrap");
            editor->setText(QStringList(matches, line).join(QLatin1Char('\n')));
            editor->setCursorPosition(0, 0);
            NbTest::settle();
            // The view has the focus back from the first replacement on, as a window
            // manager gives it back once the dialog goes.
            ModalScript script({replaceForm("foo", "foobar", ReplaceAll)});
            int edits = 0;
            bool focused = true;
            // Only changed notifications with code 2 count as edits here: the first one gives the
            // focus back to the view, and every later one checks that the focus is still there.
            const QMetaObject::Connection edited = connect(view, &zwwidgets::TextView::changed, view, [&](int code) {
                if (code != 2)
                    return;
                if (edits++ == 0) {
                    QApplication::setActiveWindow(&shell);
                    view->setFocus();
                } else {
                    focused = focused && view->hasFocus();
                }
            });
            // The count before the run is taken after settling, so the layouts that setText itself
            // caused are not counted.
            const quint64 before = view->rowLayouts();
            SearchManager::self()->replace();
            NbTest::settle();
            // Difference of two unsigned counters, converted to a signed value so that -1 can
            // stand for a lost focus.
            const qint64 layouts = qint64(view->rowLayouts() - before);
            // edits and focused live in this call's frame, so the connection must be removed
            // before the call returns; otherwise the second run would write to locals that no
            // longer exist.
            disconnect(edited);
            return focused && view->hasFocus() ? layouts : -1;
        };
        const qint64 few = layoutsOfRun(50);
        // The second run replaces the first run's text, so both runs measure on the same editor
        // and view.
        const qint64 many = layoutsOfRun(1000);
        QVERIFY2(few >= 0 && many >= 0, "the view did not have the focus through the run");
        QCOMPARE(editor->textLine(999), QStringLiteral("    value = foobar(item, 42)  # a line of some length to wrap"));
        // Fewer than 20 more layouts for 1000 matches than for 50: the cost barely grows with the
        // number of matches.
        QVERIFY2(many < few + 20, qPrintable(QStringLiteral("rows laid out %1 times for 50 matches, %2 for 1000")
                                                  .arg(few).arg(many)));
        // Column 18 is the end of "    value = foobar" on the last line, the end of the last
        // replacement.
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), QPoint(18, 999));
        QCOMPARE(NbTest::pixelsFault(&shell, view), QString());
    }

    // Replace All in a selection through the dialog, each search measuring the block on
    // the text as it stands: a match counts where it lies whole within the selection. A
    // regular expression sees each line only up to the selection's end on it.
    void replaceAllInSelection_data()
    {
        // anchor and end hold the column in x and the line in y; a leading "/" in find marks an
        // expression, which is stripped before the form is filled.
        QTest::addColumn<QString>("find");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("result");
        QTest::newRow("block") << "foo" << QPoint(2, 0) << QPoint(9, 2) << true
                               << "foo bar foo\n foo bar\nfoobar foo\nfoo foo";
        QTest::newRow("block drawn from its bottom right") << "foo" << QPoint(9, 2) << QPoint(2, 0) << true
                                                           << "foo bar foo\n foo bar\nfoobar foo\nfoo foo";
        QTest::newRow("block past the ends of lines") << "foo" << QPoint(5, 1) << QPoint(12, 3) << true
                                                      << "foo foo foo\n foo bar\nfoofoo bar\nfoo foo";
        QTest::newRow("stream") << "foo" << QPoint(2, 0) << QPoint(9, 2) << false
                                << "foo bar bar\n bar bar\nbarbar foo\nfoo foo";
        QTest::newRow("one line") << "foo" << QPoint(0, 1) << QPoint(0, 2) << false
                                  << "foo foo foo\n bar bar\nfoofoo foo\nfoo foo";
        QTest::newRow("expression, block") << "/fo+" << QPoint(2, 0) << QPoint(9, 2) << true
                                           << "foo bar foo\n foo bar\nfoobar baro\nfoo foo";
        QTest::newRow("expression, block drawn from its bottom right")
            << "/fo+" << QPoint(9, 2) << QPoint(2, 0) << true << "foo bar foo\n foo bar\nfoobar baro\nfoo foo";
        QTest::newRow("expression, block past the ends of lines")
            << "/o+$" << QPoint(5, 1) << QPoint(12, 3) << true << "foo foo foo\n foo fbar\nfoofoo fbar\nfoo fbar";
        QTest::newRow("expression, stream") << "/fo+" << QPoint(2, 0) << QPoint(9, 2) << false
                                            << "foo bar bar\n bar bar\nbarbar baro\nfoo foo";
        QTest::newRow("expression, one line") << "/fo+" << QPoint(0, 1) << QPoint(0, 2) << false
                                              << "foo foo foo\n bar bar\nfoofoo foo\nfoo foo";
    }

    void replaceAllInSelection()
    {
        QFETCH(QString, find);
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, end);
        QFETCH(bool, block);
        QFETCH(QString, result);
        // A row is an expression when its find text starts with "/"; that character is removed
        // before the text is typed.
        const bool regExp = find.startsWith(QLatin1Char('/'));
        NB_REQUIRE_FONT(NbTest::fixedPitchFont());
        useRealEditors();
        ravo::Shell shell;
        auto *editor = qobject_cast<ravo::ZWEditor *>(current<ravo::Editor>());
        QVERIFY(editor);
        zwwidgets::TextEditorManager *manager = ravo::sharedTextEditorManager();
        const QFont font = manager->baseFont();
        manager->setFont(NbTest::fixedPitchFont());
        // Vertical selection picks a block in place of a stream, and it must be set before
        // setSelection so that the selection is made of that kind.
        manager->setVerticalSelection(block);
        editor->setText("foo foo foo\n foo foo\nfoofoo foo\nfoo foo");
        EditorsTest::widgetOf(editor)->view()->setSelection(anchor, end);
        ModalScript script(
            {replaceForm(regExp ? find.mid(1) : find, "bar", ReplaceAll | InSelection | (regExp ? RegExp : 0))});
        SearchManager::self()->replace();
        // The manager's settings are put back before the comparison, since a failed QCOMPARE
        // returns early and would leave them changed for later tests.
        manager->setVerticalSelection(false);
        manager->setFont(font);
        QCOMPARE(editor->text(), result);
    }

    // Replace through the dialog against Python's re.sub (re.M) over the parts of the
    // text searched (resub.py): every match found in one pass over the text as it stood,
    // within the selection, where anchors, \b and look-arounds read the real line around
    // it; an empty match replaced once per place; the question walking the same list;
    // one undo step per replacement. Answers: y(es), n(o), a(ll), c(ancel); none is All.
    // Where the issue of a row gave the text wanted, the oracle is held to it too. The
    // rows in a block selection run apart from the others (the table takes a while under
    // the sanitizers).
    void replaceAsPythonDoes_data() { pythonRows(false); }
    // Both pairs run the same body; the two data functions differ only in which rows they keep.
    void replaceAsPythonDoes() { replacesAsPython(); }
    void replaceInBlocksAsPythonDoes_data() { pythonRows(true); }
    void replaceInBlocksAsPythonDoes() { replacesAsPython(); }

private:
    // A row of the table, put in when its selection is of the kind asked for.
    struct PythonRow
    {
        // Null for rows of the other kind, so every value streamed into such a row is dropped and
        // the table can be written once for both runs.
        QTestData *data;

        template<typename T>
        PythonRow &operator<<(const T &value)
        {
            if (data)
                *data << value;
            return *this;
        }
    };

    // The rows whose selection is a block, or the others.
    static void pythonRows(bool blocks)
    {
        // Columns: block or stream, text, find, replacement, form options, the selection's anchor
        // and end with the column in x, the answers as letters, and wanted text, where an empty
        // wanted leaves the oracle alone to decide.
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("options");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("wanted");
        const auto row = [blocks](const QString &name, bool block) {
            // A row is created only when its kind matches, with block already streamed in as its
            // first column.
            return PythonRow{block == blocks ? &(QTest::newRow(qPrintable(name)) << block) : nullptr};
        };
        const QString os = "oooooooooo";
        // os is ten o's, and os3 is three such lines joined by newlines.
        const QString os3 = os + '\n' + os + '\n' + os;
        const QPoint top;
        const int sel = InSelection;
        // The first four rows run once as plain text and once as an expression.
        for (const int kind : {0, int(RegExp)}) {
            const QString name = kind ? "expression, " : "text, ";
            // Columns 4 to 17 hold the foos at 4 and 10 whole; the foo at 16 ends past 17 and is
            // kept, as is the one after "#".
            row(name + "shorter, in a line", false) << "x = foo + foo + foo  # foo" << "foo" << "f"
                << (sel | kind) << QPoint(4, 0) << QPoint(17, 0) << "" << "x = f + f + foo  # foo";
            row(name + "removed from the first five", false) << os << "o" << "" << (sel | kind) << top
                << QPoint(5, 0) << "" << "ooooo";
            // Each of the first five o's becomes "ab", giving five "ab" followed by the five o's
            // left.
            row(name + "longer in the first five", false) << os << "o" << "ab" << (sel | kind) << top
                << QPoint(5, 0) << "" << "abababababooooo";
            row(name + "longer in a block", true) << os3 << "o" << "ab" << (sel | kind) << QPoint(3, 0)
                << QPoint(5, 2) << "" << "";
        }
        row("stream over lines", false) << os3 << "o+" << "X" << (sel | RegExp) << QPoint(3, 1) << QPoint(5, 2)
            << "" << "oooooooooo\noooX\nXooooo";
        row("block", true) << os3 << "o+" << "X" << (sel | RegExp) << QPoint(3, 0) << QPoint(5, 2) << ""
            << "oooXooooo\noooXooooo\noooXooooo";
        row("$ is no edge of a block", true) << os3 << "o$" << "X" << (sel | RegExp) << QPoint(3, 0) << QPoint(5, 2)
            << "" << os3;
        row("$ at the ends a block reaches", true) << "ab\nabcd\nabc" << "c?$" << "X" << (sel | RegExp)
            << QPoint(2, 0) << QPoint(3, 2) << "" << "";
        // Column 3 is not the start of a line, so "^o" finds nothing inside the selection.
        row("^ is no edge of a stream", false) << os << "^o" << "X" << (sel | RegExp) << QPoint(3, 0)
            << QPoint(10, 0) << "" << os;
        row("^ comments out the lines selected", false) << "def f():\n    pass\n\nx = 1" << "^" << "# "
            << (sel | RegExp) << top << QPoint(0, 3) << "" << "# def f():\n#     pass\n# \nx = 1";
        row("nothing selected holds nothing", false) << "a\nb" << "^" << "# " << (sel | RegExp) << top << top << ""
            << "a\nb";
        // With no selection searched, "$" matches once at the end of each line, including the
        // empty third line.
        row("$ ends every line", false) << "a\nbb\n\nccc" << "$" << ";" << int(RegExp) << top << top << ""
            << "a;\nbb;\n;\nccc;";
        row("empty matches beside longer ones", false) << "abxd\nxx\n" << "x*" << "-" << int(RegExp) << top << top
            << "" << "";
        row("empty matches in a block", true) << os3 << "x*" << "-" << (sel | RegExp) << QPoint(3, 0)
            << QPoint(5, 2) << "" << "ooo-o-o-ooooo\nooo-o-o-ooooo\nooo-o-o-ooooo";
        // In one pass only the first "a" is at a line start; the text left after the replacement
        // is not searched again.
        row("a replacement is not searched again", false) << "aaa" << "^a" << "" << int(RegExp) << top << top << ""
            << "aa";
        // Matches are found on "aaa" as it stood, at columns 1 and 2, so both are replaced
        // although the first replacement changes what precedes the second.
        row("look-behind reads the text as it stood", false) << "aaa" << "(?<=a)a" << "X" << int(RegExp) << top
            << top << "" << "aXX";
        // The selection starts after the x, but the look-behind still sees it, so only the first
        // foo changes.
        row("look-behind reads left of the selection", false) << "xfoo foo" << "(?<=x)foo" << "F" << (sel | RegExp)
            << QPoint(1, 0) << QPoint(8, 0) << "" << "xF foo";
        row("\\b reads left of the selection", false) << "xfoo foo" << "\\bfoo" << "F" << (sel | RegExp)
            << QPoint(1, 0) << QPoint(8, 0) << "" << "xfoo F";
        // The selection ends at column 3, yet the look-ahead reads the "bar" after it.
        row("look-ahead reads right of the selection", false) << "foobar foobaz" << "foo(?=bar)" << "F"
            << (sel | RegExp) << top << QPoint(3, 0) << "" << "Fbar foobaz";
        row("any case", false) << "Foo foo FOO" << "foo" << "x" << 0 << top << top << "" << "x x x";
        row("case", false) << "Foo foo FOO" << "foo" << "x" << int(MatchCase) << top << top << "" << "Foo x FOO";
        row("any case, expression", false) << "Foo foo FOO" << "f[o]+" << "x" << int(RegExp) << top << top << ""
            << "x x x";
        row("whole words", false) << "foo foobar _foo foo1 (foo) foo" << "foo" << "x" << int(WholeWords) << top
            << top << "" << "x foobar _foo foo1 (x) x";
        // The "a a" at column 1 follows "x", so it is not a whole word; the next one, at column 3,
        // is, and it becomes "X".
        row("whole words overlapping", false) << "xa a a" << "a a" << "X" << int(WholeWords) << top << top << ""
            << "xa X";
        row("emoji in a block", true) << "\U0001F600a\U0001F600\n\U0001F600b\U0001F600\n\U0001F600c\U0001F600"
            << "\U0001F600" << "x" << sel << QPoint(2, 0) << QPoint(5, 2) << "" << "";
        row("emoji, expression in a stream", false) << "\U0001F600\U0001F600\U0001F600 \U0001F600" << "\U0001F600+$"
            << "x" << (sel | RegExp) << QPoint(2, 0) << QPoint(9, 0) << "" << "";
        row("CJK in a stream", false) << "\u6f22\u5b57\u304b\u306a\u6f22\u5b57\n\u6f22\u5b57" << "\u6f22\u5b57"
            << "K" << sel << QPoint(1, 0) << QPoint(1, 1) << "" << "\u6f22\u5b57\u304b\u306aK\n\u6f22\u5b57";
        row("CJK, expression in a block", true) << "\u6f22\u5b57\u6f22\n\u5b57\u6f22\u5b57" << "\\w" << "."
            << (sel | RegExp) << QPoint(1, 0) << QPoint(2, 1) << "" << "";
        row("tabs in a block", true) << "\tfoo\tbar\n\tfoo\tbar" << "\t" << "->" << sel << QPoint(1, 0)
            << QPoint(5, 1) << "" << "";
        // Answers are letters, one per question: y replaces, n skips, a replaces the rest.
        row("question: yes, no, all", false) << "one two one\none one" << "one" << "1" << 0 << top << top << "yna"
            << "1 two one\n1 1";
        row("question over a longer replacement", false) << "a a a" << "a" << "aa" << 0 << top << top << "yny"
            << "aa a aa";
        // Cancel after y and n stops the run with only the first line prefixed.
        row("question over empty matches", false) << "a\nb\nc\nd" << "^" << "# " << int(RegExp) << top << top
            << "ync" << "# a\nb\nc\nd";
        row("question in a block", true) << os3 << "o" << "ab" << (sel | RegExp) << QPoint(3, 0) << QPoint(5, 2)
            << "nyynna" << "";
    }

    static void replacesAsPython()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(int, options);
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, end);
        QFETCH(bool, block);
        QFETCH(QString, answers);
        QFETCH(QString, wanted);
        // The row is skipped unless this font is present.
        NB_REQUIRE_FONT(NbTest::unifont());
        useRealEditors();
        ravo::Shell shell;
        auto *editor = qobject_cast<ravo::ZWEditor *>(current<ravo::Editor>());
        QVERIFY(editor);
        zwwidgets::TextEditor *widget = EditorsTest::widgetOf(editor);
        zwwidgets::TextEditorManager *manager = ravo::sharedTextEditorManager();
        const QFont font = manager->baseFont();
        manager->setFont(NbTest::unifont());
        manager->setVerticalSelection(block);
        // The tabs of the text stay tabs.
        const QScopedValueRollback<bool> tabs(manager->keepTabs, true);
        editor->setText(text);
        editor->setCursorPosition(0, 0);
        if (options & InSelection)
            widget->view()->setSelection(anchor, end);
        // The oracle is computed before the run, from the original text and from the parts of it
        // that the widget's current selection covers.
        const EditorsTest::Substitution python = EditorsTest::substitute(
            text, find, options & RegExp, options & WholeWords, options & MatchCase,
            EditorsTest::partsSearched(widget, options & InSelection), replacement, answers);
        // History size before the run, so the steps the run adds can be counted afterwards.
        const int steps = widget->document()->historySize();
        // A row with no answers uses Replace All, so it asks no question.
        ModalScript script({replaceForm(find, replacement, options | (answers.isEmpty() ? ReplaceAll : 0))});
        static const QHash<QChar, QString> answerNames = {{'y', "Yes"}, {'n', "No"}, {'a', "All"}, {'c', "Cancel"}};
        for (const QChar answer : answers)
            script.add(askAnswer(answerNames.value(answer)));
        SearchManager::self()->replace();
        // Settings are put back before any check, since a failed QCOMPARE returns early.
        manager->setVerticalSelection(false);
        manager->setFont(font);

        // An oracle error fails the row with its message before the results are compared.
        QVERIFY2(python.error.isEmpty(), qPrintable(python.error));
        if (!wanted.isEmpty())
            QCOMPARE(python.result, wanted);
        QCOMPARE(editor->text(), python.result);
        QCOMPARE(script.unanswered, 0);
        QCOMPARE(script.shown.size(), answers.size() + 1);
        // Exactly one undo step per replacement the oracle made.
        QCOMPARE(widget->document()->historySize() - steps, python.replaced);
        // Undoing that many steps must bring back the original text exactly.
        for (int i = 0; i < python.replaced; ++i)
            editor->undo();
        QCOMPARE(editor->text(), text);
    }

private Q_SLOTS:
    // A change of the text that the run did not make, while the question waits (a
    // reload, a program's edit), ends the run with a box: where the occurrences the pass
    // found stand is no longer known, and nothing more is replaced.
    void replaceStopsWhereTheTextChanged()
    {
        useRealEditors();
        ravo::Shell shell;
        ravo::Editor *editor = current<ravo::Editor>();
        editor->setText("one one one");
        ModalAnswers answers;
        // While installed, the answers catch message boxes, so the box this run raises is recorded
        // and does not block.
        answers.install();
        // The first Yes replaces the first "one"; the next question finds the text changed under
        // it, and Yes then replaces nothing.
        ModalScript script({replaceForm("one", "1", 0), askAnswer("Yes"), [editor](QDialog *dialog) {
                                editor->setText("one two one");
                                askAnswer("Yes")(dialog);
                            }});
        SearchManager::self()->replace();
        // The handler is removed before the checks, so a failing check does not leave it
        // installed.
        Utils::setMessageBoxHandler({});
        QCOMPARE(editor->text(), QString("one two one"));
        // Three dialogs: the form and two questions; the box raised afterwards is not a QDialog
        // shown to the script but a message box request caught by the answers.
        QCOMPARE(script.shown.size(), 3);
        QCOMPARE(script.unanswered, 0);
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes.first().caption, QString("Replace"));
        QCOMPARE(answers.boxes.first().text,
                 QString("The text changed during Replace, other than by its replacements: where the occurrences "
                         "left stand is not known, so they were left as they are.\nOne replacement was made."));
    }

    // A pattern the engine gives up on (it backtracks past its limit on the middle line,
    // where `grep -E` finds "y") is said in a box naming the line, and is never taken
    // for no match: the command stops there, nothing after it changes, and Find Next
    // goes on after the line.
    void engineLimitIsSaid_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QString>("box");
        const QString text = "xy\n" + QString(40, 'x') + "!y\nxy";
        const QString gaveUp = "The search gave up on line 2: the regular expression takes more steps there than "
                               "the search allows, so it is not known whether that line matches.\n";
        const QString atLineEnd = gaveUp + "The cursor is at the end of that line: Find Next goes on after it.";
        QTest::newRow("find from the cursor") << "find" << int(FromCursor) << text << QPoint(42, 1)
                                              << "Find|" + atLineEnd;
        QTest::newRow("find next") << "next" << 0 << text << QPoint(42, 1) << "Find|" + atLineEnd;
        QTest::newRow("find in the selection") << "find" << int(InSelection) << text << QPoint(42, 1)
                                               << "Find|" + atLineEnd;
        QTest::newRow("replace all") << "replace" << int(ReplaceAll) << "Z\n" + text.section('\n', 1)
                                     << QPoint(42, 1)
                                     << "Replace|" + gaveUp
                                            + "One replacement was made before that line; nothing after it was "
                                              "searched.";
        QTest::newRow("replace all in the selection")
            << "replace" << int(ReplaceAll | InSelection) << text << QPoint(42, 1)
            << "Replace|" + gaveUp + "Nothing was replaced; nothing after it was searched.";
        // As plain text "(x|x)" does not occur, so nothing changes, no box appears, and the cursor
        // stays at (2, 0).
        QTest::newRow("plain text never gives up") << "replace" << int(ReplaceAll) << text << QPoint(2, 0)
                                                   << QString();
    }

    void engineLimitIsSaid()
    {
        QFETCH(QString, command);
        QFETCH(int, options);
        QFETCH(QString, result);
        QFETCH(QPoint, cursor);
        QFETCH(QString, box);
        useRealEditors();
        ravo::Shell shell;
        ravo::Editor *editor = current<ravo::Editor>();
        const QString text = "xy\n" + QString(40, 'x') + "!y\nxy";
        editor->setText(text);
        editor->setCursorPosition(0, 2);
        // The selection, where one is searched, holds the last two lines; the cursor
        // stays at the end of the first, where a search from the cursor starts.
        if (options & InSelection)
            EditorsTest::widgetOf(qobject_cast<ravo::ZWEditor *>(editor))->view()->setSelection(QPoint(0, 1), QPoint(2, 2));
        // The row with no box is the plain-text one, which needs a pattern without the trailing
        // "*y" and the RegExp bit.
        const bool plain = box.isEmpty();
        const QString pattern = plain ? QStringLiteral("(x|x)") : QStringLiteral("(x|x)*y");
        ModalAnswers answers;
        answers.install();
        ModalScript script;
        if (command == "replace") {
            script.add(replaceForm(pattern, "Z", options | (plain ? 0 : RegExp)));
            SearchManager::self()->replace();
        } else {
            // Find Next from the start goes past the first line's match first.
            script.add(findForm(pattern, options | RegExp));
            SearchManager::self()->findText();
            if (command == "next") {
                QCOMPARE(answers.boxes.size(), 0);
                QVERIFY(editor->hasFound());
                SearchManager::self()->findNext();
            }
        }
        Utils::setMessageBoxHandler({});
        QStringList boxes;
        for (const Utils::MessageBoxRequest &request : answers.boxes)
            boxes << request.caption + '|' + request.text;
        QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(editor->text(), result);
        // A search that gave up leaves nothing found, not the previous match.
        QVERIFY(!editor->hasFound());
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), cursor);
        if (command == "replace")
            return;
        // Find Next goes on after the line the search gave up on.
        SearchManager::self()->findNext();
        QVERIFY(editor->hasFound());
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), QPoint(2, 2));
    }

    void replaceInOverwriteMode()
    {
        // Typing over text must not make a replacement eat what follows its match.
        useRealEditors();
        ravo::Shell shell;
        ravo::sharedTextEditorManager()->overwriteMode = true;
        ravo::Editor *editor = current<ravo::Editor>();
        editor->setText("ab cd ab");
        // A longer replacement over "ab" must keep the " cd " that follows it.
        ModalScript script({replaceForm("ab", "wxyz", ReplaceAll)});
        SearchManager::self()->replace();
        QCOMPARE(editor->text(), QString("wxyz cd wxyz"));
        // Then a shorter one over "wxyz" must neither leave characters behind nor eat into the
        // text after it.
        script.add(replaceForm("wxyz", "k", ReplaceAll));
        SearchManager::self()->replace();
        QCOMPARE(editor->text(), QString("k cd k"));
    }

    void findInText()
    {
        useRealEditors();
        ravo::Shell shell;
        ravo::Editor *editor = current<ravo::Editor>();
        editor->setText("Foo bar\nfoo\nbar foo");
        editor->setCursorPosition(1, 0);
        ModalScript script({findForm("foo", MatchCase)});
        SearchManager::self()->findText();
        // From the top, as From cursor is off.
        QVERIFY(editor->hasFound());
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), QPoint(3, 1));

        // Find Next goes on from the cursor and wraps to the top.
        SearchManager::self()->findNext();
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), QPoint(7, 2));
        SearchManager::self()->findNext();
        // Nothing lies after it, so the search wraps and skips "Foo" again because of its case.
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), QPoint(3, 1));

        // Nothing found leaves nothing marked.
        script.add(findForm("baz", 0));
        SearchManager::self()->findText();
        QVERIFY(!editor->hasFound());
    }

    void goToLineInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("first") << "1" << 0;
        QTest::newRow("last") << "5" << 4;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("not a number") << "x" << 0;
        QTest::newRow("negative") << "-2147483648" << 0;
        QTest::newRow("past the end") << "6" << 4;
        QTest::newRow("far past the end") << "2147483647" << 4;
    }

    void goToLineInText()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        useRealEditors();
        ravo::Shell shell;
        ravo::Editor *editor = current<ravo::Editor>();
        // Five lines of lengths 1 to 5, with the cursor at (2, 2) so that column 0 afterwards
        // shows a real move.
        editor->setText("a\nbb\nccc\ndddd\neeeee");
        editor->setCursorPosition(2, 2);
        ModalScript script({lineForm(text)});
        SearchManager::self()->goToLine();
        QCOMPARE(QPoint(editor->cursorColumn(), editor->cursorLine()), QPoint(0, line));
    }
};

NB_TEST_MAIN(TestSearchManager)
#include "tst_searchmanager.moc"
