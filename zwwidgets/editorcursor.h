#pragma once

#include <QObject>
#include <QPoint>

class QKeyEvent;
class QPainter;

namespace zwwidgets {

class TextView;

// The insertion cursor of one text view: its line and column (the column may lie
// beyond the end of the line), the place in its row that vertical moves keep, the key
// map that turns key presses into moves and edits, and the blinking caret.
class EditorCursor : public QObject
{
    Q_OBJECT

public:
    enum Movement {
        CharLeft,
        CharRight,
        WordLeft,
        WordRight,
        LineUp,
        LineDown,
        LineStart,
        LineEnd,
        DocumentStart,
        DocumentEnd,
        PageUp,
        PageDown
    };

    explicit EditorCursor(TextView *view);
    ~EditorCursor() override;

    int line() const;
    int column() const;
    QPoint position() const;

    // Handles a key press of the view; a key that is neither a command nor text is
    // ignored, so that it travels on to the parent widgets.
    void keyPress(QKeyEvent *event);
    // Moves by one Movement kind; extend extends the selection, else it is cleared.
    void move(int kind, bool extend);
    // Clamps and stores the position; with redraw the view scrolls it into view.
    void setPosition(int line, int column, bool redraw);
    // The column whose place vertical moves keep: where it stands in its row on the
    // cursor's line as drawn, so that Up and Down land where a click there does.
    void setDesiredColumn(int column);

    // Nested hiding: showCaret(false) hides, showCaret(true) undoes one hide.
    void showCaret(bool on);
    // While held, the caret is neither shown nor placed, whatever shows or hides it;
    // releasing shows it where it stands if nothing else hides it.
    void holdCaret(bool hold);
    void focusIn();
    void focusOut();
    bool isCaretDrawn() const;
    // Draws the caret in its shown phase; the view calls it at the end of each paint.
    void paintCaret(QPainter *painter) const;

signals:
    void changePosition(int line, int column);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    class Private;
    Private *d;
};

} // namespace zwwidgets
