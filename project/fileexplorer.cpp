/*
 * Builds the "Files" page of the left panel: a stack with a tree view as page 0 and a list panel
 * as page 1, both starting at the home folder, registered as the one FileExplorer that self()
 * returns. Either view's changeMode signal lands in slotSwapLeftPanelMode, which flips the page.
 * The mode read from the settings at construction is written back and flushed when the explorer is
 * destroyed.
 */
#include "project/fileexplorer.h"

#include "base/action.h"
#include "base/commandtable.h"
#include "base/dockpages.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "project/fileslistpanel.h"
#include "project/fileslistview.h"
#include "project/filestreefolder.h"
#include "project/filestreeview.h"

#include <QDir>
#include <QGridLayout>
#include <QPixmap>
#include <QStackedWidget>

namespace ravo {

class FileExplorer::Private
{
public:
    FilesTreeView *treeView = nullptr;
    FilesListView *listView = nullptr;
    FilesListPanel *listPanel = nullptr;
    QStackedWidget *stack = nullptr;
    // Holds the value read from the settings as it stands until the first swap, so a stored value
    // other than 0 or 1 is also written back unchanged.
    int mode = 1; // 0 the tree, 1 the list
};

FileExplorer::FileExplorer(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    // Released in the destructor, so self() gives null once the explorer is gone.
    Singleton<FileExplorer>::set(this);

    ShellInterface *shell = ShellInterface::self();
    d->stack = new QStackedWidget(shell->editorAreaLayout()->parentWidget());
    const QString home = QDir::homePath() + QLatin1Char('/');
    d->treeView = new FilesTreeView(home, QStringList(), d->stack);
    d->listPanel = new FilesListPanel(d->stack);
    d->listPanel->addArgs(home, QStringList(QString()));
    d->listView = d->listPanel->filesListView;
    d->stack->insertWidget(0, d->treeView);
    d->stack->insertWidget(1, d->listPanel);

    d->mode = Settings::readNumEntry(QStringLiteral("/fileexplorer/listMode"), 1);
    // Only a stored 0 shows the tree; any other value shows the list.
    d->stack->setCurrentIndex(d->mode == 0 ? 0 : 1);
    connect(d->listView, &FileManage::changeMode, this, &FileExplorer::slotSwapLeftPanelMode);
    connect(d->treeView, &FileManage::changeMode, this, &FileExplorer::slotSwapLeftPanelMode);
    d->stack->setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_FileExplorer"))));

    Action *toggle =
        makeCommand({QT_TR_NOOP("Files"), "leftDock/files", {}, "22x22_FileExplorer", SLOT(makeVisible()), {}}, this);
    toggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, toggle, d->stack);
}

FileExplorer::~FileExplorer()
{
    Settings::writeEntry(QStringLiteral("/fileexplorer/listMode"), d->mode);
    Settings::flush();
    Singleton<FileExplorer>::release(this);
    delete d;
}

FileExplorer *FileExplorer::self()
{
    return Singleton<FileExplorer>::instance();
}

FilesTreeView *FileExplorer::treeView() const
{
    return d->treeView;
}

FilesListView *FileExplorer::listView() const
{
    return d->listView;
}

FilesListPanel *FileExplorer::listPanel() const
{
    return d->listPanel;
}

int FileExplorer::mode() const
{
    return d->mode;
}

void FileExplorer::makeVisible()
{
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/files"), d->stack);
}

void FileExplorer::slotSwapLeftPanelMode()
{
    // Taken from the page actually shown, not from the stored mode, so a mismatched stored value
    // cannot make the swap go the wrong way.
    d->mode = d->stack->currentIndex();
    if (d->mode == 0) {
        QTreeWidgetItem *item = d->treeView->currentItem();
        // Leaving the tree, the list opens the folder that holds the current item, and only when
        // that parent is a FilesTreeFolder; with no current item, or a top-level one, the list
        // keeps its folder.
        if (item && item->parent() && item->parent()->type() == FilesTreeFolder::Type) {
            d->listView->setDir(static_cast<FilesTreeFolder *>(item->parent())->fullPath());
        }
        d->stack->setCurrentIndex(1);
        d->mode = 1;
    } else {
        d->stack->setCurrentIndex(0);
        d->mode = 0;
    }
}

} // namespace ravo
