/*
 * Items of the file views. Each item keeps its full path and a sort key in SortKeyRole that puts
 * folders before files, and orders files by their type's order, then by name. init gives every
 * item a file key, and setFolder replaces it. An entry whose name is not UTF-8 gets no path and is
 * marked in UnusableRole, which isUnusable reads.
 */
#include "project/filestreefile.h"

#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QFont>
#include <QPixmap>

namespace ravo {

FilesTreeFile::FilesTreeFile(QTreeWidgetItem *parent, const QString &name, const QString &path)
    : QTreeWidgetItem(parent, Type)
    , path(path)
{
    init(name);
}

FilesTreeFile::FilesTreeFile(QTreeWidget *parent, const QString &name, const QString &path)
    : QTreeWidgetItem(parent, Type)
    , path(path)
{
    init(name);
}

void FilesTreeFile::init(const QString &name)
{
    setText(0, name);
    fileType = FileTypeManager::self()->typeForFile(name);
    // For a name "a.txt" whose type has order 3, the key is "500003a.txt"; padding to five digits
    // lets the orders compare correctly as text.
    setData(0, SortKeyRole, QStringLiteral("5") + QString::asprintf("%05d", fileType->order()) + name);
}

void FilesTreeFile::setTypeIcon()
{
    setIcon(0, QIcon(fileType->pixmap()));
}

void FilesTreeFile::setFolder()
{
    setIcon(0, QIcon(*Utils::icon(QStringLiteral("16x16_Folder"))));
    isFolder = true;
    // The "1" prefix sorts every folder before every file key, which starts with "5".
    setData(0, SortKeyRole, QStringLiteral("1") + text(0));
}

FilesTreeFile *FilesTreeFile::forEntry(const FilePaths::FolderEntry &entry, const QString &folder)
{
    // An unusable entry gets an empty path, so no command can build a path from its decoded name.
    auto *item = new FilesTreeFile(static_cast<QTreeWidgetItem *>(nullptr), entry.shown,
                                   entry.usable ? folder + entry.name : QString());
    if (!entry.usable)
        markUnusable(item);
    return item;
}

void FilesTreeFile::markUnusable(QTreeWidgetItem *item)
{
    item->setData(0, UnusableRole, true);
    QFont font = item->font(0);
    font.setItalic(true);
    item->setFont(0, font);
    item->setToolTip(0, QCoreApplication::translate("ravo::FilesTreeFile", "The name is not UTF-8: it cannot be used here."));
}

bool FilesTreeFile::isUnusable(const QTreeWidgetItem *item)
{
    return item && item->data(0, UnusableRole).toBool();
}

QString FilesTreeFile::sortKey() const
{
    return data(0, SortKeyRole).toString();
}

bool FilesTreeFile::operator<(const QTreeWidgetItem &other) const
{
    // A plain case-sensitive comparison of the keys; an item without a key compares as an empty
    // string and so comes first.
    return QString::compare(sortKey(), other.data(0, SortKeyRole).toString()) < 0;
}

} // namespace ravo
