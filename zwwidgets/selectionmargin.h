#pragma once

#include "zwwidgets/margin.h"

namespace zwwidgets {

// A press selects a whole line, a drag whole lines, always keeping the pressed line.
class SelectionMargin : public Margin
{
    Q_OBJECT

public:
    SelectionMargin(QWidget *parent, TextView *view);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintRow(QPainter &row, int y, int lineHeight) override;

private:
    // Selects from the start of `line` to the start of the next line, or to its end
    // on the last line; select extends the selection instead of starting one.
    void selectThrough(int line, bool select);

    bool dragging = false;
    int anchorLine = 0;
    int dragLine = 0;
    bool upward = false;
};

} // namespace zwwidgets
