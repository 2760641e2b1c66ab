#pragma once

#include "zwwidgets/editorcursor.h"

#include <QPoint>
#include <QRect>

namespace zwwidgets {

class TextDocument;
class TextEditorManager;

class EditorCursor::Private
{
public:
    void drawCaret();
    // Shows the caret and starts its blinking, or stops it and takes it away.
    void startCaret(EditorCursor *q);
    void stopCaret(EditorCursor *q);

    TextView *view = nullptr;
    TextDocument *document = nullptr;
    TextEditorManager *manager = nullptr;
    int line = 0;
    int column = 0;
    // The position whose place in its row vertical moves keep, and that place in pixels
    // from the row's left edge once a vertical move measured it (-1 before).
    QPoint desired;
    int desiredX = -1;
    int hideCount = 0;
    int blinkTimer = 0;
    bool focused = false;
    bool held = false;
    bool caretDrawn = false;
    int previousLine = 0;
    int previousColumn = 0;
    // Where the caret was last put, in view pixels; repainting it there erases it.
    QRect caretRect;
};

} // namespace zwwidgets
