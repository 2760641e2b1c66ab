#pragma once

#include <QTreeWidgetItem>

namespace ravo {

// A folder of the file tree, read when it is first opened. Top-level folders (home,
// root, bookmarks) keep their absolute path; nested ones know only their name and
// their parent folder. A folder that cannot be read becomes a locked leaf; one whose
// name is no UTF-8 (FilesTreeFile::isUnusable) has no path and never opens. Links back
// to a folder on the path are listed as files (FilePaths::readFolder), so the tree
// cannot unfold forever.
class FilesTreeFolder : public QTreeWidgetItem
{
public:
    enum { Type = 2002 };

    // A nested folder shown as `shown`, named `name` in paths.
    FilesTreeFolder(QTreeWidgetItem *parent, const QString &shown, const QString &name);
    // A top-level folder; `path` ends with "/".
    FilesTreeFolder(QTreeWidget *view, const QString &name, const QString &path);

    // The folder's absolute path, ending with "/"; empty for an unusable one.
    virtual QString fullPath() const;
    FilesTreeFolder *parentFolder() const;

    // Opens (reading the folder the first time) or closes the item.
    void setOpen(bool open);
    // Closes the folder, drops its items and opens it again, reading it anew.
    void reload();

    // True while setOpen() expands or collapses, so the view can tell its own
    // expansions from the user's.
    static bool isChanging();

    bool operator<(const QTreeWidgetItem &other) const override;

private:
    void init(const QString &name);
    void read();

    FilesTreeFolder *m_parentFolder = nullptr;
    QString m_path;
};

} // namespace ravo
