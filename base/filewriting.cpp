#include "base/filewriting.h"

#include "base/fileaccess.h"
#include "base/keptcopies.h"
#include "base/pathgate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo {

namespace {

using FileWriteFault::injected;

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

QByteArray fileNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Six random letters and digits, the varying part of a new file's name.
QByteArray randomNamePart()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray part(6, Qt::Uninitialized);
    for (char &c : part)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return part;
}

// `name` cut to at most `limit` bytes, at a character's boundary when it is UTF-8, so
// that the names made from it stay short whatever its length.
QByteArray shortenedName(const QByteArray &name, int limit)
{
    if (name.size() <= limit)
        return name;
    int end = limit;
    // A UTF-8 continuation byte (10xxxxxx) is not cut from the letter it belongs to.
    while (end > 0 && (uchar(name.at(end)) & 0xc0) == 0x80)
        --end;
    return name.left(end > 0 ? end : limit);
}

// The chunk each write call hands over, so the seam sees a long text in several steps.
constexpr qint64 chunkSize = 65536;

// Writes all of `bytes` from `offset` on; the error number, or 0. With `sizeBefore`, the
// file's size before the write, the file is looked at after each piece: any other size
// than the write makes is another program's append or cut (fileChangedMeanwhile).
int writeAt(int fd, const char *data, qint64 size, qint64 offset, FileWriteFault::Step step, qint64 sizeBefore = -1)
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
        struct stat info;
        if (sizeBefore >= 0 && ::fstat(fd, &info) != 0)
            return errno;
        if (sizeBefore >= 0 && info.st_size != qMax(sizeBefore, offset + done))
            return fileChangedMeanwhile;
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

