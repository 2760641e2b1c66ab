#pragma once

#include "base/movedpath.h"

#include <QObject>
#include <QStringList>

namespace ravo {

// A background job on local files: copying or moving entries (files, folders, links)
// into a folder, or removing one entry. The file work runs on a thread of its own, so
// the user interface stays responsive; its outcome arrives through the event loop as
// `copied` and `failed` for each entry, then `finished`, after which the job deletes
// itself. Each file is written through a ReplacingFile, so a copy appears whole or not
// at all; links keep their text; a move removes its source only after a complete copy;
// no file is copied onto itself or onto another name of it (where a link leads, a hard
// link) and no folder into itself; what is replaced stays until its replacement takes
// its place, and what was not to be replaced stays, even when it came meanwhile.
// Adding files to a project, new forms, examples and the file views use it.
class FileCopyJob : public QObject
{
    Q_OBJECT
public:
    enum Kind { Copy, Move, Remove };

    // Copies every entry of `sources` into `folder`, each under its own name, replacing
    // what is there: the caller has settled existing targets with the user. Nothing
    // happens before start().
    FileCopyJob(const QStringList &sources, const QString &folder, QObject *parent = nullptr);
    // The file views' copy and move: asks before replacing an existing file (a "No"
    // skips the entry), refuses to put a folder onto an existing one or an entry onto
    // another name of the same file (a link and the file it leads to), and starts.
    static FileCopyJob *copy(const QStringList &sources, const QString &folder, bool move,
                             QObject *parent = nullptr);
    // Removes one entry, a file, a link or an empty folder (never a folder's contents),
    // and starts.
    static FileCopyJob *remove(const QString &path, QObject *parent = nullptr);
    // Waits for the file work to end.
    ~FileCopyJob() override;

    // Starts the work from the event loop.
    void start();

    Kind kind() const;
    // The destination folder of a copy or move; empty for a removal.
    QString folder() const;
    QStringList sources() const;
    // The files the job copied, by the copies' paths, with their versions and those of
    // the copies (a move to another file system copies); known once the job ended.
    MovedPath::CopiedVersions copiedVersions() const;
    // Where `source` lands.
    QString destination(const QString &source) const;

    // Waits on the GUI thread, handling events in between, until `path` exists: at most
    // `steps` times 10 ms, woken by changes of its folder. True when the file arrived.
    static bool waitForFile(const QString &path, int steps = 1000);

Q_SIGNALS:
    void copied(const QString &source, const QString &destination);
    // `error` is a plain sentence; the receiver words its own message around it.
    void failed(const QString &source, const QString &destination, const QString &error);
    void finished();

private:
    FileCopyJob(Kind kind, const QStringList &sources, const QString &folder, QObject *parent);
    void run();
    void threadDone();

    class Private;
    Private *d;
};

} // namespace ravo
