#pragma once

namespace ravo {

// A file compiled into the program: its stored bytes (a compressed blob, as
// qUncompress reads it) and its name. Tables of them end with a record of zeros.
struct EmbeddedFile
{
    int size;
    const unsigned char *data;
    const char *name;
};

// The files of the PyQt class catalogue, generated at build time by tools/embedfiles.py.
extern const EmbeddedFile pyqtlibEmbeddedFiles[];

// The stored bytes of the catalogue's file named exactly `name`, and their count
// through `size`; a null pointer and 0 when no file has that name.
const unsigned char *findEmbeddedData(const char *name, int *size);

} // namespace ravo
