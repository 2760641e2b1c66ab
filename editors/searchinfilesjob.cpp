#include "editors/searchinfilesjob.h"

#include "editors/namefilter.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace ravo {

namespace {
// A searching thread hands its entries over in pieces of this size, so that the first
// ones of a long file show early.
const qsizetype piece = 256;
// Entries waiting to be taken beyond which only the file due next is searched on:
// the pane takes far fewer per second than the threads can make.
const qsizetype waitingLimit = 50000;

struct FileResult
{
    QList<SearchInFilesJob::Entry> entries;
    qsizetype taken = 0;
    bool done = false;
};

struct Listing
{
    QStringList files;
    QStringList folders;
};

// A folder as the file system knows it, whatever the path that led there.
using FolderId = std::pair<dev_t, ino_t>;

// The plain files and the folders of `path`, by what links point to, hidden entries left
// out, each in case-sensitive character order; false when the folder cannot be read or
// is in `walked` already. Adds the folder to `walked`.
bool list(const QString &path, std::set<FolderId> *walked, Listing *listing)
{
    const QByteArray name = QFile::encodeName(path);
    DIR *dir = ::opendir(name.constData());
    if (!dir)
        return false;
    struct stat folder;
    if (::fstat(::dirfd(dir), &folder) != 0 || !walked->insert({folder.st_dev, folder.st_ino}).second) {
        ::closedir(dir);
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat status;
            const QByteArray full = name + '/' + entry->d_name;
            if (::stat(full.constData(), &status) != 0)
                continue;
            type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type == DT_REG)
            listing->files.append(QFile::decodeName(entry->d_name));
        else if (type == DT_DIR)
            listing->folders.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    std::sort(listing->files.begin(), listing->files.end());
    std::sort(listing->folders.begin(), listing->folders.end());
    return true;
}
} // namespace

class SearchInFilesJob::Private
{
public:
    Private(SearchInFilesJob *q, const QString &root, const QString &patterns, const SearchOptions &options)
        : q(q)
        , root(root)
        , patterns(patterns.isEmpty() ? QStringLiteral("*") : patterns)
        , options(options)
    {
    }

    void walk(const QString &path, const NameFilter &filter, std::set<FolderId> *walked);
    void walkAll();
    void searchFiles();
    void advanceLocked();
    void wakeLocked();
    void postLocked();

    SearchInFilesJob *q;
    const QString root;
    const QString patterns;
    const SearchOptions options;
    std::vector<std::thread> threads;
    std::atomic<bool> stopped{false};

    mutable std::mutex mutex;
    std::condition_variable workToDo; // a file was walked, or the walk is over
    std::condition_variable room;     // entries were taken
    QStringList files;                // walked so far, in order
    bool walkDone = false;
    qsizetype nextFile = 0;          // the next file for a searching thread
    std::deque<FileResult> results;   // of the files from `front` on
    qsizetype front = 0;              // the file whose entries are due next
    qsizetype waiting = 0;            // entries made and not taken
    bool posted = false;              // entriesReady is on its way
};

// Passes over the files due next that are searched and gave no entries, so that the GUI
// thread is woken only for entries.
void SearchInFilesJob::Private::advanceLocked()
{
    bool advanced = false;
    while (!results.empty() && results.front().done && results.front().entries.isEmpty()) {
        results.pop_front();
        ++front;
        advanced = true;
    }
    if (advanced)
        room.notify_all();
}

// Tells the GUI thread when entries are due or the job is over.
void SearchInFilesJob::Private::wakeLocked()
{
    advanceLocked();
    if (results.empty() ? walkDone : results.front().entries.size() > results.front().taken)
        postLocked();
}

void SearchInFilesJob::Private::postLocked()
{
    if (posted)
        return;
    posted = true;
    QMetaObject::invokeMethod(q, [q = q]() { Q_EMIT q->entriesReady(); }, Qt::QueuedConnection);
}

