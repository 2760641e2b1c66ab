#pragma once

#include <QObject>
#include <QStringList>

namespace ravo {

// Copies local files into a folder in the background of the event loop: a piece of a
// file per turn, so the user interface stays responsive while a large file copies.
// Each file is written through a QSaveFile, so a copied file appears whole or not at
// all. The job reports each file and deletes itself once it has finished; adding
// files to a project, new forms, examples and the file views use it.
class FileCopyJob : public QObject
{
    Q_OBJECT
public:
    // Copies every file of `sources` into `folder`, each under its own name. Nothing
    // happens before start().
    FileCopyJob(const QStringList &sources, const QString &folder, QObject *parent = nullptr);
    ~FileCopyJob() override;

    void start();

    // Where `source` lands.
    QString destination(const QString &source) const;

    // Waits on the GUI thread, handling events in between, until `path` exists: at most
    // `steps` times 10 ms. True when the file arrived.
    static bool waitForFile(const QString &path, int steps = 1000);

Q_SIGNALS:
    void copied(const QString &source, const QString &destination);
    void failed(const QString &source, const QString &destination, const QString &error);
    void finished();

private:
    void step();

    class Private;
    Private *d;
};

} // namespace ravo
