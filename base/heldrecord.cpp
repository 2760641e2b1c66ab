/*
 * Implements HeldRecord on a raw descriptor: create() and take() open the file and hold an
 * exclusive flock on it, which lasts until release() closes the descriptor, so a crash drops it.
 * Each of them releases whatever was held first, so one object holds at most one file. Writes go
 * through writeFrom(), which loops pwrite at explicit offsets until all bytes are down, and read()
 * gathers the whole file with pread.
 */
#include "base/heldrecord.h"

#include "base/filewritefault.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo {

HeldRecord::~HeldRecord()
{
    release();
}

bool HeldRecord::create(const QByteArray &path)
{
    release();
    // O_EXCL makes a taken name fail with EEXIST rather than reusing someone else's file; only the
    // owner may read or write it.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Nobody else holds a file just made: the lock cannot be refused.
    ::flock(fd, LOCK_EX);
    m_fd = fd;
    m_path = path;
    return true;
}

bool HeldRecord::take(const QByteArray &path)
{
    release();
    // O_NOFOLLOW makes a symbolic link under the record's name fail to open instead of leading to
    // another file.
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat opened;
    struct stat now;
    int error = FileWriteFault::injected(FileWriteFault::Take);
    // LOCK_NB makes a record held by a running save fail at once with EWOULDBLOCK instead of
    // waiting for that save to end.
    if (!error && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno;
    if (!error && (::fstat(fd, &opened) != 0 || ::lstat(path.constData(), &now) != 0))
        error = errno;
    // The lock must be on the file still under that name, not on one removed (and
    // perhaps made anew) meanwhile: the record opened is gone.
    if (!error && (opened.st_ino != now.st_ino || opened.st_dev != now.st_dev || !S_ISREG(opened.st_mode)))
        error = ENOENT;
    if (error) {
        ::close(fd);
        // close() may change errno, so the saved error is put back for the caller.
        errno = error;
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

// Not held: the calls on the descriptor fail with EBADF.
bool HeldRecord::write(const QByteArray &text, bool durable)
{
    // Truncating first and then writing from offset 0 leaves no tail of a longer old text.
    return ::ftruncate(m_fd, 0) == 0 && writeFrom(0, text, durable);
}

bool HeldRecord::append(const QByteArray &text, bool durable)
{
    struct stat info;
    // The offset is the current size, so the new text lands after what is there.
    return ::fstat(m_fd, &info) == 0 && writeFrom(info.st_size, text, durable);
}

bool HeldRecord::writeFrom(qint64 offset, const QByteArray &text, bool durable)
{
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(m_fd, text.constData() + done, size_t(text.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it is reported as EIO.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += n;
    }
    return !durable || ::fsync(m_fd) == 0;
}

QByteArray HeldRecord::read() const
{
    QByteArray text;
    if (m_fd < 0)
        return text;
    char buffer[4096];
    for (;;) {
        // Each read starts at the length gathered so far; the end or an error returns what was
        // read.
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, off_t(text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, n);
    }
}

qint64 HeldRecord::age() const
{
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return 0;
    // Last written at second 1000, now 1060: the age is 60.
    return qint64(std::time(nullptr)) - qint64(info.st_mtime);
}

void HeldRecord::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void HeldRecord::remove()
{
    if (m_fd >= 0)
        ::unlink(m_path.constData());
    release();
}

} // namespace ravo
