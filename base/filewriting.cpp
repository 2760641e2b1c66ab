#include "base/filewriting.h"

#include "base/fileaccess.h"
#include "base/keptcopies.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo {

namespace {

FileWriteFault::Hook &faultHook()
{
    static FileWriteFault::Hook hook;
    return hook;
}

// The error the test seam puts in place of a step; 0 for none.
int injected(FileWriteFault::Step step)
{
    const FileWriteFault::Hook &hook = faultHook();
    return hook ? hook(step) : 0;
}

// A new file's mode: what open() with 0666 makes of it. The mask is read, not set and
// set back, since other threads may be making files meanwhile.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return 0666 & ~mode_t(std::strtoul(line.mid(6).trimmed().constData(), nullptr, 8));
        }
    }
    return 0644;
}

// The chunk each write call hands over, so the seam sees a long text in several steps.
constexpr qint64 chunkSize = 65536;

// Writes all of `bytes` from `offset` on; the error number, or 0.
int writeAt(int fd, const char *data, qint64 size, qint64 offset, FileWriteFault::Step step)
{
    qint64 done = 0;
    while (done < size) {
        if (const int error = injected(step))
            return error;
        const ssize_t n = ::pwrite(fd, data + done, size_t(qMin(size - done, chunkSize)), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int readAll(int fd, QByteArray *bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        bytes->append(buffer, n);
    }
}

int syncAndMeasure(int fd, qint64 size)
{
    if (const int error = injected(FileWriteFault::Sync))
        return error;
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    // What arrived, not what the calls said: a short file is no success.
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return errno;
    return info.st_size == size ? 0 : EIO;
}

// The content of the open file becomes `bytes`; the error number, or 0.
int replaceContent(int fd, const QByteArray &bytes)
{
    if (const int error = writeAt(fd, bytes.constData(), bytes.size(), 0, FileWriteFault::Rewrite))
        return error;
    if (const int error = injected(FileWriteFault::Truncate))
        return error;
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return errno;
    return syncAndMeasure(fd, bytes.size());
}

// Takes the disk space of a longer text before the old text is touched, so a full disk
// fails here. A file system that cannot reserve space lets the write find out.
int reserve(int fd, qint64 size)
{
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
        return 0;
    return errno;
}

// Writes `old` to a new file of the cache folder named after `target`, with its record
// (`bytes` are what will be written); its path, or an empty string with `error` set.
QString keepCopy(const QByteArray &target, const QByteArray &old, const QByteArray &bytes, int *error)
{
    const QString folder = keptCopiesFolder();
    if (!QDir().mkpath(folder)) {
        *error = EACCES;
        return QString();
    }
    QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/')) + QFileInfo(QFile::decodeName(target)).fileName().toUtf8()
        + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return QString();
    }
    // Without its record a copy left by a crash could never be told stale.
    if (!KeptCopies::record(QFile::decodeName(pattern), target, old, bytes))
        *error = EIO;
    if (!*error)
        *error = injected(FileWriteFault::KeepCopy);
    if (!*error)
        *error = writeAt(fd, old.constData(), old.size(), 0, FileWriteFault::KeepCopy);
    if (!*error)
        *error = syncAndMeasure(fd, old.size());
    if (::close(fd) != 0 && !*error)
        *error = errno;
    if (*error) {
        KeptCopies::drop(QFile::decodeName(pattern));
        return QString();
    }
    return QFile::decodeName(pattern);
}

FileWriteResult rewriteInPlace(const QByteArray &target, const QByteArray &bytes)
{
    FileWriteResult result;
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat info;
    QByteArray old;
    if (::fstat(fd, &info) != 0)
        result.error = errno;
    if (!result.error)
        result.error = readAll(fd, &old);
    QString copy;
    if (!result.error)
        copy = keepCopy(target, old, bytes, &result.error);
    if (!result.error && bytes.size() > old.size())
        result.error = reserve(fd, bytes.size());
    if (!result.error) {
        result.error = replaceContent(fd, bytes);
        if (result.error) {
            replaceContent(fd, old);
            result.keptCopy = copy;
        }
        // Writing cleared the set-id bits, which the owner may set again.
        ::fchmod(fd, info.st_mode & 07777);
    } else if (!copy.isEmpty()) {
        KeptCopies::drop(copy);
    }
    if (::close(fd) != 0 && !result.error) {
        result.error = errno;
        result.keptCopy = copy;
    }
    if (!result.error && !injected(FileWriteFault::DropCopy))
        KeptCopies::drop(copy);
    return result;
}

} // namespace

QString FileWriteResult::reason() const
{
    return error ? qt_error_string(error) : QString();
}

QString FileWriteResult::message() const
{
    if (keptCopy.isEmpty())
        return reason();
    return QCoreApplication::translate("ravo::FileWriteResult", "%1\nThe old contents were kept in\n%2")
        .arg(reason(), keptCopy);
}

