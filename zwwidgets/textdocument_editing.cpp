// The editing operations of keys, clipboard, completion and the editor widget.

#include "zwwidgets/blockoverhangs.h"
#include "zwwidgets/documentview.h"
#include "zwwidgets/selectiondata.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textdocument_p.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textposition.h"
#include "zwwidgets/wordindex.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace zwwidgets {

namespace {

// Half of a surrogate pair standing alone (a clipboard may hold one) becomes U+FFFD, as
// a save would write it: the text never holds a character that cannot be written.
QString withoutLoneSurrogates(QString part)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (!part.at(i).isSurrogate())
            continue;
        if (part.at(i).isHighSurrogate() && i + 1 < part.size() && part.at(i + 1).isLowSurrogate())
            ++i;
        else
            part[i] = QChar::ReplacementCharacter;
    }
    return part;
}

} // namespace

QPoint TextDocument::Private::position(int line, int column) const
{
    const QPoint p = currentView ? currentView->cursorPosition() : QPoint(column, line);
    return QPoint(qMax(0, p.x()), p.y());
}

bool TextDocument::Private::editTarget(int *line, int *column) const
{
    if (readOnly)
        return false;
    const QPoint p = position(*line, *column);
    *line = p.y();
    *column = p.x();
    return validLine(*line);
}

// Tabs count to the next multiple of the tab width, every other column as one.
int TextDocument::Private::visualColumn(int line, int column) const
{
    const QStringView text = lines.at(line)->text();
    int v = 0;
    for (int i = 0; i < column; ++i) {
        if (i < text.length() && text.at(i) == QLatin1Char('\t'))
            v = (v / tabWidth + 1) * tabWidth;
        else
            ++v;
    }
    return v;
}

// Overwriting takes as many characters of the line as `part` puts in: a letter with
// its marks, or an emoji, is one.
int TextDocument::Private::overwritten(int line, int column, QStringView part) const
{
    const QStringView text = lines.at(line)->text();
    int end = column;
    for (int i = 0; i < part.size() && end < text.size(); i = TextBoundaries::next(part, i))
        end = TextBoundaries::next(text, end);
    return qMax(0, qMin(end, int(text.size())) - column);
}

QPoint TextDocument::Private::insertParts(const QString &text, int line, int column, const QList<int> &overhangs)
{
    // Pasted text may carry any kind of line end.
    const QStringList parts = splitAtLineEnds(text);
    // A block's lines go below one another where the first one starts on the screen, or
    // as far left of the edge the first one stood out of as each stood out of it.
    const bool block = manager->verticalSelection && parts.size() > 1;
    const bool ragged = block && overhangs.size() == parts.size();
    const int edge = block ? q->xOfColumn(line, column) + (ragged ? overhangs.first() : 0) : 0;
    for (int k = 0; k < parts.size(); ++k) {
        QString part = withoutLoneSurrogates(parts.at(k));
        if (!manager->keepTabs && part.contains(QLatin1Char('\t'))) {
            const int v = visualColumn(line, column);
            const QStringList pieces = part.split(QLatin1Char('\t'));
            part.clear();
            for (int j = 0; j < pieces.size(); ++j) {
                part += pieces.at(j);
                if (j + 1 < pieces.size())
                    part += QString(tabWidth - (v + int(part.length())) % tabWidth, QLatin1Char(' '));
            }
        }
        const int length = int(part.length());
        if (length > 0)
            q->perform(EditorAction::replaceAction(line, column,
                                                   manager->overwriteMode ? overwritten(line, column, part) : 0, part));
        if (k + 1 == parts.size()) {
            column += length;
        } else if (block) {
            if (line + 1 > q->lastLine())
                q->perform(EditorAction::insertLineAction(line + 1));
            ++line;
            const int x = qMax(0, edge - (ragged ? overhangs.at(k + 1) : 0));
            column = q->blockColumns(line, {x, x}).from;
        } else {
            q->perform(EditorAction::splitAction(line, column + length));
            ++line;
            column = 0;
        }
    }
    return QPoint(column, line);
}

void TextDocument::insertText(const QString &text, int line, int column, const QList<int> &overhangs)
{
    if (!d->editTarget(&line, &column))
        return;
    beginGroup(line, column);
    const QPoint end = d->insertParts(text, line, column, overhangs);
    endGroup(end.y(), end.x(), true);
}

