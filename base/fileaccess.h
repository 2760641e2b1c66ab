#pragma once

#include <QList>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// What the user may do with a file by its owner, group and mode, decided from the
// file's status and the user's ids, so that it can be tried for any user.
namespace ravo::FileAccess {

struct Credentials
{
    uid_t user = 0;
    QList<gid_t> groups; // the effective group and the supplementary ones

    // This process's effective ids.
    static Credentials current();
};

// Whether the mode keeps `who` from writing the file: the write bit of their class
// (owner, group or others) is off. Root may write anything, so for root only a file
// with no write bit at all counts: a file someone made read-only on purpose.
bool writeProtected(const struct stat &info, const Credentials &who);

// Whether a new file made by `who` can be given the old file's owner and group:
// root can; another user only for a file of their own in one of their groups.
bool ownershipKeepable(const struct stat &info, const Credentials &who);

// Why `who` cannot write the file even after saying they want to write over it, as an
// error number; 0 when they can: root, the owner (who may add their own write
// permission for the write) and anyone whose class may write.
int writeOverRefusal(const struct stat &info, const Credentials &who);

// writeProtected for this process and the file at `path` (links followed); false when
// there is no such file.
bool isWriteProtected(const QString &path);

// writeOverRefusal for this process and the file at `path`, EROFS on a file system
// mounted read-only; 0 when there is no such file.
int writeOverRefusal(const QString &path);

} // namespace ravo::FileAccess
