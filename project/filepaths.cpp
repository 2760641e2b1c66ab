#include "project/filepaths.h"

#include "base/pathgate.h"
#include "base/systemname.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const QString real = PathGate::canonical(path);
    const QString base = PathGate::canonical(folder);
    if (real.isEmpty() || base.isEmpty())
        return false;
    return real == base || real.startsWith(base == QLatin1String("/") ? base : base + QLatin1Char('/'));
}

bool isSameFile(const QString &a, const QString &b)
{
    const QByteArray first = PathGate::nameOf(a);
    const QByteArray second = PathGate::nameOf(b);
    struct stat one;
    struct stat other;
    const auto same = [&one, &other] { return one.st_dev == other.st_dev && one.st_ino == other.st_ino; };
    return (::stat(first.constData(), &one) == 0 && ::stat(second.constData(), &other) == 0 && same())
        || (::lstat(first.constData(), &one) == 0 && ::lstat(second.constData(), &other) == 0 && same());
}

FolderEntry::FolderEntry(const QByteArray &bytes)
    : bytes(bytes)
    , name(QFile::decodeName(bytes))
    , usable(SystemName::usable(bytes))
    , shown(usable ? name : SystemName::shownBytes(bytes))
{
}

namespace {

// The real folders of `path` and of each folder above it on the path.
QSet<QByteArray> realFoldersOn(QByteArray path)
{
    QSet<QByteArray> real = {QByteArray("/")};
    for (;;) {
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        if (char *resolved = ::realpath(path.constData(), nullptr)) {
            real.insert(QByteArray(resolved));
            ::free(resolved);
        }
        const qsizetype slash = path.lastIndexOf('/');
        if (slash <= 0)
            return real;
        path.truncate(slash);
    }
}

// Whether the entry `name` of the open folder `fd` at `path` is a link to one of the
// folders `onPath` holds.
bool linksBack(int fd, const QByteArray &path, const char *name, const QSet<QByteArray> &onPath)
{
    struct stat own;
    if (::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(own.st_mode))
        return false;
    char *resolved = ::realpath((path + '/' + name).constData(), nullptr);
    const bool back = resolved && onPath.contains(QByteArray(resolved));
    ::free(resolved);
    return back;
}

} // namespace

FolderEntries readFolder(const QString &path, bool withParent)
{
    // Read by the system's calls, each entry decided once by its bytes: the folder and
    // file filters of QDir each ask on their own, so that a link to a device fell into
    // both, and the toolkit's listing drops names that are no UTF-8.
    FolderEntries entries;
    const QByteArray folder = PathGate::nameOf(withoutSlash(path));
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    std::optional<QSet<QByteArray>> onPath; // asked only when a link leads to a folder
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') && !(withParent && name == ".."))
            continue;
        struct stat target;
        if (::fstatat(fd, entry->d_name, &target, 0) == 0) {
            bool folderEntry = S_ISDIR(target.st_mode);
            if (folderEntry && name != ".." && (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)) {
                if (!onPath)
                    onPath = realFoldersOn(folder);
                folderEntry = !linksBack(fd, folder, entry->d_name, *onPath);
            }
            (folderEntry ? entries.folders : entries.files).append(FolderEntry(name));
        } else if (::fstatat(fd, entry->d_name, &target, AT_SYMLINK_NOFOLLOW) == 0) {
            // A link that leads nowhere, or round in a loop: listed, so it can be removed.
            entries.files.append(FolderEntry(name));
        }
    }
    ::closedir(dir);
    return entries;
}

} // namespace FilePaths
} // namespace ravo
