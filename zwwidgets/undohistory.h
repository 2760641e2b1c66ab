#pragma once

#include "zwwidgets/editoraction.h"

#include <QList>

namespace zwwidgets {

// The groups of a document's undo history and the position between done and undone
// ones. It stores actions only; the document performs them.
class UndoHistory
{
public:
    static constexpr int Limit = 500;

    UndoHistory() = default;
    ~UndoHistory();
    UndoHistory(const UndoHistory &) = delete;
    UndoHistory &operator=(const UndoHistory &) = delete;

    int size() const { return int(m_groups.size()); }
    int position() const { return m_position; }
    bool canUndo() const { return m_position != 0; }
    bool canRedo() const { return m_position != size(); }
    void clear();

    // Drops the redo tail and the oldest groups beyond the limit, then appends a new
    // group, which is done and open.
    void openGroup(int line, int column);
    // The open group; null when none is open.
    EditorActionGroup *openedGroup() const { return m_open; }
    void closeGroup(int line, int column);

    // Steps back over the last done group and returns it; null when nothing is done.
    EditorActionGroup *stepBack();
    // Steps over the first undone group and returns it; null when nothing is undone.
    EditorActionGroup *stepForward();

    // Records an inverse `undo` of a change made outside every group, at the current
    // position: the done group before it restores the change first when undone, and the
    // undone group after it restores it first when redone, so both replay exact text.
    void recordBetweenGroups(const EditorAction &undo, int line, int column);

private:
    QList<EditorActionGroup *> m_groups;
    int m_position = 0;
    EditorActionGroup *m_open = nullptr;
};

} // namespace zwwidgets
