#pragma once

#include "base/filewritefault.h"
#include "base/fileversion.h"
#include "base/heldrecord.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace ravo {

// The error of a write that found the file changed by another program since the version
// it was given (ReplacingFile::setExpected): that program's file was left as it is.
constexpr int fileChangedMeanwhile = -1;

// What became of a write: the system's error number of the step that failed and, when a
// rewrite in place failed, the copy of the old contents left in the user's cache folder.
struct FileWriteResult
{
    int error = 0; // 0 when everything was written
    QString keptCopy;
    // The path whose name was too long, when that was the error.
    QString refusedName;
    // The cache folder, when the copy of the old contents a rewrite in place needs could
    // not be made there (the file itself was left as it was).
    QString copyFolder;
    // The version of the file as written, when everything was written.
    FileVersion written;

    bool ok() const { return error == 0; }
    // The reason in the system's words: "No space left on device", "Permission denied";
    // a name too long is named, with its length.
    QString reason() const;
    // The reason, then where the old contents were kept when a copy was left; the cache
    // folder first when the copy could not be made.
    QString message() const;
    // A message of this kind as a line to add to a rich-text box.
    static QString richText(const QString &message);
};

// A new file written beside `path` (a link: beside its target) that takes its place only
// once complete. Every write, the flush to the disk, the size that arrived and the rename
// are checked, so no step's failure passes unnoticed; until commit() succeeds, `path` is
// untouched, and a file that is not committed is removed with this object. The new file
// has a short hidden name of its own, recorded in the cache folder while it exists, so
// that one a crash left is removed later and nothing else is.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // The mode the file gets; by default the replaced file's, or the one a new file gets.
    void setMode(mode_t mode);
    // For a file that is to be new: commit() then fails with EEXIST, and leaves it, when
    // something came to stand at the path meanwhile.
    void setNoReplace();
    // The version the file must still have when it is replaced, so that a change another
    // program makes meanwhile is never written over: commit() fails then with
    // fileChangedMeanwhile, removes the new file and leaves the other one. A null version
    // checks nothing.
    void setExpected(const FileVersion &version);
    bool commit();
    void cancel();

    // The error number of the failed step; EACCES, EPERM or EROFS from open() say the
    // folder takes no new file.
    int error() const { return m_error; }
    // The path the failed step was about: the new file, or the target on the rename.
    QByteArray errorPath() const { return m_errorPath; }
    // The file that is replaced: `path` with its links followed.
    QByteArray target() const { return m_target; }
    // The version of the file once committed.
    FileVersion written() const { return m_version; }

private:
    bool fail(int error, const QByteArray &path);

    QByteArray m_target;
    // Why `m_target` is empty: the path was refused (PathGate::refusalOf).
    int m_refusal = 0;
    QByteArray m_temporary;
    HeldRecord m_record;
    QByteArray m_errorPath;
    FileVersion m_expected;
    FileVersion m_version;
    int m_fd = -1;
    qint64 m_written = 0;
    mode_t m_mode = 0;
    bool m_keepOwner = false;
    bool m_noReplace = false;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    int m_error = 0;
};

// Gives `from` the name `to` unless something stands at `to`, in one step: EEXIST, and
// both left as they are, when something does. Where the file system has no such rename,
// the entry gets the new name as a second link and loses the old one. Where it takes no
// such link either (a folder, a file system without hard links) nothing can give the
// name without the risk of replacing an entry that comes meanwhile: EOPNOTSUPP, and
// nothing moves. The error number, or 0.
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to);

// Makes `path` a symbolic link holding `text` in one rename over what is there, so that
// `path` is never missing: the link is made first under a short hidden name beside it,
// and removed again when the rename fails. The error number, or 0.
int replaceWithLink(const QByteArray &path, const QByteArray &text);

// Makes the file at `path` (a link: its target) hold `bytes`. The text goes through a
// ReplacingFile; when the folder takes no new file but the file itself may be written,
// the file is rewritten in place, after a copy of its old contents went to the cache
// folder: a failed rewrite puts the old contents back and leaves the copy, which is
// removed once the new contents are complete, so even a crash keeps the old text. With
// `expected`, the file is looked at again just before it is replaced or rewritten, and
// left as it is when it has another version (see ReplacingFile::setExpected). A file
// rewritten in place is looked at after the last write too: another program's append,
// cut or rename over it meanwhile fails the write with fileChangedMeanwhile, writes
// nothing back over that program's bytes and keeps the copy of the old contents.
FileWriteResult writeFileBytes(const QString &path, const QByteArray &bytes,
                               const FileVersion &expected = FileVersion());

// Makes the new file `path` (a link that leads nowhere: the file it names) holding
// `bytes`, as writeFileBytes() writes, but never over a file: where one stands at `path`,
// or comes to stand there meanwhile, the write fails with EEXIST and leaves it.
FileWriteResult writeNewFile(const QString &path, const QByteArray &bytes);

// The folder the copies of rewritten files are kept in.
QString keptCopiesFolder();

// Removes what crashed saves left and can be shown to be theirs: the new files beside
// the files they wrote, and the copies kept of files that are whole again. At start.
void removeSaveLeftovers();

} // namespace ravo
