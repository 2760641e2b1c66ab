#include "project/filecopyjob.h"

#include "base/filewriting.h"
#include "base/localwait.h"
#include "base/movedpath.h"
#include "base/pathgate.h"
#include "base/readablefile.h"
#include "base/utils.h"
#include "project/filepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo {

namespace {

using FilePaths::isSameFile;
using FilePaths::isSameOrBelow;

// One entry of a copy or move, settled on the GUI thread.
struct Entry
{
    QString source;
    QString target;
    bool overwrite = false;
};

struct Outcome
{
    QString source;
    QString destination;
    QString error; // empty when the entry went well
};

QString tr(const char *text)
{
    return QCoreApplication::translate("ravo::FileCopyJob", text);
}

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool existsOrLink(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

// The system's words for the error number left by the last call.
QString lastError()
{
    return qt_error_string(errno);
}

// The words for an error number; a name that something took meanwhile is said so.
QString errorText(int error)
{
    return error == EEXIST ? tr("The destination exists already.") : PathGate::reason(error);
}

QString sameFileText(const QString &target)
{
    return tr("It and '%1' are the same file.").arg(target);
}

// Whether `error`, from making an entry in a folder, says that the folder takes none.
bool refusesEntries(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The words for a folder that took no new entry: the folder is named, not the entry.
QString refusedBy(const QByteArray &entry, int error)
{
    return tr("The folder '%1' refused it: %2")
        .arg(QFile::decodeName(PathGate::folderOf(entry)), PathGate::reason(error));
}

// Copies one file through a ReplacingFile; an empty string when it went well. Without
// `replace`, an entry that came to stand at `target` meanwhile stays. `copies` gets the
// versions of the file and its copy.
QString copyFile(const QString &source, const QString &target, bool replace, MovedPath::CopiedVersions *copies)
{
    QFile in;
    QString reason;
    if (!ReadableFile::open(&in, source, &reason))
        return reason;
    struct stat before;
    if (::fstat(in.handle(), &before) != 0)
        return lastError();
    ReplacingFile out(target);
    if (!replace)
        out.setNoReplace();
    if (!out.open())
        return refusesEntries(out.error()) ? refusedBy(out.errorPath(), out.error()) : PathGate::reason(out.error());
    qint64 written = 0;
    QByteArray buffer;
    while (!(buffer = in.read(1 << 20)).isEmpty()) {
        if (!out.write(buffer))
            return qt_error_string(out.error());
        written += buffer.size();
    }
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    // The copy is one version of the file, not old bytes followed by new ones.
    struct stat after;
    if (written != before.st_size || ::fstat(in.handle(), &after) != 0
        || FileVersion::of(after) != FileVersion::of(before))
        return tr("The file changed while it was copied.");
    out.setMode(before.st_mode & 0777);
    if (!out.commit())
        return errorText(out.error());
    copies->insert(target, {FileVersion::of(before), out.written()});
    return QString();
}

// Copies one entry; an empty string when it went well. Links are made again as links
// with the same text, so no walk follows one and a link loop cannot make it run
// forever; special files (pipes, devices) are not copied. With `replace`, what is at
// `target` is replaced, never while it is the file the source is or leads to, and is
// there until its replacement takes its place; without, whatever came to stand there
// meanwhile stays.
QString copyEntry(const QString &source, const QString &target, bool replace, MovedPath::CopiedVersions *copies)
{
    if (replace && isSameFile(source, target))
        return sameFileText(target);
    const QFileInfo info(source);
    if (info.isSymLink()) {
        QByteArray link;
        if (!PathGate::readLink(source, &link))
            return lastError();
        int error = PathGate::refused;
        if (!replace)
            error = PathGate::makeLink(link, target);
        else if (const QByteArray path = PathGate::nameOf(target); !path.isEmpty())
            error = replaceWithLink(path, link);
        if (refusesEntries(error))
            return refusedBy(PathGate::nameOf(target), error);
        return error == 0 ? QString() : errorText(error);
    }
    if (info.isDir()) {
        const int error = replace && QFileInfo(target).isDir() ? 0 : PathGate::makeFolder(target);
        if (refusesEntries(error))
            return refusedBy(PathGate::nameOf(target), error);
        if (error != 0) {
            return error == EEXIST ? errorText(error)
                                   : tr("The folder could not be made.") + QLatin1Char(' ') + PathGate::reason(error);
        }
        const QStringList names = QDir(source).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            const QString error =
                copyEntry(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name, replace, copies);
            if (!error.isEmpty())
                return error;
        }
        return QString();
    }
    if (!info.isFile())
        return tr("It is not a regular file.");
    return copyFile(source, target, replace, copies);
}

// Removes a tree that was copied already; links are removed, never followed.
bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        bool ok = true;
        const QStringList names =
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            ok = removeTree(path + QLatin1Char('/') + name) && ok;
        return ok && PathGate::removeFolder(path) == 0;
    }
    return PathGate::remove(path) == 0;
}

