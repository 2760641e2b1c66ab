#include "pymodel/embeddedfile.h"

#include <cstring>

namespace ravo {

const unsigned char *findEmbeddedData(const char *name, int *size)
{
    *size = 0;
    if (!name)
        return nullptr;
    for (const EmbeddedFile *file = pyqtlibEmbeddedFiles; file->data; ++file) {
        if (std::strcmp(file->name, name) == 0) {
            *size = file->size;
            return file->data;
        }
    }
    return nullptr;
}

} // namespace ravo