QPoint TextDocument::replaceText(int line, int column, int length, const QString &text)
{
    if (d->readOnly || !d->validLine(line) || (length == 0 && text.isEmpty()))
        return QPoint(column, line);
    // Never over the text behind, and a text of several lines breaks the line, in block
    // mode too, never writing into the lines below.
    const QScopedValueRollback<bool> insert(d->manager->overwriteMode, false);
    const QScopedValueRollback<bool> stream(d->manager->verticalSelection, false);
    beginGroup(line, column + length);
    if (length > 0)
        perform(EditorAction::removeAction(line, column, length));
    const QPoint end = d->insertParts(text, line, column, {});
    endGroup(end.y(), end.x(), true);
    return end;
}

void TextDocument::append(const QString &text)
{
    insertText(text, lastLine(), lineLength(lastLine()));
}

void TextDocument::newLine(int line, int column)
{
    if (!d->editTarget(&line, &column))
        return;
    const TextLine *current = d->lines.at(line);
    const bool opensBlock = column == current->length() && current->text().endsWith(QLatin1Char(':'));
    const int firstNonSpace = current->firstNonSpace();
    const int kept = firstNonSpace < 0 ? column : qMin(column, firstNonSpace);
    // The line's own indentation as it is written (a blank line's as far as the cursor,
    // in spaces beyond its end), one step more after a block opener: the lines Python
    // reads as one block start alike, whatever the tab width.
    QString indentation;
    if (d->manager->autoIndent) {
        indentation = current->text().left(kept).toString();
        indentation += QString(kept - indentation.length(), QLatin1Char(' '));
        if (opensBlock)
            indentation += d->indentStep();
    }

    beginGroup(line, column);
    perform(EditorAction::splitAction(line, column));
    if (!indentation.isEmpty())
        perform(EditorAction::insertAction(line + 1, 0, indentation));
    endGroup(line + 1, int(indentation.length()), true);
}

void TextDocument::Private::joinStripped(int line)
{
    if (lines.at(line)->firstNonSpace() >= 0) {
        const TextLine *next = lines.at(line + 1);
        const int leading = next->firstNonSpace() < 0 ? next->length() : next->firstNonSpace();
        if (leading > 0)
            q->perform(EditorAction::removeAction(line + 1, 0, leading));
        const QStringView text = lines.at(line + 1)->text();
        int end = int(text.length());
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        if (end < text.length())
            q->perform(EditorAction::removeAction(line + 1, end, int(text.length()) - end));
    }
    q->perform(EditorAction::joinAction(line));
}

void TextDocument::backspace(int line, int column)
{
    if (!d->editTarget(&line, &column) || (line <= 0 && column <= 0))
        return;
    beginGroup(line, column);
    if (column == 0) {
        const int joinColumn = lineLength(line - 1);
        d->joinStripped(line - 1);
        endGroup(line - 1, joinColumn, true);
        return;
    }
    int target = TextBoundaries::previous(d->lines.at(line)->text(), column);
    const int firstNonSpace = d->lines.at(line)->firstNonSpace();
    if (d->manager->backspaceIndent && (firstNonSpace < 0 || firstNonSpace >= column)) {
        target = 0;
        for (int i = line - 1; i >= 0; --i) {
            const int indent = d->lines.at(i)->firstNonSpace();
            if (indent >= 0 && indent < column) {
                target = indent;
                break;
            }
        }
    }
    perform(EditorAction::removeAction(line, target, column - target));
    endGroup(line, target, true);
}

void TextDocument::deleteChar(int line, int column)
{
    if (!d->editTarget(&line, &column))
        return;
    if (column < lineLength(line)) {
        beginGroup(line, column);
        const int next = TextBoundaries::next(d->lines.at(line)->text(), column);
        perform(EditorAction::removeAction(line, column, next - column));
    } else if (line < lastLine()) {
        beginGroup(line, column);
        d->joinStripped(line);
    } else {
        return;
    }
    endGroup(line, column, true);
}

// The cursor's line, or the selected lines without a last one that the selection only
// reaches at column 0.
void TextDocument::Private::indentedLines(int *first, int *last) const
{
    const QPoint cursor = currentView->cursorPosition();
    const QRect selection = currentView->selection();
    *first = *last = cursor.y();
    if (!isEmptyRange(selection)) {
        *first = selection.topLeft().y();
        *last = selection.bottomRight().y();
        if (selection.bottomRight().x() == 0 && *last > *first)
            --*last;
    }
    *first = qMax(0, *first);
    *last = qMin(*last, lines.size() - 1);
}

