#pragma once

#include <QString>

#include <memory>
#include <vector>

class QPixmap;

namespace zwwidgets {

// One change to a document. Performing it turns it into its own inverse.
// In the inverse of a join or of a removed line, `length` keeps the line end that line
// had (TextLine::End + 1), so that undo gives it back; 0 lets a new line end as its
// neighbour.
// RemoveLines takes `length` whole lines at `line` in one action, so that deleting most
// of a long text is no million actions; its inverse InsertLines holds them in `taken`.
// The inverse of an action that took lines or joined two (InsertLines, InsertLine,
// SplitLine) holds in `taken` the marker pictures those lines had, which it gives back.
struct EditorAction
{
    enum Kind { Replace = 0, SplitLine = 1, JoinLines = 2, InsertLine = 3, RemoveLine = 4, RemoveLines = 5,
                InsertLines = 6 };
    // Lines still as read from a file stay in the text read, shared with no copy (first
    // writing tens of megabytes of fresh memory cost more than all else); lines changed
    // since are copied one after the other.
    struct TakenLines
    {
        struct Shape
        {
            qsizetype start = 0;
            int length = 0;
            quint8 end = 0;
            bool read = false;
        };
        QString read;
        QString copied;
        std::vector<Shape> shapes;
        // One per line taken (two for a join), null where a line had none; empty when
        // none had one.
        std::vector<const QPixmap *> indicators;
    };

    int kind = Replace;
    int line = 0;
    int column = 0;
    int length = 0;
    QString text;
    std::shared_ptr<const TakenLines> taken;

    static EditorAction replaceAction(int line, int column, int length, const QString &text)
    {
        return {Replace, line, column, length, text, {}};
    }
    static EditorAction insertAction(int line, int column, const QString &text)
    {
        return {Replace, line, column, 0, text, {}};
    }
    static EditorAction removeAction(int line, int column, int length)
    {
        return {Replace, line, column, length, QString(), {}};
    }
    static EditorAction splitAction(int line, int column) { return {SplitLine, line, column, 0, {}, {}}; }
    static EditorAction joinAction(int line) { return {JoinLines, line, 0, 0, {}, {}}; }
    static EditorAction insertLineAction(int line) { return {InsertLine, line, 0, 0, {}, {}}; }
    static EditorAction removeLineAction(int line) { return {RemoveLine, line, 0, 0, {}, {}}; }
    static EditorAction removeLinesAction(int line, int count) { return {RemoveLines, line, 0, count, {}, {}}; }
};

// One undo step: the cursor before and after it and the actions that lead the other
// way, the last one on top (performed first).
struct EditorActionGroup
{
    int lineBefore = 0;
    int columnBefore = 0;
    int lineAfter = 0;
    int columnAfter = 0;
    std::vector<EditorAction> actions;
};

} // namespace zwwidgets
