// Search that marks its match, and replacement of the match as one undo step.

#include "zwwidgets/texteditor.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor_p.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/texteditorsearch.h"
#include "zwwidgets/textview.h"
#include "zwwidgets/wildcard.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace zwwidgets {

namespace {

// A match takes the found-text mark, the cursor goes to its end.
void markMatch(TextView *view, const TextMatch &match)
{
    view->setCursorPosition(match.line, match.column + match.length, false);
    view->setFoundSelection(match.line, match.column, match.length);
}

} // namespace

SearchScope TextEditor::Private::searchScope(bool inSelection, QPoint start) const
{
    if (!inSelection)
        return SearchScope::wholeText(document, start);
    const QRect selection = view->selection();
    return view->blockSelection() ? SearchScope::inBlock(document, selection, start)
                                      : SearchScope::inSelection(document->selectedRange(selection, false), start);
}

int TextEditor::searchGaveUpLine() const
{
    return d->searchGaveUpLine;
}

void TextEditor::find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor,
                      bool inSelection, bool wrap)
{
    // The cursor moves below leave the user's selection in place.
    d->view->holdSelection();
    d->view->clearFoundSelection();
    d->searchGaveUpLine = -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QPoint start = fromCursor ? d->view->cursorPosition() : QPoint(0, 0);
    TextMatch match = findText(d->document, text, cs, wholeWords, d->searchScope(inSelection, start));
    if (!match.isFound() && wrap && fromCursor)
        match = findText(d->document, text, cs, wholeWords, d->searchScope(inSelection, QPoint(0, 0)));
    if (match.isFound()) {
        markMatch(d->view, match);
        d->view->updateView(false);
    }
    d->view->releaseSelection();
}

void TextEditor::findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                            bool inSelection)
{
    const QPoint start = fromCursor ? d->view->cursorPosition() : QPoint(0, 0);
    // Within a selection the cursor moves below leave it in place for the next search.
    if (inSelection)
        d->view->holdSelection();
    d->view->clearFoundSelection();
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression rx(wildcard ? wildcardToPattern(pattern) : pattern, options);
    const TextMatch match = findPattern(d->document, rx, d->searchScope(inSelection, start));
    d->searchGaveUpLine = match.gaveUp ? match.line : -1;
    if (match.gaveUp) {
        d->view->setCursorPosition(match.line, d->document->lineLength(match.line), false);
        d->view->updateView(false);
    } else if (match.isFound() && match.length > 0) {
        // An empty match marks nothing and reads as not found: nothing else changes either.
        markMatch(d->view, match);
        d->view->updateView(false);
    }
    if (inSelection)
        d->view->releaseSelection();
}

void TextEditor::replaceSelection(const QString &text)
{
    if (!hasAnySelection())
        return;
    // The match is replaced, never the text behind it.
    const QScopedValueRollback<bool> insert(d->manager->overwriteMode, false);
    d->view->holdSelection();
    d->document->setKeepGroupOpen(true);
    d->document->selectionAction(2);
    d->document->setAppendToGroup(true);
    d->document->setKeepGroupOpen(false);
    d->document->insertText(text, 0, 0);
    d->document->setAppendToGroup(false);
    d->view->releaseSelection();
}

int TextEditor::replaceAll(const QString &find, const QString &replacement, bool caseSensitive,
                           bool wholeWords, bool inSelection)
{
    if (d->document->isReadOnly())
        return 0;
    const QScopedValueRollback<bool> insert(d->manager->overwriteMode, false);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    d->view->holdSelection();
    d->view->clearFoundSelection();
    SearchScope scope = inSelection
        ? SearchScope::inSelection(d->document->selectedRange(d->view->selection(), d->view->blockSelection()),
                                   QPoint(0, 0))
        : SearchScope::wholeText(d->document, QPoint(0, 0));
    // Every replacement goes into the group that the first one opens; the view shows
    // the result once, at the end.
    d->view->holdUpdates(true);
    d->document->setKeepGroupOpen(true);
    int count = 0;
    for (TextMatch match = findText(d->document, find, cs, wholeWords, scope); match.isFound();
         match = findText(d->document, find, cs, wholeWords, scope)) {
        const int lines = d->document->lastLine();
        d->view->setFoundSelection(match.line, match.column, match.length);
        d->document->selectionAction(2);
        d->document->setAppendToGroup(true);
        d->document->insertText(replacement, 0, 0);
        scope.replaced(match, d->view->cursorPosition(), d->document->lastLine() - lines);
        ++count;
    }
    d->document->setKeepGroupOpen(false);
    if (count > 0) {
        const QPoint cursor = d->view->cursorPosition();
        d->document->endGroup(cursor.y(), cursor.x(), true);
    }
    d->document->setAppendToGroup(false);
    d->view->releaseSelection();
    d->view->holdUpdates(false);
    return count;
}

} // namespace zwwidgets
