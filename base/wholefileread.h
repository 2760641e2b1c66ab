#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

// Reading a file whole while another program may write it. A file appended to,
// truncated, rewritten or replaced during the read gives bytes that are no version
// of it at all (a prefix cut mid-line, old bytes followed by new ones); such a read is
// told by the file's size, time and identity before and after it, and read again.
namespace ravo {

// One version of a file as the system describes it: another program's write,
// truncation or replacement changes at least one of these.
struct FileVersion
{
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 inode = 0;
    quint64 device = 0;

    // No version: the bytes read were not known to be the whole of any.
    bool isNull() const { return size < 0; }
    // The modification time as the toolkit's file information gives it; none for no version.
    QDateTime modified() const;
    bool operator==(const FileVersion &other) const;
    bool operator!=(const FileVersion &other) const { return !(*this == other); }
};

struct WholeFileRead
{
    QByteArray bytes;
    // The version the bytes are the whole of; null when the file changed during every
    // read tried, so the bytes may be torn.
    FileVersion version;
    // Why the file could not be opened or read.
    QString error;
};

// Reads the regular file `path` whole (opened as ReadableFile opens it). A read that
// ends short of the size the file had when it began, or after which the open file or
// the name shows another size, time or identity, is done again, a few times at most.
// False, with `error` set, when the file cannot be opened or read.
bool readWholeFile(const QString &path, WholeFileRead *read);

// A seam for tests: the hook is called on the reading thread after each piece of a
// read, with the bytes read so far, and may change the file before the read goes on.
namespace FileReadPause {
using Hook = std::function<void(qint64 bytesRead)>;
void setHook(Hook hook);
} // namespace FileReadPause

} // namespace ravo
