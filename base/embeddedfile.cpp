/*
 * Scans a table linearly until the record with null data, comparing names byte for byte with
 * strcmp.
 */
#include "base/embeddedfile.h"

#include <cstring>

const unsigned char *findEmbeddedFile(const EmbeddedFile *table, const char *name, int &size)
{
    // Reset first, so every failing path leaves 0 in the caller's size.
    size = 0;
    if (!name)
        return nullptr;
    for (const EmbeddedFile *record = table; record->data; ++record) {
        if (std::strcmp(record->name, name) == 0) {
            size = int(record->size);
            return record->data;
        }
    }
    return nullptr;
}
