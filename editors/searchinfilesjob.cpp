#include "editors/searchinfilesjob.h"

#include "editors/namefilter.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

// Folders deeper than this are opened by their whole path: each level of the walk holds
// its folder open for its sub-folders, and open files are limited.
const int openLevels = 64;

struct Listing
{
    QStringList files;
    QList<std::pair<QString, QByteArray>> folders; // name and name as the system has it
};

// A folder as the file system knows it, whatever the path that led there.
using FolderId = std::pair<dev_t, ino_t>;

// An open folder, closed when it goes.
struct Folder
{
    Folder() = default;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    ~Folder()
    {
        if (dir)
            ::closedir(dir);
    }
    int fd() const { return dir ? ::dirfd(dir) : AT_FDCWD; }
    DIR *dir = nullptr;
};

// Opens the folder `name` of `parent` (an open folder, or AT_FDCWD with `name` a whole
// path) and lists its plain files and its folders, by what links point to, hidden
// entries left out, each in case-sensitive character order. False when the folder
// cannot be read or is in `walked` already; adds it to `walked`.
bool list(int parent, const QByteArray &name, std::set<FolderId> *walked, Folder *folder, Listing *listing)
{
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !walked->insert({status.st_dev, status.st_ino}).second
        || !(folder->dir = ::fdopendir(fd))) {
        ::close(fd);
        return false;
    }
    while (const dirent *entry = ::readdir(folder->dir)) {
        if (entry->d_name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            if (::fstatat(fd, entry->d_name, &status, 0) != 0)
                continue;
            type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type == DT_REG)
            listing->files.append(QFile::decodeName(entry->d_name));
        else if (type == DT_DIR)
            listing->folders.append({QFile::decodeName(entry->d_name), QByteArray(entry->d_name)});
    }
    std::sort(listing->files.begin(), listing->files.end());
    std::sort(listing->folders.begin(), listing->folders.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return true;
}

// `path` joined with a name, as QDir joins them.
QString joined(const QString &path, const QString &name)
{
    if (path.endsWith(QLatin1Char('/')))
        return path.size() > 1 && path.endsWith(QLatin1String("//")) ? path.chopped(1) + name : path + name;
    return path + QLatin1Char('/') + name;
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

    void walk(const QString &path, int parent, const QByteArray &name, int level, const NameFilter &filter,
              std::set<FolderId> *walked);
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

// Walks the folder `path`, which is `name` in the open folder `parent`.
void SearchInFilesJob::Private::walk(const QString &path, int parent, const QByteArray &name, int level,
                                     const NameFilter &filter, std::set<FolderId> *walked)
{
    if (stopped.load())
        return;
    // Each real folder once, so that symbolic links cannot lead the walk round in a loop.
    Folder folder;
    Listing listing;
    if (!list(parent, name, walked, &folder, &listing))
        return;
    QStringList found;
    for (const QString &file : std::as_const(listing.files)) {
        if (filter.matches(file))
            found.append(joined(path, file));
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
    if (level >= openLevels) {
        ::closedir(folder.dir);
        folder.dir = nullptr;
    }
    for (const auto &[subName, subBytes] : std::as_const(listing.folders)) {
        const QString subPath = joined(path, subName);
        if (folder.dir)
            walk(subPath, folder.fd(), subBytes, level + 1, filter, walked);
        else
            walk(subPath, AT_FDCWD, QFile::encodeName(subPath), level + 1, filter, walked);
    }
}

void SearchInFilesJob::Private::walkAll()
{
    const NameFilter filter(patterns);
    std::set<FolderId> walked;
    walk(root, AT_FDCWD, QFile::encodeName(root), 0, filter, &walked);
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
