#pragma once

#include <QWidget>

class QPainter;
class QPixmap;

namespace zwwidgets {

class TextDocument;
class TextEditorManager;
class TextView;

// A narrow strip at the left of a text view that paints row by row, one line height
// at a time, through a buffer of one row, and scrolls with the text by mapping its own
// y to the view's rows. Subclasses paint one row at a time in paintRow.
class Margin : public QWidget
{
    Q_OBJECT

public:
    Margin(QWidget *parent, TextView *view);
    ~Margin() override;

    // Makes a new row buffer of the margin's width and the view's line height.
    virtual void updateBuffer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Paints the row buffer, lineHeight high, for the view row at widget y; the buffer
    // then goes to the widget at y.
    virtual void paintRow(QPainter &row, int y, int lineHeight) = 0;
    // The widget y of the view row that holds widget y, and the line of the row at
    // widget y.
    int rowTop(int y) const;
    int lineAtRow(int y) const;

    TextView *view;
    TextDocument *document;
    TextEditorManager *manager;
    QPixmap *buffer = nullptr;
};

} // namespace zwwidgets
