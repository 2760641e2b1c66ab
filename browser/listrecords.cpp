/*
 * Splits the store's list documents into records. lines() turns the raw bytes, read as Latin-1,
 * into non-empty lines. Each line is then read as an index record or as a class record, and
 * memberRecords() splits a class record's text after "@" into member records. Fields split on
 * "===", and a missing field reads as empty through value().
 */
#include "browser/listrecords.h"

namespace ravo {
namespace ListRecords {

namespace {
const QString separator = QStringLiteral("===");

// A record whose fields stand in the order kind, name, address.
ListRecord kindFirst(const QString &text)
{
    const QStringList fields = text.split(separator);
    return {fields.value(0), fields.value(1), fields.value(2), QString()};
}
} // namespace

QStringList lines(const QByteArray &text)
{
    return QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ListRecord indexRecord(const QString &line)
{
    const QStringList fields = line.split(separator);
    return {fields.value(2), fields.value(0), fields.value(1), QString()};
}

ListRecord classRecord(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1Char('@'));
    // For "class===A===a.html@..." only the part before "@" gives the three fields; a line with no
    // "@" is read whole and its members stay empty.
    ListRecord record = kindFirst(line.left(at < 0 ? line.size() : at));
    if (at >= 0)
        record.members = line.mid(at + 1);
    return record;
}

QList<ListRecord> memberRecords(const QString &members)
{
    QList<ListRecord> records;
    for (const QString &member : members.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
        records.append(kindFirst(member));
    return records;
}

} // namespace ListRecords
} // namespace ravo
