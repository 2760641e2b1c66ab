#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The copies of old contents that a rewrite in place keeps in the cache folder until
// it is complete. Each copy has a record beside it ("COPY.target": the file's path and
// the digests of its old contents and of those being written), made before the copy
// is written, so that a copy a crash left behind can be told apart: stale when the
// file is whole (its old or its new contents), the only whole version when the file
// was left partial.
namespace ravo::KeptCopies {

// Writes the record of `copy`, which keeps `old`, the contents of `target`, while
// `bytes` are written; false when it could not be written.
bool record(const QString &copy, const QByteArray &target, const QByteArray &old, const QByteArray &bytes);

// Removes `copy` and its record.
void drop(const QString &copy);

// The copies kept for the file at `path` (links followed): the stale ones are removed,
// the others, which hold the only whole version of a file left partial, are returned.
QStringList onlyWholeVersions(const QString &path);

// Removes every copy kept for the file at `path`, which was just written whole.
void dropAll(const QString &path);

// onlyWholeVersions for every file that has a record, so that stale copies go at
// start; copies without a record are left alone.
void removeStale();

} // namespace ravo::KeptCopies
