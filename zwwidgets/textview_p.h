#pragma once

#include "zwwidgets/linerange.h"
#include "zwwidgets/textview.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <array>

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
    // Lays out the rows of a line, at most `maxRows` of them.
    void addLineRows(int line, int width, int maxRows);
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
    // Where a drop position lies once the text of `removed` is gone.
    QPoint dropPosition(const QRect &removed, bool block, QPoint drop) const;
    // Replaces the found-text mark or the selection by a pasted text.
    void pasteText(const QString &text);

    QWidget *editor = nullptr;
    TextDocument *document = nullptr;
    TextEditorManager *manager = nullptr;
    EditorCursor *cursor = nullptr;
    QPainter painter;
    QPixmap *rowPixmap = nullptr;
    TextHighlight *highlight = nullptr;
    QRect selection;
    QRect found;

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
    // What each row of the view last showed: its line and first column.
    std::array<QPoint, PaintedRowCount> paintedRows{};

    int hMode = 0;
    int vMode = 0;
    QScrollBar *hScrollBar = nullptr;
    QScrollBar *vScrollBar = nullptr;
    int xOffset = 0;
    int yOffset = 0;
};

} // namespace zwwidgets
