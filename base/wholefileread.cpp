#include "base/wholefileread.h"

#include "base/pathgate.h"
#include "base/readablefile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo {

namespace {

// Pieces small enough that a test can change the file between two of them.
constexpr qint64 readPiece = 1 << 20;
// A file still changing after so many reads is left to the caller.
constexpr int readAttempts = 3;

FileReadPause::Hook &pauseHook()
{
    static FileReadPause::Hook hook;
    return hook;
}

FileVersion versionOf(const struct stat &status)
{
    FileVersion version;
    version.size = status.st_size;
    version.modifiedSeconds = status.st_mtim.tv_sec;
    version.modifiedNanoseconds = status.st_mtim.tv_nsec;
    version.inode = status.st_ino;
    version.device = status.st_dev;
    return version;
}

enum class ReadOutcome { Whole, Changed, Failed };

ReadOutcome failedWith(WholeFileRead *read, int error)
{
    read->error = qt_error_string(error);
    return ReadOutcome::Failed;
}

// One read of the file into `read`, its version the one it began with.
ReadOutcome readOnce(const QByteArray &name, WholeFileRead *read)
{
    const int fd = ReadableFile::openDescriptor(name, &read->error);
    if (fd < 0)
        return ReadOutcome::Failed;
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return failedWith(read, error);
    }
    const FileVersion before = versionOf(status);
    // The bytes of an earlier read, torn, are not held beside those of this one.
    read->bytes.clear();
    // A byte beyond the size, so that the read which finds the end needs no more room.
    QByteArray bytes(before.size + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(got + qMax(got / 2, readPiece));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(qMin(bytes.size() - got, readPiece)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failedWith(read, error);
        }
        if (n == 0)
            break;
        got += n;
        if (const FileReadPause::Hook &hook = pauseHook())
            hook(got);
    }
    // The open file still as it began, and still the one under the name (not replaced
    // by a rename). More bytes than the size with nothing changed is a file whose size
    // the system does not tell (some under /proc).
    const bool steady = ::fstat(fd, &status) == 0 && versionOf(status) == before;
    ::close(fd);
    const bool named = ::stat(name.constData(), &status) == 0 && versionOf(status) == before;
    bytes.truncate(got);
    read->bytes = std::move(bytes);
    read->version = before;
    return got >= before.size && steady && named ? ReadOutcome::Whole : ReadOutcome::Changed;
}

} // namespace

QDateTime FileVersion::modified() const
{
    if (isNull())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(modifiedSeconds * 1000 + modifiedNanoseconds / 1000000);
}

bool FileVersion::operator==(const FileVersion &other) const
{
    return size == other.size && modifiedSeconds == other.modifiedSeconds
        && modifiedNanoseconds == other.modifiedNanoseconds && inode == other.inode && device == other.device;
}

bool readWholeFile(const QString &path, WholeFileRead *read)
{
    const QByteArray name = PathGate::nameOf(path);
    if (name.isEmpty()) {
        read->error = PathGate::reason(PathGate::refused);
        return false;
    }
    for (int attempt = 1;; ++attempt) {
        const ReadOutcome outcome = readOnce(name, read);
        if (outcome == ReadOutcome::Failed)
            return false;
        if (outcome == ReadOutcome::Whole)
            return true;
        if (attempt == readAttempts) {
            read->version = FileVersion();
            return true;
        }
    }
}

namespace FileReadPause {
void setHook(Hook hook)
{
    pauseHook() = std::move(hook);
}
} // namespace FileReadPause

} // namespace ravo
