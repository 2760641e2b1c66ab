#include "base/wholefileread.h"

#include "base/pathgate.h"
#include "base/readablefile.h"

#include <QCoreApplication>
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

enum class ReadOutcome { Whole, Changed, Failed, Refused };

ReadOutcome failedWith(WholeFileRead *read, int error)
{
    read->error = qt_error_string(error);
    return ReadOutcome::Failed;
}

// One read of the file into `read`, its version the one it began with, each piece handed
// to `check` as it comes.
ReadOutcome readOnce(const QByteArray &name, WholeFileRead *read, const PieceCheck &check)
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
    const FileVersion before = FileVersion::of(status);
    // The bytes of an earlier read, torn, are not held beside those of this one.
    read->bytes.clear();
    // A byte beyond the size, so that the read which finds the end needs no more room;
    // where a check may refuse the file early, the room grows as the read goes, so that
    // a file refused is never held whole.
    QByteArray bytes(check ? qMin(before.size + 1, 4 * readPiece) : before.size + 1, Qt::Uninitialized);
    qint64 got = 0;
    bool refused = false;
    while (!refused) {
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
        refused = check && !check(QByteArrayView(bytes.constData() + got - n, n), got - n);
    }
    // The open file still as it began, and still the one under the name (not replaced
    // by a rename). More bytes than the size with nothing changed is a file whose size
    // the system does not tell (some under /proc).
    const bool steady = ::fstat(fd, &status) == 0 && FileVersion::of(status) == before;
    ::close(fd);
    const bool named = ::stat(name.constData(), &status) == 0 && FileVersion::of(status) == before;
    // What the check refused is the file's only when it held still meanwhile.
    if (refused)
        return steady && named ? ReadOutcome::Refused : ReadOutcome::Changed;
    bytes.truncate(got);
    read->bytes = std::move(bytes);
    read->version = before;
    return got >= before.size && steady && named ? ReadOutcome::Whole : ReadOutcome::Changed;
}

} // namespace

bool readWholeFile(const QString &path, WholeFileRead *read)
{
    return readWholeFile(path, read, PieceCheck());
}

bool readWholeFile(const QString &path, WholeFileRead *read, const PieceCheck &check)
{
    const QByteArray name = PathGate::nameOf(path);
    if (name.isEmpty()) {
        read->error = PathGate::reason(PathGate::refusalOf(path));
        return false;
    }
    for (int attempt = 1;; ++attempt) {
        const ReadOutcome outcome = readOnce(name, read, check);
        if (outcome == ReadOutcome::Whole)
            return true;
        if (outcome == ReadOutcome::Refused) {
            read->bytes.clear();
            read->version = FileVersion();
            return false;
        }
        if (outcome == ReadOutcome::Changed && attempt == readAttempts)
            read->error = QCoreApplication::translate("ravo::WholeFileRead", "It kept changing while it was read.");
        if (outcome == ReadOutcome::Failed || attempt == readAttempts) {
            // Bytes that are no version of the file are nobody's to use.
            read->bytes.clear();
            read->version = FileVersion();
            return false;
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
