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
// tabs shown as four spaces. A long line shows only an excerpt around the match (and a
// long match only its start), cut ends marked "...": the pane holds and measures every
// entry, and a file's line may be megabytes long. The file opens at the line all the same.
QString match(int lineNumber, QStringView line, qsizetype position, qsizetype length);

// A line the search gave up on, its regular expression taking more steps there than the
// engine allows: the number in grey, then why in dark red. The file opens at the line.
QString gaveUp(int lineNumber);
// Whether `text` is the entry gaveUp makes for `lineNumber`.
bool isGaveUp(const QString &text, int lineNumber);

// The most characters of the line shown before and after a match, and of the match.
constexpr qsizetype contextLength = 80;
constexpr qsizetype matchLength = 200;

} // namespace SearchInFilesEntries
} // namespace ravo
