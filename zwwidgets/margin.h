#pragma once

#include <QWidget>

class QPixmap;

namespace zwwidgets {

class TextDocument;
class TextEditorManager;
class TextView;

// A narrow strip at the left of a text view that paints row by row, one line height
// at a time, through a buffer of one row, and scrolls with the text by mapping its own
// y to the view's rows.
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
