#pragma once
// Finding an item of the project tree in tests: closed branches make their items only
// when first opened, so the search builds them on its way.

#include "project/domlistview.h"

#include <QTreeWidget>

namespace NbTest {

// The first item of `view`, breadth first, for which `matches(item)` holds; null if none.
template<class Matches>
ravo::DomListViewItem *findDomItem(const QTreeWidget *view, Matches matches)
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        items.append(view->topLevelItem(i));
    while (!items.isEmpty()) {
        auto *item = static_cast<ravo::DomListViewItem *>(items.takeFirst());
        if (matches(item))
            return item;
        item->buildChildren();
        for (int i = 0; i < item->childCount(); ++i)
            items.append(item->child(i));
    }
    return nullptr;
}

} // namespace NbTest
