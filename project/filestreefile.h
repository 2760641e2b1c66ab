#pragma once

#include "project/filepaths.h"

#include <QTreeWidgetItem>

namespace ravo {

class FileType;

// The file item of both file views: a name, the absolute path it stands for, its file
// type and a sort key that puts folders first, then files by type order and name.
// Folder items of either view keep their key under SortKeyRole as well, so items of
// both kinds sort together. An item of either kind whose name the toolkit cannot give
// back as the system has it is marked unusable: shown, never acted on.
class FilesTreeFile : public QTreeWidgetItem
{
public:
    enum { Type = 2001, SortKeyRole = Qt::UserRole + 1, UnusableRole = Qt::UserRole + 2 };

    FilesTreeFile(QTreeWidgetItem *parent, const QString &name, const QString &path);
    FilesTreeFile(QTreeWidget *parent, const QString &name, const QString &path);

    // The icon of the file's type.
    void setTypeIcon();
    // Makes the item a folder entry: folder icon, sorted before the files.
    void setFolder();

    // A parentless item for `entry` of the folder `folder` (ending with "/"), shown by
    // its shown name, with no path and marked unusable when the name is no UTF-8. The
    // caller gives it its icon (setTypeIcon, setFolder).
    static FilesTreeFile *forEntry(const FilePaths::FolderEntry &entry, const QString &folder);

    // Marks `item` as standing for an entry whose name is no UTF-8: in italics, with the
    // reason as its tip. Such an item has no path.
    static void markUnusable(QTreeWidgetItem *item);
    static bool isUnusable(const QTreeWidgetItem *item);

    QString sortKey() const;
    bool operator<(const QTreeWidgetItem &other) const override;

    // Empty for an unusable item.
    QString path;
    bool isFolder = false;
    FileType *fileType = nullptr;

private:
    void init(const QString &name);
};

} // namespace ravo
