#pragma once

#include <QObject>

class FilesListPanel;

namespace ravo {

class FilesListView;
class FilesTreeView;

// The "Files" page of the left panel: a stack holding the file tree (page 0) and the
// list panel (page 1), with the dock toggle "leftDock/files". Either view's mode entry
// switches the page; the mode is kept in "/fileexplorer/listMode".
class FileExplorer : public QObject
{
    Q_OBJECT
public:
    explicit FileExplorer(QObject *parent, const char *name = nullptr);
    // Writes the list mode and flushes the settings store.
    ~FileExplorer() override;

    // The explorer the main window made, or null; never makes one.
    static FileExplorer *self();

    FilesTreeView *treeView() const;
    FilesListView *listView() const;
    FilesListPanel *listPanel() const;
    // 0 the tree, 1 the list.
    int mode() const;

public Q_SLOTS:
    void makeVisible();
    void slotSwapLeftPanelMode();

private:
    class Private;
    Private *d;
};

} // namespace ravo
