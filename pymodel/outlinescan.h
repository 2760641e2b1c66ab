#pragma once

#include "pymodel/pythonparser.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace ravo {

// The outlines of many files (the class browser's all-files page), read and parsed on a
// thread of its own, so the window keeps answering while a project's files are read.
// A file whose size and time of change are those it had at the scan before is neither
// read nor parsed again: its outline is the one kept. The outlines found are taken into
// the parser's cache on the GUI thread, as parseFileShared() would.
class OutlineScan : public QObject
{
    Q_OBJECT
public:
    explicit OutlineScan(QObject *parent = nullptr);
    // Stops a running scan and waits for it.
    ~OutlineScan() override;

    bool isRunning() const;
    // Starts a scan of `paths`; does nothing while one runs.
    void start(const QStringList &paths);
    // Forgets every outline kept: the next scan reads every file and reports a change.
    void forget();

    // After finished(): the files that have an outline, in the order asked, and their
    // outlines, one each.
    QStringList files() const;
    QList<PythonParser::Outline> outlines() const;

Q_SIGNALS:
    void progress(int percent);
    // `changed`: whether the files or any outline differ from those of the scan before.
    void finished(bool changed);

private:
    class Private;
    Private *d;
};

} // namespace ravo
