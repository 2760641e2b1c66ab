#pragma once

#include <cstdint>

// A file compiled into a program: its stored bytes, a compressed blob (a 4-byte
// big-endian count of plain bytes, then a zlib stream) that qUncompress reads, and its
// bare name. Tables of them are constant data made at build time by
// tools/embedfiles.py and end with a record whose fields are all zero.
struct EmbeddedFile
{
    std::uint32_t size;        // stored bytes, the 4-byte prefix included
    const unsigned char *data; // null only in the closing record
    const char *name;
};

// The stored bytes of the file of `table` named exactly `name` (case counts) and their
// count in `size`; a null pointer and 0 for any other name. The first match wins.
const unsigned char *findEmbeddedFile(const EmbeddedFile *table, const char *name, int &size);
