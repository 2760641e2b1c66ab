#pragma once

#include <QList>
#include <QStringView>

#include <cstddef>

namespace ravo {

// Where the lines of a text went in a later version of it, found from the two texts
// alone (the breakpoint store moves the lines stored for a file on disk onto the
// unsaved text an editor shows). Lines are compared by a key of their text.
namespace LineMatch {

size_t key(QStringView line);

// The keys of the lines `lines` reads out: it is called with a function that takes
// each line in turn (an editor's line source, a reader of its text as it stands).
template<typename Lines>
QList<size_t> keys(const Lines &lines)
{
    QList<size_t> found;
    lines([&found](QStringView line) { found.append(key(line)); });
    return found;
}

// For each line of `before`, its line in `after`: the lines the two have in common,
// the most there can be in order, keep their own; between two of those, the lines that
// changed take the changed lines in order, and those beyond their count, which the
// change took out, have -1. Past a limit of differences (thousands of lines changed
// apart), the lines between the common start and end are matched by their place.
QList<int> follow(const QList<size_t> &before, const QList<size_t> &after);

} // namespace LineMatch
} // namespace ravo
