#include "editors/searchmanager.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "editors/finddialog.h"
#include "editors/gotolinedialog.h"
#include "editors/replaceaskdialog.h"
#include "editors/replacedialog.h"
#include "editors/searchinfiles.h"
#include "base/action.h"
#include "base/commandtable.h"
#include "base/messageoutput.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <limits>

namespace ravo {

namespace {
// The editor every step works on; fetched anew each time.
Editor *currentEditor()
{
    Editors *editors = Editors::self();
    return editors ? editors->currentEditor() : nullptr;
}

// The find and replace forms share the names of their search fields.
struct FormOptions
{
    template<class Form>
    explicit FormOptions(const Form *form)
        : text(form->findString->currentText())
        , caseSensitive(form->caseSensitive->isChecked())
        , wholeWords(form->wholeWordsOnly->isChecked())
        , fromCursor(form->fromCursor->isChecked())
        , inSelection(form->inSelection->isChecked())
        , regExp(form->regExp->isChecked())
    {
    }

    // Selects the next match in the current editor, or nothing; gives the line the
    // search gave up on, or -1. Whole words do not apply to a regular expression, which
    // never wraps.
    int search(bool startAtCursor, bool wrap) const
    {
        Editor *editor = currentEditor();
        if (!editor)
            return -1;
        if (regExp)
            editor->findRegexp(text, caseSensitive, false, startAtCursor, inSelection);
        else
            editor->find(text, caseSensitive, wholeWords, startAtCursor, inSelection, wrap);
        return editor->searchGaveUpLine();
    }

    // Starts a replace run in `editor`: its occurrences from one pass over the text.
    void findOccurrences(Editor *editor) const
    {
        editor->findOccurrences(text, caseSensitive, wholeWords && !regExp, regExp, fromCursor, inSelection, !regExp);
    }

    QString text;
    bool caseSensitive;
    bool wholeWords;
    bool fromCursor;
    bool inSelection;
    bool regExp;
};

// Says that a search gave up on `line` (from 0) rather than found nothing there, and
// what came of the command.
void sayGaveUp(const QString &caption, int line, const QString &outcome)
{
    Utils::warning(caption,
                   SearchManager::tr("The search gave up on line %1: the regular expression takes more steps there "
                                     "than the search allows, so it is not known whether that line matches.\n%2")
                       .arg(line + 1)
                       .arg(outcome),
                   QMessageBox::Ok, 0);
}

// What a replace run made: "Nothing was replaced", "One replacement was made", ...,
// the last two said to stand before the line a search gave up on with `beforeLine`.
QString replacementsMade(int replaced, bool beforeLine)
{
    if (replaced == 0)
        return SearchManager::tr("Nothing was replaced");
    if (replaced == 1)
        return beforeLine ? SearchManager::tr("One replacement was made before that line")
                          : SearchManager::tr("One replacement was made");
    return (beforeLine ? SearchManager::tr("%1 replacements were made before that line")
                       : SearchManager::tr("%1 replacements were made"))
        .arg(replaced);
}

// A form made on first use with the main window as parent, which keeps it.
template<class Form>
Form *madeOnce(QPointer<Form> &form)
{
    if (!form)
        form = new Form(ShellInterface::self()->widget());
    return form;
}

// How long a run of replacements goes on before the window handles its events.
constexpr int eventInterval = 50; // ms

// The line the user counts from 1 as the editor's 0-based line: -1 for 0, for less and
// for a text that is not a number. A number past any text keeps far enough from the
// int limit that an editor may count rows around the line without overflow.
int lineFromText(const QString &text)
{
    constexpr qlonglong farthest = std::numeric_limits<int>::max() / 2;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok || number < 1)
        return -1;
    return int(std::min(number, farthest)) - 1;
}

const QList<Command> searchCommands = {
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "&Find"), "Search/Find", Qt::CTRL | Qt::Key_F, "16x16_Find",
     SLOT(findText()), {"menu/Search/Find"}},
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "Find &Next"), "Search/FindNext", Qt::Key_F3, "16x16_FindNext",
     SLOT(findNext()), {"menu/Search/Find"}},
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "&Search in files"), "Search/FindInFiles",
     Qt::CTRL | Qt::ALT | Qt::Key_F, "16x16_FindInFiles", SLOT(findInFiles()), {"menu/Search/Find"}},
    separatorIn("menu/Search/Find"),
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "&Replace"), "Search/Replace", Qt::CTRL | Qt::Key_R, "16x16_Replace",
     SLOT(replace()), {"menu/Search/Replace"}},
    separatorIn("menu/Search/Replace"),
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "&Go to Line"), "Search/goToLine", Qt::CTRL | Qt::Key_G, nullptr,
     SLOT(goToLine()), {"menu/Search/Misc"}},
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "Find"), "Search/toolbar/Find", {}, "22x22_Find", SLOT(findText()),
     {"toolbar/Search"}},
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "Find Next"), "Search/toolbar/FindNext", {}, "22x22_FindNext",
     SLOT(findNext()), {"toolbar/Search"}},
    separatorIn("toolbar/Search"),
    {QT_TRANSLATE_NOOP("ravo::SearchManager", "Search in files"), "Search/toolbar/FindInFiles", {},
     "22x22_FindInFiles", SLOT(findInFiles()), {"toolbar/Search"}},
};
} // namespace

