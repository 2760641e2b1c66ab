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

protected:
    void paintRow(QPainter &row, int y, int lineHeight) override;
};

} // namespace zwwidgets
