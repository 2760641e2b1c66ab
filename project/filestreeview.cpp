/*
 * Runs the tree page of the file explorer. It builds the top-level folders and turns clicks, menus
 * and expansions into opening files, bookmarking and reading folders. It also refreshes the
 * folders that a finished file job touched. Expansion goes through FilesTreeFolder::setOpen(),
 * whose isChanging() flag keeps the view's handlers from reacting to expansions the folder makes
 * itself. The drag state in d points into items, so each path here that deletes items calls
 * forgetItemsBelow() first.
 */
#include "project/filestreeview.h"

#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/pathgate.h"
#include "base/utils.h"
#include "project/filecopyjob.h"
#include "project/filepaths.h"
#include "project/filestreefile.h"
#include "project/filestreefolder.h"
#include "project/filestreeview_p.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPixmap>

namespace ravo {

namespace {

using FilePaths::withoutSlash;

QString parentOf(const QString &path)
{
    // Example: "/a/b/" loses its slash to become "/a/b", which yields "/a".
    return QFileInfo(withoutSlash(path)).absolutePath();
}

FilesTreeFolder *asFolder(QTreeWidgetItem *item)
{
    return item && item->type() == FilesTreeFolder::Type ? static_cast<FilesTreeFolder *>(item) : nullptr;
}

// True when root is the item itself or one of its ancestors. A null item gives false.
bool isBelow(QTreeWidgetItem *item, QTreeWidgetItem *root)
{
    for (; item; item = item->parent()) {
        if (item == root)
            return true;
    }
    return false;
}

// Folders of the tree that show `path` and have been read.
void findRead(QTreeWidgetItem *item, const QString &path, QList<FilesTreeFolder *> &found)
{
    FilesTreeFolder *folder = asFolder(item);
    // Folders that were never read and are closed are skipped with everything below them, since
    // they hold no items to refresh.
    if (!folder || (folder->childCount() == 0 && !folder->isExpanded()))
        return;
    if (withoutSlash(folder->fullPath()) == path)
        found.append(folder);
    for (int i = 0; i < folder->childCount(); ++i)
        findRead(folder->child(i), path, found);
}

} // namespace

FilesTreeView::FilesTreeView(const QString &home, const QStringList &bookmarks, QWidget *parent, const char *name)
    : FileManage(parent, name)
    , d(new Private)
{
    d->bookmarks = bookmarks;
    d->openTimer = new QTimer(this);

    setRootIsDecorated(false);
    header()->hide();
    // Sorting is on before any item is added, so items are ordered by their own operator< as they
    // come in.
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setHeaderLabels({tr("Name")});
    setFocusPolicy(Qt::ClickFocus);

    // Only the home folder is read at start. Root and the bookmarks wait until they are opened.
    d->homeItem = addTopFolder(tr("Home Directory"), home, "16x16_FolderHome");
    d->homeItem->setOpen(true);
    d->rootItem = addTopFolder(tr("Root Directory"), QStringLiteral("/"), "16x16_Folder");

    fileMenu()->addAction(tr("List mode"), this, &FilesTreeView::slotNewMode);
    folderMenu()->addAction(tr("List mode"), this, &FilesTreeView::slotNewMode);
    d->bookmarkAction = new QAction(tr("Add to bookmarks"), this);
    connect(d->bookmarkAction, &QAction::triggered, this, &FilesTreeView::slotAddToTop);
    // Placed before the folder menu's first action. With an empty menu the null position appends
    // it.
    folderMenu()->insertAction(folderMenu()->actions().value(0), d->bookmarkAction);

    connect(this, &QTreeWidget::itemDoubleClicked, this, &FilesTreeView::slotSelectFile);
    connect(this, &FileManage::returnPressed, this, &FilesTreeView::slotSelectFile);
    connect(this, &FileManage::open, this, &FilesTreeView::slotSelectFile);
    connect(this, &QTreeWidget::currentItemChanged, this, &FilesTreeView::slotSelectImage);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { slotMenu(itemAt(pos), viewport()->mapToGlobal(pos), 0); });
    connect(this, &QTreeWidget::itemExpanded, this, &FilesTreeView::itemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &FilesTreeView::itemCollapsed);

    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(d->openTimer, &QTimer::timeout, this, &FilesTreeView::openFolder);

