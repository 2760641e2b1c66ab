#pragma once

#include "zwwidgets/margin.h"

namespace zwwidgets {

// Shows each line's indicator picture (the IDE's breakpoint marker) beside its rows.
class IndicatorMargin : public Margin
{
    Q_OBJECT

public:
    IndicatorMargin(QWidget *parent, TextView *view);

    QSize sizeHint() const override;

signals:
    // A left press beside a line of the text (the IDE switches its breakpoint).
    void lineClicked(int line);

protected:
    void paintRow(QPainter &row, int y, int lineHeight) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The second press of a double click has already been reported as a press.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace zwwidgets
