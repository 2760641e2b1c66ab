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

void TextEditor::Private::markMatch(const TextMatch &match)
{
    // The cursor goes to the match's end before the mark is set, so a match at column 4 of length
    // 3 leaves it at column 7, where the next find from the cursor starts.
    view->setCursorPosition(match.line, match.column + match.length, false);
    view->setFoundSelection(match.line, match.column, match.length);
}

TextSearch TextEditor::Private::textSearch(const QString &text, bool caseSensitive, bool wholeWords, bool regExp,
                                           bool wildcard)
{
    // Whole-word matching exists only for plain text; the regular-expression branch below ignores
    // wholeWords.
    if (!regExp)
        return TextSearch(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive, wholeWords);
    // With Unicode properties, classes such as \w and \d match beyond ASCII.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return TextSearch(QRegularExpression(wildcard ? wildcardToPattern(text) : text, options));
}

SearchScope TextEditor::Private::searchScope(bool inSelection, QPoint start) const
{
    if (!inSelection)
        return SearchScope::wholeText(document, start);
    // A block selection is searched as the rectangle on screen; a stream selection is first turned
    // into a document range.
    const QRect selection = view->selection();
    return view->blockSelection() ? SearchScope::inBlock(document, selection, start)
                                      : SearchScope::inSelection(document->selectedRange(selection, false), start);
}

int TextEditor::searchGaveUpLine() const
{
    // It is -1 unless the last regular-expression search, or the last replace run, gave up on a
    // line.
    return d->searchGaveUpLine;
}

void TextEditor::find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor,
                      bool inSelection, bool wrap)
{
    // The cursor moves below leave the user's selection in place.
    d->view->holdSelection();
    d->view->clearFoundSelection();
    // A plain search never gives up, so a line left by an earlier regular-expression search is
    // cleared.
    d->searchGaveUpLine = -1;
    const TextSearch search = Private::textSearch(text, caseSensitive, wholeWords, false, false);
    const QPoint start = fromCursor ? d->view->cursorPosition() : QPoint(0, 0);
    TextMatch match = findFirst(d->document, search, d->searchScope(inSelection, start));
    // Wrapping applies only from the cursor: a search from (0, 0) has already covered the whole
    // scope.
    if (!match.isFound() && wrap && fromCursor)
        match = findFirst(d->document, search, d->searchScope(inSelection, QPoint(0, 0)));
    if (match.isFound()) {
        d->markMatch(match);
        // The view is redrawn only on a match; a miss leaves the cursor where it was.
        d->view->updateView(false);
    }
    d->view->releaseSelection();
}

void TextEditor::findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                            bool inSelection)
{
    // The start is read before the selection is held, from the cursor as the user left it.
    const QPoint start = fromCursor ? d->view->cursorPosition() : QPoint(0, 0);
    // Within a selection the cursor moves below leave it in place for the next search.
    if (inSelection)
        d->view->holdSelection();
    d->view->clearFoundSelection();
    const TextSearch search = Private::textSearch(pattern, caseSensitive, false, true, wildcard);
    const TextMatch match = findFirst(d->document, search, d->searchScope(inSelection, start));
    // When the expression gives up on a line, that line is kept for searchGaveUpLine; otherwise it
    // is -1.
    d->searchGaveUpLine = match.gaveUp ? match.line : -1;
    if (match.gaveUp) {
        // The cursor goes to the end of the line it gave up on, so the next search from the cursor
        // resumes after that line.
        d->view->setCursorPosition(match.line, d->document->lineLength(match.line), false);
        d->view->updateView(false);
    } else if (match.isFound() && match.length > 0) {
        // An empty match marks nothing and reads as not found: nothing else changes either.
        d->markMatch(match);
        d->view->updateView(false);
    }
    if (inSelection)
        d->view->releaseSelection();
}

void TextEditor::replaceSelection(const QString &text)
{
    // With nothing selected, nothing is removed or inserted.
    if (!hasAnySelection())
        return;
    // The match is replaced, never the text behind it.
    const QScopedValueRollback<bool> insert(d->manager->overwriteMode, false);
    d->view->holdSelection();
    // The group held open by the selection action takes the insertion too, so removal and
    // insertion undo as one step. Both flags end false, so later edits start groups of their own.
    d->document->setKeepGroupOpen(true);
    d->document->selectionAction(2);
    d->document->setAppendToGroup(true);
    d->document->setKeepGroupOpen(false);
    d->document->insertText(text, 0, 0);
    d->document->setAppendToGroup(false);
    d->view->releaseSelection();
}

} // namespace zwwidgets
