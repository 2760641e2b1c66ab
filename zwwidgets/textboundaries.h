#pragma once

#include <QStringView>

namespace zwwidgets {

// Where the cursor may stand in a line: between user-perceived characters (the
// toolkit's grapheme boundaries), so that no move, delete or edit parts a surrogate pair
// or takes a combining mark or a joined emoji from its letter. A column beyond the end
// of the line is a boundary, and so is every column between two characters below
// U+0300 or of two other characters that never join: a line of such characters is
// stepped through without asking the toolkit.
namespace TextBoundaries {

// Whether `column` is a boundary known without asking the toolkit (both characters
// around it stand alone): the quick test of the functions below.
bool plainAt(QStringView text, int column);
// The boundary after `column` (column + 1 at or beyond the end).
int next(QStringView text, int column);
// The boundary before `column` (column - 1 beyond the end, 0 at the start).
int previous(QStringView text, int column);
// `column` when it is a boundary, else the boundary before it.
int snap(QStringView text, int column);
// Whether `column` stands between the halves of a surrogate pair.
inline bool partsPair(QStringView text, int column)
{
    return column > 0 && column < text.size() && text.at(column).isLowSurrogate()
        && text.at(column - 1).isHighSurrogate();
}

} // namespace TextBoundaries

} // namespace zwwidgets
