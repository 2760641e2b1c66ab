// Performing actions and the undo groups.

#include "zwwidgets/documentview.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/textdocument_p.h"
#include "zwwidgets/textline.h"

#include <algorithm>
#include <limits>

namespace zwwidgets {

namespace {

// A line known to be valid UTF-16 stays so when the text put in at `column` holds no
// surrogate and none stands on either side of it (where it could have been parted
// from its pair); checking that is cheaper than checking a line of millions of
// characters again on every keystroke.
void keepUtf16Valid(TextLine *line, bool wasValid, int column, int length)
{
    if (!wasValid)
        return;
    const QStringView text = line->text();
    const int from = qMax(0, column - 1);
    const int to = qMin(int(text.length()), column + length + 1);
    for (int i = from; i < to; ++i) {
        if (text.at(i).isSurrogate())
            return;
    }
    line->setUtf16(TextLine::Utf16::Valid);
}

} // namespace

// The ends of an edit move out of a surrogate pair: a column between its halves (a
// block selection's edge, an overwrite) takes the whole character.
void TextDocument::Private::keepPairs(EditorAction &action) const
{
    if (action.kind != EditorAction::Replace && action.kind != EditorAction::SplitLine)
        return;
    const QStringView text = lines.at(action.line)->text();
    const int column = qMax(0, action.column);
    const int start = TextBoundaries::partsPair(text, column) ? column - 1 : column;
    if (action.kind == EditorAction::SplitLine) {
        action.column = start;
        return;
    }
    const int length = qMax(0, action.length);
    int end = int(qMin<qint64>(qint64(column) + length, std::numeric_limits<int>::max()));
    if (length > 0 && TextBoundaries::partsPair(text, end))
        ++end;
    action.column = start;
    action.length = length > 0 ? end - start : 0;
}

bool TextDocument::Private::fits(const EditorAction &action) const
{
    const int line = action.line;
    switch (action.kind) {
    case EditorAction::Replace:
    case EditorAction::SplitLine:
        return validLine(line);
    case EditorAction::JoinLines:
        return validLine(line) && validLine(line + 1);
    case EditorAction::InsertLine:
        return line >= 0 && line <= lines.size();
    case EditorAction::RemoveLine:
        return validLine(line) && lines.size() > 1;
    case EditorAction::RemoveLines:
        return validLine(line) && action.length > 0 && action.length < lines.size()
               && line + action.length <= lines.size();
    case EditorAction::InsertLines:
        return line >= 0 && line <= lines.size();
    }
    return false;
}

bool TextDocument::Private::apply(EditorAction &action)
{
    if (!fits(action))
        return false;
    const int line = action.line;
    // A mark put after a letter widens the letter's character.
    if (action.kind == EditorAction::Replace)
        geometryChanged(line, TextBoundaries::previous(lines.at(line)->text(), qMax(0, action.column)));
    else
        geometryChanged();
    switch (action.kind) {
    case EditorAction::Replace: {
        TextLine *l = lines.at(line);
        const int column = qMax(0, action.column);
        const int length = qMax(0, action.length);
        const int n = qMin(length, l->length() - column);
        const QString removed = n > 0 ? l->text().mid(column, n).toString() : QString();
        // Inserting beyond the end pads the line; the inverse removes the padding too,
        // so undo gives back the line as it was.
        const int padding = action.text.isEmpty() ? 0 : qMax(0, column - l->length());
        const bool wasValid = l->utf16() == TextLine::Utf16::Valid;
        lines.replace(line, column, length, action.text);
        keepUtf16Valid(l, wasValid, column - padding, int(action.text.length()) + padding);
        measureEdited(line, action.text.contains(QLatin1Char('\t')));
        action.column = column - padding;
        action.length = int(action.text.length()) + padding;
        action.text = removed;
        return true;
    }
    case EditorAction::SplitLine: {
        // Both parts of a line without a tab hold none: the mark stays on the first.
        q->insertLine(line + 1);
        TextLine *l = lines.at(line);
        // The new line ends as the line it was split from; undoing a join gives the
        // first part its own end back.
        lines.at(line + 1)->setEnd(l->end());
        if (action.length > 0)
            l->setEnd(TextLine::End(action.length - 1));
        action.length = 0;
        const int column = qMax(0, action.column);
        if (column < l->length()) {
            TextLine *next = lines.at(line + 1);
            lines.setText(line + 1, l->text().mid(column));
            lines.replace(line, column, l->length() - column, QString());
            measure(l);
            measure(next);
        }
        // Undoing a join gives both lines the markers they had before it.
        if (action.taken)
            giveIndicatorsBack(line, action.taken.get());
        else if (l->firstNonSpace() < 0)
            moveIndicator(line, line + 1);
        action.taken.reset();
        action.kind = EditorAction::JoinLines;
        return true;
    }
    case EditorAction::JoinLines: {
        if (line == tabFreeLine)
            tabFreeLine = -1;
        TextLine *l = lines.at(line);
        action.taken = keptIndicators(line, 2);
        if (l->firstNonSpace() < 0)
            moveIndicator(line + 1, line);
        action.column = l->length();
        action.length = int(l->end()) + 1;
        l->setEnd(lines.at(line + 1)->end());
        lines.replace(line, l->length(), 0, lines.at(line + 1)->text());
        measure(l);
        q->removeLine(line + 1);
        action.kind = EditorAction::SplitLine;
        return true;
    }
    case EditorAction::InsertLine:
        q->insertLine(line);
        if (action.length > 0)
            lines.at(line)->setEnd(TextLine::End(action.length - 1));
        giveIndicatorsBack(line, action.taken.get());
        action.taken.reset();
        action.length = 0;
        action.kind = EditorAction::RemoveLine;
        return true;
    case EditorAction::RemoveLine:
        action.length = int(lines.at(line)->end()) + 1;
        action.taken = keptIndicators(line, 1);
        q->removeLine(line);
        action.kind = EditorAction::InsertLine;
        return true;
    case EditorAction::RemoveLines:
        takeLines(action);
        return true;
    case EditorAction::InsertLines:
        giveLinesBack(action);
        return true;
    }
    return false;
}

// The gap of the line array stays where the lines were, so each one leaves in constant
// time.
void TextDocument::Private::takeLines(EditorAction &action)
{
    const int first = action.line;
    const int count = action.length;
    auto taken = std::make_shared<EditorAction::TakenLines>();
    taken->read = lines.keptText();
    qsizetype copied = 0;
    qsizetype characters = 0;
    for (int i = first; i < first + count; ++i) {
        const TextLine *l = lines.at(i);
        if (!l->borrows())
            copied += l->length();
        characters += l->length();
    }
    lines.removingCharacters(characters);
    taken->indicators = indicatorsOf(first, count);
    taken->copied.reserve(copied);
    taken->shapes.resize(size_t(count));
    for (int k = 0; k < count; ++k) {
        const TextLine *l = lines.at(first + k);
        EditorAction::TakenLines::Shape &shape = taken->shapes[size_t(k)];
        shape = {taken->copied.size(), l->length(), quint8(l->end()), l->borrows()};
        if (shape.read)
            shape.start = l->text().data() - taken->read.constData();
        else
            taken->copied += l->text();
    }
    q->markDirty(first, q->lastLine());
    for (int k = 0; k < count; ++k)
        dropLine(first);
    action.taken = std::move(taken);
    action.kind = EditorAction::InsertLines;
}

// Lines taken as read borrow from the text read again where the array can keep it (it
// keeps no other text, or the same); every other line takes a copy.
void TextDocument::Private::giveLinesBack(EditorAction &action)
{
    const int first = action.line;
    const EditorAction::TakenLines &taken = *action.taken;
    const bool anyRead = std::any_of(taken.shapes.cbegin(), taken.shapes.cend(),
                                     [](const EditorAction::TakenLines::Shape &shape) { return shape.read; });
    const bool borrow =
        anyRead && (!lines.keepsText() || lines.keptText().constData() == taken.read.constData());
    if (borrow)
        lines.keep(taken.read);
    const QStringView read(taken.read);
    const QStringView copied(taken.copied);
    const int count = int(taken.shapes.size());
    for (int k = 0; k < count; ++k) {
        const EditorAction::TakenLines::Shape &shape = taken.shapes[size_t(k)];
        const QStringView text = (shape.read ? read : copied).mid(shape.start, shape.length);
        putLine(first + k, text, borrow && shape.read)->setEnd(TextLine::End(shape.end));
    }
    giveIndicatorsBack(first, &taken);
    q->markDirty(first, q->lastLine());
    pendingHighlight.unite(first, first + count - 1);
    action.length = count;
    action.taken.reset();
    action.kind = EditorAction::RemoveLines;
}

void TextDocument::perform(EditorAction action)
{
    if (d->readOnly || !d->fits(action))
        return;
    if (!d->currentActions) {
        // A change outside every editing operation still gets its own undo step.
        beginGroup(action.line, action.column);
        perform(action);
        endGroup(action.line, action.column, false);
        return;
    }
    // Undo and redo give back what was there, as it was.
    if (!d->replaying)
        d->keepPairs(action);
    d->apply(action);
    d->pendingHighlight.unite(qMax(0, action.line));
    d->currentActions->push_back(std::move(action));
}

void TextDocument::beginGroup(int line, int column)
{
    if (d->appendToGroup && d->currentActions)
        return;
    d->history.openGroup(line, column);
    d->currentActions = &d->history.openedGroup()->actions;
}

// Contexts of the lines the group's actions touched are brought up to date once, when
// the group ends, so a bulk operation re-highlights each line once, not per action.
void TextDocument::Private::flushHighlight()
{
    if (pendingHighlight.isEmpty())
        return;
    const LineRange range = pendingHighlight;
    pendingHighlight.reset();
    q->rehighlightRange(range.first, range.last);
}

void TextDocument::Private::moveIndicator(int from, int to)
{
    TextLine *source = lines.at(from);
    TextLine *target = lines.at(to);
    if (target->indicator() == source->indicator() && target->backgroundColor() == source->backgroundColor())
        return;
    target->setIndicator(source->indicator());
    source->setIndicator(nullptr);
    target->setBackgroundColor(source->backgroundColor());
    source->setBackgroundColor(QColor());
    noteReplacedLines(qMin(from, to), qMax(from, to) + 1, qMax(from, to) + 1);
}

std::vector<const QPixmap *> TextDocument::Private::indicatorsOf(int first, int count) const
{
    for (int i = first; i < first + count; ++i) {
        if (!lines.at(i)->indicator())
            continue;
        std::vector<const QPixmap *> indicators;
        indicators.reserve(size_t(count));
        for (int k = first; k < first + count; ++k)
            indicators.push_back(lines.at(k)->indicator());
        return indicators;
    }
    return {};
}

std::shared_ptr<EditorAction::TakenLines> TextDocument::Private::keptIndicators(int first, int count) const
{
    std::vector<const QPixmap *> indicators = indicatorsOf(first, count);
    if (indicators.empty())
        return nullptr;
    auto kept = std::make_shared<EditorAction::TakenLines>();
    kept->indicators = std::move(indicators);
    return kept;
}

void TextDocument::Private::giveIndicatorsBack(int first, const EditorAction::TakenLines *taken)
{
    if (!taken)
        return;
    for (size_t k = 0; k < taken->indicators.size(); ++k) {
        const int line = first + int(k);
        TextLine *l = lines.at(line);
        if (l->indicator() == taken->indicators[k])
            continue;
        l->setIndicator(taken->indicators[k]);
        noteReplacedLines(line, line + 1, line + 1);
    }
}

void TextDocument::Private::noteReplacedLines(int first, int oldEnd, int newEnd)
{
    if (replaced.first < 0) {
        replaced = {first, oldEnd, newEnd};
        return;
    }
    // Both in the lines as they are now: the end of the union, before this change, lies
    // as far past the end of the earlier replacement in the text before it.
    const int end = qMax(replaced.newEnd, oldEnd);
    replaced.oldEnd = end - (replaced.newEnd - replaced.oldEnd);
    replaced.newEnd = end + (newEnd - oldEnd);
    replaced.first = qMin(replaced.first, first);
}

void TextDocument::Private::tellReplacedLines()
{
    if (replaced.first < 0)
        return;
    const Replaced told = replaced;
    replaced = Replaced();
    emit q->linesReplaced(told.first, told.oldEnd, told.newEnd);
}

void TextDocument::Private::noteLineInserted(int index)
{
    noteReplacedLines(index, index, index + 1);
    if (index <= tabFreeLine)
        ++tabFreeLine;
    if (pendingHighlight.isEmpty())
        return;
    if (index <= pendingHighlight.first)
        ++pendingHighlight.first;
    if (index <= pendingHighlight.last)
        ++pendingHighlight.last;
}

void TextDocument::Private::noteLineRemoved(int index)
{
    noteReplacedLines(index, index + 1, index);
    if (index == tabFreeLine)
        tabFreeLine = -1;
    else if (index < tabFreeLine)
        --tabFreeLine;
    if (pendingHighlight.isEmpty())
        return;
    if (index < pendingHighlight.first)
        --pendingHighlight.first;
    if (index < pendingHighlight.last)
        --pendingHighlight.last;
}

void TextDocument::endGroup(int line, int column, bool moveCursor)
{
    d->flushHighlight();
    if (moveCursor && d->currentView)
        d->currentView->setCursorPosition(line, column, false);
    if (d->keepGroupOpen)
        return;
    if (d->history.openedGroup()) {
        d->history.closeGroup(line, column);
        d->currentActions = nullptr;
        setModified(true);
    }
    if (moveCursor && d->currentView)
        d->currentView->emitChanged(2);
    d->tellReplacedLines();
}

void TextDocument::setAppendToGroup(bool append)
{
    d->appendToGroup = append;
}

void TextDocument::setKeepGroupOpen(bool keepOpen)
{
    d->keepGroupOpen = keepOpen;
}

// Performs the group's actions from the top; their inverses make its new stack.
void TextDocument::Private::replay(EditorActionGroup *group)
{
    std::vector<EditorAction> actions;
    actions.swap(group->actions);
    group->actions.reserve(actions.size());
    currentActions = &group->actions;
    replaying = true;
    while (!actions.empty()) {
        EditorAction action = std::move(actions.back());
        actions.pop_back();
        q->perform(std::move(action));
    }
    replaying = false;
    currentActions = nullptr;
    flushHighlight();
}

void TextDocument::undo()
{
    if (d->readOnly || d->history.openedGroup())
        return;
    EditorActionGroup *group = d->history.stepBack();
    if (!group)
        return;
    d->replay(group);
    if (d->currentView)
        d->currentView->setCursorPosition(group->lineBefore, group->columnBefore, false);
    setModified(true);
    if (d->currentView)
        d->currentView->emitChanged(2);
    d->tellReplacedLines();
}

void TextDocument::redo()
{
    if (d->readOnly || d->history.openedGroup())
        return;
    EditorActionGroup *group = d->history.stepForward();
    if (!group)
        return;
    d->replay(group);
    if (d->currentView)
        d->currentView->setCursorPosition(group->lineAfter, group->columnAfter, false);
    setModified(true);
    if (d->currentView)
        d->currentView->emitChanged(2);
    d->tellReplacedLines();
}

bool TextDocument::canUndo() const
{
    return d->history.canUndo();
}

bool TextDocument::canRedo() const
{
    return d->history.canRedo();
}

int TextDocument::historySize() const
{
    return d->history.size();
}

int TextDocument::historyPosition() const
{
    return d->history.position();
}

bool TextDocument::removeTrailingSpace(int line)
{
    if (d->readOnly || !d->validLine(line))
        return false;
    const QStringView text = d->lines.at(line)->text();
    int end = int(text.length());
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == text.length())
        return false;
    EditorAction action = EditorAction::removeAction(line, end, int(text.length()) - end);
    if (d->currentActions) {
        perform(std::move(action));
    } else {
        d->apply(action);
        rehighlightLine(line);
        d->history.recordBetweenGroups(action, line, end);
    }
    markDirty(line);
    return true;
}

} // namespace zwwidgets