Outcome copyOrMove(const Entry &entry, bool move, MovedPath::CopiedVersions *copies)
{
    Outcome outcome{entry.source, entry.target, QString()};
    // A rename within one file system moves at once and cannot leave half a copy; it
    // leaves what came to stand at the target since the user was asked. Not
    // QDir::rename, which copies across file systems unchecked.
    if (move && !entry.overwrite) {
        const int error = PathGate::rename(entry.source, entry.target);
        if (error == 0)
            return outcome;
        if (error == EEXIST) {
            outcome.error = errorText(error);
            return outcome;
        }
    }
    outcome.error = copyEntry(entry.source, entry.target, entry.overwrite, copies);
    if (outcome.error.isEmpty() && move && !removeTree(entry.source))
        outcome.error = tr("It was copied, but the original could not be removed.");
    return outcome;
}

Outcome removeOne(const QString &path)
{
    const QFileInfo info(path);
    Outcome outcome{path, QString(), QString()};
    if (!existsOrLink(info))
        outcome.error = tr("It does not exist.");
    else if ((info.isDir() && !info.isSymLink() ? PathGate::removeFolder(path) : PathGate::remove(path)) != 0)
        outcome.error = info.isDir() ? tr("The folder is not empty, or it may not be removed.")
                                     : tr("It may not be removed.");
    return outcome;
}

} // namespace

class FileCopyJob::Private
{
public:
    Kind kind = Copy;
    QString folder;
    QStringList sources;
    QList<Entry> entries;
    QList<Outcome> outcomes;  // written by the thread, read after it ended
    MovedPath::CopiedVersions copies; // the same
    QList<Outcome> refused;   // settled before the work started
    QThread *thread = nullptr;
};

FileCopyJob::FileCopyJob(Kind kind, const QStringList &sources, const QString &folder, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->kind = kind;
    d->sources = sources;
    d->folder = folder.isEmpty() ? QString() : cleanPath(folder);
}

FileCopyJob::FileCopyJob(const QStringList &sources, const QString &folder, QObject *parent)
    : FileCopyJob(Copy, sources, folder, parent)
{
    for (const QString &source : sources)
        d->entries.append({cleanPath(source), destination(source), true});
}

FileCopyJob::~FileCopyJob()
{
    if (d->thread) {
        d->thread->wait();
        delete d->thread;
    }
    delete d;
}