// Reads the open file `fd` from its start, up to one byte more than `size`.
int readBack(int fd, qint64 size, QByteArray *bytes)
{
    bytes->resize(size + 1);
    qint64 got = 0;
    while (got < bytes->size()) {
        const ssize_t n = ::pread(fd, bytes->data() + got, size_t(bytes->size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += n;
    }
    bytes->truncate(got);
    return 0;
}

// Writes `bytes` over the contents of the open file `fd`, which held `old` and stands at
// `target`, gives it back `mode` (writing cleared the set-id bits, which the owner may
// set again), and makes sure that no other program wrote it meanwhile: the file has
// the size the writes make after each of them and before the cut, reads back as `bytes`
// once everything is written, kept its version since, and is still the file `target`
// names (not one renamed over it). The error number, fileChangedMeanwhile, or 0; `*written`: the
// version written.
int rewriteChecked(int fd, const QByteArray &target, const QByteArray &old, const QByteArray &bytes, mode_t mode,
                   FileVersion *written)
{
    if (const int error = writeAt(fd, bytes.constData(), bytes.size(), 0, FileWriteFault::Rewrite, old.size()))
        return error;
    // Longer: another program appended; shorter: it cut the file.
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return errno;
    if (info.st_size != qMax(old.size(), bytes.size()))
        return fileChangedMeanwhile;
    if (const int error = injected(FileWriteFault::Truncate))
        return error;
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return errno;
    if (const int error = injected(FileWriteFault::Sync))
        return error;
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    ::fchmod(fd, mode);
    if (::fstat(fd, &info) != 0)
        return errno;
    const FileVersion version = FileVersion::of(info);
    QByteArray back;
    if (const int error = readBack(fd, bytes.size(), &back))
        return error;
    if (back != bytes || ::fstat(fd, &info) != 0 || FileVersion::of(info) != version
        || FileVersion::ofPath(target) != version)
        return fileChangedMeanwhile;
    *written = version;
    return 0;
}

// Takes the disk space of a longer text before the old text is touched, so a full disk
// fails here. A file system that cannot reserve space lets the write find out.
int reserve(int fd, qint64 size)
{
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
        return 0;
    return errno;
}

// Names of new files are made short, so that a name of the longest kind still has
// room for what is added to it.
constexpr int shortNameBytes = 64;

// The start of the hidden name of a new entry beside `path`; a random part completes it.
QByteArray hiddenStemBeside(const QByteArray &path)
{
    return PathGate::folderOf(path) + "/." + shortenedName(fileNameOf(path), shortNameBytes) + '.';
}

// Writes `old` to a new file of the cache folder named after `target`, its record made
// first and held in `record` (`bytes` are what will be written); its path, or an empty
// string with `error` set and `errorPath` naming the file it was about.
QString keepCopy(const QByteArray &target, const QByteArray &old, const QByteArray &bytes, HeldRecord *record,
                 int *error, QByteArray *errorPath)
{
    const QByteArray folder = QFile::encodeName(keptCopiesFolder());
    *errorPath = folder;
    *error = PathGate::makeFolders(keptCopiesFolder());
    if (*error)
        return QString();
    const QByteArray stem = folder + '/' + shortenedName(fileNameOf(target), shortNameBytes) + '.';
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray copy = stem + randomNamePart();
        *errorPath = copy;
        // Without its record a copy left by a crash could never be told stale, so the
        // record comes first.
        *error = injected(FileWriteFault::Record);
        if (*error)
            return QString();
        if (!KeptCopies::record(QFile::decodeName(copy), target, old, bytes, record)) {
            if (errno == EEXIST)
                continue;
            *error = errno ? errno : EIO;
            return QString();
        }
        *error = injected(FileWriteFault::KeepCopy);
        const int fd = *error ? -1 : ::open(copy.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && !*error && errno == EEXIST) {
            record->remove();
            continue;
        }
        if (fd < 0 && !*error)
            *error = errno;
        if (!*error)
            *error = writeAt(fd, old.constData(), old.size(), 0, FileWriteFault::KeepCopy);
        if (!*error)
            *error = syncAndMeasure(fd, old.size());
        if (fd >= 0 && ::close(fd) != 0 && !*error)
            *error = errno;
        if (*error) {
            if (fd >= 0)
                ::unlink(copy.constData());
            record->remove();
            return QString();
        }
        return QFile::decodeName(copy);
    }
    *error = EEXIST;
    return QString();
}

// Opens a file made read-only for writing as its owner may: with the owner's write
// permission added for the open and taken back at once (an open file stays writable).
int openAsOwner(const QByteArray &target)
{
    struct stat info;
    if (::stat(target.constData(), &info) != 0)
        return -1;
    if (info.st_uid != ::geteuid()) {
        errno = EACCES;
        return -1;
    }
    if (::chmod(target.constData(), (info.st_mode & 07777) | S_IWUSR) != 0)
        return -1;
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    const int openError = errno;
    if (fd >= 0)
        ::fchmod(fd, info.st_mode & 07777);
    else
        ::chmod(target.constData(), info.st_mode & 07777);
    errno = openError;
    return fd;
}

// Whether the file at `target` is still the version a save was given (any, for none).
bool stillExpected(const QByteArray &target, const FileVersion &expected)
{
    return expected.isNull() || FileVersion::ofPath(target) == expected;
}

FileWriteResult rewriteInPlace(const QByteArray &target, const QByteArray &bytes, const FileVersion &expected)
{
    FileWriteResult result;
    int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = openAsOwner(target);
    if (fd < 0) {
        result.error = errno;
        if (result.error == ENAMETOOLONG)
            result.refusedName = QFile::decodeName(target);
        return result;
    }
    struct stat info;
    QByteArray old;
    if (::fstat(fd, &info) != 0)
        result.error = errno;
    if (!result.error)
        result.error = readAll(fd, &old);
    QString copy;
    HeldRecord record;
    QByteArray copyPath;
    if (!result.error) {
        copy = keepCopy(target, old, bytes, &record, &result.error, &copyPath);
        if (result.error)
            result.copyFolder = keptCopiesFolder();
    }
    if (result.error == ENAMETOOLONG)
        result.refusedName = QFile::decodeName(copyPath);
    // The last look before the file is touched: what another program wrote since the
    // editor read it stays.
    if (!result.error && !stillExpected(target, expected))
        result.error = fileChangedMeanwhile;
    if (!result.error && bytes.size() > old.size())
        result.error = reserve(fd, bytes.size());
    if (!result.error) {
        result.error = rewriteChecked(fd, target, old, bytes, info.st_mode & 07777, &result.written);
        // Another program's bytes are in the file now: nothing is put back over them.
        if (result.error && result.error != fileChangedMeanwhile) {
            replaceContent(fd, old);
            ::fchmod(fd, info.st_mode & 07777);
        }
        // The copy holds the old contents until the new ones are known to be whole.
        if (result.error)
            result.keptCopy = copy;
    } else if (!copy.isEmpty()) {
        QFile::remove(copy);
        record.remove();
    }
    if (::close(fd) != 0 && !result.error) {
        result.error = errno;
        result.keptCopy = copy;
    }
    if (!result.error && !injected(FileWriteFault::DropCopy)) {
        QFile::remove(copy);
        record.remove();
    }
    return result;
}

// The records of the new files of saves under way: twelve letters and digits, the text
// starting with this line.
const QByteArray temporaryRecordMark = "Zarnwick: the new file of a save\n";
const QRegularExpression temporaryRecordName(QStringLiteral("^[A-Za-z0-9]{12}$"));

QString temporaryRecordsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Zarnwick/saving");
}

