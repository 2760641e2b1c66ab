// Search in the shown page: the search dialog and Search Next share the text, the
// options and the place where the next search starts (paragraph and character).
#include "browser/shell.h"

#include "base/utils.h"
#include "browser/mainwidget.h"
#include "browser/pageview.h"
#include "browser/searchdialog.h"
#include "browser/shell_p.h"

#include <QTextBlock>
#include <QTextDocument>

namespace ravo {

namespace {
// Finds `text` in the page from the remembered paragraph and character, selecting the
// match and keeping its start there; false when there is none.
bool findInPage(PageView *view, const QString &text, QTextDocument::FindFlags flags, int *paragraph, int *index)
{
    QTextDocument *document = view->document();
    QTextCursor from(document);
    if ((flags & QTextDocument::FindBackward) && *paragraph == 0 && *index == 0) {
        // A backward search begins at the end of the page, and each Search Next
        // before the last match.
        from.movePosition(QTextCursor::End);
    } else {
        const QTextBlock block = document->findBlockByNumber(*paragraph);
        if (block.isValid())
            from.setPosition(block.position() + qMin(*index, block.length() - 1));
        else
            from.movePosition(QTextCursor::End);
    }
    const QTextCursor found = document->find(text, from, flags);
    if (found.isNull())
        return false;
    view->setTextCursor(found);
    view->ensureCursorVisible();
    const QTextBlock block = document->findBlock(found.selectionStart());
    *paragraph = block.blockNumber();
    *index = found.selectionStart() - block.position();
    return true;
}
} // namespace

void Shell::search()
{
    search(false);
}

void Shell::searchNext()
{
    search(true);
}

void Shell::search(bool next)
{
    if (!d->searchDialog)
        d->searchDialog = new SearchDialog(this);
    SearchDialog *dialog = d->searchDialog;
    if (!next) {
        d->searchParagraph = 0;
        d->searchIndex = 0;
        dialog->lineSearch->clear();
        if (dialog->exec() != QDialog::Accepted)
            return;
    } else if (!dialog->checkFindBackwards->isChecked()) {
        // One character past the start of the last match.
        ++d->searchIndex;
    }

    QTextDocument::FindFlags flags;
    if (dialog->checkCaseSensitive->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (dialog->checkWholeWords->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (dialog->checkFindBackwards->isChecked())
        flags |= QTextDocument::FindBackward;
    const QString text = dialog->lineSearch->text();
    // An empty text finds nothing (F3 before any search) and says so.
    if (!text.isEmpty() && findInPage(d->form->browser, text, flags, &d->searchParagraph, &d->searchIndex))
        return;
    d->searchParagraph = 0;
    d->searchIndex = 0;
    Utils::warning(QStringLiteral("Folian"), tr("No match found for ") + Utils::quoted(text), QString());
}

} // namespace ravo
