#pragma once

#include <QObject>

namespace ravo {

// The "Files" page of the left panel: a stack that holds the file tree and the file
// list, with the dock toggle "leftDock/files".
class FileExplorer : public QObject
{
    Q_OBJECT
public:
    explicit FileExplorer(QObject *parent, const char *name = nullptr);
    // Writes the list mode and flushes the settings store.
    ~FileExplorer() override;

    // The explorer; made with the main window as parent when none exists.
    static FileExplorer *self();

public Q_SLOTS:
    void makeVisible();

private:
    class Private;
    Private *d;
};

} // namespace ravo
