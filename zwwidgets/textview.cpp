/*
 * Builds the TextView with its margins and scroll bars, and handles its cursor and selections,
 * clipboard commands, highlighting lookups and key, focus and resize events. State lives in the
 * Private object `d`: the selection and found ranges, anchor and end, dirty lines and the hold
 * flags. The row layout code reads and writes the same `d`. Selection changes mark both the old
 * and the new line span dirty, so that updateView repaints them, and report through emitChanged:
 * code 0 for cursor moves, 3 for selections. Code 1 is deferred while holdUpdates is on. The
 * constructor reads the manager from the document before measuring fonts and attaches the view
 * last; the destructor detaches first.
 */
#include "zwwidgets/textview.h"

#include "zwwidgets/blockoverhangs.h"
#include "zwwidgets/editorcursor.h"
#include "zwwidgets/highlightformat.h"
#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/linenumbermargin.h"
#include "zwwidgets/selectionmargin.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview_p.h"
#include "zwwidgets/textposition.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>

#include <utility>

namespace zwwidgets {

namespace {

// Both `d->selection` and `d->found` are reset to this all-zero rect whenever a selection or mark
// is dropped.
const QRect emptyRange{QPoint(0, 0), QPoint(0, 0)};

// The platform's selection clipboard, null where there is none (offscreen, Windows).
QClipboard *selectionClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Callers take null as the cue to use the manager's stored selection instead; see setSelection
    // and pasteSelection.
    return clipboard && clipboard->supportsSelection() ? clipboard : nullptr;
}

} // namespace

TextView::TextView(TextDocument *document, QWidget *editor)
    : QWidget(editor)
    , d(new Private)
{
    d->selection = d->found = emptyRange;
    d->q = this;
    d->editor = editor;
    d->document = document;
    d->manager = document->manager();
    d->cursor = new EditorCursor(this);
    d->vScrollBar = new QScrollBar(Qt::Vertical, editor);
    d->hScrollBar = new QScrollBar(Qt::Horizontal, editor);
    d->highlight = d->manager->highlightByName(QString());
    // Needs `d->manager` and `d->document` set above: it reads fonts from the manager and the tab
    // width from the document.
    updateFontMetrics();
    d->lastCursorLine = 0;

    setCursor(Qt::IBeamCursor);
    setMouseTracking(true);
    // Qt does not clear the background before paintEvent, so the paint code has to fill every
    // pixel of the view itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Column 0 holds the indicator margin, 1 the line numbers, 2 the selection margin, 3 this view
    // and 4 the vertical bar; the horizontal bar spans columns 0 to 3 of row 1.
    auto *grid = new QGridLayout(editor);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    d->indicatorMargin = new IndicatorMargin(editor, this);
    d->selectionMargin = new SelectionMargin(editor, this);
    d->lineNumberMargin = new LineNumberMargin(editor, this);
    d->selectionMargin->hide();
    grid->addWidget(d->indicatorMargin, 0, 0);
    grid->addWidget(d->lineNumberMargin, 0, 1);
    grid->addWidget(d->selectionMargin, 0, 2);
    grid->addWidget(this, 0, 3);
    grid->addWidget(d->vScrollBar, 0, 4);
    grid->addWidget(d->hScrollBar, 1, 0, 1, 4);
    // Applies the layout now, so the widgets have their sizes before the view attaches to the
    // document.
    grid->activate();

    connect(d->hScrollBar, &QScrollBar::valueChanged, this, &TextView::hslide);
    connect(d->vScrollBar, &QScrollBar::valueChanged, this, &TextView::vslide);

    updateMarginVisibility();
    // Done last, once the margins, bars, metrics and highlighting all exist.
    document->attachView(this);
}

TextView::~TextView()
{
    // Detaches before anything is deleted, so the document stops addressing this view while its
    // parts go away.
    d->document->detachView(this);
    // The margins and bars serve only this view; they must not outlive it.
    delete d->indicatorMargin;
    delete d->selectionMargin;
    delete d->lineNumberMargin;
    delete d->hScrollBar;
    delete d->vScrollBar;
    delete d->rowPixmap;
    delete d;
}

QWidget *TextView::editor() const
{
    return d->editor;
}

TextDocument *TextView::document() const
{
    return d->document;
}

TextEditorManager *TextView::manager() const
{
    return d->manager;
}

