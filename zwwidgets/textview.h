#pragma once

#include "zwwidgets/documentview.h"

#include <QWidget>

#include <memory>

class QPainter;
class QScrollBar;

namespace zwwidgets {

class EditorCursor;
class IndicatorMargin;
class LineNumberMargin;
class SelectionMargin;
class TextDocument;
class TextEditorManager;
class TextHighlight;

// The painted text area of an editor widget: lays the document's lines out in rows
// (wrapped when the document wraps), maps text positions to pixels and back, paints
// the visible rows with their styles, the current line, the selection, the found-text
// mark and indentation guides, scrolls, and turns mouse and keys into cursor moves,
// selections and edits. It builds its neighbours on the editor widget: the three
// margins and the two scroll bars, laid out in a grid.
//
// Text positions are QPoint(column, line); a selection is a QRect whose top-left is
// the earlier and whose bottom-right the later position, empty when both are equal.
// Content coordinates: the row of line yOffset() / lineHeight() is at the top, each
// further row one line height below it. Wrapped, the top row may be one inside that
// line, so that every row of a line taller than the view can be shown; the vertical
// bar then counts the rows of the top line, and a line for each other line.
class TextView : public QWidget, public DocumentView
{
    Q_OBJECT

public:
    // The editor widget parents the view, the margins and the scroll bars; the view
    // attaches itself to the document and becomes its current view.
    TextView(TextDocument *document, QWidget *editor);
    ~TextView() override;

    QWidget *editor() const;
    TextDocument *document() const;
    TextEditorManager *manager() const;
    EditorCursor *cursor() const;
    IndicatorMargin *indicatorMargin() const;
    SelectionMargin *selectionMargin() const;
    LineNumberMargin *lineNumberMargin() const;
    QScrollBar *horizontalScrollBar() const;
    QScrollBar *verticalScrollBar() const;

    void updateMarginVisibility() override;
    // Repaints the three margins later.
    void refreshMargins();
    void rebuildMarginBuffers();
    void recreateRowPixmap() override;
    void updateFontMetrics() override;

    // Geometry.
    int lineHeight() const override;
    int rowHeight() const;
    int rowY(int row) const;
    // The number of the row at content y; rows above the text have negative numbers.
    int rowAt(int y) const;
    int spaceWidth() const override;
    void setSpaceWidth(int width);
    int tabPixelWidth() const override;
    void setTabPixelWidth(int width) override;
    int xOffset() const;
    int yOffset() const;
    // Lays out the rows that fit into the view; every use of the rows calls it first.
    void layoutRows();
    // How many times the rows were laid out: a measure for tests and benchmarks.
    quint64 rowLayouts() const;
    // The line shown at content y.
    int lineAt(int y) const;
    // Content pixels to a text position; above the text a negative line, below it the
    // end of the last line.
    QPoint positionAt(int x, int y);
    QPoint positionAt(const QPoint &point);
    // A text position to content pixels (the top left of its character).
    QPoint pointAt(int column, int line);
    QPoint pointAt(const QPoint &position);
    // Where a position stands in its row, in pixels from the row's left edge, as the
    // caret is drawn there.
    int xInRow(int line, int column);
    // The position so many rows up (rows < 0) or down from (line, column) at x in its
    // row, as a click there finds it: through the rows of a wrapped line taller than
    // the view, else by lines, another line entered at the row next to the one left.
    QPoint verticalMove(int line, int column, int rows, int x);

    // Scrolling.
    void scrollHorizontally(int dx);
    void scrollVertically(int dy);
    void ensureCursorVisible();
    // Moves the cursor and scrolls so that the line ends up near the middle.
    void centerLine(int line, int column);
    // Repaints what changed within the visible lines: the view's and the document's
    // dirty lines; with updateScrollBars the bars' ranges follow the text.
    void updateView(bool updateScrollBars) override;
    // 0 shown when needed, 1 never, 2 always; effective at the next updateView(true).
    virtual void setVScrollBarMode(int mode);
    virtual void setHScrollBarMode(int mode);
    int vScrollBarMode() const;
    int hScrollBarMode() const;

    // Cursor and selections.
    QPoint cursorPosition() const override;
    // Moves the cursor (scrolling it into view); select extends the selection from
    // the old position, otherwise the selections are cleared.
    void setCursorPosition(int line, int column, bool select) override;
    void updateSelection(int line, int column, bool select);
    void setSelection(const QPoint &anchor, const QPoint &end);
    QRect selection() const override;
    bool blockSelection() const override;
    // Selects the whole text: from its start past the end of its last line, a stream
    // in block mode too, for as long as that selection stands.
    void selectAll();
    QRect foundSelection() const override;
    bool selectionExists(bool user, bool found) const;
    bool isInSelection(int line, int column) const;
    void clearSelections();
    void clearFoundSelection();
    void setFoundSelection(int line, int column, int length);
    // While held, cursor moves keep the user's selection (searches and replacements).
    void holdSelection();
    void releaseSelection();
    // While held, the view neither scrolls to the cursor nor repaints, hides the caret
    // and reports the modified flag no more: a run of thousands of edits (Replace All)
    // costs no layout per edit. Releasing brings the view, the caret and the report in
    // step once.
    void holdUpdates(bool hold);

    // The clipboard commands of the editor widget, which forwards its slots here.
    void cut();
    void copy();
    void paste();
    // Pastes the platform's selection (the manager's last copied text where there is
    // none), as the middle button does.
    void pasteSelection();
    void del();

    // Highlighting: a compiled definition, shared with the other views of its language.
    const TextHighlight *highlighting() const;
    void setHighlighting(std::shared_ptr<const TextHighlight> highlight);
    void setHighlightingByName(const QString &name);
    void setHighlightingForFile(const QString &fileName);

    // Paints columns startColumn to endColumn of a line into the row pixmap.
    void paintRow(int line, int startColumn, int endColumn);
    void paintEmptyArea(QPainter *painter, const QRect &rect);

    // The highlighting seen by the document.
    int lineEndContext(int context, TextLine *line) override;
    void highlightLine(TextLine *line) override;
    int styleFontVariant(int style) const override;
    QColor styleColor(int style) const override;
    void emitChanged(int code) override;

signals:
    // Codes: 0 cursor placed, 1 modified flag or dropped text, 2 text edited,
    // 3 selection or found-text mark changed. The editor widget re-emits it as its own.
    void changed(int code);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void hslide(int value);
    void vslide(int value);

private:
    class Private;
    Private *d;
};

} // namespace zwwidgets
