// Dragging items out of the file tree and dropping files into it.
#include "base/systemname.h"
#include "project/filepaths.h"
#include "project/filecopyjob.h"
#include "project/filestreefolder.h"
#include "project/filestreeview.h"
#include "project/filestreeview_p.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace ravo {

namespace {

using FilePaths::withoutSlash;

// The local files a drag carries: file URLs and plain absolute paths. Entries of any
// other kind name nothing on this machine and are left out; so are names that are no
// UTF-8, which `*refused` gets as they are shown.
QStringList localFiles(const QMimeData *data, QString *refused = nullptr)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        const QString path = SystemName::localPathOf(url, refused);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

// Whether a drag carries local files, usable or not (those are refused at the drop).
bool carriesFiles(const QMimeData *data)
{
    QString refused;
    return !localFiles(data, &refused).isEmpty() || !refused.isEmpty();
}

int depthOf(QTreeWidgetItem *item)
{
    int depth = 0;
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        ++depth;
    return depth;
}

} // namespace

void FilesTreeView::mousePressEvent(QMouseEvent *event)
{
    FileManage::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(pos);
    if (!item || event->button() != Qt::LeftButton)
        return;
    // The span of the expanders is left to the tree.
    const int branch = header()->sectionViewportPosition(0)
        + indentation() * (depthOf(item) + (rootIsDecorated() ? 1 : 0));
    if (pos.x() > branch) {
        d->pressPos = pos;
        d->mousePressed = true;
    }
}

void FilesTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    d->mousePressed = false;
    FileManage::mouseReleaseEvent(event);
}

void FilesTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->mousePressed) {
        FileManage::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if ((pos - d->pressPos).manhattanLength() <= QApplication::startDragDistance())
        return;
    d->mousePressed = false;
    QTreeWidgetItem *pressed = itemAt(d->pressPos);
    if (!usable(pressed))
        return;
    const QString path = withoutSlash(pathOf(pressed));
    const QFileInfo info(path);
    if (path.isEmpty() || !(info.exists() || info.isSymLink()))
        return;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    auto *drag = new QDrag(viewport());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void FilesTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    d->dragStartItem = currentItem();
    if (QTreeWidgetItem *item = itemAt(event->position().toPoint())) {
        d->hoverItem = item;
        d->openTimer->start(750);
    }
    // Without an accepted enter no move events follow; the move handler decides.
    event->acceptProposedAction();
}

void FilesTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (!carriesFiles(event->mimeData()) || !item) {
        event->ignore();
        d->openTimer->stop();
        d->hoverItem = nullptr;
        return;
    }
    setCurrentItem(item);
    if (item != d->hoverItem) {
        d->openTimer->stop();
        d->hoverItem = item;
        d->openTimer->start(750);
    }
    const Qt::DropAction action = event->proposedAction();
    if (action == Qt::CopyAction || action == Qt::MoveAction)
        event->acceptProposedAction();
    else
        event->ignore();
}

void FilesTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    d->openTimer->stop();
    d->hoverItem = nullptr;
    if (d->dragStartItem) {
        setCurrentItem(d->dragStartItem);
        d->dragStartItem = nullptr;
    }
    event->accept();
}

QString FilesTreeView::dropDestination(QTreeWidgetItem *item) const
{
    if (!item)
        return QString();
    if (item->type() == FilesTreeFolder::Type)
        return withoutSlash(pathOf(item));
    return withoutSlash(pathOf(item->parent()));
}

void FilesTreeView::dropEvent(QDropEvent *event)
{
    d->openTimer->stop();
    // Whatever happens, the drag's references end here.
    d->hoverItem = nullptr;
    d->dragStartItem = nullptr;
    QString refused;
    const QStringList paths = localFiles(event->mimeData(), &refused);
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    const Qt::DropAction action = event->proposedAction();
    if (!item || (action != Qt::CopyAction && action != Qt::MoveAction)) {
        event->ignore();
        return;
    }
    // Into a folder whose name is no UTF-8 nothing goes; a dropped name of that kind
    // is told of and left out.
    if (item->type() == FilesTreeFolder::Type && !usable(item)) {
        event->ignore();
        return;
    }
    if (!refused.isEmpty())
        SystemName::refuse(refused);
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    const QString destination = dropDestination(item);
    QStringList sources;
    for (const QString &path : paths) {
        const QString source = withoutSlash(QFileInfo(path).absoluteFilePath());
        const QFileInfo info(source);
        // Already there, or dropped back onto itself: a drag that came to nothing. A
        // folder dropped below itself is refused by the job, which says so.
        if (withoutSlash(info.absolutePath()) == destination || source == destination)
            continue;
        sources.append(source);
    }
    if (!sources.isEmpty())
        watch(FileCopyJob::copy(sources, destination, action == Qt::MoveAction, this));
    event->setDropAction(action);
    event->accept();
}

} // namespace ravo
