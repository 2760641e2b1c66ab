#pragma once

#include "project/filemanage.h"

#include <QStringList>

class QAction;

namespace ravo {

class FilesTreeFolder;

// The tree page of the file explorer: "Home Directory", "Root Directory" and the
// bookmarks of this session as top-level folders, read as they open. Files open by
// their type; items are dragged out as file URIs, and dropped files are copied or
// moved into the folder under the pointer, which opens after 750 ms of hovering.
class FilesTreeView : public FileManage
{
    Q_OBJECT
public:
    FilesTreeView(const QString &home, const QStringList &bookmarks, QWidget *parent, const char *name = nullptr);
    ~FilesTreeView() override;

    QString currentFile() const override;
    virtual QString pathOf(QTreeWidgetItem *item) const;

    FilesTreeFolder *homeItem() const;
    FilesTreeFolder *rootItem() const;
    QStringList bookmarks() const;

    // Sets up the bookmark entry for `item` and gives the menu it gets, or null.
    QMenu *menuFor(QTreeWidgetItem *item);

    // Forgets the drag references into `folder`'s items before they go.
    void forgetItemsBelow(QTreeWidgetItem *folder);

public Q_SLOTS:
    void slotMenu(QTreeWidgetItem *item, const QPoint &point, int column);
    void slotSelectFile(QTreeWidgetItem *item);
    void slotSelectImage(QTreeWidgetItem *item);
    void slotAddToTop();
    void slotNewMode();
    void slotReload() override;
    void slotFinished() override;
    void openFolder();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void itemExpanded(QTreeWidgetItem *item);
    void itemCollapsed(QTreeWidgetItem *item);
    FilesTreeFolder *addTopFolder(const QString &name, const QString &path, const char *icon);
    QString dropDestination(QTreeWidgetItem *item) const;
    void reloadFolders(const QStringList &paths);

    class Private;
    Private *d;
};

} // namespace ravo
