// The stored documents' lists: the index and the class list of the browser read into
// records, rows sorted as the browser's views sort them, and each class's members.
// The input is an index list, optionally followed by a NUL and a class list. Then the
// round trip: records made of the input's fields, written as the reference tool writes
// the two lists, must read back as written.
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

const QString separator = QStringLiteral("===");

QString recordText(const ravo::ListRecord &record)
{
    return QStringList{record.kind, record.name, record.address, record.members}.join(u" | ");
}

void expectRecord(const char *what, const ravo::ListRecord &expected, const ravo::ListRecord &found)
{
    if (recordText(expected) != recordText(found))
        FuzzSupport::fail(what, recordText(expected), recordText(found));
}

// A name and an address, then a kind unless the name's length is a multiple of
// `emptyKindEvery` (a kind may be empty); false when the fields are used up.
bool nextEntry(FuzzSupport::ListFields &fields, int emptyKindEvery, ravo::ListRecord *entry)
{
    entry->name = fields.next(separator);
    entry->address = fields.next(separator);
    if (entry->address.isNull())
        return false;
    if (entry->name.size() % emptyKindEvery)
        entry->kind = fields.next(separator);
    return true;
}

// Index lines: name, address and a kind that may be empty.
void checkIndex(FuzzSupport::ListFields &fields)
{
    QList<ravo::ListRecord> records;
    QByteArray text;
    while (!fields.atEnd()) {
        ravo::ListRecord record;
        if (!nextEntry(fields, 2, &record))
            break;
        text += QStringList{record.name, record.address, record.kind}.join(separator).toLatin1() + '\n';
        records.append(record);
        if (record.address.size() % 3 == 0)
            break;
    }
    const QStringList lines = ravo::ListRecords::lines(text);
    if (lines.size() != records.size())
        FuzzSupport::fail("index lines", QString::number(records.size()), QString::number(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        expectRecord("index record", records.at(i), ravo::ListRecords::indexRecord(lines.at(i)));
}

// A class line: kind, name and address, then its members (a kind that may be empty,
// a signature, an address and a flag), read back into records.
void checkClasses(FuzzSupport::ListFields &fields)
{
    while (!fields.atEnd()) {
        ravo::ListRecord record;
        record.kind = fields.next(separator);
        record.name = fields.next(separator);
        record.address = fields.next(separator);
        if (record.address.isNull())
            return;
        QList<ravo::ListRecord> members;
        QStringList memberTexts;
        for (int i = 0; i < record.address.size() % 5; ++i) {
            ravo::ListRecord member;
            if (!nextEntry(fields, 3, &member))
                break;
            const QString flag = member.address.size() % 2 ? QStringLiteral("1") : QStringLiteral("0");
            memberTexts.append(QStringList{member.kind, member.name, member.address, flag}.join(separator));
            members.append(member);
        }
        record.members = memberTexts.isEmpty() ? QString() : memberTexts.join(u";;") + QLatin1Char(';');
        const QByteArray text =
            (QStringList{record.kind, record.name, record.address}.join(separator) + QLatin1Char('@')
             + record.members + QLatin1Char('\n')).toLatin1();
        const QStringList lines = ravo::ListRecords::lines(text);
        if (lines.size() != 1)
            FuzzSupport::fail("class lines", QStringLiteral("1"), QString::number(lines.size()));
        const ravo::ListRecord found = ravo::ListRecords::classRecord(lines.constFirst());
        expectRecord("class record", record, found);
        const QList<ravo::ListRecord> foundMembers = ravo::ListRecords::memberRecords(found.members);
        if (foundMembers.size() != members.size())
            FuzzSupport::fail("members", QString::number(members.size()), QString::number(foundMembers.size()));
        for (qsizetype i = 0; i < members.size(); ++i)
            expectRecord("member record", members.at(i), foundMembers.at(i));
    }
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

    FuzzSupport::ListFields fields(input);
    checkIndex(fields);
    checkClasses(fields);
    return 0;
}
