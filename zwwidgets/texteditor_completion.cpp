// Word completion: the cycle through candidates and the popup list.

#include "zwwidgets/texteditor.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor_p.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"
#include "zwwidgets/wordindex.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>

namespace zwwidgets {

namespace {

// Posted to close the popup, so it is never deleted inside one of its own handlers.
constexpr QEvent::Type FinishCompletionEvent = QEvent::Type(1001);

// This fixed size is given to the popup and is also used by placePopup to test whether the popup
// fits on screen.
const QSize popupSize(100, 100);

} // namespace

void TextEditor::Private::cycleCompletion(int step)
{
    // Fewer than two candidates means no cycle is running, so the list is built anew from the word
    // before the cursor.
    if (completionCandidates.size() < 2) {
        // When the words are not ready, the step and the cursor place are kept; wordsReady repeats
        // the step only if the cursor has not moved.
        if (!document->prepareWords()) {
            waiting = Waiting::Cycle;
            waitingStep = step;
            waitingAt = view->cursorPosition();
            return;
        }
        completionIndex = 0;
        completionCandidates = document->completionCandidates(QString());
        if (completionCandidates.size() < 2)
            return;
    }
    const int count = int(completionCandidates.size());
    // Adding count keeps the index non-negative when stepping back. From 0 with 5 candidates, (0 -
    // 1 + 5) % 5 = 4. A fresh list's first step therefore lands on index 1 going forwards, or on
    // the last index going backwards.
    completionIndex = (completionIndex + step + count) % count;
    // The replacement moves the cursor without ending the cycle.
    completionTracking = false;
    document->completeWord(completionCandidates.at(completionIndex));
    completionTracking = true;
}

void TextEditor::completeWordNext()
{
    d->cycleCompletion(1);
}

void TextEditor::completeWordPrev()
{
    d->cycleCompletion(-1);
}

void TextEditor::breakViCompletion()
{
    // Cursor moves caused by cycleCompletion's own replacement are ignored.
    if (!d->completionTracking)
        return;
    d->completionIndex = 0;
    d->completionCandidates.clear();
}

QStringList TextEditor::completionCandidates(const QString &prefix) const
{
    return d->document->completionCandidates(prefix);
}

QPoint TextEditor::Private::wordStart() const
{
    const QPoint cursor = view->cursorPosition();
    const QStringView text = document->line(cursor.y())->text();
    // The start is clamped to the line length, so a cursor past the end counts as standing at it.
    // For "foo bar" with the cursor at 7, the walk stops at column 4.
    int start = qMin(cursor.x(), int(text.length()));
    while (start > 0 && WordIndex::isWordChar(text.at(start - 1)))
        --start;
    return QPoint(start, cursor.y());
}

void TextEditor::Private::wordsReady()
{
    const Waiting was = waiting;
    // The wait is cleared first, so a call below that finds the words unready again can set a new
    // one.
    waiting = Waiting::Nothing;
    // Typing on in the word keeps the popup's request.
    if (was == Waiting::Popup && wordStart() == waitingAt)
        q->completeWord();
    else if (was == Waiting::Cycle && view->cursorPosition() == waitingAt)
        cycleCompletion(waitingStep);
}

void TextEditor::completeWord()
{
    // Only one popup exists at a time.
    if (d->popup)
        return;
    const QPoint cursor = d->view->cursorPosition();
    const QStringView text = d->document->line(cursor.y())->text();
    d->popupStart = d->wordStart();
    // The popup's word start is kept as the place to compare against when the words arrive.
    if (!d->document->prepareWords()) {
        d->waiting = Private::Waiting::Popup;
        d->waitingAt = d->popupStart;
        return;
    }
    d->popupPrefix = text.mid(d->popupStart.x(), cursor.x() - d->popupStart.x()).toString();
    // The full word list is kept so narrowPopup can filter it locally on each key.
    d->popupWords = d->document->words(d->popupPrefix);
    d->popupMatches = d->popupWords;
    // No matching word means no popup is made.
    if (d->popupMatches.isEmpty())
        return;

    d->popup = new QListWidget(this);
    d->popup->setWindowFlags(Qt::Popup);
    d->popup->setObjectName(QStringLiteral("completionPopup"));
    d->popup->addItems(d->popupMatches);
    d->popup->setCurrentRow(0);
    d->popup->resize(popupSize);
    d->placePopup();
    // The filter sends the popup's events to popupEvent through eventFilter.
    d->popup->installEventFilter(this);
    connect(d->popup, &QListWidget::itemClicked, this, &TextEditor::applyCompleteWord);
    d->popup->show();
    d->popup->setFocus();
}

// Below the cursor's row, moved up or left where the screen ends.
void TextEditor::Private::placePopup()
{
    const QPoint cursor = view->cursorPosition();
    // The rows are laid out first, so pointAt reflects the current text.
    view->layoutRows();
    // Subtracting the scroll offsets turns pointAt's content coordinates into a place in the view
    // widget.
    const QPoint row = view->pointAt(cursor.x(), cursor.y()) - QPoint(view->xOffset(), view->yOffset());
    const QPoint below = view->mapToGlobal(row + QPoint(0, view->lineHeight()));
    QRect frame(below, popupSize);
    if (const QScreen *screen = view->screen()) {
        const QRect area = screen->availableGeometry();
        // When there is no room below, the popup goes above: its bottom ends one pixel above the
        // top of the cursor's row.
        if (frame.bottom() > area.bottom())
            frame.moveBottom(below.y() - view->lineHeight() - 1);
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        // The left and top clamps come after the right and bottom ones, so the top-left corner
        // stays on screen.
        if (frame.left() < area.left())
            frame.moveLeft(area.left());
        if (frame.top() < area.top())
            frame.moveTop(area.top());
    }
    popup->move(frame.topLeft());
}

void TextEditor::Private::narrowPopup()
{
    const QPoint cursor = view->cursorPosition();
    // A cursor that leaves the word's line, or moves before its start, ends the completion.
    if (cursor.y() != popupStart.y() || cursor.x() < popupStart.x()) {
        q->finishCompletion();
        return;
    }
    popupPrefix = document->line(cursor.y())->text().mid(popupStart.x(), cursor.x() - popupStart.x()).toString();
    QStringList matches;
    for (const QString &word : std::as_const(popupWords)) {
        if (word.startsWith(popupPrefix))
            matches.append(word);
    }
    if (matches.isEmpty()) {
        q->finishCompletion();
        return;
    }
    // An unchanged list keeps the row the user moved to.
    if (matches == popupMatches)
        return;
    popupMatches = matches;
    popup->clear();
    popup->addItems(popupMatches);
    popup->setCurrentRow(0);
}

// Keys that move in the list stay with it; Return takes the entry, Escape closes; every
// other key edits the text and narrows the list. Closing by a press outside hides it.
bool TextEditor::Private::popupEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Returning false passes the key on to the list.
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            q->applyCompleteWord();
            return true;
        case Qt::Key_Escape:
            q->finishCompletion();
            return true;
        default:
            // The key is edited into the view first, so narrowPopup reads the new prefix;
            // returning true keeps it from the list.
            QCoreApplication::sendEvent(view, event);
            narrowPopup();
            return true;
        }
    }
    case QEvent::Hide:
        // Returning false lets the popup handle its own Hide event; finishCompletion only posts a
        // request.
        q->finishCompletion();
        return false;
    default:
        return false;
    }
}

void TextEditor::applyCompleteWord()
{
    if (!d->popup || !d->popup->currentItem())
        return;
    const QString word = d->popup->currentItem()->text();
    if (d->popupPrefix.isEmpty())
        d->document->insertText(word, 0, 0);
    else
        d->document->completeWord(word);
    finishCompletion();
}

void TextEditor::finishCompletion()
{
    // Closing is posted, so the popup is never deleted inside one of its own handlers.
    QCoreApplication::postEvent(this, new QEvent(FinishCompletionEvent));
}

bool TextEditor::event(QEvent *event)
{
    if (event->type() != FinishCompletionEvent)
        return QFrame::event(event);
    d->popupPrefix.clear();
    d->popupMatches.clear();
    d->popupWords.clear();
    if (QListWidget *popup = d->popup) {
        // d->popup is cleared before hide, whose Hide event calls finishCompletion again; that
        // second pass then finds no popup and only clears the lists.
        d->popup = nullptr;
        popup->hide();
        // deleteLater is used because the popup may still be handling an event.
        popup->deleteLater();
        d->view->setFocus();
    }
    return true;
}

} // namespace zwwidgets
