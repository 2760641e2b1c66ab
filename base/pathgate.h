#pragma once

#include "base/systemname.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>

class QFileSystemWatcher;
class QProcess;

// The one place where a user's path meets the system: every open, create, rename,
// remove, link resolution, watch and program start of one goes through here (or, by the
// bytes given here, through ReadableFile and the file writing). The toolkit decodes a
// name that is no UTF-8 (in argv, a link's target, a canonical path, a settings value)
// as the path of its look-alike, so a check on each road in misses the next road; here
// every road meets. A path is refused when it holds half a surrogate pair alone (the
// program's own form for a byte that is no UTF-8), or U+FFFD where a folder on its way
// holds a name that is no UTF-8 shown the same way, or when a link on its way leads to a
// name that is no UTF-8: links are resolved by their bytes. A path holding U+0000 is
// refused too: the system would end the name there and take the file named by its start.
namespace ravo::PathGate {

// The error number of a refused path.
constexpr int refused = EILSEQ;
// The error number of a path refused for holding U+0000 (none of the system's).
constexpr int refusedNul = -2;

// The error number that refuses `path`: refusedNul or refused.
int refusalOf(const QString &path);

// The folder part of the system name `name`: "." for a name without one, "/" for one
// in the root.
QByteArray folderOf(const QByteArray &name);

// The bytes the system gets for `path`; empty when it is refused, `*refused` then the
// name as the refusal shows it (the bytes that are no UTF-8 written out), with the name
// it would be taken for where it is a look-alike.
QByteArray nameOf(const QString &path, SystemName::Refusal *refused = nullptr);

// True when nameOf() passes `path`; otherwise false, after the box that refuses it.
bool checked(const QString &path);

// Why a call below failed, in the system's words, or that the name was refused.
QString reason(int error);

// `path` with its links, "." and ".." resolved on its bytes (realpath); empty when it
// names nothing or is refused.
QString canonical(const QString &path, SystemName::Refusal *refused = nullptr);

// The file a write of `path` replaces: `path` with a link at its end followed (one that
// leads nowhere, to where it points); empty when refused.
QByteArray writeTarget(const QString &path, SystemName::Refusal *refused = nullptr);

// The text the link `path` holds, as it is; false when `path` is no link (errno says
// why) or is refused.
bool readLink(const QString &path, QByteArray *text);

// The system's calls on a user's path: 0, or the error number (`refused` for a
// refused path).
int remove(const QString &path); // a file or a link, not followed
int removeFolder(const QString &path); // an empty folder
int makeFolder(const QString &path);
int makeFolders(const QString &path); // each missing folder on the path
int makeLink(const QByteArray &text, const QString &path); // a link holding `text`
// Never replaces what stands at `to` (EEXIST).
int rename(const QString &from, const QString &to);
// Replaces what stands at `to`, in one step.
int renameOver(const QString &from, const QString &to);

// Watches `path`; false when it is refused or cannot be watched.
bool watch(QFileSystemWatcher *watcher, const QString &path);

// Starts `program` (by a path, or a name looked up on PATH) with `arguments` in
// `process`; the arguments and the working folder that are paths pass here too.
// False, and nothing started, after the box that refuses one.
bool start(QProcess *process, const QString &program, const QStringList &arguments);

} // namespace ravo::PathGate