void SearchInFilesJob::Private::walk(const QString &path, const NameFilter &filter, std::set<FolderId> *walked)
{
    if (stopped.load())
        return;
    // Each real folder once, so that symbolic links cannot lead the walk round in a loop.
    Listing listing;
    if (!list(path, walked, &listing))
        return;
    const QDir dir(path);
    QStringList found;
    for (const QString &file : std::as_const(listing.files)) {
        if (filter.matches(file))
            found.append(dir.filePath(file));
    }
    if (!found.isEmpty()) {
        const std::lock_guard<std::mutex> lock(mutex);
        files += found;
        results.resize(results.size() + size_t(found.size()));
        if (found.size() == 1)
            workToDo.notify_one();
        else
            workToDo.notify_all();
    }
    for (const QString &folder : std::as_const(listing.folders))
        walk(dir.filePath(folder), filter, walked);
}

void SearchInFilesJob::Private::walkAll()
{
    const NameFilter filter(patterns);
    std::set<FolderId> walked;
    walk(root, filter, &walked);
    const std::lock_guard<std::mutex> lock(mutex);
    walkDone = true;
    workToDo.notify_all();
    wakeLocked();
}

void SearchInFilesJob::Private::searchFiles()
{
    FileSearcher searcher(options);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        workToDo.wait(lock, [this]() { return stopped.load() || nextFile < files.size() || walkDone; });
        if (stopped.load() || nextFile >= files.size())
            return;
        const qsizetype index = nextFile++;
        const QString path = files.at(index);
        lock.unlock();

        QList<Entry> made;
        // Hands the entries made so far over; a file not due yet waits while too many
        // are waiting.
        const auto flush = [&](std::unique_lock<std::mutex> &held) {
            FileResult &result = results[size_t(index - front)];
            waiting += made.size();
            result.entries.append(std::move(made));
            made.clear();
            if (index == front)
                wakeLocked();
            room.wait(held, [&]() { return stopped.load() || index == front || waiting < waitingLimit; });
        };
        searcher.search(
            path,
            [&](QString &&text, int line) {
                made.append({std::move(text), line, path});
                if (made.size() >= piece) {
                    std::unique_lock<std::mutex> held(mutex);
                    flush(held);
                }
                return !stopped.load();
            },
            stopped);

        lock.lock();
        if (!made.isEmpty())
            flush(lock);
        results[size_t(index - front)].done = true;
        if (index == front)
            wakeLocked();
    }
}

SearchInFilesJob::SearchInFilesJob(const QString &root, const QString &patterns, const SearchOptions &options,
                                   QObject *parent)
    : QObject(parent)
    , d(new Private(this, root, patterns, options))
{
}

SearchInFilesJob::~SearchInFilesJob()
{
    stop();
    for (std::thread &thread : d->threads)
        thread.join();
    delete d;
}

void SearchInFilesJob::start()
{
    d->threads.emplace_back([this]() { d->walkAll(); });
    const int searchers = qMax(1, QThread::idealThreadCount());
    for (int i = 0; i < searchers; ++i)
        d->threads.emplace_back([this]() { d->searchFiles(); });
}

void SearchInFilesJob::stop()
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->stopped.store(true);
    d->workToDo.notify_all();
    d->room.notify_all();
}

QList<SearchInFilesJob::Entry> SearchInFilesJob::takeEntries(qsizetype count)
{
    QList<Entry> taken;
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->posted = false;
    while (taken.size() < count && !d->results.empty()) {
        FileResult &result = d->results.front();
        const qsizetype n = qMin(count - taken.size(), result.entries.size() - result.taken);
        taken.append(result.entries.sliced(result.taken, n));
        result.taken += n;
        if (result.taken == result.entries.size()) {
            result.entries.clear();
            result.taken = 0;
            if (!result.done)
                break;
            d->results.pop_front();
            ++d->front;
        }
    }
    d->waiting -= taken.size();
    d->room.notify_all();
    return taken;
}

bool SearchInFilesJob::isFinished() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->walkDone && d->results.empty();
}

QString SearchInFilesJob::currentFile() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    if (d->files.isEmpty())
        return QString();
    return d->files.at(qMin(d->front, d->files.size() - 1));
}

} // namespace ravo
