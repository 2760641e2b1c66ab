#include "editors/searchinfilesjob.h"

#include "editors/namefilter.h"
#include "base/pathgate.h"
#include "base/systemname.h"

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
// The entries due are put together in batches of about this many, each taken whole by
// the GUI thread, which handles its events between two. The pane makes at most its item
// limit of a batch, so a batch costs it little however large it is.
const qsizetype batchSize = 16384;
// Entries waiting to be taken beyond which only the file due next is searched on, and
// only while none are ready: the pane takes far fewer per second than the threads
// can make.
const qsizetype waitingLimit = 50000;

// Entries as a searching thread handed them over: the pieces change hands whole.
using Pieces = std::deque<QList<SearchInFilesJob::Entry>>;

// The entries of a file not due yet.
struct FileResult
{
    Pieces pieces;
    bool done = false;
};

// Folders deeper than this are opened by their whole path: each level of the walk holds
// its folder open for its sub-folders, and open files are limited.
const int openLevels = 64;

// Names as paths keep them (SystemName::pathOf), each with the name as the system has
// it, which need not be UTF-8.
struct Listing
{
    QList<std::pair<QString, QByteArray>> files;
    QList<std::pair<QString, QByteArray>> folders;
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
            listing->files.append({SystemName::pathOf(entry->d_name), QByteArray(entry->d_name)});
        else if (type == DT_DIR)
            listing->folders.append({SystemName::pathOf(entry->d_name), QByteArray(entry->d_name)});
    }
    const auto byName = [](const auto &a, const auto &b) { return a.first < b.first; };
    std::sort(listing->files.begin(), listing->files.end(), byName);
    std::sort(listing->folders.begin(), listing->folders.end(), byName);
    return true;
}

// `path` joined with a name, as QDir joins them.
QString joined(const QString &path, const QString &name)
{
    if (path.endsWith(QLatin1Char('/')))
        return path.size() > 1 && path.endsWith(QLatin1String("//")) ? path.chopped(1) + name : path + name;
    return path + QLatin1Char('/') + name;
}

QByteArray joined(const QByteArray &path, const QByteArray &name)
{
    return path.endsWith('/') ? path + name : path + '/' + name;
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

    void walk(const QString &path, const QByteArray &systemPath, int parent, const QByteArray &name, int level,
              const NameFilter &filter, std::set<FolderId> *walked);
    void walkAll();
    void searchFiles();
    void advanceLocked();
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
    QList<QByteArray> systemPaths;    // the same as the system has them
    bool walkDone = false;
    qsizetype nextFile = 0;          // the next file for a searching thread
    // The entries due, in order, in batches for the GUI thread: those of the files
    // before `front` and those `front` gave so far. The last batch may still grow.
    std::deque<QList<Entry>> ready;
    std::deque<FileResult> results;   // of the files from `front` on
    qsizetype front = 0;              // the first file not searched to its end
    qsizetype waiting = 0;            // entries made and not taken
    // Entries the GUI thread is done with, let go by a searching thread: freeing
    // hundreds of thousands of strings made on other threads would cost it more than
    // all else it does for a search.
    Pieces spent;
    bool posted = false;              // entriesReady is on its way
};

// Makes the entries of the files due next ready, passing over those searched to their
// end, and tells the GUI thread when entries are ready or the job is over.
void SearchInFilesJob::Private::advanceLocked()
{
    bool advanced = false;
    while (!results.empty()) {
        FileResult &result = results.front();
        for (QList<Entry> &entries : result.pieces) {
            if (ready.empty() || ready.back().size() >= batchSize)
                ready.emplace_back();
            if (ready.back().isEmpty())
                ready.back().swap(entries);
            else
                ready.back().append(std::move(entries));
        }
        result.pieces.clear();
        if (!result.done)
            break;
        results.pop_front();
        ++front;
        advanced = true;
    }
    if (advanced)
        room.notify_all();
    if (!ready.empty() || (results.empty() && walkDone))
        postLocked();
}

void SearchInFilesJob::Private::postLocked()
{
    if (posted)
        return;
    posted = true;
    QMetaObject::invokeMethod(q, [q = q]() { Q_EMIT q->entriesReady(); }, Qt::QueuedConnection);
}

