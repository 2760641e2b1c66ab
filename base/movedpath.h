#pragma once

#include "base/fileversion.h"

#include <QHash>
#include <QString>

namespace ravo {

// What the IDE's own moves and renames tell those that keep paths (the editors, the
// recent lists, the breakpoint store).
namespace MovedPath {

// Where `path` is once the entry at `from` (a file, or a folder with all it holds)
// moved to `to`: `to` for `from`, the same place below `to` for a path below `from`,
// and a null string for any other path. The paths are absolute and clean (no "/" at
// the end).
QString after(const QString &path, const QString &from, const QString &to);

// A file that a move to another file system copied: the version of the file it copied
// and the version of the copy. Whoever knew the one knows the other after the move.
struct CopiedVersion
{
    FileVersion original;
    FileVersion copy;
};
// By the copy's path.
using CopiedVersions = QHash<QString, CopiedVersion>;

} // namespace MovedPath
} // namespace ravo