class SearchManager::Private
{
public:
    // Made on first use with the main window as parent, which keeps them.
    QPointer<FindDialog> find;
    QPointer<GotoLineDialog> gotoLine;
    QPointer<ReplaceDialog> replace;
    QPointer<SearchInFiles> searchInFiles;
    bool raiseMessages = false;
};

SearchManager::SearchManager(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<SearchManager>::set(this);

    makeCommands(searchCommands, this);
}

SearchManager::~SearchManager()
{
    Singleton<SearchManager>::release(this);
    delete d;
}

SearchManager *SearchManager::self()
{
    return Singleton<SearchManager>::instance();
}

void SearchManager::findInFiles()
{
    MessageOutput *pane = MessageOutput::self();
    if (!d->searchInFiles) {
        d->searchInFiles = new SearchInFiles(ShellInterface::self()->widget());
        if (pane) {
            connect(d->searchInFiles, &SearchInFiles::newEntries, pane, &MessageOutput::insertItems);
            // The summary names no place, whatever digits it shows.
            connect(d->searchInFiles, &SearchInFiles::searched, pane,
                    [pane](const QString &summary) { pane->insertItem(summary, -1); });
            // The first result of a search brings the message page forward: another
            // bottom page (the call stack) would hide it.
            connect(d->searchInFiles, &SearchInFiles::newEntries, pane, [this, pane] {
                if (std::exchange(d->raiseMessages, false))
                    pane->makeVisible();
            });
        }
    }
    d->raiseMessages = true;
    d->searchInFiles->show();
    d->searchInFiles->activateWindow();
    d->searchInFiles->comboSearch->setFocus();
    d->searchInFiles->comboSearch->lineEdit()->selectAll();
    if (pane)
        pane->clear();
}

void SearchManager::findText()
{
    QPointer<FindDialog> dialog = madeOnce(d->find);
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return;
    const FormOptions options(dialog.data());
    if (options.text.isEmpty())
        return;
    if (const int line = options.search(options.fromCursor, true); line >= 0)
        sayGaveUp(tr("Find"), line, tr("The cursor is at the end of that line: Find Next goes on after it."));
}

void SearchManager::findNext()
{
    const FormOptions options(madeOnce(d->find));
    if (options.text.isEmpty())
        return;
    if (const int line = options.search(true, true); line >= 0)
        sayGaveUp(tr("Find"), line, tr("The cursor is at the end of that line: Find Next goes on after it."));
}

void SearchManager::replace()
{
    QPointer<ReplaceDialog> dialog = madeOnce(d->replace);
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return;
    const FormOptions options(dialog.data());
    if (options.text.isEmpty())
        return;
    const QString replacement = dialog->replaceString->currentText();
    bool withoutAsking = dialog->replaceAll->isChecked();

    // The run walks what one pass over the text as it stands found, in the editor
    // current now; the question walks the same list. A long text is walked in stretches
    // between which the window paints and answers; input waits.
    const QPointer<Editor> editor = currentEditor();
    if (!editor)
        return;
    options.findOccurrences(editor);
    while (editor && editor->findingOccurrences(eventInterval))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    int replaced = 0;
    bool walked = false;
    bool held = false;
    QPointer<ReplaceAskDialog> ask = new ReplaceAskDialog(ShellInterface::self()->widget());
    ask->labelText->setText(options.text + QLatin1String(" ?"));
    while (editor && editor == currentEditor()) {
        if (!editor->markOccurrence()) {
            walked = true;
            break;
        }
        if (!withoutAsking) {
            const int answer = ask->exec();
            if (!ask || answer == ReplaceAskDialog::Cancel || !editor)
                break;
            if (answer == ReplaceAskDialog::No) {
                editor->skipOccurrence();
                continue;
            }
            if (answer == ReplaceAskDialog::Yes) {
                replaced += editor->replaceOccurrence(replacement) ? 1 : 0;
                continue;
            }
            withoutAsking = true;
        }
        // Once nothing is asked, the editor shows the run's result at its end, not each
        // replacement: thousands of them would each lay out and repaint the view.
        if (!std::exchange(held, true))
            editor->holdUpdates(true);
        replaced += editor->replaceLaterOccurrences(replacement, eventInterval);
        // A long run lets the window paint and answer now and then; input waits, so the
        // text changes under no one's hands.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (held && editor)
        editor->holdUpdates(false);
    delete ask;
    if (!editor)
        return;
    if (editor->occurrencesOutdated()) {
        Utils::warning(tr("Replace"),
                       tr("The text changed during Replace, other than by its replacements: where the occurrences "
                          "left stand is not known, so they were left as they are.\n%1.")
                           .arg(replacementsMade(replaced, false)),
                       QMessageBox::Ok, 0);
    } else if (const int line = editor->searchGaveUpLine(); walked && line >= 0) {
        sayGaveUp(tr("Replace"), line, replacementsMade(replaced, true) + tr("; nothing after it was searched."));
    }
}

void SearchManager::goToLine()
{
    QPointer<GotoLineDialog> dialog = madeOnce(d->gotoLine);
    dialog->comboLine->setFocus();
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return;
    if (Editor *editor = currentEditor())
        editor->setCursorPosition(lineFromText(dialog->comboLine->currentText()), 0);
}

} // namespace ravo
