// The editors open on the files that the code generators and pyuic write: a text not
// saved yet is saved first, when the user says so, and a file written is shown again.
#include "part/nbpart_p.h"

#include "base/utils.h"
#include "editors/editor.h"
#include "editors/editors.h"

#include <QPointer>

namespace ravo {

bool NBPart::saveEditorOf(const QString &path, const QString &writing)
{
    Editors *editors = Editors::self();
    Editor *editor = editors ? editors->editorFor(path) : nullptr;
    if (!editor || !editor->isModified())
        return true;
    // The text shown and the one about to be written are both the user's: the generator
    // writes into the file only once it holds the text shown.
    const int answer = Utils::warning(tr("Warning"),
                                      tr("The file\n%1\nhas changes not saved yet, and %2.\nSave them first?")
                                          .arg(editor->fileName(), writing),
                                      tr("Save"), tr("Cancel"), QString(), 0, 1);
    return answer == 0 && editors->saveText(editor) && !editor->isModified();
}

void NBPart::reloadEditorOf(const QString &path)
{
    Editors *editors = Editors::self();
    QPointer<Editor> editor = editors ? editors->editorFor(path) : nullptr;
    // A text changed meanwhile is the user's: its editor asks about the file itself.
    if (!editor || editor->isModified())
        return;
    const Editor::LineSource before = editor->linesSnapshot();
    const int line = editor->cursorLine();
    const int column = editor->cursorColumn();
    // The breakpoints follow their lines as on every reload (keepReloadedBreakpoints);
    // the cursor goes with its line the same way.
    if (!editor->load(editor->fileName()) || !editor)
        return;
    const Editor::LineSource after = editor->linesSnapshot();
    const QList<int> moved = followLines(before, after);
    if (!editor)
        return;
    int to = placeOf(moved, line);
    // A line taken out at the end leaves the cursor on the last line.
    if (to < 0)
        after([&to](QStringView) { ++to; });
    editor->setCursorPosition(std::max(0, to), column);
}

} // namespace ravo
