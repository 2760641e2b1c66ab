/*
 * Decides write access purely from stat fields and given credentials, so the checks work for any
 * user without touching the file. The path overloads fetch the file's status and this process's
 * ids, then defer to them.
 */
#include "base/fileaccess.h"

#include "base/pathgate.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ravo::FileAccess {

Credentials Credentials::current()
{
    Credentials who;
    who.user = ::geteuid();
    // The effective group goes first; if getgroups lists it again, the duplicate does no harm to
    // contains().
    who.groups.append(::getegid());
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        QList<gid_t> more(count);
        // Only the count returned by this call is used, in case the list shrank since the first
        // call.
        const int found = ::getgroups(count, more.data());
        for (int i = 0; i < found; ++i)
            who.groups.append(more.at(i));
    }
    return who;
}

bool writeProtected(const struct stat &info, const Credentials &who)
{
    // For root, mode 0444 counts as protected and 0644 does not.
    if (who.user == 0)
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // The owner's class alone decides, even where group or others may write: mode 0077 is
    // protected for the owner.
    if (info.st_uid == who.user)
        return (info.st_mode & S_IWUSR) == 0;
    if (who.groups.contains(info.st_gid))
        return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

bool ownershipKeepable(const struct stat &info, const Credentials &who)
{
    return who.user == 0 || (info.st_uid == who.user && who.groups.contains(info.st_gid));
}

int writeOverRefusal(const struct stat &info, const Credentials &who)
{
    // The owner can add a write bit themselves, so only non-owners can be refused.
    if (who.user == 0 || info.st_uid == who.user)
        return 0;
    return writeProtected(info, who) ? EACCES : 0;
}

bool isWriteProtected(const QString &path)
{
    struct stat info;
    return ::stat(PathGate::nameOf(path).constData(), &info) == 0 && writeProtected(info, Credentials::current());
}

int writeOverRefusal(const QString &path)
{
    const QByteArray native = PathGate::nameOf(path);
    struct stat info;
    if (::stat(native.constData(), &info) != 0)
        return 0;
    struct statvfs volume;
    // A read-only mount is reported before any mode check, as EROFS rather than EACCES.
    if (::statvfs(native.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
        return EROFS;
    return writeOverRefusal(info, Credentials::current());
}

} // namespace ravo::FileAccess
