#pragma once

#include "editors/editor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace ravo {

// The texts a debugged program was started from. The program reports the lines of its
// files as they were when the run started (they were saved for it); the user may edit
// them while it runs. This finds those lines in the editors' texts as they stand: each
// text is taken at the start of the run (or when a file of it is first read during the
// run) and matched to the text shown by the same diff that moves the breakpoints of
// a file over an unsaved text (LineMatch), only once the text changed.
class RunLines : public QObject
{
    Q_OBJECT
public:
    explicit RunLines(QObject *parent = nullptr);

    // A run starts: the texts of the open editors are what it runs.
    void begin();
    // The run is over: the texts are forgotten.
    void end();

    // The line (from 0) of `editor`'s text that holds the line `line` (from 0) of its
    // file as the run started with it; -1 when edits took that line out.
    int line(Editor *editor, int line);

private:
    // Takes the text of the editor that just read its file, when its file has none yet.
    void fileLoaded();
    void take(Editor *editor);

    struct Text
    {
        QPointer<Editor> editor;
        quint64 revision = 0;
        Editor::LineSource lines;
        // Made when first needed: the keys of the lines taken, and where they went in
        // the editor's text at `followedRevision`.
        QList<size_t> keys;
        QPointer<Editor> followedEditor;
        quint64 followedRevision = 0;
        QList<int> followed;
    };
    QHash<QString, Text> texts;
    bool running = false;
};

} // namespace ravo
