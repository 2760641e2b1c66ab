#pragma once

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

// A folder's entries as the file views list them, each once: folders (links to folders
// included, ".." when `withParent`) and every other entry as a file, devices and links
// to them too. Hidden entries and links that lead nowhere are left out.
struct FolderEntries
{
    QStringList folders;
    QStringList files;
};
FolderEntries readFolder(const QString &path, bool withParent);

} // namespace FilePaths
} // namespace ravo