FileCopyJob *FileCopyJob::copy(const QStringList &sources, const QString &folder, bool move, QObject *parent)
{
    auto *job = new FileCopyJob(move ? Move : Copy, sources, folder, parent);
    for (const QString &path : sources) {
        const QString source = cleanPath(path);
        const QFileInfo info(source);
        const QString target = job->destination(source);
        if (!existsOrLink(info) || info.fileName().isEmpty()) {
            job->d->refused.append({path, target, tr("It does not exist.")});
            continue;
        }
        if (info.isDir() && !info.isSymLink() && isSameOrBelow(job->d->folder, source)) {
            job->d->refused.append({source, target, tr("A folder cannot go into itself.")});
            continue;
        }
        Entry entry{source, target, false};
        const QFileInfo existing(target);
        if (existsOrLink(existing)) {
            // Already there: nothing to do.
            if (source == target)
                continue;
            // A link that leads to the target, or a target that leads to the source:
            // asking to replace the one by the other would offer to remove the file.
            if (isSameFile(source, target)) {
                job->d->refused.append({source, target, sameFileText(target)});
                continue;
            }
            if (existing.isDir() || info.isDir()) {
                job->d->refused.append({source, target, tr("The destination exists already.")});
                continue;
            }
            const int answer = Utils::warning(
                tr("Warning"),
                Utils::richText(tr("The&nbsp;file&nbsp;<b>'%1'</b>&nbsp;already&nbsp;exists.&nbsp;Replace&nbsp;it?"),
                                target),
                tr("&Replace"), tr("&Keep it"), QString(), 1, 1);
            if (answer != 0)
                continue;
            entry.overwrite = true;
        }
        job->d->entries.append(entry);
    }
    job->start();
    return job;
}

FileCopyJob *FileCopyJob::remove(const QString &path, QObject *parent)
{
    auto *job = new FileCopyJob(Remove, {path}, QString(), parent);
    job->start();
    return job;
}

void FileCopyJob::start()
{
    QTimer::singleShot(0, this, &FileCopyJob::run);
}

void FileCopyJob::run()
{
    const Kind kind = d->kind;
    const QList<Entry> entries = d->entries;
    const QString removed = d->sources.value(0);
    // The destructor waits for the thread.
    QList<Outcome> *outcomes = &d->outcomes;
    MovedPath::CopiedVersions *copies = &d->copies;
    d->thread = QThread::create([kind, entries, removed, outcomes, copies] {
        if (kind == Remove) {
            outcomes->append(removeOne(removed));
            return;
        }
        for (const Entry &entry : entries)
            outcomes->append(copyOrMove(entry, kind == Move, copies));
    });
    connect(d->thread, &QThread::finished, this, &FileCopyJob::threadDone);
    d->thread->start();
}

void FileCopyJob::threadDone()
{
    for (const Outcome &outcome : std::as_const(d->refused))
        Q_EMIT failed(outcome.source, outcome.destination, outcome.error);
    for (const Outcome &outcome : std::as_const(d->outcomes)) {
        if (outcome.error.isEmpty() && d->kind != Remove)
            Q_EMIT copied(outcome.source, outcome.destination);
        else if (!outcome.error.isEmpty())
            Q_EMIT failed(outcome.source, outcome.destination, outcome.error);
    }
    Q_EMIT finished();
    deleteLater();
}

FileCopyJob::Kind FileCopyJob::kind() const
{
    return d->kind;
}

QString FileCopyJob::folder() const
{
    return d->folder;
}

QStringList FileCopyJob::sources() const
{
    return d->sources;
}

MovedPath::CopiedVersions FileCopyJob::copiedVersions() const
{
    return d->copies;
}

QString FileCopyJob::destination(const QString &source) const
{
    return d->folder + (d->folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
        + QFileInfo(source).fileName();
}

bool FileCopyJob::waitForFile(const QString &path, int steps)
{
    // The file lands whole, by a rename in its folder; a folder still to come is
    // watched through its nearest ancestor there is, until it comes.
    QFileSystemWatcher watcher;
    const auto watchNearest = [&watcher, &path] {
        QString folder = QFileInfo(path).absolutePath();
        while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
            folder = QFileInfo(folder).path();
        if (!watcher.directories().contains(folder))
            PathGate::watch(&watcher, folder);
    };
    watchNearest();
    if (QFileInfo::exists(path))
        return true;
    LocalWait wait(steps * 10);
    wait.endOn(&watcher, &QFileSystemWatcher::directoryChanged, [&watchNearest, &path] {
        watchNearest();
        return QFileInfo::exists(path);
    });
    wait.exec();
    return QFileInfo::exists(path);
}

} // namespace ravo