    // A bookmark shows the name after its last slash, so "/home/u/work" becomes "work" with the
    // path "/home/u/work/".
    for (const QString &path : bookmarks)
        addTopFolder(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), path + QLatin1Char('/'), "16x16_Bookmark");
}

FilesTreeView::~FilesTreeView()
{
    delete d;
}

FilesTreeFolder *FilesTreeView::addTopFolder(const QString &name, const QString &path, const char *icon)
{
    auto *folder = new FilesTreeFolder(this, name, path);
    folder->setIcon(0, QIcon(*Utils::icon(QString::fromLatin1(icon))));
    return folder;
}

FilesTreeFolder *FilesTreeView::homeItem() const
{
    return d->homeItem;
}

FilesTreeFolder *FilesTreeView::rootItem() const
{
    return d->rootItem;
}

QStringList FilesTreeView::bookmarks() const
{
    return d->bookmarks;
}

QString FilesTreeView::pathOf(QTreeWidgetItem *item) const
{
    // Nested folders answer without the trailing slash and top-level ones with it, e.g. "/" for
    // the root.
    if (FilesTreeFolder *folder = asFolder(item))
        return item->parent() ? withoutSlash(folder->fullPath()) : folder->fullPath();
    if (item && item->type() == FilesTreeFile::Type)
        return static_cast<FilesTreeFile *>(item)->path;
    return QString();
}

QString FilesTreeView::currentFile() const
{
    return pathOf(currentItem());
}

void FilesTreeView::itemExpanded(QTreeWidgetItem *item)
{
    FilesTreeFolder *folder = asFolder(item);
    // Expansions made inside setOpen() belong to the folder itself and are left alone.
    if (!folder || FilesTreeFolder::isChanging())
        return;
    // A folder the system cannot be given by its path (a link to a name that is no
    // UTF-8, a look-alike of one) would show empty: it says why instead.
    if (usable(folder) && PathGate::checked(FilePaths::withoutSlash(folder->fullPath())))
        folder->setOpen(true);
    else
        collapseItem(folder);
}

void FilesTreeView::itemCollapsed(QTreeWidgetItem *item)
{
    if (FilesTreeFolder *folder = asFolder(item); folder && !FilesTreeFolder::isChanging())
        folder->setOpen(false);
}

QMenu *FilesTreeView::menuFor(QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    if (!asFolder(item))
        return fileMenu();
    // A top-level folder other than home and root is a bookmark, so the entry offers to remove it.
    // For home and root the entry is disabled.
    if (item->parent()) {
        d->bookmarkAction->setText(tr("Add to bookmarks"));
        d->bookmarkAction->setIcon(QIcon());
    } else {
        d->bookmarkAction->setText(tr("Remove from bookmarks"));
        d->bookmarkAction->setIcon(QIcon(*Utils::icon(QStringLiteral("16x16_RemoveBookmark"))));
    }
    d->bookmarkAction->setEnabled(item != d->homeItem && item != d->rootItem);
    return folderMenu();
}

void FilesTreeView::slotMenu(QTreeWidgetItem *item, const QPoint &point, int)
{
    if (!item)
        return;
    setCurrentItem(item);
    if (QMenu *menu = menuFor(item))
        menu->exec(point);
}

void FilesTreeView::slotSelectFile(QTreeWidgetItem *item)
{
    // Folders, top-level items and unusable entries are ignored. The path opened is the current
    // item's.
    if (!item || !currentItem() || !item->parent() || !usable(item) || asFolder(item))
        return;
    openByType(currentFile());
}

