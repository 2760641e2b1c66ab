#pragma once

#include <QList>
#include <QString>

namespace ravo {

// A line for the message pane with the file and line a press on it opens.
struct MessageEntry
{
    QString text;
    int line = 0;
    QString file;
};

using MessageEntries = QList<MessageEntry>;

} // namespace ravo

// Lists of entries grow by moving their bytes, not entry by entry.
Q_DECLARE_TYPEINFO(ravo::MessageEntry, Q_RELOCATABLE_TYPE);
