#pragma once

#include <QTreeWidgetItem>

namespace ravo {

class FileType;

// The file item of both file views: a name, the absolute path it stands for, its file
// type and a sort key that puts folders first, then files by type order and name.
// Folder items of either view keep their key under SortKeyRole as well, so items of
// both kinds sort together.
class FilesTreeFile : public QTreeWidgetItem
{
public:
    enum { Type = 2001, SortKeyRole = Qt::UserRole + 1 };

    FilesTreeFile(QTreeWidgetItem *parent, const QString &name, const QString &path);
    FilesTreeFile(QTreeWidget *parent, const QString &name, const QString &path);

    // The icon of the file's type.
    void setTypeIcon();
    // Makes the item a folder entry: folder icon, sorted before the files.
    void setFolder();

    QString sortKey() const;
    bool operator<(const QTreeWidgetItem &other) const override;

    QString path;
    bool isFolder = false;
    FileType *fileType = nullptr;

private:
    void init(const QString &name);
};

} // namespace ravo
