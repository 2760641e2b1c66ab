#include "zwwidgets/filesaving.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zwwidgets {

namespace {

// Changing the owner needs privileges, the group a membership in it: what is refused
// stays ours, and QSaveFile already gave the file the old read and write permissions.
// Runs after the writes, and the mode after the owner, because both writing and a
// change of owner clear the set-id bits.
void keepIdentity(int fd, const struct stat &old)
{
    [[maybe_unused]] const bool owned =
        ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
    ::fchmod(fd, old.st_mode & 07777);
}

bool readAll(int fd, QByteArray *bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes->append(buffer, n);
    }
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool replaceContent(int fd, const QByteArray &bytes)
{
    return writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Takes the disk space of a longer text before the old text is touched, so a full disk
// fails here. A file system that cannot reserve space lets the write find out.
bool reserve(int fd, qint64 size)
{
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

bool saveInPlace(const QByteArray &nativePath, const QByteArray &bytes)
{
    const int fd = ::open(nativePath.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    QByteArray old;
    bool saved = false;
    if (::fstat(fd, &info) == 0 && readAll(fd, &old)
        && (bytes.size() <= old.size() || reserve(fd, bytes.size()))) {
        saved = replaceContent(fd, bytes);
        if (!saved)
            replaceContent(fd, old);
        // Writing cleared the set-id bits, which the owner may set again.
        ::fchmod(fd, info.st_mode & 07777);
    }
    return ::close(fd) == 0 && saved;
}

} // namespace

bool saveFileBytes(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // Follows a link, as QSaveFile does: the target is the file that is replaced.
    struct stat old;
    const bool exists = ::stat(native.constData(), &old) == 0;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The folder refused the temporary file; a file we may write is written in place.
        if (exists && S_ISREG(old.st_mode) && ::access(native.constData(), W_OK) == 0)
            return saveInPlace(native, bytes);
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    if (exists)
        keepIdentity(file.handle(), old);
    return file.commit();
}

} // namespace zwwidgets
