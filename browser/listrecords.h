#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ravo {

// The list documents of the store, read line by line. Fields are separated by "===".
// An index line is "name===address===kind"; a class line is "kind===name===address",
// then "@" and the class's members, each "kind===name===address", separated by ";;".
// Missing fields read as empty.
struct ListRecord
{
    QString kind;
    QString name;
    QString address;
    QString members; // a class line's text after its "@"
};

namespace ListRecords {

// The lines of a list document's text, empty lines dropped.
QStringList lines(const QByteArray &text);
ListRecord indexRecord(const QString &line);
ListRecord classRecord(const QString &line);
QList<ListRecord> memberRecords(const QString &members);

} // namespace ListRecords
} // namespace ravo
