#pragma once

#include "base/embeddedfile.h"

class QByteArray;

// The documents compiled into the documentation browser: its pages and the two lists
// that describe them, ordered by name with the lists last.
extern const EmbeddedFile embeddedFiles[];

// The stored bytes of the document named exactly `name` (no folder, no anchor, case
// counts) and their count in `size`; a null pointer and 0 for any other name.
const unsigned char *findEmbeddedData(const char *name, int &size);

// The same stored bytes as a byte array over the program's own data, kept per name so
// each name gives one array object; an empty array for a name not in the table.
const QByteArray &embeddedByteArray(const char *name);