EditorCursor *TextView::cursor() const
{
    return d->cursor;
}

IndicatorMargin *TextView::indicatorMargin() const
{
    return d->indicatorMargin;
}

SelectionMargin *TextView::selectionMargin() const
{
    return d->selectionMargin;
}

LineNumberMargin *TextView::lineNumberMargin() const
{
    return d->lineNumberMargin;
}

QScrollBar *TextView::horizontalScrollBar() const
{
    return d->hScrollBar;
}

QScrollBar *TextView::verticalScrollBar() const
{
    return d->vScrollBar;
}

void TextView::updateMarginVisibility()
{
    d->indicatorMargin->setVisible(d->manager->indicatorMarginVisible);
    d->lineNumberMargin->setVisible(d->manager->lineNumberMarginVisible);
    d->selectionMargin->setVisible(d->manager->selectionMarginVisible);
}

void TextView::refreshMargins()
{
    d->indicatorMargin->update();
    d->lineNumberMargin->update();
    d->selectionMargin->update();
}

void TextView::rebuildMarginBuffers()
{
    d->indicatorMargin->updateBuffer();
    d->lineNumberMargin->updateBuffer();
    d->selectionMargin->updateBuffer();
}

void TextView::recreateRowPixmap()
{
    delete d->rowPixmap;
    d->rowPixmap = nullptr;
    rebuildMarginBuffers();
    const qreal ratio = devicePixelRatioF();
    // The pixmap is one row high and as wide as the view, in device pixels. For example, width
    // 400, ratio 1.5 and line height 17 give 600 by 26 (25.5 rounded). qMax(1, …) keeps a
    // zero-sized view from making an empty pixmap.
    d->rowPixmap = new QPixmap(qMax(1, qRound(width() * ratio)), qMax(1, qRound(d->lineHeight * ratio)));
    d->rowPixmap->setDevicePixelRatio(ratio);
}

// Cursor and selections.

QPoint TextView::cursorPosition() const
{
    return d->cursor->position();
}

void TextView::setCursorPosition(int line, int column, bool select)
{
    // Never inside a character: the selection ends where the cursor does.
    if (line >= 0 && line <= d->document->lastLine())
        column = TextBoundaries::snap(d->document->line(line)->text(), column);
    // Must run before the cursor moves: updateSelection takes the old cursor position as the
    // anchor and marks the old line dirty.
    updateSelection(line, column, select);
    d->cursor->setPosition(line, column, true);
    // Measured on the line the cursor landed on, whose tabs count.
    d->cursor->setDesiredColumn(column);
}

void TextView::updateSelection(int line, int column, bool select)
{
    if (select) {
        // Only the first extending move takes the anchor from the cursor's current, old position;
        // later moves keep it.
        if (isEmptyRange(d->selection))
            d->anchor = d->cursor->position();
        d->end = QPoint(column, line);
        setSelection(d->anchor, d->end);
    } else {
        // While dragging, the selection stays; otherwise any selection or found mark is cleared.
        if (!d->dragging && (!isEmptyRange(d->selection) || !isEmptyRange(d->found)))
            clearSelections();
        d->anchor = d->end = QPoint(0, 0);
    }
    if (line != d->cursor->line()) {
        // The current-line colour moves with the cursor.
        d->dirty.unite(qMax(0, line));
        d->dirty.unite(d->cursor->line());
    }
    emitChanged(0);
}

void TextView::Private::markDirty(const QRect &range)
{
    if (!isEmptyRange(range))
        dirty.unite(qMax(0, range.top()), qMax(0, range.bottom()));
}

void TextView::setSelection(const QPoint &anchor, const QPoint &end)
{
    d->markDirty(d->selection);
    // Whichever point positionBefore finds earlier becomes the top-left. For example, anchor
    // (5,10) and end (2,3) give QRect((2,3),(5,10)).
    d->selection = positionBefore(end, anchor) ? QRect(end, anchor) : QRect(anchor, end);
    // A collapsed selection ends selectAll's stream mode, so block mode applies again to the next
    // one.
    if (isEmptyRange(d->selection))
        d->selectionOfAll = false;
    d->markDirty(d->selection);
    // Made while the data it replaces still holds the snapshot before, which this
    // one's snapshot is taken from.
    if (std::unique_ptr<QMimeData> data = d->document->selectionData()) {
        if (QClipboard *clipboard = selectionClipboard())
            clipboard->setMimeData(data.release(), QClipboard::Selection);
        else
            d->manager->setLastSelection(std::move(data));
    }
    emitChanged(3);
}

