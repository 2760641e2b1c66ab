/*
 * Runs one background scan at a time over a list of paths, and keeps each path's stamp, checksum
 * and outline from one scan to the next. start() gives the thread its own copy of the stamps. The
 * thread stamps every path, parses only the paths whose stamp differs, and posts its progress and
 * its reads back to this object's thread. There take() joins the thread, stores the new outlines
 * in the parser's cache and swaps in the new state. forget() empties that state, so the take()
 * that follows reports a change.
 */
#include "pymodel/outlinescan.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QThread>

namespace ravo {

namespace {

// A file's size and its last change in milliseconds since the epoch. The default, size -1, marks a
// path that is not a plain file; two such stamps match, so that path is not read again.
struct Stamp
{
    qint64 size = -1;
    qint64 changed = 0;
    bool operator==(const Stamp &other) const { return size == other.size && changed == other.changed; }
};

Stamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    // Only plain files are read: a FIFO would block the thread for good.
    if (!info.isFile())
        return Stamp();
    return Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// What one scan keeps for a path until the next scan: the stamp the thread compares, the checksum
// that tells a touched file from a changed one, and the outline, which stays empty when nothing
// was read.
struct Known
{
    Stamp stamp;
    quint64 checksum = 0;
    PythonParser::Outline tree;
};

// What the thread found for one file: parsed anew, or unchanged since the scan before.
struct Read
{
    QString path;
    Stamp stamp;
    bool fresh = false;
    PythonParser::Parsed parsed;
};

} // namespace

class OutlineScan::Private
{
public:
    void take(OutlineScan *q, const QList<Read> &reads);

    QThread *thread = nullptr;
    QHash<QString, Known> known;
    QStringList files;
    QList<PythonParser::Outline> outlines;
    // Set by forget(): the scan under way started from what was forgotten.
    bool forgotten = false;
};

OutlineScan::OutlineScan(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

OutlineScan::~OutlineScan()
{
    if (d->thread) {
        d->thread->requestInterruption();
        d->thread->wait();
        delete d->thread;
    }
    delete d;
}

bool OutlineScan::isRunning() const
{
    return d->thread != nullptr;
}

void OutlineScan::forget()
{
    d->known.clear();
    d->files.clear();
    d->outlines.clear();
    d->forgotten = true;
}

QStringList OutlineScan::files() const
{
    return d->files;
}

QList<PythonParser::Outline> OutlineScan::outlines() const
{
    return d->outlines;
}

void OutlineScan::start(const QStringList &paths)
{
    if (d->thread)
        return;
    // The thread gets a copy of the stamps, so it never reads known, which forget() and take()
    // change on this thread.
    QHash<QString, Stamp> stamps;
    for (auto it = d->known.cbegin(); it != d->known.cend(); ++it)
        stamps.insert(it.key(), it->stamp);
    d->thread = QThread::create([this, paths, stamps] {
        QList<Read> reads;
        const int count = int(paths.size());
        int shown = 0;
        for (int i = 0; i < count; ++i) {
            // An interrupted scan ends without handing back its reads, so take() never runs for
            // it.
            if (QThread::currentThread()->isInterruptionRequested())
                return;
            Read read{paths.at(i), stampOf(paths.at(i)), false, {}};
            const auto before = stamps.constFind(read.path);
            if (before == stamps.cend() || !(*before == read.stamp)) {
                read.fresh = true;
                if (!(read.stamp == Stamp()))
                    read.parsed = PythonParser::parseApart(read.path);
            }
            reads.append(read);
            // The percent done before this file. A signal goes out each time it climbs at least 5
            // past the last one shown; with 200 paths that happens at i = 10, 20, 30 (5, 10, 15
            // percent).
            const int percent = i * 100 / count;
            if (percent >= shown + 5) {
                shown = percent;
                QMetaObject::invokeMethod(this, [this, percent] { emit progress(percent); }, Qt::QueuedConnection);
            }
        }
        QMetaObject::invokeMethod(this, [this, reads] { d->take(this, reads); }, Qt::QueuedConnection);
    });
    d->thread->start();
}

void OutlineScan::Private::take(OutlineScan *q, const QList<Read> &reads)
{
    // This call is posted as the thread's last step. Waiting for the thread to end lets it be
    // deleted here, so that start() accepts the next scan.
    thread->wait();
    delete thread;
    thread = nullptr;

    PythonParser *parser = PythonParser::self();
    // Only the paths of this scan are kept, so a file no longer asked for drops out of known.
    QHash<QString, Known> next;
    QStringList newFiles;
    QList<PythonParser::Outline> newOutlines;
    bool changed = forgotten;
    for (const Read &read : reads) {
        Known entry;
        const auto before = known.constFind(read.path);
        if (!read.fresh && before != known.cend()) {
            entry = *before;
        } else if (!read.fresh) {
            // Forgotten while the thread ran: read again by the next scan.
            changed = true;
        } else {
            entry.stamp = read.stamp;
            entry.checksum = read.parsed.checksum;
            // Not a plain file: nothing was read.
            if (!read.parsed.fileName.isEmpty())
                entry.tree = parser->store(read.parsed);
            // A file touched but not changed keeps its outline, and the view its items.
            if (before != known.cend() && before->checksum == entry.checksum && before->tree)
                entry.tree = before->tree;
        }
        next.insert(read.path, entry);
        if (entry.tree) {
            newFiles.append(read.path);
            newOutlines.append(entry.tree);
        }
    }
    // A reused outline is the very object kept before, so only a file that was added, dropped or
    // reordered, or a new outline, counts as a change.
    changed = changed || newFiles != files || newOutlines != outlines;
    known = next;
    files = newFiles;
    outlines = newOutlines;
    forgotten = false;
    emit q->progress(100);
    emit q->finished(changed);
}

} // namespace ravo
