/*
 * Owns a list of action groups and a position that splits done groups (before it) from undone ones
 * (after it). openGroup starts a new done group and holds it open until closeGroup records where
 * the cursor ended. stepBack and stepForward only move the position and return the group, which
 * the caller replays. recordBetweenGroups adds an action to the groups on both sides of the
 * position.
 */
#include "zwwidgets/undohistory.h"

namespace zwwidgets {

UndoHistory::~UndoHistory()
{
    clear();
}

void UndoHistory::clear()
{
    qDeleteAll(m_groups);
    m_groups.clear();
    m_position = 0;
    m_open = nullptr;
}

void UndoHistory::openGroup(int line, int column)
{
    while (size() > m_position)
        delete m_groups.takeLast();
    while (size() > Limit) {
        delete m_groups.takeFirst();
        // Each dropped oldest group was done, so the position moves down with it and stays between
        // the same groups.
        --m_position;
    }
    m_open = new EditorActionGroup;
    m_open->lineBefore = line;
    m_open->columnBefore = column;
    m_groups.append(m_open);
    ++m_position;
}

void UndoHistory::closeGroup(int line, int column)
{
    if (!m_open)
        return;
    m_open->lineAfter = line;
    m_open->columnAfter = column;
    m_open = nullptr;
}

EditorActionGroup *UndoHistory::stepBack()
{
    if (!canUndo())
        return nullptr;
    // Pre-decrement: with position 3, this returns group 2, the last done one, and leaves 2.
    return m_groups.at(--m_position);
}

EditorActionGroup *UndoHistory::stepForward()
{
    if (!canRedo())
        return nullptr;
    return m_groups.at(m_position++);
}

void UndoHistory::recordBetweenGroups(const EditorAction &undo, int line, int column)
{
    if (m_position > 0) {
        m_groups.at(m_position - 1)->actions.push_back(undo);
    } else {
        // With nothing done, an empty-range group holding just `undo` is put in front and counts
        // as done.
        auto *group = new EditorActionGroup{line, column, line, column, {undo}};
        m_groups.prepend(group);
        m_position = 1;
    }
    if (m_position < size())
        m_groups.at(m_position)->actions.push_back(undo);
}

} // namespace zwwidgets