QRect TextView::selection() const
{
    return d->selection;
}

bool TextView::blockSelection() const
{
    // A select-all selection is always a stream, even in vertical mode.
    return d->manager->verticalSelection && !d->selectionOfAll;
}

void TextView::selectAll()
{
    // Clears the selections and puts the cursor at (0,0), so the next, extending call takes (0,0)
    // as its anchor.
    setCursorPosition(0, 0, false);
    d->selectionOfAll = true;
    setCursorPosition(d->document->lastLine() + 1, 0, true);
}

QRect TextView::foundSelection() const
{
    return d->found;
}

bool TextView::selectionExists(bool user, bool found) const
{
    return (user && !isEmptyRange(d->selection)) || (found && !isEmptyRange(d->found));
}

bool TextView::isInSelection(int line, int column) const
{
    const auto inRange = [this, line, column](const QRect &range, bool block) {
        if (isEmptyRange(range))
            return false;
        const QPoint first = range.topLeft();
        const QPoint last = range.bottomRight();
        if (line < first.y() || line > last.y())
            return false;
        if (block || first.y() == last.y()) {
            const ColumnSpan span = d->columnsOf(range, block, line);
            return column >= span.from && column < span.to;
        }
        if (line == first.y())
            return column >= first.x();
        if (line == last.y())
            return column < last.x();
        return true;
    };
    // The found mark is always tested as a stream.
    return inRange(d->selection, blockSelection()) || inRange(d->found, false);
}

ColumnSpan TextView::Private::columnsOf(const QRect &range, bool block, int line) const
{
    if (!block)
        return {qMin(range.left(), range.right()), qMax(range.left(), range.right())};
    // The measured block edges are kept per range and per document geometry generation, so
    // repeated calls for the same range measure once, until either of them changes.
    if (!blockEdges || blockEdges->range != range || blockEdges->generation != document->geometryGeneration()) {
        const BlockEdges edges = document->blockEdges(range);
        blockEdges = MeasuredEdges{range, document->geometryGeneration(), edges};
    }
    return document->blockColumns(line, blockEdges->edges);
}

void TextView::clearSelections()
{
    // A held selection survives, but the found mark is still cleared.
    if (!d->holdSelection && !isEmptyRange(d->selection)) {
        d->markDirty(d->selection);
        d->selection = emptyRange;
        d->selectionOfAll = false;
    }
    if (!isEmptyRange(d->found)) {
        d->markDirty(d->found);
        d->found = emptyRange;
    }
    emitChanged(3);
    // Repaints only the dirty lines; the scroll bar ranges are left as they are.
    updateView(false);
}

void TextView::clearFoundSelection()
{
    if (!isEmptyRange(d->found)) {
        d->markDirty(d->found);
        d->found = emptyRange;
    }
    emitChanged(3);
    updateView(false);
}

void TextView::setFoundSelection(int line, int column, int length)
{
    d->markDirty(d->found);
    d->dirty.unite(qMax(0, line));
    d->found = QRect(QPoint(column, line), QPoint(column + length, line));
    emitChanged(3);
}

void TextView::holdSelection()
{
    d->holdSelection = true;
}

void TextView::releaseSelection()
{
    d->holdSelection = false;
}

void TextView::holdUpdates(bool hold)
{
    // Repeating the current state returns early, so the caret hold is never set or lifted twice.
    if (hold == d->updatesHeld)
        return;
    d->updatesHeld = hold;
    // The caret would be laid out at every move of the cursor.
    if (hold) {
        d->cursor->holdCaret(true);
        return;
    }
    ensureCursorVisible();
    updateView(true);
    // The lines changed meanwhile were not noted: all that shows is painted again.
    update();
    refreshMargins();
    d->cursor->holdCaret(false);
    // Reports code 1 once if any report was deferred during the hold, and clears the flag.
    if (std::exchange(d->modifiedDue, false))
        emitChanged(1);
}

// Clipboard commands.

void TextView::cut()
{
    if (selectionExists(true, true))
        d->document->selectionAction(1 | 2);
}

