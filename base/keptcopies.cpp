#include "base/keptcopies.h"

#include "base/filewriting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>

namespace ravo::KeptCopies {

namespace {

const QString recordSuffix = QStringLiteral(".target");

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray contentsOf(const QString &path, bool *read)
{
    QFile file(path);
    *read = file.open(QIODevice::ReadOnly);
    return *read ? file.readAll() : QByteArray();
}

// The real path of a file, or the path itself when it cannot be resolved.
QString realPath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

bool record(const QString &copy, const QByteArray &target, const QByteArray &old, const QByteArray &bytes)
{
    QFile file(copy + recordSuffix);
    const QByteArray text = target + '\n' + digest(old) + '\n' + digest(bytes) + '\n';
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

void drop(const QString &copy)
{
    QFile::remove(copy);
    QFile::remove(copy + recordSuffix);
}

// The copies recorded for the file at `path` (links followed), each with the digests
// of the file's whole versions: its old contents and those being written.
QList<QPair<QString, QByteArrayList>> copiesOf(const QString &path)
{
    QList<QPair<QString, QByteArrayList>> copies;
    const QString target = realPath(path);
    const QDir folder(keptCopiesFolder());
    const QStringList records = folder.entryList({QLatin1Char('*') + recordSuffix}, QDir::Files);
    for (const QString &name : records) {
        bool read = false;
        const QList<QByteArray> lines = contentsOf(folder.filePath(name), &read).split('\n');
        if (read && lines.size() >= 3 && realPath(QFile::decodeName(lines.at(0))) == target)
            copies.append({folder.filePath(name.chopped(recordSuffix.size())), lines.mid(1, 2)});
    }
    return copies;
}

QStringList onlyWholeVersions(const QString &path)
{
    QStringList whole;
    for (const auto &[copy, wholeDigests] : copiesOf(path)) {
        bool fileRead = false;
        const QByteArray now = contentsOf(path, &fileRead);
        // Whole when it holds the old text (the rewrite never began, or the copy was
        // cut short) or the new one (only the copy's removal was missed).
        if (!QFileInfo::exists(copy) || (fileRead && wholeDigests.contains(digest(now))))
            drop(copy);
        else
            whole.append(copy);
    }
    return whole;
}

void dropAll(const QString &path)
{
    for (const auto &entry : copiesOf(path))
        drop(entry.first);
}

void removeStale()
{
    const QDir folder(keptCopiesFolder());
    const QStringList records = folder.entryList({QLatin1Char('*') + recordSuffix}, QDir::Files);
    for (const QString &name : records) {
        bool read = false;
        const QByteArray target = contentsOf(folder.filePath(name), &read).split('\n').value(0);
        if (read && !target.isEmpty())
            onlyWholeVersions(QFile::decodeName(target));
    }
}

} // namespace ravo::KeptCopies
