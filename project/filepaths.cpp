#include "project/filepaths.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace ravo {
namespace FilePaths {

QString withSlash(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isSameOrBelow(const QString &path, const QString &folder)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || base.isEmpty())
        return false;
    return real == base || real.startsWith(base == QLatin1String("/") ? base : base + QLatin1Char('/'));
}

FolderEntries readFolder(const QString &path, bool withParent)
{
    // Read by the system's calls, each entry decided once by its bytes: the folder and
    // file filters of QDir each ask on their own, so that a link to a device fell into
    // both, and the toolkit's listing drops names that are no UTF-8.
    FolderEntries entries;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') && !(withParent && name == ".."))
            continue;
        struct stat target;
        if (::fstatat(fd, entry->d_name, &target, 0) == 0) {
            (S_ISDIR(target.st_mode) ? entries.folders : entries.files).append(QFile::decodeName(name));
        } else if (::fstatat(fd, entry->d_name, &target, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(target.st_mode)) {
            entries.files.append(QFile::decodeName(name));
        }
    }
    ::closedir(dir);
    entries.folders.sort();
    entries.files.sort();
    return entries;
}

} // namespace FilePaths
} // namespace ravo