void TextView::copy()
{
    if (selectionExists(true, true))
        d->document->selectionAction(1);
}

void TextView::paste()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard, pasteData gets null; it still deletes the selection and inserts
    // nothing.
    d->pasteData(clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr);
}

void TextView::pasteSelection()
{
    QClipboard *clipboard = selectionClipboard();
    d->pasteData(clipboard ? clipboard->mimeData(QClipboard::Selection) : d->manager->lastCopied());
}

// Nothing to insert is no edit: no undo step, and the modified flag stays.
void TextView::Private::pasteData(const QMimeData *data)
{
    const QString text = data ? data->text() : QString();
    // The selection goes first, so a paste replaces it. insertText runs only for non-empty text,
    // which implies `data` is non-null when BlockOverhangs::read receives it.
    document->selectionAction(2);
    if (!text.isEmpty())
        document->insertText(text, 0, 0, BlockOverhangs::read(data));
}

void TextView::del()
{
    if (selectionExists(true, true)) {
        d->document->selectionAction(2);
    } else {
        const QPoint p = cursorPosition();
        // With no selection, deletes the character at the cursor.
        d->document->deleteChar(p.y(), p.x());
    }
}

// Highlighting.

const TextHighlight *TextView::highlighting() const
{
    return d->highlight.get();
}

void TextView::setHighlighting(std::shared_ptr<const TextHighlight> highlight)
{
    d->highlight = std::move(highlight);
    // Bold and italic styles change the widths the row breaks were measured with.
    d->clearWrapCache();
    d->document->rehighlight();
    // Rehighlights first, then repaints every view of the document with the new styles.
    d->document->updateViews();
}

void TextView::setHighlightingByName(const QString &name)
{
    setHighlighting(d->manager->highlightByName(name));
}

void TextView::setHighlightingForFile(const QString &fileName)
{
    setHighlighting(d->manager->highlightForFile(fileName));
}

const HighlightFormat *TextView::Private::format(int style) const
{
    const HighlightFormat *f = highlight->format(style);
    // An unknown style falls back to style 0; callers still handle null, should style 0 be missing
    // too.
    return f ? f : highlight->format(0);
}

int TextView::lineEndContext(int context, TextLine *line)
{
    return d->highlight->lineEndContext(context, line);
}

void TextView::highlightLine(TextLine *line)
{
    d->highlight->highlightLine(line);
}

int TextView::styleFontVariant(int style) const
{
    const HighlightFormat *f = d->format(style);
    return f ? f->fontFlags : 0;
}

QColor TextView::styleColor(int style) const
{
    const HighlightFormat *f = d->format(style);
    return f && f->color.isValid() ? f->color : QColor(Qt::black);
}

void TextView::emitChanged(int code)
{
    // Only code 1 is deferred; codes 0, 2 and 3 go out even while updates are held.
    if (code == 1 && d->updatesHeld) {
        d->modifiedDue = true;
        return;
    }
    emit changed(code);
}

// Keys and focus.

bool TextView::event(QEvent *event)
{
    // Tab and Backtab edit; they never move the focus out of the view.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Handled here, before QWidget::event, so the focus chain never sees Tab or Backtab.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    d->cursor->keyPress(event);
}

void TextView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    updateView(true);
    d->cursor->focusIn();
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    d->cursor->focusOut();
}

void TextView::resizeEvent(QResizeEvent *event)
{
    // Inside a line taller than the view, the cursor's row stays in sight as the rows
    // flow anew: the row at the top alone does not hold it.
    const int lh = d->lineHeight;
    // The cursor's row top relative to the view, taken from the rows laid out for the old size. It
    // is -1 unless the view wraps and its top row lies inside the top line.
    const int y = d->document->wrap() && d->topRow > 0 ? pointAt(d->cursor->position()).y() - d->yOffset : -1;
    // A view that had no room for the cursor follows it once it has.
    const bool keepCursor = (y >= 0 && y + lh <= event->oldSize().height())
        || (!d->hasRoom(event->oldSize()) && d->hasRoom(event->size()));
    QWidget::resizeEvent(event);
    // The row pixmap follows the new width.
    recreateRowPixmap();
    updateView(true);
    refreshMargins();
    if (keepCursor)
        ensureCursorVisible();
}

} // namespace zwwidgets
