#pragma once

#include "editors/filesearcher.h"
#include "base/messageentry.h"

#include <QList>
#include <QObject>
#include <QString>

namespace ravo {

// One run of search in files, off the GUI thread: a thread walks the folders (depth
// first, a folder's files before its sub-folders, each level in name order) and
// several threads search the files found, each file on one of them. The GUI thread
// only takes the finished entries, in the order of the walk, file after file, and
// hands them on. A stop ends every thread at its next match or block.
class SearchInFilesJob : public QObject
{
    Q_OBJECT
public:
    using Entry = MessageEntry;

    // `root` is walked with the name filter `patterns` ("*" when empty).
    SearchInFilesJob(const QString &root, const QString &patterns, const SearchOptions &options,
                     QObject *parent = nullptr);
    // Stops the threads and waits for them.
    ~SearchInFilesJob() override;

    void start();
    void stop();

    // The next entries due, in order, in one batch (of some thousands at most); empty
    // when none are ready. While more are ready, entriesReady follows.
    QList<Entry> takeEntries();
    // Gives taken entries back once handed on, to be let go on a searching thread.
    void release(QList<Entry> &&entries);
    // True when every entry was taken and the walk and the searches are over.
    bool isFinished() const;
    // The first file not searched to its end, or the last one walked.
    QString currentFile() const;

Q_SIGNALS:
    // Entries are ready, or the job finished; sent through the GUI thread's event loop.
    void entriesReady();

private:
    class Private;
    Private *d;
};

} // namespace ravo
