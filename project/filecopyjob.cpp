#include "project/filecopyjob.h"

#include "base/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace ravo {

namespace {

// One entry of a copy or move, decided on the GUI thread.
struct Entry
{
    QString source;
    QString target;
    bool overwrite = false;
};

// What the worker thread reports; read only after the thread has ended.
struct Result
{
    QStringList done;
    QStringList errors;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("ravo::FileCopyJob", text);
}

QString quoted(const QString &path)
{
    return QStringLiteral("<b>'%1'</b>").arg(path.toHtmlEscaped());
}

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool existsOrLink(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

// True when `path` is `folder` or lies below it, comparing real paths.
bool isSameOrBelow(const QString &path, const QString &folder)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || base.isEmpty())
        return false;
    return real == base || real.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
}

bool copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The target is replaced only by a complete copy.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    qint64 written = 0;
    QByteArray buffer;
    while (!(buffer = in.read(1 << 20)).isEmpty()) {
        if (out.write(buffer) != buffer.size())
            return false;
        written += buffer.size();
    }
    if (in.error() != QFileDevice::NoError || written != QFileInfo(source).size() || !out.commit())
        return false;
    QFile::setPermissions(target, QFile::permissions(source));
    return true;
}

// Copies one entry. Links are made again as links, so no walk follows one and a link
// loop cannot make it run forever; special files (pipes, devices) are not copied.
bool copyEntry(const QString &source, const QString &target, QStringList &errors)
{
    const QFileInfo info(source);
    const QString failure = tr("Can't&nbsp;copy&nbsp;%1&nbsp;to&nbsp;%2.").arg(quoted(source), quoted(target));
    if (info.isSymLink()) {
        QFile::remove(target);
        if (!QFile::link(info.symLinkTarget(), target)) {
            errors.append(failure);
            return false;
        }
        return true;
    }
    if (info.isDir()) {
        if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
            errors.append(failure);
            return false;
        }
        bool ok = true;
        const QStringList names = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names)
            ok = copyEntry(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name, errors) && ok;
        return ok;
    }
    if (!info.isFile()) {
        errors.append(tr("%1&nbsp;is&nbsp;not&nbsp;a&nbsp;regular&nbsp;file.").arg(quoted(source)));
        return false;
    }
    if (!copyFile(source, target)) {
        errors.append(failure);
        return false;
    }
    return true;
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
        return ok && QDir().rmdir(path);
    }
    return QFile::remove(path);
}

void copyOrMove(const QList<Entry> &entries, bool move, Result &result)
{
    for (const Entry &entry : entries) {
        // A rename within one file system moves at once and cannot leave half a copy.
        if (move && !entry.overwrite && QDir().rename(entry.source, entry.target)) {
            result.done.append(entry.target);
            continue;
        }
        if (!copyEntry(entry.source, entry.target, result.errors))
            continue;
        result.done.append(entry.target);
        if (move && !removeTree(entry.source))
            result.errors.append(tr("Copied,&nbsp;but&nbsp;can't&nbsp;remove&nbsp;%1.").arg(quoted(entry.source)));
    }
}

void removeOne(const QString &path, Result &result)
{
    const QFileInfo info(path);
    const bool ok = info.isDir() && !info.isSymLink() ? QDir().rmdir(path) : QFile::remove(path);
    if (ok)
        result.done.append(path);
    else
        result.errors.append(tr("Can't&nbsp;remove&nbsp;%1.").arg(quoted(path)));
}

} // namespace

class FileCopyJob::Private
{
public:
    Kind kind = Copy;
    QString destination;
    QStringList sources;
    QList<Entry> entries;
    Result result;
    QStringList early; // failures found before the job started
    QThread *thread = nullptr;
    bool finished = false;
};

FileCopyJob::FileCopyJob(Kind kind, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->kind = kind;
}

FileCopyJob::~FileCopyJob()
{
    if (d->thread) {
        d->thread->wait();
        delete d->thread;
    }
    delete d;
}

FileCopyJob *FileCopyJob::copy(const QStringList &sources, const QString &destination, bool move, QObject *parent)
{
    auto *job = new FileCopyJob(move ? Move : Copy, parent);
    job->d->sources = sources;
    job->d->destination = cleanPath(destination);
    const QString folder = job->d->destination;
    for (const QString &path : sources) {
        const QString source = cleanPath(path);
        const QFileInfo info(source);
        const QString target = QDir(folder).filePath(info.fileName());
        if (!existsOrLink(info) || info.fileName().isEmpty()) {
            job->d->early.append(tr("Can't&nbsp;find&nbsp;%1.").arg(quoted(path)));
            continue;
        }
        if (info.isDir() && !info.isSymLink() && isSameOrBelow(folder, source)) {
            job->d->early.append(tr("Can't&nbsp;put&nbsp;the&nbsp;folder&nbsp;%1&nbsp;into&nbsp;itself.").arg(quoted(source)));
            continue;
        }
        Entry entry{source, target, false};
        const QFileInfo existing(target);
        if (existsOrLink(existing)) {
            // The same file: there is nothing to copy, and copying would empty it.
            if (source == cleanPath(target)
                || (!existing.canonicalFilePath().isEmpty()
                    && existing.canonicalFilePath() == info.canonicalFilePath() && !info.isSymLink()))
                continue;
            if (existing.isDir() || info.isDir()) {
                job->d->early.append(tr("%1&nbsp;exists&nbsp;already.").arg(quoted(target)));
                continue;
            }
            const int answer = Utils::warning(
                tr("Overwrite"), tr("The&nbsp;file&nbsp;%1&nbsp;exists&nbsp;already.&nbsp;Overwrite&nbsp;it?").arg(quoted(target)),
                tr("&Yes"), tr("&No"), QString(), 1, 1);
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
    auto *job = new FileCopyJob(Remove, parent);
    job->d->sources = {path};
    job->start();
    return job;
}

void FileCopyJob::start()
{
    const Kind kind = d->kind;
    const QList<Entry> entries = d->entries;
    const QString removed = d->sources.value(0);
    Result *result = &d->result; // the destructor waits for the thread
    d->thread = QThread::create([kind, entries, removed, result] {
        if (kind == Remove)
            removeOne(removed, *result);
        else
            copyOrMove(entries, kind == Move, *result);
    });
    connect(d->thread, &QThread::finished, this, &FileCopyJob::threadDone);
    d->thread->start();
}

void FileCopyJob::threadDone()
{
    d->result.errors = d->early + d->result.errors;
    d->finished = true;
    Q_EMIT finished(this);
}

FileCopyJob::Kind FileCopyJob::kind() const
{
    return d->kind;
}

QString FileCopyJob::destination() const
{
    return d->destination;
}

QStringList FileCopyJob::sources() const
{
    return d->sources;
}

bool FileCopyJob::isFinished() const
{
    return d->finished;
}

QStringList FileCopyJob::done() const
{
    return d->finished ? d->result.done : QStringList();
}

QStringList FileCopyJob::errors() const
{
    return d->finished ? d->result.errors : QStringList();
}

bool FileCopyJob::waitForFinished(int steps)
{
    for (int step = 0; step < steps && !d->finished; ++step) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
    return d->finished;
}

bool FileCopyJob::waitForFile(const QString &path, int steps)
{
    for (int step = 0; step < steps && !QFileInfo::exists(path); ++step) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
    return QFileInfo::exists(path);
}

} // namespace ravo
