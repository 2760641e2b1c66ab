/*
 * Turns stat results into FileVersion values and compares them field by field. Two versions are
 * equal only when size, modification time to the nanosecond, inode and device all agree.
 */
#include "base/fileversion.h"

#include <sys/stat.h>

namespace ravo {

QDateTime FileVersion::modified() const
{
    if (isNull())
        return QDateTime();
    // Example: 12 seconds and 345678901 nanoseconds give 12345 milliseconds; the part below a
    // millisecond is dropped.
    return QDateTime::fromMSecsSinceEpoch(modifiedSeconds * 1000 + modifiedNanoseconds / 1000000);
}

bool FileVersion::operator==(const FileVersion &other) const
{
    return size == other.size && modifiedSeconds == other.modifiedSeconds
        && modifiedNanoseconds == other.modifiedNanoseconds && inode == other.inode && device == other.device;
}

FileVersion FileVersion::of(const struct stat &status)
{
    FileVersion version;
    version.size = status.st_size;
    version.modifiedSeconds = status.st_mtim.tv_sec;
    version.modifiedNanoseconds = status.st_mtim.tv_nsec;
    version.inode = status.st_ino;
    version.device = status.st_dev;
    return version;
}

FileVersion FileVersion::ofPath(const QByteArray &name)
{
    struct stat status;
    // Any stat failure, a missing file among them, yields the default version, whose size of -1
    // makes it null.
    return ::stat(name.constData(), &status) == 0 ? of(status) : FileVersion();
}

} // namespace ravo
