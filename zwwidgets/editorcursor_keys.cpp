// The key map and the movement kinds of the cursor.

#include "zwwidgets/editorcursor.h"

#include "zwwidgets/editorcursor_p.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QKeyEvent>

namespace zwwidgets {

namespace {

// Word moves take letters, digits, "_" and "=" as word characters.
bool isMoveWordChar(QChar c)
{
    // Only ASCII counts; any other character, accented letters included, separates words.
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_'
        || u == '=';
}

// Skips the rest of the current word, then the gap, and lands on the next word's start. In "ab
// cd", column 0 goes to 3. A column at or past the end comes back unchanged.
int wordRight(QStringView text, int column)
{
    const int length = int(text.length());
    while (column < length && isMoveWordChar(text.at(column)))
        ++column;
    while (column < length && !isMoveWordChar(text.at(column)))
        ++column;
    return column;
}

int wordLeft(QStringView text, int column)
{
    // Starts on the character before the column, clamped so that a column past the end acts like
    // the end. In "ab cd", column 5 gives 3, and column 3 gives 0.
    int p = qMin(column - 1, int(text.length()));
    const auto wordAt = [&text](int i) { return i < text.length() && isMoveWordChar(text.at(i)); };
    if (!wordAt(p)) {
        // Back over the run of other characters, then to the start of the word before.
        while (p > 0 && !wordAt(p - 1))
            --p;
        // Only separators lie before the column, so the move goes to the line start.
        if (p == 0)
            return 0;
        --p;
    }
    while (p > 0 && wordAt(p - 1))
        --p;
    return p;
}

} // namespace

void EditorCursor::move(int kind, bool extend)
{
    TextDocument *document = d->view->document();
    const TextEditorManager *manager = d->view->manager();
    const int lastLine = document->lastLine();
    int line = qBound(0, this->line(), lastLine);
    int column = qMax(0, this->column());
    const QStringView text = document->line(line)->text();
    const int length = int(text.length());
    bool vertical = false;

    switch (kind) {
    case CharLeft:
        // With wrapCursor, Left at column 0 goes to the end of the previous line; without it,
        // column 0 stays.
        if (manager->wrapCursor && column == 0 && line > 0) {
            --line;
            column = document->lineLength(line);
        } else if (column > 0) {
            column = TextBoundaries::previous(text, column);
        }
        break;
    case CharRight:
        // Right stays in the line unless wrapCursor is set and the column is at or past the end,
        // and then it goes to column 0 of the next line.
        if (!manager->wrapCursor || column < length) {
            column = TextBoundaries::next(text, column);
        } else if (line < lastLine) {
            ++line;
            column = 0;
        }
        break;
    case WordLeft:
        // Word moves cross line ends whatever wrapCursor says.
        if (column > 0) {
            column = wordLeft(text, column);
        } else if (line > 0) {
            --line;
            column = document->lineLength(line);
        }
        break;
    case WordRight: {
        const int moved = wordRight(text, column);
        // wordRight always advances inside the line, so an unchanged column means the cursor was
        // at or past the end.
        if (moved != column) {
            column = moved;
        } else if (line < lastLine) {
            ++line;
            column = 0;
        }
        break;
    }
    case LineUp:
    case LineDown:
    case PageUp:
    case PageDown: {
        // The number of whole rows that fit the view; 600 pixels at 20 per row makes 30.
        const int page = d->view->height() / d->view->lineHeight();
        const int rows = kind == LineUp ? -1 : kind == LineDown ? 1 : kind == PageUp ? -page : page;
        // The place kept is measured at the first vertical move, in the geometry then.
        if (d->desiredX < 0) {
            // The desired position may lie on a line that has since been removed; the current
            // position is measured then.
            const bool kept = d->desired.y() <= lastLine;
            d->desiredX = d->view->xInRow(kept ? d->desired.y() : line, kept ? d->desired.x() : column);
        }
        const QPoint to = d->view->verticalMove(line, column, rows, d->desiredX);
        line = to.y();
        column = to.x();
        vertical = true;
        break;
    }
    case LineStart: {
        const int firstNonSpace = document->line(line)->firstNonSpace();
        // With smartHome, Home goes to the first non-space column, or to 0 when already there or
        // when firstNonSpace is negative.
        column = manager->smartHome && firstNonSpace >= 0 && column != firstNonSpace ? firstNonSpace : 0;
        break;
    }
    case LineEnd:
        column = length;
        break;
    case DocumentStart:
        line = 0;
        column = 0;
        break;
    case DocumentEnd:
        line = lastLine;
        column = document->lineLength(lastLine);
        break;
    default:
        return;
    }

    // The selection is updated toward the target before the cursor moves to it.
    d->view->updateSelection(line, column, extend);
    setPosition(line, column, true);
    // Vertical moves keep the remembered place; every other move makes the new column the place
    // kept.
    if (!vertical)
        setDesiredColumn(column);
}

void EditorCursor::keyPress(QKeyEvent *event)
{
    TextView *v = d->view;
    TextDocument *document = v->document();
    TextEditorManager *manager = v->manager();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int key = event->key();

    switch (key) {
    case Qt::Key_Escape:
        v->clearSelections();
        return;
    case Qt::Key_Tab:
        // Tab indents only a selection spanning several lines; otherwise it is typed as text.
        if (v->selectionExists(true, true) && v->selection().top() != v->selection().bottom()) {
            document->indent();
            return;
        }
        break; // typed text
    case Qt::Key_Backtab:
        document->unindent();
        return;
    case Qt::Key_Backspace:
        if (v->selectionExists(true, true))
            document->selectionAction(2);
        else
            document->backspace(line(), column());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        document->newLine(line(), column());
        return;
    case Qt::Key_Insert:
        // Ctrl+Insert copies, Shift+Insert pastes, and plain Insert or both modifiers toggle
        // overwrite mode.
        if (ctrl && !shift)
            v->copy();
        else if (shift && !ctrl)
            v->paste();
        else
            manager->setOverwriteMode(!manager->overwriteMode);
        return;
    case Qt::Key_Delete:
        v->del();
        return;
    case Qt::Key_Home:
        move(ctrl ? DocumentStart : LineStart, shift);
        return;
    case Qt::Key_End:
        move(ctrl ? DocumentEnd : LineEnd, shift);
        return;
    case Qt::Key_Left:
        move(ctrl ? WordLeft : CharLeft, shift);
        return;
    case Qt::Key_Right:
        move(ctrl ? WordRight : CharRight, shift);
        return;
    case Qt::Key_Up:
        move(ctrl ? PageUp : LineUp, shift);
        return;
    case Qt::Key_Down:
        move(ctrl ? PageDown : LineDown, shift);
        return;
    case Qt::Key_PageUp:
        move(PageUp, shift);
        return;
    case Qt::Key_PageDown:
        move(PageDown, shift);
        return;
    // A bare Shift press is accepted here, rather than reaching the text check that would ignore
    // it.
    case Qt::Key_Shift:
        return;
    default:
        if (ctrl && key == Qt::Key_C) {
            v->copy();
            return;
        }
        if (ctrl && key == Qt::Key_V) {
            v->paste();
            return;
        }
        if (ctrl && key == Qt::Key_X) {
            v->cut();
            return;
        }
        break;
    }

    const QString text = event->text();
    // Control characters, such as the text Ctrl+A yields, are not printable and pass on to the
    // parents; a tab typed without Ctrl is the one exception.
    const bool printable = !text.isEmpty() && (text.at(0).unicode() == 0 || text.at(0).unicode() >= 32);
    if (!printable && !(text == QLatin1String("\t") && !ctrl)) {
        event->ignore();
        return;
    }
    // Typed text first goes to selectionAction(2) and is then inserted at the cursor.
    document->selectionAction(2);
    document->insertText(text, line(), column());
}

} // namespace zwwidgets
