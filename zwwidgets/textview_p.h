#pragma once

#include "zwwidgets/linerange.h"
#include "zwwidgets/selectedrange.h"
#include "zwwidgets/textview.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <array>
#include <memory>
#include <optional>

class QMimeData;
class QPixmap;
class QScrollBar;

namespace zwwidgets {

struct HighlightFormat;

// Columns startColumn up to endColumn of a line, shifted right by indent pixels.
struct TextRow
{
    int line = 0;
    int startColumn = 0;
    int endColumn = 0;
    int indent = 0;
};

// Row breaks of wrapped lines by line text, so equal lines share one entry.
struct WrapCache
{
    int width = -1;
    bool wrap = false;
    int wrapMode = 0;
    QHash<QString, QList<int>> breaks;
};

class TextView::Private
{
public:
    static constexpr int PaintedRowCount = 4096;
    static constexpr int WrapCacheLimit = 2048;
    // Longer lines are broken into rows afresh, only as far as they are shown: hashing
    // them to look their breaks up would cost more.
    static constexpr int CachedLineLimit = 4096;

    // The laid-out row of that number, null when it is not laid out.
    const TextRow *row(int key) const
    {
        const int i = key - topKey;
        return i >= 0 && i < rows.size() ? &rows.at(i) : nullptr;
    }
    // Lays out the rows of a line from row `firstRow`; of a long line at most `maxRows`.
    void addLineRows(int line, int width, int firstRow, int maxRows);
    // Row breaks measured at another width, in another font or wrap mode no longer hold.
    void syncWrapCache(int width);
    void clearWrapCache();
    // Where the continuation rows of a wrapped line start.
    int rowIndent(int line, int width) const;
    // The ends of a wrapped line's rows: all of them for a short line; for a long one at
    // least `rows` of them and up to the row holding `column`, or all there are.
    const QList<int> &rowEnds(int line, int width, int rows, int column);
    // Appends the ends of the rows after those in *ends (reads past the last character
    // each one looked at) until there are `rows` and the last one ends after `column`.
    void extendRows(int line, int width, int indent, QList<int> *ends, QList<int> *reads, int rows,
                    int column) const;
    // The rows of a line, counted up to cap + 1 at least.
    int rowCount(int line, int cap);
    // The row of a line that holds the column.
    int rowOf(int line, int column);
    // The first column of a row of a wrapped line.
    int rowStart(int line, int row);
    // The column of a row of a line under x, counted from the row's left edge, as a click
    // finds it (the whole line where it is not wrapped).
    int columnInRow(int line, int row, int x);
    // The rows the scroll bar gives a top line taller than the view beyond its first,
    // else 0; estimated where a long line's breaks are not all known yet.
    int extraRows(int line);
    // Full rows the view shows.
    int viewRows() const;
    // Whether a view of that size shows a row and the caret in it.
    bool hasRoom(QSize size) const { return size.height() >= lineHeight && size.width() >= spaceWidth; }
    // Moves the top by so many lines, or rows within a line taller than the view.
    void scrollUnits(int units);
    // The style, colour and font variant of a style number; an unknown number paints
    // as style 0.
    const HighlightFormat *format(int style) const;
    // Marks the lines of a selection or mark dirty in this view.
    void markDirty(const QRect &range);
    // Paints a row into the row pixmap, shifted right by indent pixels.
    void paintRow(int line, int startColumn, int endColumn, int indent);
    // Sets the bars' ranges from the text; true when that scrolled the view back and
    // updated it already.
    bool updateScrollBars(TextView *q);
    // Fills a span of the row pixmap, given in row coordinates; spans of no width are
    // skipped.
    void fillSpan(int x, int width, const QColor &color);
    // Where column 0 of the row being painted stands in its pixmap. Positions are moved
    // by it one by one, not by the painter: glyphs placed millions of pixels out fall
    // outside the range the painter places text in.
    int rowDx = 0;
    // Where a drop position lies once the selected text (the found-text mark where there
    // is one) is gone; asked while it is still there.
    QPoint dropPosition(QPoint drop) const;
    // The columns of `line` that `range` takes: as a block with `block`
    // (TextDocument::blockColumns), else as a range on one line.
    ColumnSpan columnsOf(const QRect &range, bool block, int line) const;
    // Replaces the found-text mark or the selection by the text of a clipboard's data
    // (and a block's overhangs, when it holds them).
    void pasteData(const QMimeData *data);

    TextView *q = nullptr;
    QWidget *editor = nullptr;
    TextDocument *document = nullptr;
    TextEditorManager *manager = nullptr;
    EditorCursor *cursor = nullptr;
    QPainter painter;
    QPixmap *rowPixmap = nullptr;
    std::shared_ptr<const TextHighlight> highlight;
    QRect selection;
    // The selection is the whole text that selectAll() took: a stream in block mode.
    bool selectionOfAll = false;
    QRect found;
    // The edges of the block measured last, kept for its range and the geometry it
    // stands on: a paint asks for them row by row.
    struct MeasuredEdges
    {
        QRect range;
        quint64 generation = 0;
        BlockEdges edges;
    };
    mutable std::optional<MeasuredEdges> blockEdges;

    // The font variants as painted: a fixed-pitch variant is spaced so that its glyphs
    // advance by the whole pixels the document's geometry counts.
    QFont paintFonts[4];
    bool fixedPitch[4] = {};

    int spaceWidth = 0;
    int tabPixels = 0;
    int lineHeight = 1;
    int ascent = 0;
    // Painting x of column 0 in the row being painted is 2 - paintOffset.
    int paintOffset = 0;

    int pressLine = 0;
    int pressColumn = 0;
    Qt::MouseButtons pressButtons;
    Qt::KeyboardModifiers pressModifiers;
    QPoint pressPoint;
    int lastCursorLine = 0;
    QPoint anchor;
    QPoint end;
    bool holdSelection = false;
    // A run of edits holds the view (holdUpdates): scrolling to the cursor, repaints and
    // the modified report wait for its end.
    bool updatesHeld = false;
    bool modifiedDue = false;
    LineRange dirty;

    IndicatorMargin *indicatorMargin = nullptr;
    SelectionMargin *selectionMargin = nullptr;
    LineNumberMargin *lineNumberMargin = nullptr;

    bool selecting = false;
    bool pressedInSelection = false;
    bool dragging = false;

    // rows[i] is the row numbered topKey + i.
    int topKey = 0;
    QList<TextRow> rows;
    WrapCache wrapCache;
    // Wrapped, the rows of the top line above the view.
    int topRow = 0;
    quint64 rowLayouts = 0;
    // Whether rows were left below the view at the last layout.
    bool rowsBelow = false;
    // The row breaks of the long line asked for last, from its start as far as asked for,
    // kept while the columns each one read keep their places: the rows near the end of
    // a line of megabytes are found from its start once, not at each keystroke or paint.
    struct LongRows
    {
        int line = -1;
        quint64 generation = 0;
        int width = -1;
        int indent = 0;
        QList<int> ends;
        QList<int> reads;
    };
    LongRows longRows;
    // What each row of the view last showed: its line and first column; NoRow where it
    // showed the empty area below the text.
    static constexpr QPoint NoRow{-1, -1};
    std::array<QPoint, PaintedRowCount> paintedRows{};
    // Rows from `first` on that `area` touches show the empty area below the text now.
    void noteEmptyRows(int first, int y, const QRect &area);

    int hMode = 0;
    int vMode = 0;
    QScrollBar *hScrollBar = nullptr;
    QScrollBar *vScrollBar = nullptr;
    int xOffset = 0;
    int yOffset = 0;
};

} // namespace zwwidgets
