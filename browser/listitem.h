#pragma once

#include <QTreeWidgetItem>

namespace ravo {

// A row of the browser's lists. Rows sort by the text of the view's sort column,
// compared by character codes (not by locale), as the lists' sort keys expect.
class ListItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column)) < 0;
    }
};

} // namespace ravo
