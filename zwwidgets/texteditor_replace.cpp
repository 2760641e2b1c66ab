// The replace run: the occurrences of one pass over the text as it stood, asked about
// one by one and replaced from the last backwards, each replacement one undo step.

#include "zwwidgets/texteditor.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor_p.h"
#include "zwwidgets/texteditorsearch.h"
#include "zwwidgets/textposition.h"
#include "zwwidgets/textview.h"

#include <utility>

namespace zwwidgets {

// At the match's own columns: the cursor stays out of a character, a match need not.
QPoint TextEditor::Private::replaceMatch(const TextMatch &match, const QString &text)
{
    // The returned end is what the run's replacedFirst and replacedLast receive to place the
    // occurrences that remain.
    return document->replaceText(match.line, match.column, match.length, text);
}

int TextEditor::replaceAll(const QString &find, const QString &replacement, bool caseSensitive,
                           bool wholeWords, bool inSelection)
{
    // The pass is always from the top, with no wrap and no regular expression; runHolds below
    // carries it on through findingOccurrences.
    findOccurrences(find, caseSensitive, wholeWords, false, false, inSelection, false);
    // A run with nothing left is dropped, so a later markOccurrence sees no run.
    if (!d->runHolds() || d->run->atEnd()) {
        d->run.reset();
        return 0;
    }
    // Every replacement goes into the group that the first one opens; the view shows
    // the result once, at the end, the user's selection in place.
    d->view->holdUpdates(true);
    d->view->holdSelection();
    d->document->setKeepGroupOpen(true);
    d->document->setAppendToGroup(true);
    // With no deadline, every occurrence is replaced. Going from the last backwards means no
    // replacement moves the line or column of one still waiting.
    const int count = d->replaceBackwards(replacement, QDeadlineTimer::Forever);
    d->followSelection();
    d->document->setKeepGroupOpen(false);
    // The end of the last replacement is where the group closes.
    const QPoint cursor = d->run->lastEnd();
    d->document->endGroup(cursor.y(), cursor.x(), true);
    d->document->setAppendToGroup(false);
    d->view->releaseSelection();
    d->view->holdUpdates(false);
    d->run.reset();
    return count;
}

void TextEditor::findOccurrences(const QString &text, bool caseSensitive, bool wholeWords, bool regExp,
                                 bool fromCursor, bool inSelection, bool wrap)
{
    // Each call starts afresh: any earlier pass, run, outdated flag and gave-up line are cleared.
    d->pass.reset();
    d->run.reset();
    d->runOutdated = false;
    d->searchGaveUpLine = -1;
    d->view->clearFoundSelection();
    // A read-only document gets no pass, so runHolds later returns false.
    if (d->document->isReadOnly())
        return;
    const QPoint start = fromCursor ? d->view->cursorPosition() : QPoint(0, 0);
    // Wrap is kept only when the search starts from a cursor away from the top. From (0, 0) the
    // first pass already covers everything. The revision recorded here is checked by
    // findingOccurrences.
    d->pass.emplace(Private::Pass{Private::textSearch(text, caseSensitive, wholeWords, regExp, false), inSelection, d->searchScope(inSelection, start), SearchPass(),
                                  wrap && fromCursor && start != QPoint(0, 0), d->document->textRevision()});
}

bool TextEditor::findingOccurrences(QDeadlineTimer deadline)
{
    if (!d->pass)
        return false;
    Private::Pass &pass = *d->pass;
    // An edit since the pass began would leave its places wrong, so the pass is dropped and marked
    // outdated.
    if (d->document->textRevision() != pass.revision) {
        d->pass.reset();
        d->runOutdated = true;
        return false;
    }
    continuePass(pass.found, d->document, pass.search, pass.scope, deadline);
    if (!pass.found.isOver())
        return true;
    // std::exchange turns wrap off as it is read, so the pass restarts from the top at most once,
    // and only if it found nothing and did not give up.
    if (pass.found.matches.isEmpty() && pass.found.gaveUpLine < 0 && std::exchange(pass.wrap, false)) {
        // Nothing after the cursor: once more from the top.
        pass.scope = d->searchScope(pass.inSelection, QPoint(0, 0));
        pass.found = SearchPass();
        return true;
    }
    // The run starts at the pass's revision; any edit since then makes runHolds drop it.
    d->run.emplace(pass.found, pass.revision);
    // A stream replaced in goes on holding the text it held: its end moves with it.
    const QRect selection = d->view->selection();
    if (pass.inSelection && !d->view->blockSelection() && !isEmptyRange(selection))
        d->run->follow(selection.bottomRight());
    d->pass.reset();
    return false;
}

void TextEditor::Private::followSelection()
{
    // Only the selection's end moves to the followed place; its start stays.
    if (const std::optional<QPoint> end = run->followed(); end && view->selection().bottomRight() != *end)
        view->setSelection(view->selection().topLeft(), *end);
}

bool TextEditor::Private::runHolds()
{
    if (pass)
        q->findingOccurrences();
    // Each step of the run records the revision it leaves, so a difference here means an edit the
    // run did not make.
    if (run && document->textRevision() != run->revision) {
        run.reset();
        runOutdated = true;
    }
    return run.has_value();
}

void TextEditor::Private::endRun()
{
    // The gave-up line is read before the run is reset.
    searchGaveUpLine = run->gaveUpLine();
    run.reset();
    if (searchGaveUpLine < 0)
        return;
    // The next search from the cursor goes on after the line.
    view->holdSelection();
    view->setCursorPosition(searchGaveUpLine, document->lineLength(searchGaveUpLine), false);
    view->updateView(false);
    view->releaseSelection();
}

bool TextEditor::markOccurrence()
{
    if (!d->runHolds())
        return false;
    if (d->run->atEnd()) {
        d->endRun();
        return false;
    }
    const TextMatch match = d->run->first();
    d->view->holdSelection();
    d->view->clearFoundSelection();
    // An empty match cannot be marked, so the cursor goes to its start instead.
    if (match.length > 0)
        d->markMatch(match);
    else
        d->view->setCursorPosition(match.line, match.column, false);
    d->view->updateView(false);
    d->view->releaseSelection();
    return true;
}

bool TextEditor::replaceOccurrence(const QString &replacement)
{
    if (!d->runHolds() || d->run->atEnd())
        return false;
    d->view->holdSelection();
    d->run->replacedFirst(d->replaceMatch(d->run->first(), replacement));
    d->followSelection();
    d->view->releaseSelection();
    // Recording the revision after its own change keeps runHolds from treating this edit as an
    // outside one.
    d->run->revision = d->document->textRevision();
    return true;
}

void TextEditor::skipOccurrence()
{
    if (d->runHolds() && !d->run->atEnd())
        d->run->leftFirst();
}

int TextEditor::Private::replaceBackwards(const QString &replacement, QDeadlineTimer deadline)
{
    int count = 0;
    // The count == 0 test replaces at least one occurrence: with an already expired deadline and
    // five left, one is replaced and 1 is returned.
    while (!run->atEnd() && (count == 0 || !deadline.hasExpired())) {
        run->replacedLast(replaceMatch(run->last(), replacement));
        ++count;
    }
    run->revision = document->textRevision();
    return count;
}

int TextEditor::replaceLaterOccurrences(const QString &replacement, QDeadlineTimer deadline)
{
    if (!d->runHolds())
        return 0;
    d->view->holdSelection();
    const int count = d->replaceBackwards(replacement, deadline);
    d->followSelection();
    // The cursor moves to the end of the last replacement only once the run has no occurrences
    // left.
    if (count > 0 && d->run->atEnd()) {
        const QPoint end = d->run->lastEnd();
        d->view->setCursorPosition(end.y(), end.x(), false);
    }
    d->view->releaseSelection();
    return count;
}

bool TextEditor::occurrencesOutdated() const
{
    // It is set when an edit drops a pass or run, and cleared only by findOccurrences.
    return d->runOutdated;
}

} // namespace zwwidgets