void FilesTreeView::slotSelectImage(QTreeWidgetItem *item)
{
    // Only a choice, no command: an unusable entry is passed over without a word.
    if (!item || asFolder(item) || !item->parent() || FilesTreeFile::isUnusable(item))
        return;
    const QString path = pathOf(item);
    // Only files whose type is named "image" are sent to the image view.
    if (FileTypeManager::self()->typeForFile(path)->name() == QLatin1String("image"))
        Q_EMIT openImage(path);
}

void FilesTreeView::slotAddToTop()
{
    FilesTreeFolder *folder = asFolder(currentItem());
    if (!folder || folder == d->homeItem || folder == d->rootItem || !usable(folder))
        return;
    // A top-level folder here is a bookmark being removed. Its path carries a trailing slash,
    // which is stripped to match the stored bookmark string. The drag references are dropped
    // before the item is deleted.
    if (!folder->parent()) {
        const QString path = withoutSlash(currentFile());
        d->bookmarks.removeAll(path);
        forgetItemsBelow(folder);
        delete folder;
        return;
    }
    // A nested folder's path has no trailing slash, the same form kept in bookmarks, so the
    // duplicate check compares like strings.
    const QString path = currentFile();
    if (d->bookmarks.contains(path))
        return;
    addTopFolder(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), path + QLatin1Char('/'), "16x16_Bookmark");
    d->bookmarks.append(path);
}

void FilesTreeView::slotNewMode()
{
    Q_EMIT changeMode();
}

void FilesTreeView::slotReload()
{
    QTreeWidgetItem *item = currentItem();
    FilesTreeFolder *folder = asFolder(item);
    // For a file item, the folder holding it is reloaded.
    if (!folder && item)
        folder = asFolder(item->parent());
    // A folder that went (renamed or deleted) is shown anew by the folder holding it.
    if (folder && folder->parentFolder() && !QFileInfo::exists(folder->fullPath()))
        folder = folder->parentFolder();
    // A top-level folder that has gone is reloaded as it is and ends closed and empty.
    if (folder)
        folder->reload();
}

// After a job the folders it changed are read again (where the tree shows them);
// other commands reload the folder of the current item.
void FilesTreeView::slotFinished()
{
    FileCopyJob *job = finishedJob();
    if (!job) {
        slotReload();
        return;
    }
    QStringList folders;
    // Removals change only the sources' folders, copies only the destination, and moves both.
    // Example: moving "/a/x.txt" into "/b/" lists "/b" and "/a".
    if (job->kind() != FileCopyJob::Remove)
        folders.append(withoutSlash(job->folder()));
    if (job->kind() != FileCopyJob::Copy) {
        const QStringList sources = job->sources();
        for (const QString &source : sources)
            folders.append(parentOf(source));
    }
    folders.removeDuplicates();
    reloadFolders(folders);
}

void FilesTreeView::reloadFolders(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Looked up anew each time: reading one folder can drop the items of another.
        QList<FilesTreeFolder *> found;
        for (int i = 0; i < topLevelItemCount(); ++i)
            findRead(topLevelItem(i), path, found);
        // One path can show in several places, under home, root or a bookmark, and each of them is
        // refreshed. Closed folders only lose their items and are read again on their next
        // opening.
        for (FilesTreeFolder *folder : found) {
            if (folder->isExpanded()) {
                folder->reload();
            } else {
                forgetItemsBelow(folder);
                qDeleteAll(folder->takeChildren());
            }
        }
    }
}

void FilesTreeView::forgetItemsBelow(QTreeWidgetItem *folder)
{
    // The open timer stops along with the hover item, so openFolder() never fires for an item that
    // is gone.
    if (isBelow(d->dragStartItem, folder))
        d->dragStartItem = nullptr;
    if (isBelow(d->hoverItem, folder)) {
        d->hoverItem = nullptr;
        d->openTimer->stop();
    }
}

void FilesTreeView::openFolder()
{
    // Stopped first, so the timer fires once per hover.
    d->openTimer->stop();
    FilesTreeFolder *folder = asFolder(d->hoverItem);
    if (folder && !folder->isExpanded())
        folder->setOpen(true);
}

} // namespace ravo