// Walks the folder `path` (`systemPath` as the system has it), which is `name` in the
// open folder `parent`.
void SearchInFilesJob::Private::walk(const QString &path, const QByteArray &systemPath, int parent,
                                     const QByteArray &name, int level, const NameFilter &filter,
                                     std::set<FolderId> *walked)
{
    if (stopped.load())
        return;
    // Each real folder once, so that symbolic links cannot lead the walk round in a loop.
    Folder folder;
    Listing listing;
    if (!list(parent, name, walked, &folder, &listing))
        return;
    QStringList found;
    QList<QByteArray> foundSystemPaths;
    for (const auto &[file, fileBytes] : std::as_const(listing.files)) {
        // A byte that is no UTF-8 counts as one character, U+FFFD.
        if (filter.matches(SystemName::matchable(file))) {
            found.append(joined(path, file));
            foundSystemPaths.append(joined(systemPath, fileBytes));
        }
    }
    if (!found.isEmpty()) {
        const std::lock_guard<std::mutex> lock(mutex);
        files += found;
        systemPaths += foundSystemPaths;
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
        const QByteArray subSystemPath = joined(systemPath, subBytes);
        if (folder.dir)
            walk(subPath, subSystemPath, folder.fd(), subBytes, level + 1, filter, walked);
        else
            walk(subPath, subSystemPath, AT_FDCWD, subSystemPath, level + 1, filter, walked);
    }
}

void SearchInFilesJob::Private::walkAll()
{
    const NameFilter filter(patterns);
    std::set<FolderId> walked;
    const QByteArray systemRoot = PathGate::nameOf(root);
    walk(root, systemRoot, AT_FDCWD, systemRoot, 0, filter, &walked);
    const std::lock_guard<std::mutex> lock(mutex);
    walkDone = true;
    workToDo.notify_all();
    advanceLocked();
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
        const QByteArray systemPath = systemPaths.at(index);
        Pieces spentHere;
        spentHere.swap(spent);
        lock.unlock();
        spentHere.clear();

        QList<Entry> made;
        // Hands the entries made so far over; while too many are waiting, only the file
        // due next goes on, and only while none are ready.
        const auto flush = [&](std::unique_lock<std::mutex> &held) {
            waiting += made.size();
            results[size_t(index - front)].pieces.push_back(std::move(made));
            made = QList<Entry>();
            if (index == front)
                advanceLocked();
            room.wait(held, [&]() {
                return stopped.load() || waiting < waitingLimit || (index == front && ready.empty());
            });
        };
        // The header shows a name that is no UTF-8 with its bytes written out; its lines
        // keep the path, which the pane refuses to open.
        searcher.search(
            SystemName::shownPath(path), systemPath,
            [&](QString &&text, int line) {
                made.append({std::move(text), line, path});
                if (made.size() >= piece) {
                    {
                        std::unique_lock<std::mutex> held(mutex);
                        flush(held);
                        spentHere.swap(spent);
                    }
                    spentHere.clear();
                }
                return !stopped.load();
            },
            stopped);

        lock.lock();
        if (!made.isEmpty())
            flush(lock);
        results[size_t(index - front)].done = true;
        if (index == front)
            advanceLocked();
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

QList<SearchInFilesJob::Entry> SearchInFilesJob::takeEntries()
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->posted = false;
    if (d->ready.empty())
        return {};
    QList<Entry> taken = std::move(d->ready.front());
    d->ready.pop_front();
    d->waiting -= taken.size();
    d->room.notify_all();
    if (!d->ready.empty())
        d->postLocked();
    return taken;
}

void SearchInFilesJob::release(QList<Entry> &&entries)
{
    if (entries.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->spent.push_back(std::move(entries));
}

void SearchInFilesJob::stop()
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->stopped.store(true);
    d->workToDo.notify_all();
    d->room.notify_all();
}

bool SearchInFilesJob::isFinished() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->walkDone && d->results.empty() && d->ready.empty();
}

QString SearchInFilesJob::currentFile() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    if (d->files.isEmpty())
        return QString();
    return d->files.at(qMin(d->front, d->files.size() - 1));
}

} // namespace ravo
