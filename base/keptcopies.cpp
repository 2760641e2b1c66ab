#include "base/keptcopies.h"

#include "base/filewriting.h"
#include "base/heldrecord.h"
#include "base/pathgate.h"
#include "base/readablefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace ravo::KeptCopies {

namespace {

const QString recordSuffix = QStringLiteral(".target");
// The last line of the record of a copy the user chose to keep.
const QByteArray keptForGood = "kept";
// The first line of a record: the file's path, percent-encoded after this mark so that
// a name holding a line break reads back. Records of earlier versions hold the path
// itself, always absolute, so they start with "/" instead.
const QByteArray encodedPathMark = "path ";

QByteArray pathLine(const QByteArray &path)
{
    return encodedPathMark + path.toPercentEncoding("/");
}

// The path a record's first line names; empty for a line of neither form.
QByteArray pathOfLine(const QByteArray &line)
{
    if (line.startsWith(encodedPathMark))
        return QByteArray::fromPercentEncoding(line.mid(encodedPathMark.size()));
    return line.startsWith('/') ? line : QByteArray();
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The digest of the file at `path`, read a piece at a time; empty when it is no regular
// file or cannot be read (a FIFO named by a record holds no one up).
QByteArray digestOfFile(const QString &path)
{
    QFile file;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!ReadableFile::open(&file, path) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// A record's digest line: a file of someone else's with that name has no such lines.
bool isDigest(const QByteArray &line)
{
    return line.size() == 64
        && std::all_of(line.begin(), line.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The real path of a file, or the path itself when it cannot be resolved.
QString realPath(const QString &path)
{
    const QString canonical = PathGate::canonical(path);
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// A copy recorded for a file, its record held meanwhile, with the digests of the
// file's whole versions: its old contents and those being written.
struct Copy
{
    QString path;
    QByteArrayList wholeDigests;
    std::unique_ptr<HeldRecord> record;
};

// The copies recorded for the file at `path` (links followed) that no save is making
// now and that are not kept for good.
std::vector<Copy> copiesOf(const QString &path)
{
    std::vector<Copy> copies;
    const QString target = realPath(path);
    const QDir folder(keptCopiesFolder());
    const QStringList records = folder.entryList({QLatin1Char('*') + recordSuffix}, QDir::Files);
    for (const QString &name : records) {
        auto record = std::make_unique<HeldRecord>();
        if (!record->take(QFile::encodeName(folder.filePath(name))))
            continue;
        const QList<QByteArray> lines = record->read().split('\n');
        const QByteArray recorded = pathOfLine(lines.value(0));
        if (lines.size() >= 3 && isDigest(lines.at(1)) && isDigest(lines.at(2)) && !lines.contains(keptForGood)
            && !recorded.isEmpty() && realPath(QFile::decodeName(recorded)) == target)
            copies.push_back({folder.filePath(name.chopped(recordSuffix.size())), lines.mid(1, 2), std::move(record)});
    }
    return copies;
}

void dropCopy(Copy &copy)
{
    QFile::remove(copy.path);
    copy.record->remove();
}

} // namespace

bool record(const QString &copy, const QByteArray &target, const QByteArray &old, const QByteArray &bytes,
            HeldRecord *held)
{
    HeldRecord own;
    HeldRecord &record = held ? *held : own;
    const QByteArray text = pathLine(target) + '\n' + digest(old) + '\n' + digest(bytes) + '\n';
    if (!record.create(QFile::encodeName(copy + recordSuffix)))
        return false;
    if (record.write(text, true))
        return true;
    const int error = errno;
    record.remove();
    errno = error;
    return false;
}

void drop(const QString &copy)
{
    QFile::remove(copy);
    QFile::remove(copy + recordSuffix);
}

QStringList onlyWholeVersions(const QString &path)
{
    QStringList whole;
    // The file is read once, when the first copy is found.
    bool looked = false;
    QByteArray nowDigest;
    for (Copy &copy : copiesOf(path)) {
        if (!looked) {
            looked = true;
            nowDigest = digestOfFile(path);
        }
        // Whole when it holds the old text (the rewrite never began, or the copy was
        // cut short) or the new one (only the copy's removal was missed).
        if (!QFileInfo::exists(copy.path) || (!nowDigest.isEmpty() && copy.wholeDigests.contains(nowDigest)))
            dropCopy(copy);
        else
            whole.append(copy.path);
    }
    return whole;
}

void dropWhole(const QString &path, const QByteArray &bytes)
{
    const QByteArray written = digest(bytes);
    for (Copy &copy : copiesOf(path)) {
        if (copy.wholeDigests.contains(written))
            dropCopy(copy);
    }
}

QList<Unkept> keepForGood(const QStringList &copies)
{
    QList<Unkept> unkept;
    for (const QString &copy : copies) {
        HeldRecord record;
        if (record.take(QFile::encodeName(copy + recordSuffix)) && record.append(keptForGood + '\n', true))
            continue;
        const int error = errno;
        // A copy whose record is gone is named and removed by nothing: it stays.
        if (error == ENOENT && QFileInfo::exists(copy))
            continue;
        unkept.append({copy, qt_error_string(error)});
    }
    return unkept;
}

void removeStale()
{
    const QDir folder(keptCopiesFolder());
    const QStringList records = folder.entryList({QLatin1Char('*') + recordSuffix}, QDir::Files);
    // Each file once, and none for the copies kept for good, which stay.
    QSet<QByteArray> targets;
    for (const QString &name : records) {
        QFile record;
        if (!ReadableFile::open(&record, folder.filePath(name)))
            continue;
        const QList<QByteArray> lines = record.readAll().split('\n');
        const QByteArray recorded = pathOfLine(lines.value(0));
        if (!recorded.isEmpty() && !lines.contains(keptForGood))
            targets.insert(recorded);
    }
    for (const QByteArray &target : std::as_const(targets))
        onlyWholeVersions(QFile::decodeName(target));
}

} // namespace ravo::KeptCopies
