#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ravo {

// Small path rules shared by the file views and the file jobs.
namespace FilePaths {

// Backslashes turned into "/" and a "/" at the end, as the file views keep folders.
QString withSlash(QString path);
// Trailing separators taken off; the root stays "/".
QString withoutSlash(QString path);
// True when `path` is `folder` or lies below it, comparing real paths (links resolved).
bool isSameOrBelow(const QString &path, const QString &folder);
// Whether `a` and `b` are one file under two names: the file one leads to at the end of
// its links is the other's, or they are one entry (a hard link, a link itself).
bool isSameFile(const QString &a, const QString &b);

// One entry of a folder, by the bytes of its name as the system gave them.
struct FolderEntry
{
    explicit FolderEntry(const QByteArray &bytes);

    QByteArray bytes;
    // The name as the toolkit decodes it (QFile::decodeName).
    QString name;
    // Whether the name encodes back to the same bytes (SystemName::usable): only then
    // does a path made from `name` name this entry. Others can be shown, not used.
    bool usable = true;
    // The name to show: `name`, or for one not usable SystemName::shownBytes(bytes).
    QString shown;
};

// A folder's entries as the file views list them, each once: folders (links to folders
// included, ".." when `withParent`) and every other entry as a file: devices, FIFOs,
// sockets, links to them, links that lead nowhere or round in a loop, and links back to
// the folder or to one above it on its path (so that a view never descends the same
// real folder twice through links). Hidden entries are left out. The entries come in
// the system's order: each view sorts its items by its own key.
struct FolderEntries
{
    QList<FolderEntry> folders;
    QList<FolderEntry> files;
};
FolderEntries readFolder(const QString &path, bool withParent);

} // namespace FilePaths
} // namespace ravo
