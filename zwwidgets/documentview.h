#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

namespace zwwidgets {

class TextLine;

// What a text document needs of a view that shows it: the cursor and the selections
// the editing operations act on, the pixel metrics of its layout, repainting, the
// view's highlighting, and its editor widget's change notification. Text positions are
// QPoint(column, line); a selection is a QRect whose top-left corner is the earlier and
// whose bottom-right corner is the later position, empty when the two are equal.
class DocumentView
{
public:
    virtual ~DocumentView() = default;

    virtual QPoint cursorPosition() const = 0;
    virtual void setCursorPosition(int line, int column, bool select) = 0;
    virtual QRect selection() const = 0;
    // Whether the selection is taken as a block (block mode, but for a selection of the
    // whole text).
    virtual bool blockSelection() const = 0;
    // The mark of the last search match.
    virtual QRect foundSelection() const = 0;

    virtual int spaceWidth() const = 0;
    virtual int tabPixelWidth() const = 0;
    virtual void setTabPixelWidth(int width) = 0;
    virtual int lineHeight() const = 0;
    virtual void updateFontMetrics() = 0;
    virtual void recreateRowPixmap() = 0;
    virtual void updateMarginVisibility() = 0;
    // Repaints what the document marked dirty within the visible lines.
    virtual void updateView(bool updateScrollBars) = 0;

    // Sets the line's start context (invalidating its styles) and returns the context
    // in force after it.
    virtual int lineEndContext(int context, TextLine *line) = 0;
    // Fills the line's style numbers and marks them valid.
    virtual void highlightLine(TextLine *line) = 0;
    // Font variant of a style: 1 italic plus 2 bold.
    virtual int styleFontVariant(int style) const = 0;
    virtual QColor styleColor(int style) const = 0;

    // Makes the view's editor widget emit changed(code).
    virtual void emitChanged(int code) = 0;
};

} // namespace zwwidgets