QString FileWriteResult::richText(const QString &message)
{
    return message.isEmpty() ? QString()
                             : QStringLiteral("<br>") + message.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

ReplacingFile::ReplacingFile(const QString &path)
    : m_target(QFile::encodeName(path))
{
    // A link is followed, so the file it names is replaced and the link stays.
    struct stat info;
    if (::lstat(m_target.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        m_target = QFile::encodeName(resolved.isEmpty() ? QFileInfo(path).symLinkTarget() : resolved);
    }
    if (::stat(m_target.constData(), &info) == 0) {
        m_mode = info.st_mode & 07777;
        m_keepOwner = true;
        m_owner = info.st_uid;
        m_group = info.st_gid;
    } else {
        m_mode = newFileMode();
    }
}

ReplacingFile::~ReplacingFile()
{
    cancel();
}

bool ReplacingFile::fail(int error)
{
    m_error = error;
    cancel();
    return false;
}

bool ReplacingFile::open()
{
    const int slash = m_target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : m_target.left(qMax(slash, 1));
    const QByteArray name = m_target.mid(slash + 1);
    m_temporary = folder + "/." + name + ".XXXXXX";
    if (const int error = injected(FileWriteFault::Open))
        return fail(error);
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_temporary.clear();
        return fail(errno);
    }
    m_written = 0;
    m_error = 0;
    return true;
}

bool ReplacingFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return false;
    if (const int error = writeAt(m_fd, data, size, m_written, FileWriteFault::Write))
        return fail(error);
    m_written += size;
    return true;
}

void ReplacingFile::setMode(mode_t mode)
{
    m_mode = mode & 07777;
}

bool ReplacingFile::commit()
{
    if (m_fd < 0)
        return false;
    if (const int error = syncAndMeasure(m_fd, m_written))
        return fail(error);
    // Changing the owner needs privileges, the group a membership in it: what is
    // refused stays ours. The mode comes after, since a change of owner clears the
    // set-id bits.
    if (m_keepOwner) {
        [[maybe_unused]] const bool owned =
            ::fchown(m_fd, m_owner, m_group) == 0 || ::fchown(m_fd, uid_t(-1), m_group) == 0;
    }
    ::fchmod(m_fd, m_mode);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        m_fd = -1;
        return fail(errno);
    }
    if (const int error = injected(FileWriteFault::Commit))
        return fail(error);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return fail(errno);
    m_temporary.clear();
    return true;
}

void ReplacingFile::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

namespace {

// The new files of saves that never finished, beside `target`: ".NAME.XXXXXX", ours,
// and older than any save takes.
void removeStaleTemporaries(const QByteArray &target)
{
    const QFileInfo info(QFile::decodeName(target));
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-600);
    const QFileInfoList found = QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : found) {
        const QString name = entry.fileName();
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix) && entry.ownerId() == ::geteuid()
            && entry.lastModified() < limit
            && std::all_of(name.end() - 6, name.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            QFile::remove(entry.filePath());
    }
}

FileWriteResult writeWhole(ReplacingFile &file, const QByteArray &bytes)
{
    FileWriteResult result;
    // A new file that could not be given the old owner and group would change them:
    // a file we may write is rewritten in place (the crash-safe way) instead.
    struct stat old;
    if (::stat(file.target().constData(), &old) == 0 && S_ISREG(old.st_mode)
        && !FileAccess::ownershipKeepable(old, FileAccess::Credentials::current())
        && ::access(file.target().constData(), W_OK) == 0)
        return rewriteInPlace(file.target(), bytes);
    if (file.open()) {
        if (file.write(bytes))
            file.commit();
        result.error = file.error();
        return result;
    }
    result.error = file.error();
    // The folder refused the new file; a file we may write is rewritten in place.
    struct stat info;
    const bool folderRefused = result.error == EACCES || result.error == EPERM || result.error == EROFS;
    if (folderRefused && ::stat(file.target().constData(), &info) == 0 && S_ISREG(info.st_mode)
        && ::access(file.target().constData(), W_OK) == 0)
        return rewriteInPlace(file.target(), bytes);
    return result;
}

} // namespace

FileWriteResult writeFileBytes(const QString &path, const QByteArray &bytes)
{
    ReplacingFile file(path);
    const FileWriteResult result = writeWhole(file, bytes);
    if (result.ok()) {
        // The file is whole now: what crashed saves of it left behind goes.
        KeptCopies::dropAll(path);
        removeStaleTemporaries(file.target());
    }
    return result;
}

QString keptCopiesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Zarnwick/kept");
}

namespace FileWriteFault {
void setHook(Hook hook)
{
    faultHook() = std::move(hook);
}
} // namespace FileWriteFault

} // namespace ravo
