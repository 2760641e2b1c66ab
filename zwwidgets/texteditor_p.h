#pragma once

#include "base/fileversion.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/texteditorsearch.h"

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

    // Where a search from `start` looks: the whole text, or the user's selection (a
    // block as it shows on the screen).
    SearchScope searchScope(bool inSelection, QPoint start) const;

    // One step of the completion cycle, forward (1) or back (-1).
    void cycleCompletion(int step);
    // Narrows the popup to the words that start with what was typed since it opened.
    void narrowPopup();
    void placePopup();
    bool popupEvent(QEvent *event);
    // Where the word before the cursor starts on the cursor's line.
    QPoint wordStart() const;
    // The document's words are ready: the request that waited for them goes on, unless
    // the cursor left the word (the popup) or moved (the cycle) meanwhile.
    void wordsReady();

    TextEditor *q;
    TextDocument *document;
    TextEditorManager *manager;
    TextView *view = nullptr;
    QString filePath;
    QString saveError;
    bool saveFoundChange = false;
    int searchGaveUpLine = -1;
    TextFileFormat format;
    ravo::FileVersion version;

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

    // A request waiting for the document's words of a long text, which are counted off
    // the GUI thread: the popup for the word starting at waitingAt, or a step of the
    // cycle with the cursor at waitingAt.
    enum class Waiting { Nothing, Popup, Cycle };
    Waiting waiting = Waiting::Nothing;
    int waitingStep = 0;
    QPoint waitingAt;
};

} // namespace zwwidgets