void TextDocument::indent()
{
    if (d->readOnly || !d->currentView)
        return;
    const QPoint cursor = d->currentView->cursorPosition();
    int first;
    int last;
    d->indentedLines(&first, &last);
    const QString unit = d->indentStep();
    beginGroup(cursor.y(), cursor.x());
    for (int i = first; i <= last; ++i)
        perform(EditorAction::insertAction(i, 0, unit));
    endGroup(cursor.y(), cursor.x(), false);
    d->currentView->emitChanged(2);
}

QString TextDocument::Private::indentStep() const
{
    return manager->keepTabs ? QStringLiteral("\t") : QString(tabWidth, QLatin1Char(' '));
}

void TextDocument::unindent()
{
    if (d->readOnly || !d->currentView)
        return;
    const QPoint cursor = d->currentView->cursorPosition();
    int first;
    int last;
    d->indentedLines(&first, &last);
    beginGroup(cursor.y(), cursor.x());
    for (int i = first; i <= last; ++i) {
        const TextLine *l = d->lines.at(i);
        int count = 0;
        if (l->at(0) == QLatin1Char('\t'))
            count = 1;
        else if (l->firstNonSpace() > 0)
            count = qMin(l->firstNonSpace(), d->tabWidth);
        if (count > 0)
            perform(EditorAction::removeAction(i, 0, count));
    }
    endGroup(cursor.y(), cursor.x(), false);
    d->currentView->emitChanged(2);
}

// The range selectionAction() acts on: the found-text mark when there is one (always a
// stream), else the view's selection; null when there is no view.
std::optional<SelectedRange> TextDocument::Private::actedRange() const
{
    if (!currentView)
        return std::nullopt;
    const QRect found = currentView->foundSelection();
    const bool useFound = !isEmptyRange(found);
    const QRect range = useFound ? found : currentView->selection();
    if (isEmptyRange(range))
        return std::nullopt;
    return q->selectedRange(range, !useFound && currentView->blockSelection());
}

QString TextDocument::selectionAction(int flags)
{
    if (d->readOnly) {
        flags &= ~2;
        if (flags == 0)
            return QString();
    }
    const std::optional<SelectedRange> range = d->actedRange();
    if (!range)
        return QString();
    const QString text = d->takeRange(*range, flags);
    if ((flags & 1) && !text.isEmpty()) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(BlockOverhangs::withText(text, range->overhangs).release(), QClipboard::Clipboard);
        d->manager->setLastCopiedText(text, range->overhangs);
    }
    return (flags & 4) ? text : QString();
}

QList<int> TextDocument::selectionOverhangs() const
{
    const std::optional<SelectedRange> range = d->actedRange();
    return range ? range->overhangs : QList<int>();
}

std::unique_ptr<QMimeData> TextDocument::selectionData() const
{
    const std::optional<SelectedRange> range = d->actedRange();
    if (!range)
        return nullptr;
    // Counted only as far as needed to choose: a key that grows a selection of a whole
    // text does not walk its lines.
    const qsizetype characters = d->rangeSize(*range, CopiedSelection);
    // Nothing to take: nothing replaces what was selected before.
    if (characters <= 0)
        return nullptr;
    // A short text costs less than a snapshot; a long one waits for someone to read it.
    if (characters > CopiedSelection)
        return std::make_unique<SelectionData>(snapshot(), *range, this);
    return BlockOverhangs::withText(d->rangeText(*range, characters), range->overhangs);
}

qsizetype TextDocument::Private::rangeSize(const SelectedRange &range, qsizetype limit) const
{
    qsizetype characters = range.lastLine - range.firstLine;
    for (int i = range.firstLine; i <= range.lastLine && characters <= limit; ++i)
        characters += range.part(i, lines.at(i)->text()).size();
    return characters;
}

QString TextDocument::Private::rangeText(const SelectedRange &range, qsizetype characters) const
{
    return range.text(
        [this](int first, int last, const auto &visit) {
            for (int i = first; i <= last; ++i)
                visit(lines.at(i)->text());
        },
        characters);
}

// Collects (flags 1 or 4) and removes (flag 2) the text of a range. Every line break
// inside the range is kept in the collected text, and removing joins the remaining
// parts as they are.
QString TextDocument::Private::takeRange(const SelectedRange &range, int flags)
{
    if (range.isEmpty())
        return QString();
    QString text;
    // Room for it all at once: growing a text of many megabytes step by step copies it
    // again and again into fresh memory.
    if (flags & (1 | 4))
        text = rangeText(range, rangeSize(range));
    if (flags & 2)
        removeRange(range);
    return text;
}

