#pragma once

#include <cstdint>

class QByteArray;

// The documents compiled into the documentation browser: its pages and the two lists
// that describe them. Each is stored as a compressed blob (a 4-byte big-endian count of
// plain bytes, then a zlib stream), so qUncompress gives its text. The table is
// constant data made at build time and ends with a record whose fields are all zero.
struct EmbeddedFile
{
    std::uint32_t size;        // stored bytes, the 4-byte prefix included
    const unsigned char *data; // null only in the closing record
    const char *name;          // a bare file name, such as "qwidget.html"
};

extern const EmbeddedFile embeddedFiles[];

// The stored bytes of the document named exactly `name` (no folder, no anchor, case
// counts) and their count in `size`; a null pointer and 0 for any other name.
const unsigned char *findEmbeddedData(const char *name, int &size);

// The same stored bytes as a byte array over the program's own data, kept per name so
// each name gives one array object; an empty array for a name not in the table.
const QByteArray &embeddedByteArray(const char *name);
