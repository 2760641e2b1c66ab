/*
 * Shows one folder as a flat, sorted list of FilesTreeFile items. setDir, folder clicks and the
 * change-dir dialog each pass the folder through enterable before storing it in m_dir. readDir
 * then builds the items from FilePaths::readFolder and emits newDir. Mouse clicks go through
 * mouseClicked, which stops the second click of a double click, to slotClicked, which changes
 * m_dir and reloads from the event loop. Files open by type on a double click or Return, and a
 * newly current image is sent out through openImage.
 */
#include "project/fileslistview.h"

#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/pathgate.h"
#include "project/filepaths.h"
#include "project/filestreefile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>

namespace ravo {

namespace {

using FilePaths::withSlash;

FilesTreeFile *asFile(QTreeWidgetItem *item)
{
    // Null both for null and for items of another type, so callers test only the result.
    return item && item->type() == FilesTreeFile::Type ? static_cast<FilesTreeFile *>(item) : nullptr;
}

// Whether the list may show `dir`: a folder the system cannot be given by that name
// (one that is no UTF-8, its look-alike, a link to one) is refused in a box.
bool enterable(const QString &dir)
{
    // Checked without the trailing "/" the list keeps: "/a/b/" is checked as "/a/b", while "/"
    // stays "/".
    return PathGate::checked(FilePaths::withoutSlash(dir));
}

} // namespace

FilesListView::FilesListView(QWidget *parent, const char *name)
    : FileManage(parent, name)
{
    // A flat list with no header; sorting column 0 goes through FilesTreeFile::operator<.
    setRootIsDecorated(false);
    header()->hide();
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setHeaderLabels({tr("Name")});
    setFocusPolicy(Qt::ClickFocus);

    // Both popups get the same two extra commands.
    for (QMenu *menu : {fileMenu(), folderMenu()}) {
        menu->addAction(tr("Change dir ..."), this, &FilesListView::slotChangeDir);
        menu->addAction(tr("Tree mode"), this, &FilesListView::slotNewMode);
    }

    connect(this, &QTreeWidget::itemClicked, this, &FilesListView::mouseClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &FilesListView::slotSelectFile);
    connect(this, &QTreeWidget::currentItemChanged, this, &FilesListView::slotSelectImage);
    connect(this, &FileManage::returnPressed, this, &FilesListView::slotSelectFile);
    // Return serves both kinds of item: slotSelectFile ignores folders and slotClicked ignores
    // files.
    connect(this, &FileManage::returnPressed, this, &FilesListView::slotClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { slotMenu(itemAt(pos), viewport()->mapToGlobal(pos), 0); });
    connect(this, &FileManage::open, this, &FilesListView::slotSelectFile);
}

void FilesListView::setDir(QString dir, const QStringList &)
{
    dir.replace(QLatin1String("//"), QLatin1String("/"));
    if (!enterable(dir))
        return;
    // m_dir is stored before readDir, so an unreadable folder leaves the list empty while dir()
    // still names that folder.
    m_dir = dir;
    clear();
    readDir(m_dir);
}

QString FilesListView::parentDir(const QString &dir)
{
    return withSlash(QFileInfo(QDir::cleanPath(dir)).absolutePath());
}

QString FilesListView::dir() const
{
    return m_dir;
}

void FilesListView::readDir(const QString &path)
{
    const QFileInfo info(path);
    // Listing needs both read and search permission; without them no items are added and no newDir
    // is emitted.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return;
    const FilePaths::FolderEntries entries = FilePaths::readFolder(path, true);
    QList<QTreeWidgetItem *> items;
    // Files go in before folders, but the order does not matter: the sort puts folder keys ("1…")
    // before file keys ("5…").
    for (const bool folders : {false, true}) {
        for (const FilePaths::FolderEntry &entry : folders ? entries.folders : entries.files) {
            FilesTreeFile *item = FilesTreeFile::forEntry(entry, m_dir);
            if (folders)
                item->setFolder();
            else
                item->setTypeIcon();
            items.append(item);
        }
    }
    addTopLevelItems(items);
    sortItems(0, Qt::AscendingOrder);
    Q_EMIT newDir(m_dir);
}

QString FilesListView::currentFile() const
{
    FilesTreeFile *file = asFile(currentItem());
    // With no file item current the shown folder itself counts as current, so for example a paste
    // lands in that folder.
    return file ? file->path : m_dir;
}

bool FilesListView::selectable(QTreeWidgetItem *item) const
{
    FilesTreeFile *file = asFile(item);
    // ".." is a folder item, so it is never selectable as a file.
    return file && !file->isFolder && currentItem();
}

void FilesListView::slotSelectFile(QTreeWidgetItem *item)
{
    if (!selectable(item) || !usable(item))
        return;
    openByType(currentFile());
}

void FilesListView::slotSelectImage(QTreeWidgetItem *item)
{
    // Only a choice, no command: an unusable entry is passed over without a word.
    if (!selectable(item) || FilesTreeFile::isUnusable(item))
        return;
    const QString path = currentFile();
    // Only files of the "image" type are sent on when they become current; other files do nothing
    // until opened.
    if (FileTypeManager::self()->typeForFile(path)->name() == QLatin1String("image"))
        Q_EMIT openImage(path);
}

void FilesListView::slotClicked(QTreeWidgetItem *item)
{
    FilesTreeFile *file = asFile(item);
    if (!file || !file->isFolder || !usable(item))
        return;
    // ".." is recognised by its text, and its target is worked out from m_dir, so "/a/b/" becomes
    // "/a/".
    if (file->text(0) == QLatin1String(".."))
        m_dir = parentDir(m_dir);
    else if (enterable(file->path))
        m_dir = file->path + QLatin1Char('/');
    else
        return;
    QMetaObject::invokeMethod(this, &FilesListView::slotReload, Qt::QueuedConnection);
}

void FilesListView::mouseClicked(QTreeWidgetItem *item)
{
    // A click within the double-click interval after a folder was entered is dropped whole; only
    // clicks on folders start the timer.
    if (m_entered.isValid() && m_entered.elapsed() < QApplication::doubleClickInterval())
        return;
    FilesTreeFile *file = asFile(item);
    if (file && file->isFolder)
        m_entered.start();
    slotClicked(item);
}

void FilesListView::slotMenu(QTreeWidgetItem *item, const QPoint &point, int)
{
    FilesTreeFile *file = asFile(item);
    if (!file)
        return;
    // Made current first so that the menu's commands act on this item through currentFile().
    setCurrentItem(item);
    (file->isFolder ? folderMenu() : fileMenu())->exec(point);
}

void FilesListView::slotChangeDir()
{
    const QString answer = QFileDialog::getExistingDirectory(nullptr, QString(), m_dir, QFileDialog::ShowDirsOnly);
    // A cancelled dialog gives an empty answer and the list stays as it was.
    if (answer.isEmpty() || !enterable(answer))
        return;
    // The dialog's answer has no trailing separator; withSlash adds one and turns any backslashes
    // into "/".
    m_dir = withSlash(answer);
    slotReload();
}

void FilesListView::slotNewMode()
{
    Q_EMIT changeMode();
}

void FilesListView::slotReload()
{
    clear();
    m_dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    readDir(m_dir);
}

} // namespace ravo
