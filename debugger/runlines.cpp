/*
 * For each file of a run, keeps a snapshot of the lines the run started from, keyed by the file's
 * canonical path, and maps run-time line numbers onto the editor's current text. begin() snapshots
 * every open editor and listens to fileLoaded, so files opened later are snapshotted on their
 * first load. end() clears the snapshots and stops listening. line() answers directly while the
 * text is unchanged; otherwise it matches the snapshot to the current lines with LineMatch and
 * caches the result per editor and revision.
 */
#include "debugger/runlines.h"

#include "base/pathgate.h"
#include "editors/editors.h"
#include "part/linematch.h"

namespace ravo {

namespace {

QString fileKey(const Editor *editor)
{
    const QString file = editor->fileName();
    // An untitled editor gives an empty key, which take() skips, so line() never finds a snapshot
    // for it.
    return file.isEmpty() ? QString() : PathGate::canonical(file);
}

} // namespace

RunLines::RunLines(QObject *parent)
    : QObject(parent)
{
}

void RunLines::begin()
{
    // Calling end() first drops an earlier run's texts and keeps fileLoaded from being connected
    // twice.
    end();
    running = true;
    if (Editors *editors = Editors::self()) {
        const QList<Editor *> open = editors->editors();
        for (Editor *editor : open)
            take(editor);
        connect(editors, &Editors::fileLoaded, this, &RunLines::fileLoaded);
    }
}

void RunLines::end()
{
    running = false;
    texts.clear();
    if (Editors *editors = Editors::self())
        disconnect(editors, &Editors::fileLoaded, this, &RunLines::fileLoaded);
}

void RunLines::fileLoaded()
{
    if (Editors *editors = Editors::self()) {
        if (Editor *editor = editors->loadedEditor())
            take(editor);
    }
}

void RunLines::take(Editor *editor)
{
    // A text read again (another program changed the file) is not what runs: the
    // first text stays.
    const QString key = fileKey(editor);
    if (!running || key.isEmpty() || texts.contains(key))
        return;
    Text &text = texts[key];
    text.editor = editor;
    text.revision = editor->textRevision();
    text.lines = editor->linesSnapshot();
}

int RunLines::line(Editor *editor, int line)
{
    const auto found = texts.find(fileKey(editor));
    if (found == texts.end() || line < 0)
        return line;
    Text &text = found.value();
    if (text.editor == editor && text.revision == editor->textRevision())
        return line;
    // The match is redone only when the editor or its revision differs from the cached one, or
    // when the cached editor was destroyed and its QPointer went null.
    if (text.followedEditor != editor || text.followedRevision != editor->textRevision() || !text.followedEditor) {
        if (text.keys.isEmpty())
            text.keys = LineMatch::keys(text.lines);
        const auto shown = [editor](const std::function<void(QStringView)> &read) { editor->readLines(read); };
        text.followed = LineMatch::follow(text.keys, LineMatch::keys(shown));
        text.followedEditor = editor;
        text.followedRevision = editor->textRevision();
    }
    // A line past the text taken is none of its lines: the program knows better.
    return line < text.followed.size() ? text.followed.at(line) : line;
}

} // namespace ravo
