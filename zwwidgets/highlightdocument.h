#pragma once

#include <QDomDocument>
#include <QString>

namespace zwwidgets {

// The path of the definition file `fileName` below `directory`: the copy in "local"
// when it is strictly newer than the one in "global" or the only one, else the
// "global" path (whether or not that file exists). Null for an empty directory or a
// name that is not a bare file name.
QString highlightFilePath(const QString &fileName, const QString &directory);

// Parses a definition text; on malformed XML warns, naming `origin`, and returns false.
bool parseHighlight(QDomDocument *document, const QByteArray &text, const QString &origin);

// The parsed definition of `key`: the definition file of that name below `directory`
// first (unless it does not parse), the built-in text second, the default text last.
// Parsed once per process and kept; later changes to the file are not seen.
QDomDocument highlightDocument(const QString &key, const QString &directory);

} // namespace zwwidgets
