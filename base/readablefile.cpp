/*
 * Opens only regular files for reading, by a path or by the system's bytes of a name, without ever
 * waiting on the entry. The type is checked by stat before the open and again by fstat on the
 * opened descriptor. A QString path is first turned into its system name by PathGate. open() hands
 * the descriptor to a QFile.
 */
#include "base/readablefile.h"

#include "base/pathgate.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::ReadableFile {

namespace {

int refusedWith(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return -1;
}

// Why a file of this type is not read.
QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return qt_error_string(EISDIR);
    return QCoreApplication::translate("ravo::ReadableFile", "It is not a regular file.");
}

} // namespace

int openDescriptor(const QString &path, QString *reason, qint64 *size)
{
    const QByteArray name = PathGate::nameOf(path);
    // An empty name means PathGate refused the path, and its refusal gives the reason.
    if (name.isEmpty())
        return refusedWith(reason, PathGate::reason(PathGate::refusalOf(path)));
    return openDescriptor(name, reason, size);
}

int openDescriptor(const QByteArray &name, QString *reason, qint64 *size)
{
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return refusedWith(reason, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return refusedWith(reason, notRegularReason(status.st_mode));
    // O_NONBLOCK keeps open() from waiting should the entry have become a FIFO or device since the
    // stat; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refusedWith(reason, qt_error_string(errno));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        // When fstat fails, `status` still holds the earlier stat's regular mode, so the reason is
        // fstat's errno. It is read into `why` before close() can change errno.
        const QString why = S_ISREG(status.st_mode) ? qt_error_string(errno) : notRegularReason(status.st_mode);
        ::close(fd);
        return refusedWith(reason, why);
    }
    // A regular file reads the same either way; the flag is dropped for the readers
    // that do not expect it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size)
        *size = status.st_size;
    return fd;
}

bool open(QFile *file, const QString &path, QString *reason)
{
    const int fd = openDescriptor(path, reason);
    if (fd < 0)
        return false;
    // On failure the descriptor is closed here and the reason becomes QFile's.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refusedWith(reason, file->errorString());
        return false;
    }
    return true;
}

} // namespace ravo::ReadableFile
