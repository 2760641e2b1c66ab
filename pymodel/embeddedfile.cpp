/*
 * Finds a catalogue file's stored bytes by name through findEmbeddedFile.
 */
#include "pymodel/embeddedfile.h"

namespace ravo {

const unsigned char *findEmbeddedData(const char *name, int *size)
{
    return findEmbeddedFile(pyqtlibEmbeddedFiles, name, *size);
}

} // namespace ravo
