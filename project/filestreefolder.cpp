/*
 * Builds and refreshes the folder items of the file tree. A folder reads its entries into child
 * items the first time it opens, and setOpen() decides from the file system whether it may open at
 * all. Nested folders store only their name and derive their path through the parent chain, so
 * each child gets m_parentFolder before fullPath() is asked. A file-wide flag covers each
 * setOpen(), so the view ignores the expansions that setOpen() makes itself.
 */
#include "project/filestreefolder.h"

#include "project/filepaths.h"
#include "project/filestreefile.h"
#include "project/namedicon.h"
#include "project/filestreeview.h"

#include <QFileInfo>
#include <QPixmap>

namespace ravo {

namespace {

// Saved and restored by setOpen() rather than cleared, so a nested call leaves it set until the
// outermost call returns.
bool changing = false;

} // namespace

FilesTreeFolder::FilesTreeFolder(QTreeWidgetItem *parent, const QString &shown, const QString &name)
    : QTreeWidgetItem(parent, Type)
    , m_parentFolder(parent && parent->type() == Type ? static_cast<FilesTreeFolder *>(parent) : nullptr)
    , m_path(name)
{
    init(shown);
}

FilesTreeFolder::FilesTreeFolder(QTreeWidget *view, const QString &name, const QString &path)
    : QTreeWidgetItem(view, Type)
    , m_path(path)
{
    init(name);
}

void FilesTreeFolder::init(const QString &name)
{
    setText(0, name);
    // The key is "1" plus the shown name, so "src" gives "1src". operator< compares these keys
    // case-sensitively.
    setData(0, FilesTreeFile::SortKeyRole, QStringLiteral("1") + name);
    // The expander shows before any child exists, since children come only when the folder is
    // read.
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QString FilesTreeFolder::fullPath() const
{
    if (FilesTreeFile::isUnusable(this))
        return QString();
    // Example: a top-level "/home/u/" holding "src" gives "/home/u/src/".
    if (m_parentFolder)
        return m_parentFolder->fullPath() + m_path + QLatin1Char('/');
    return m_path;
}

FilesTreeFolder *FilesTreeFolder::parentFolder() const
{
    return m_parentFolder;
}

bool FilesTreeFolder::isChanging()
{
    return changing;
}

bool FilesTreeFolder::operator<(const QTreeWidgetItem &other) const
{
    return QString::compare(data(0, FilesTreeFile::SortKeyRole).toString(),
                            other.data(0, FilesTreeFile::SortKeyRole).toString())
        < 0;
}

void FilesTreeFolder::setOpen(bool open)
{
    const QFileInfo info(fullPath());
    const bool wasChanging = changing;
    changing = true;
    // An unusable folder has an empty path, which QFileInfo reports as missing, so such a folder
    // only collapses.
    if (!info.exists()) {
        setExpanded(false);
    } else if (!info.isReadable() || !info.isExecutable()) {
        setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        setIcon(0, namedIcon("16x16_FolderLocked"));
        setExpanded(false);
    } else {
        if (open && childCount() == 0)
            read();
        // Top-level folders keep the icon they were given at creation.
        if (m_parentFolder)
            setIcon(0, namedIcon(open ? "16x16_FolderOpen" : "16x16_Folder"));
        setExpanded(open);
    }
    changing = wasChanging;
}

void FilesTreeFolder::read()
{
    QTreeWidget *view = treeWidget();
    const bool updates = view && view->updatesEnabled();
    if (view)
        view->setUpdatesEnabled(false);
    const QString path = fullPath();
    const FilePaths::FolderEntries entries = FilePaths::readFolder(path, false);
    QList<QTreeWidgetItem *> items;
    for (const FilePaths::FolderEntry &entry : entries.folders) {
        // Made parentless and linked to this folder by hand, so that every child goes in with one
        // addChildren() call while updates are off.
        auto *folder = new FilesTreeFolder(static_cast<QTreeWidgetItem *>(nullptr), entry.shown, entry.name);
        folder->m_parentFolder = this;
        folder->setIcon(0, namedIcon("16x16_Folder"));
        if (!entry.usable) {
            FilesTreeFile::markUnusable(folder);
            folder->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        }
        items.append(folder);
    }
    for (const FilePaths::FolderEntry &entry : entries.files) {
        FilesTreeFile *file = FilesTreeFile::forEntry(entry, path);
        file->setTypeIcon();
        items.append(file);
    }
    addChildren(items);
    sortChildren(0, Qt::AscendingOrder);
    if (view)
        view->setUpdatesEnabled(updates);
}

void FilesTreeFolder::reload()
{
    // Drag references into the children are dropped before the children are deleted below.
    if (auto *view = qobject_cast<FilesTreeView *>(treeWidget()))
        view->forgetItemsBelow(this);
    setOpen(false);
    const QList<QTreeWidgetItem *> children = takeChildren();
    qDeleteAll(children);
    // With no children left, setOpen(true) reads the folder anew. If the folder has gone, the item
    // just stays closed and empty.
    setOpen(true);
}

} // namespace ravo
