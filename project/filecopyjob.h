#pragma once

#include <QObject>
#include <QStringList>

namespace ravo {

// One background job on local files: copying or moving entries into a folder, or
// removing one entry. The questions (overwrite an existing file?) are asked on the
// GUI thread before the job starts; the file work then runs on a thread of its own so
// the user interface stays responsive, and `finished` arrives through the event loop.
// Nothing is overwritten without a yes, no file is copied onto itself, a folder never
// goes into itself, and a move removes its source only after a verified copy.
// Used by the file views, and by the project commands that copy files in.
class FileCopyJob : public QObject
{
    Q_OBJECT
public:
    enum Kind { Copy, Move, Remove };

    // Copies (or moves) each source path into the folder `destination`, under its own
    // name. Asks about each existing target before it returns; the job then runs.
    static FileCopyJob *copy(const QStringList &sources, const QString &destination, bool move,
                             QObject *parent = nullptr);
    // Removes one entry: a file, a link or an empty folder (never a folder's contents).
    static FileCopyJob *remove(const QString &path, QObject *parent = nullptr);

    // Waits for a running job to end.
    ~FileCopyJob() override;

    Kind kind() const;
    QString destination() const;
    QStringList sources() const;
    bool isFinished() const;
    // The paths the job made (copies and moves) or removed, once finished.
    QStringList done() const;
    // One rich-text message per failure, once finished; empty when all went well.
    QStringList errors() const;

    // Waits on the GUI thread in 10 ms sleeps with event processing between them, at
    // most `steps` of them; true when the job (or the file) is there in time.
    bool waitForFinished(int steps = 1000);
    static bool waitForFile(const QString &path, int steps = 1000);

Q_SIGNALS:
    void finished(ravo::FileCopyJob *job);

private Q_SLOTS:
    void threadDone();

private:
    FileCopyJob(Kind kind, QObject *parent);
    void start();

    class Private;
    Private *d;
};

} // namespace ravo
