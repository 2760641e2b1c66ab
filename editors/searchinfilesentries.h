#pragma once

#include <QString>
#include <QStringView>

namespace ravo {

// The lines search in files writes into the message pane, with the pane's colour
// markup. Text taken from the searched files shows as written and never acts as
// markup or as a traceback line.
namespace SearchInFilesEntries {

// The header before a file's first match: the path on a grey ground.
QString header(const QString &path);

// One match in the line `lineNumber` (from 1): the number in grey, the match in blue,
// tabs shown as four spaces.
QString match(int lineNumber, QStringView line, qsizetype position, qsizetype length);

} // namespace SearchInFilesEntries
} // namespace ravo
