#pragma once

#include "project/filestreeview.h"

#include <QPoint>
#include <QStringList>
#include <QTimer>

namespace ravo {

class FilesTreeView::Private
{
public:
    FilesTreeFolder *homeItem = nullptr;
    FilesTreeFolder *rootItem = nullptr;
    QStringList bookmarks;
    // The current item when a drag came in, and the item under a drag. Both are
    // forgotten before the items they name go (forgetItemsBelow).
    QTreeWidgetItem *dragStartItem = nullptr;
    QTreeWidgetItem *hoverItem = nullptr;
    QTimer *openTimer = nullptr;
    QPoint pressPos;
    bool mousePressed = false;
    QAction *bookmarkAction = nullptr;
};

} // namespace ravo
