#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ravo {
class HeldRecord;
}

// The copies of old contents that a rewrite in place keeps in the cache folder until
// it is complete. Each copy has a record beside it ("COPY.target": the file's path,
// percent-encoded so that any name reads back, and the digests of its old contents and
// of those being written), made before the copy
// and held while the rewrite goes on, so that a copy a crash left behind can be told
// apart: stale when the file is whole (its old or its new contents), the only whole
// version when the file was left partial. A copy the user chose to keep stays for good.
namespace ravo::KeptCopies {

// Makes the record of `copy`, which will keep `old`, the contents of `target`, while
// `bytes` are written; false when it could not be made. With `held`, it stays held
// there until the rewrite is over.
bool record(const QString &copy, const QByteArray &target, const QByteArray &old, const QByteArray &bytes,
            HeldRecord *held = nullptr);

// Removes `copy` and its record.
void drop(const QString &copy);

// The copies kept for the file at `path` (links followed): the stale ones are removed,
// the others, which hold the only whole version of a file left partial, are returned.
// Copies of saves under way and those kept for good are left out.
QStringList onlyWholeVersions(const QString &path);

// Removes the copies kept for the file at `path` that hold `bytes`, which it was just
// written with, or the text that was being written then: the file is whole again.
void dropWhole(const QString &path, const QByteArray &bytes);

// A copy that could not be kept for good, and the system's reason.
struct Unkept
{
    QString copy;
    QString reason;
};

// The copies stay for good, no longer tied to their file: nothing removes them or
// names them again. Those that could not be marked so are returned.
QList<Unkept> keepForGood(const QStringList &copies);

// onlyWholeVersions for every file that has a record, so that stale copies go at
// start; copies without a record are left alone.
void removeStale();

} // namespace ravo::KeptCopies
