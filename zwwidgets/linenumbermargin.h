#pragma once

#include "zwwidgets/margin.h"

namespace zwwidgets {

// 1-based line numbers, right-aligned, one per line on its first row, with a dotted
// edge that scrolls with the text.
class LineNumberMargin : public Margin
{
    Q_OBJECT

public:
    LineNumberMargin(QWidget *parent, TextView *view);

    // Wide enough for "10000" and for the document's largest line number.
    QSize sizeHint() const override;
    // Asks the layout for a new width when the largest line number needs one.
    void updateWidth();

protected:
    void paintRow(QPainter &row, int y, int lineHeight) override;

private:
    int digits = 0;
};

} // namespace zwwidgets
