#pragma once

#include "base/fileversion.h"
#include "editors/zweditor.h"

#include <QDateTime>

class QTimer;

namespace zwwidgets {
class TextDocument;
class TextEditor;
class TextEditorManager;
} // namespace zwwidgets

namespace ravo {

// The one text editor manager of all ZWEditors: null until the first editor makes it;
// never deleted.
zwwidgets::TextEditorManager *sharedTextEditorManager();

class ZWEditor::Private
{
public:
    // After the lines [first, oldEnd) became [first, newEnd): where markedLine, the
    // line marked current, stands now.
    void followMarkedLine(int first, int oldEnd, int newEnd);

    zwwidgets::TextEditor *textEditor = nullptr;
    // Deleted by the widget, as the document's last view.
    zwwidgets::TextDocument *document = nullptr;
    int markedLine = -1;
    QTimer *fileCheckTimer = nullptr;
    // The file whose changes are asked about; the version known of it is the widget's
    // (TextEditor::fileVersion: the one read, written, or allowed to be written over).
    QString watchedFile;
    // The file's time when the user last declined to reload it: the question waits
    // for a newer one. Saving still treats the file as changed on disk.
    QDateTime declinedModified;
    // The last save stopped at the user's "No" to another encoding.
    bool saveDeclined = false;

    // The watched file's version on disk now; null when there is no such file.
    FileVersion diskVersion() const;
};

} // namespace ravo