// Removes the text of a range in one undo step.
void TextDocument::Private::removeRange(const SelectedRange &range)
{
    const int firstLine = range.firstLine;
    const int lastLine = range.lastLine;
    if (range.columns) {
        q->beginGroup(lastLine, range.columnsOf(lastLine).to);
        for (int i = firstLine; i <= lastLine; ++i) {
            const ColumnSpan span = range.columnsOf(i);
            if (span.from < lines.at(i)->length() && span.to > span.from)
                q->perform(EditorAction::removeAction(i, span.from, span.to - span.from));
        }
        q->endGroup(firstLine, range.columnsOf(firstLine).from, true);
        return;
    }
    const int startColumn = range.from;
    const int endColumn = range.to;
    q->beginGroup(lastLine, endColumn);
    const TextLine *first = lines.at(firstLine);
    if (startColumn < first->length())
        q->perform(EditorAction::removeAction(firstLine, startColumn, first->length() - startColumn));
    // The whole lines between go in one action.
    if (lastLine - firstLine > 1)
        q->perform(EditorAction::removeLinesAction(firstLine + 1, lastLine - firstLine - 1));
    const int lastIndex = firstLine + 1;
    if (endColumn > 0 && lines.at(lastIndex)->length() > 0)
        q->perform(EditorAction::removeAction(lastIndex, 0, endColumn));
    q->perform(EditorAction::joinAction(firstLine));
    q->endGroup(firstLine, startColumn, true);
}

QString TextDocument::wordAt(int line, int column, int *start, int *end) const
{
    *start = *end = column;
    if (!d->validLine(line) || column < 0 || column >= lineLength(line))
        return QString();
    const QStringView text = d->lines.at(line)->text();
    const auto inWord = [](QChar c) { return WordIndex::isWordChar(c) || c == QLatin1Char('$'); };
    const auto inPunctuation = [](QChar c) { return !WordIndex::isWordChar(c) && !c.isSpace(); };
    bool (*inClass)(QChar);
    if (inWord(text.at(column)))
        inClass = inWord;
    else if (inPunctuation(text.at(column)))
        inClass = inPunctuation;
    else
        return QString();
    int from = column;
    int to = column;
    while (from > 0 && inClass(text.at(from - 1)))
        --from;
    while (to < text.length() && inClass(text.at(to)))
        ++to;
    *start = from;
    *end = to;
    return text.mid(from, to - from).toString();
}

void TextDocument::completeWord(const QString &word)
{
    if (d->readOnly)
        return;
    const QPoint cursor = d->position(0, 0);
    const int line = cursor.y();
    const int column = cursor.x();
    int start;
    int end;
    if (wordAt(line, column - 1, &start, &end).isEmpty())
        return;
    const QStringView text = d->lines.at(line)->text();
    start = qMin(column, int(text.length()));
    while (start > 0 && WordIndex::isWordChar(text.at(start - 1)))
        --start;
    end = column;
    while (end < text.length() && WordIndex::isWordChar(text.at(end)))
        ++end;
    beginGroup(line, column);
    if (end > start)
        perform(EditorAction::removeAction(line, start, end - start));
    d->insertParts(word, line, start);
    endGroup(line, start + int(word.length()), true);
}

bool TextDocument::prepareWords()
{
    return d->wordIndex->prepare();
}

QStringList TextDocument::words(const QString &prefix) const
{
    return d->wordIndex->index().startingWith(prefix);
}

QStringList TextDocument::completionCandidates(const QString &prefix) const
{
    QString start = prefix;
    if (start.isEmpty() && d->currentView) {
        const QPoint cursor = d->currentView->cursorPosition();
        int from;
        int to;
        start = wordAt(cursor.y(), cursor.x() - 1, &from, &to);
    }
    if (start.isEmpty())
        return QStringList();
    QStringList candidates = words(start);
    QSet<QString> seen(candidates.cbegin(), candidates.cend());
    const QMap<int, QStringList> lists = d->manager->completionWords();
    for (auto it = lists.cbegin(); it != lists.cend() && it.key() <= start.length(); ++it) {
        for (const QString &w : it.value()) {
            if (w.startsWith(start) && !seen.contains(w)) {
                seen.insert(w);
                candidates.append(w);
            }
        }
    }
    return candidates;
}

} // namespace zwwidgets
