#pragma once

#include <QByteArray>
#include <QDateTime>

struct stat;

namespace ravo {

// One version of a file as the system describes it: another program's write,
// truncation or replacement changes at least one of these. What a read found or a
// save wrote, so that a change made since by someone else can be told.
struct FileVersion
{
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 inode = 0;
    quint64 device = 0;

    // No version: nothing known about the file.
    bool isNull() const { return size < 0; }
    // The modification time as the toolkit's file information gives it; none for no version.
    QDateTime modified() const;
    bool operator==(const FileVersion &other) const;
    bool operator!=(const FileVersion &other) const { return !(*this == other); }

    static FileVersion of(const struct stat &status);
    // The version of the file at `name` (links followed) now; null when there is none.
    static FileVersion ofPath(const QByteArray &name);
};

} // namespace ravo