bool createTemporaryRecord(HeldRecord *record)
{
    const QByteArray folder = QFile::encodeName(temporaryRecordsFolder());
    if (PathGate::makeFolders(temporaryRecordsFolder()) != 0)
        return false;
    for (int tries = 0; tries < 100; ++tries) {
        if (record->create(folder + '/' + randomNamePart() + randomNamePart()))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

QString FileWriteResult::reason() const
{
    if (!error)
        return QString();
    // A file rewritten in place is written before it is found changed.
    if (error == fileChangedMeanwhile && !keptCopy.isEmpty())
        return QCoreApplication::translate("ravo::FileWriteResult",
                                           "Another program changed the file while it was written in place, so it "
                                           "may hold parts of both versions.");
    if (error == fileChangedMeanwhile)
        return QCoreApplication::translate("ravo::FileWriteResult",
                                           "Another program changed the file while it was saved; its version was "
                                           "left as it is.");
    QString reason = PathGate::reason(error);
    if (error == ENAMETOOLONG && !refusedName.isEmpty()) {
        // The name at fault: a name longer than a folder takes, else the whole path.
        const QByteArray native = QFile::encodeName(refusedName);
        const QByteArray name = fileNameOf(native);
        const long most = ::pathconf(QFile::encodeName(QFileInfo(refusedName).path()).constData(), _PC_NAME_MAX);
        const bool nameAtFault = name.size() > (most > 0 ? most : NAME_MAX);
        reason += QLatin1Char('\n')
            + (nameAtFault ? QCoreApplication::translate("ravo::FileWriteResult", "The name\n%1\nhas %2 bytes.")
                                 .arg(QFile::decodeName(name))
                                 .arg(name.size())
                           : QCoreApplication::translate("ravo::FileWriteResult", "The path\n%1\nhas %2 bytes.")
                                 .arg(refusedName)
                                 .arg(native.size()));
    }
    return reason;
}

QString FileWriteResult::message() const
{
    if (!copyFolder.isEmpty())
        return QCoreApplication::translate("ravo::FileWriteResult",
                                           "A copy of its old contents, needed to write it in place, could not be "
                                           "made in the folder\n%1\n%2")
            .arg(copyFolder, reason());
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
    : m_target(PathGate::writeTarget(path))
    , m_refusal(PathGate::refusalOf(path))
{
    struct stat info;
    if (!m_target.isEmpty() && ::stat(m_target.constData(), &info) == 0) {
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

bool ReplacingFile::fail(int error, const QByteArray &path)
{
    m_error = error;
    m_errorPath = path;
    cancel();
    return false;
}

bool ReplacingFile::open()
{
    cancel();
    if (m_target.isEmpty())
        return fail(m_refusal, m_target);
    const QByteArray folder = PathGate::folderOf(m_target);
    const QByteArray name = fileNameOf(m_target);
    // A name the folder cannot take fails here, before anything is written.
    const long most = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (most > 0 && name.size() > most)
        return fail(ENAMETOOLONG, m_target);
    const QByteArray stem = hiddenStemBeside(m_target);
    // The record comes first; where the cache takes none, or a record could not be
    // written, the save goes on without one, and a crash's file stays.
    bool recorded = createTemporaryRecord(&m_record);
    const auto record = [&](const QByteArray &text) {
        if (recorded && !m_record.write(text)) {
            m_record.remove();
            recorded = false;
        }
    };
    for (int tries = 0; tries < 100 && m_fd < 0; ++tries) {
        m_temporary = stem + randomNamePart();
        record(temporaryRecordMark + m_temporary + '\n');
        if (const int error = injected(FileWriteFault::Open))
            return fail(error, m_temporary);
        m_fd = ::open(m_temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int error = m_fd < 0 ? errno : 0;
        // The name is someone else's: the record names it no more.
        if (error == EEXIST)
            record(temporaryRecordMark + '\n');
        if (error != 0 && error != EEXIST) {
            const QByteArray path = m_temporary;
            m_temporary.clear();
            return fail(error, path);
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return fail(EEXIST, stem);
    }
    // Only with its inode does the record let a later clean-up remove the file.
    struct stat info;
    if (::fstat(m_fd, &info) == 0)
        record(temporaryRecordMark + m_temporary + '\n' + QByteArray::number(quint64(info.st_dev)) + ' '
               + QByteArray::number(quint64(info.st_ino)) + '\n');
    m_written = 0;
    m_error = 0;
    return true;
}

bool ReplacingFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return false;
    if (const int error = writeAt(m_fd, data, size, m_written, FileWriteFault::Write))
        return fail(error, m_temporary);
    m_written += size;
    return true;
}

void ReplacingFile::setMode(mode_t mode)
{
    m_mode = mode & 07777;
}

void ReplacingFile::setNoReplace()
{
    m_noReplace = true;
}

void ReplacingFile::setExpected(const FileVersion &version)
{
    m_expected = version;
}

bool ReplacingFile::commit()
{
    if (m_fd < 0)
        return false;
    if (const int error = syncAndMeasure(m_fd, m_written))
        return fail(error, m_temporary);
    // Changing the owner needs privileges, the group a membership in it: what is
    // refused stays ours. The mode comes after, since a change of owner clears the
    // set-id bits.
    if (m_keepOwner) {
        [[maybe_unused]] const bool owned =
            ::fchown(m_fd, m_owner, m_group) == 0 || ::fchown(m_fd, uid_t(-1), m_group) == 0;
    }
    // The file was made for its owner alone: without its mode it would change the file's.
    if (const int error = injected(FileWriteFault::Mode))
        return fail(error, m_temporary);
    if (::fchmod(m_fd, m_mode) != 0)
        return fail(errno, m_temporary);
    struct stat info;
    if (::fstat(m_fd, &info) != 0)
        return fail(errno, m_temporary);
    const FileVersion version = FileVersion::of(info);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno, m_temporary);
    if (const int error = injected(FileWriteFault::Commit))
        return fail(error, m_target);
    // The last look before the rename: what another program wrote since the editor
    // read it stays, and this file goes.
    if (!stillExpected(m_target, m_expected))
        return fail(fileChangedMeanwhile, m_target);
    const int renamed = m_noReplace ? renameWithoutReplacing(m_temporary, m_target)
                                    : ::rename(m_temporary.constData(), m_target.constData()) == 0 ? 0 : errno;
    if (renamed != 0)
        return fail(renamed, m_target);
    m_temporary.clear();
    m_record.remove();
    m_version = version;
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
    m_record.remove();
}

namespace {

// Whether `path` has the shape of a save's new file: ".NAME." and six letters and
// digits, NAME cut as the save cuts it.
bool newFileShape(const QByteArray &path)
{
    const QByteArray name = fileNameOf(path);
    const qsizetype stem = name.size() - 7;
    return name.startsWith('.') && stem > 1 && stem <= shortNameBytes + 1 && name.at(stem) == '.'
        && std::all_of(name.end() - 6, name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The new files that crashed saves left (in `folder`, or anywhere when it is empty),
// each removed only when its record names it and it is the very file the save made: of
// a new file's shape, ours, and of the inode recorded. Any other record is dropped and
// what it names stays: a crash before the inode was noted leaves the new file.
void removeCrashedTemporaries(const QByteArray &folder)
{
    const QDir records(temporaryRecordsFolder());
    for (const QString &name : records.entryList(QDir::Files | QDir::Hidden)) {
        HeldRecord record;
        if (!temporaryRecordName.match(name).hasMatch() || !record.take(QFile::encodeName(records.filePath(name))))
            continue; // someone else's, or a save under way
        const QByteArray text = record.read();
        if (text.isEmpty()) {
            // Being made this instant, or cut short by a crash.
            if (record.age() > 60)
                record.remove();
            continue;
        }
        if (!text.startsWith(temporaryRecordMark))
            continue;
        const QList<QByteArray> lines = text.mid(temporaryRecordMark.size()).split('\n');
        const QByteArray temporary = lines.value(0);
        if (!folder.isEmpty() && PathGate::folderOf(temporary) != folder)
            continue;
        struct stat info;
        if (::lstat(temporary.constData(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                record.remove();
            continue;
        }
        const QList<QByteArray> ids = lines.value(1).split(' ');
        const bool made = ids.size() == 2 && ids.at(0) == QByteArray::number(quint64(info.st_dev))
            && ids.at(1) == QByteArray::number(quint64(info.st_ino));
        if (made && newFileShape(temporary) && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(temporary.constData());
        record.remove();
    }
}

// Writes `bytes` to the new file and commits it; the result of that. `*opened`: whether
// the new file was made.
FileWriteResult writeThrough(ReplacingFile &file, const QByteArray &bytes, bool *opened = nullptr)
{
    FileWriteResult result;
    const bool made = file.open();
    if (made && file.write(bytes))
        file.commit();
    if (opened)
        *opened = made;
    result.error = file.error();
    result.written = file.written();
    if (result.error == ENAMETOOLONG)
        result.refusedName = QFile::decodeName(file.errorPath());
    return result;
}

FileWriteResult writeWhole(ReplacingFile &file, const QByteArray &bytes, const FileVersion &expected)
{
    // A new file would be a new inode, and one that could not be given the old owner
    // and group would change them: a file made read-only (written over only after the
    // user said so), or one whose owner and group a new file could not keep, is
    // rewritten in place (the crash-safe way) when we may write it.
    const FileAccess::Credentials me = FileAccess::Credentials::current();
    struct stat old;
    const bool exists = ::stat(file.target().constData(), &old) == 0 && S_ISREG(old.st_mode);
    const bool writable = exists && FileAccess::writeOverRefusal(old, me) == 0;
    if (writable && (FileAccess::writeProtected(old, me) || !FileAccess::ownershipKeepable(old, me)))
        return rewriteInPlace(file.target(), bytes, expected);
    file.setExpected(expected);
    bool opened = false;
    const FileWriteResult result = writeThrough(file, bytes, &opened);
    // The folder refused the new file; a file we may write is rewritten in place.
    const bool folderRefused = result.error == EACCES || result.error == EPERM || result.error == EROFS;
    if (!opened && folderRefused && file.errorPath() != file.target() && writable)
        return rewriteInPlace(file.target(), bytes, expected);
    return result;
}

// After a whole write of the file `target`: what crashed saves of it left behind goes,
// but a copy that holds other text stays, as it may be the only whole version.
void dropLeftovers(const QString &path, const QByteArray &target, const QByteArray &bytes)
{
    KeptCopies::dropWhole(path, bytes);
    removeCrashedTemporaries(PathGate::folderOf(target));
}

} // namespace

int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    int error = injected(FileWriteFault::NoReplace);
    if (error == 0)
        error = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // A file system without that rename: a second name, which never replaces, then the
    // old name goes. A link is linked as itself, not followed.
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) == 0) {
        if (::unlink(from.constData()) == 0)
            return 0;
        error = errno;
        ::unlink(to.constData());
        return error;
    }
    if (errno == EEXIST)
        return EEXIST;
    // No step here gives a name without replacing what may come to stand there: a look
    // and a rename would replace an entry made between the two.
    struct stat info;
    if (::lstat(to.constData(), &info) == 0)
        return EEXIST;
    return EOPNOTSUPP;
}

int replaceWithLink(const QByteArray &path, const QByteArray &text)
{
    const QByteArray stem = hiddenStemBeside(path);
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray temporary = stem + randomNamePart();
        if (::symlink(text.constData(), temporary.constData()) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (::rename(temporary.constData(), path.constData()) == 0)
            return 0;
        const int error = errno;
        ::unlink(temporary.constData());
        return error;
    }
    return EEXIST;
}

FileWriteResult writeFileBytes(const QString &path, const QByteArray &bytes, const FileVersion &expected)
{
    ReplacingFile file(path);
    const FileWriteResult result = writeWhole(file, bytes, expected);
    if (result.ok())
        dropLeftovers(path, file.target(), bytes);
    return result;
}

FileWriteResult writeNewFile(const QString &path, const QByteArray &bytes)
{
    ReplacingFile file(path);
    file.setNoReplace();
    const FileWriteResult result = writeThrough(file, bytes);
    if (result.ok())
        dropLeftovers(path, file.target(), bytes);
    return result;
}

void removeSaveLeftovers()
{
    removeCrashedTemporaries(QByteArray());
    KeptCopies::removeStale();
}

QString keptCopiesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Zarnwick/kept");
}

} // namespace ravo
