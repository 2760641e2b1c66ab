#pragma once

#include <QByteArray>
#include <QStringList>

namespace zwwidgets {

// The text of the definition compiled into the program under `key` ("python",
// "cpp", ...), sharing the program's constant data; null when no built-in has the key.
QByteArray builtinHighlight(const char *key);

// The keys of the built-in definitions, in the order the registry inserts them.
const QStringList &builtinHighlightKeys();

// A copy of the "nohighlight" definition, for a key that finds no text at all.
extern const char defaultHighlightText[];

} // namespace zwwidgets
