#pragma once

#include "base/embeddedfile.h"

namespace ravo {

// The files of the PyQt class catalogue, generated at build time by tools/embedfiles.py.
extern const EmbeddedFile pyqtlibEmbeddedFiles[];

// The stored bytes of the catalogue's file named exactly `name`, and their count
// through `size`; a null pointer and 0 when no file has that name.
const unsigned char *findEmbeddedData(const char *name, int *size);

} // namespace ravo
