#pragma once

#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class QEvent;
class QListWidget;

namespace zwwidgets {

class TextEditor::Private
{
public:
    explicit Private(TextEditor *q, TextDocument *document);

    // One step of the completion cycle, forward (1) or back (-1).
    void cycleCompletion(int step);
    // Narrows the popup to the words that start with what was typed since it opened.
    void narrowPopup();
    void placePopup();
    bool popupEvent(QEvent *event);

    TextEditor *q;
    TextDocument *document;
    TextEditorManager *manager;
    TextView *view = nullptr;
    QString filePath;
    QString saveError;
    TextFileFormat format;

    int completionIndex = 0;
    QStringList completionCandidates;
    bool completionTracking = true;

    // The popup completion: the start of the word being completed, the text typed up to
    // the cursor, the entries shown and the words they are chosen from.
    QPoint popupStart;
    QString popupPrefix;
    QStringList popupMatches;
    QStringList popupWords;
    QListWidget *popup = nullptr;
};

} // namespace zwwidgets
