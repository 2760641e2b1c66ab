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
    const bool backward = dialog->checkFindBackwards->isChecked();
    if (backward)
        flags |= QTextDocument::FindBackward;
    const QString text = dialog->lineSearch->text();
    // An empty text finds nothing and reports nothing.
    if (text.isEmpty())
        return;

    PageView *view = d->form->browser;
    QTextDocument *document = view->document();
    QTextCursor from(document);
    if (backward && d->searchParagraph == 0 && d->searchIndex == 0) {
        // A backward search begins at the end of the page, and each Search Next
        // before the last match.
        from.movePosition(QTextCursor::End);
    } else {
        const QTextBlock block = document->findBlockByNumber(d->searchParagraph);
        if (block.isValid())
            from.setPosition(block.position() + qMin(d->searchIndex, block.length() - 1));
        else
            from.movePosition(QTextCursor::End);
    }
    const QTextCursor found = document->find(text, from, flags);
    if (!found.isNull()) {
        view->setTextCursor(found);
        view->ensureCursorVisible();
        const QTextBlock block = document->findBlock(found.selectionStart());
        d->searchParagraph = block.blockNumber();
        d->searchIndex = found.selectionStart() - block.position();
        return;
    }
    d->searchParagraph = 0;
    d->searchIndex = 0;
    Utils::warning(QStringLiteral("Folian"), tr("No match found for ") + Utils::quoted(dialog->lineSearch->text()), QString());
}

} // namespace ravo
