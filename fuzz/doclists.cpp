// The stored documents' lists: the index and the class list of the browser read into
// records, rows sorted as the browser's views sort them, and each class's members.
// The input is an index list, optionally followed by a NUL and a class list.
#include "fuzz/fuzzsupport.h"

#include "browser/listitem.h"
#include "browser/listrecords.h"

#include <QTreeWidget>

namespace {
QTreeWidget *view = nullptr;

void addRow(const ravo::ListRecord &record, QList<QTreeWidgetItem *> &rows)
{
    auto *item = new ravo::ListItem;
    item->setText(0, record.name);
    item->setText(1, record.address);
    item->setText(2, record.kind + record.members);
    rows.append(item);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    view = new QTreeWidget;
    view->setColumnCount(3);
    view->setSortingEnabled(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    QList<QTreeWidgetItem *> rows;
    for (const QString &line : ravo::ListRecords::lines(nul < 0 ? input : input.left(nul)))
        addRow(ravo::ListRecords::indexRecord(line), rows);
    if (nul >= 0) {
        for (const QString &line : ravo::ListRecords::lines(input.mid(nul + 1))) {
            const ravo::ListRecord record = ravo::ListRecords::classRecord(line);
            addRow(record, rows);
            for (const ravo::ListRecord &member : ravo::ListRecords::memberRecords(record.members))
                addRow(member, rows);
        }
    }
    view->addTopLevelItems(rows);
    view->sortByColumn(int(size % 3), Qt::AscendingOrder);
    view->clear();
    return 0;
}
