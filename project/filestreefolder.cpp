#include "project/filestreefolder.h"

#include "project/filepaths.h"
#include "project/filestreefile.h"
#include "project/namedicon.h"
#include "project/filestreeview.h"

#include <QFileInfo>
#include <QPixmap>

namespace ravo {

namespace {

using FilePaths::withoutSlash;

bool changing = false;

} // namespace

FilesTreeFolder::FilesTreeFolder(QTreeWidgetItem *parent, const QString &name)
    : QTreeWidgetItem(parent, Type)
    , m_parentFolder(parent && parent->type() == Type ? static_cast<FilesTreeFolder *>(parent) : nullptr)
    , m_path(name)
{
    init(name);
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
    setData(0, FilesTreeFile::SortKeyRole, QStringLiteral("1") + name);
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QString FilesTreeFolder::fullPath() const
{
    if (m_parentFolder)
        return m_parentFolder->fullPath() + text(0) + QLatin1Char('/');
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

// A link that leads to this folder's own parent chain would unfold the same folders
// again and again.
bool FilesTreeFolder::leadsBackUp() const
{
    const QFileInfo info(withoutSlash(fullPath()));
    if (!info.isSymLink())
        return false;
    const QString real = info.canonicalFilePath();
    for (const FilesTreeFolder *folder = m_parentFolder; folder; folder = folder->m_parentFolder) {
        if (QFileInfo(withoutSlash(folder->fullPath())).canonicalFilePath() == real)
            return true;
    }
    return false;
}

void FilesTreeFolder::setOpen(bool open)
{
    const QFileInfo info(fullPath());
    const bool wasChanging = changing;
    changing = true;
    if (!info.exists()) {
        setExpanded(false);
    } else if (!info.isReadable() || !info.isExecutable()) {
        setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        setIcon(0, namedIcon("16x16_FolderLocked"));
        setExpanded(false);
    } else if (open && leadsBackUp()) {
        setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        setExpanded(false);
    } else {
        if (open && childCount() == 0)
            read();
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
    const FilePaths::FolderEntries entries = FilePaths::readFolder(fullPath(), false);
    QList<QTreeWidgetItem *> items;
    for (const QString &name : entries.folders) {
        auto *folder = new FilesTreeFolder(static_cast<QTreeWidgetItem *>(nullptr), name);
        folder->m_parentFolder = this;
        folder->setIcon(0, namedIcon("16x16_Folder"));
        items.append(folder);
    }
    for (const QString &name : entries.files) {
        auto *file = new FilesTreeFile(static_cast<QTreeWidgetItem *>(nullptr), name, fullPath() + name);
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
    if (auto *view = qobject_cast<FilesTreeView *>(treeWidget()))
        view->forgetItemsBelow(this);
    setOpen(false);
    const QList<QTreeWidgetItem *> children = takeChildren();
    qDeleteAll(children);
    setOpen(true);
}

} // namespace ravo
