#include "browser/embeddedfile.h"

#include <QByteArray>

#include <cstring>
#include <string>
#include <unordered_map>

namespace {
const EmbeddedFile *findRecord(const char *name)
{
    for (const EmbeddedFile *record = embeddedFiles; record->data; ++record) {
        if (std::strcmp(record->name, name) == 0)
            return record;
    }
    return nullptr;
}
} // namespace

const unsigned char *findEmbeddedData(const char *name, int &size)
{
    size = 0;
    const EmbeddedFile *record = name ? findRecord(name) : nullptr;
    if (!record)
        return nullptr;
    size = int(record->size);
    return record->data;
}

const QByteArray &embeddedByteArray(const char *name)
{
    // Arrays refer to the stored bytes in place and live as long as the program; the
    // map's nodes keep their place, so a returned reference stays valid.
    static std::unordered_map<std::string, QByteArray> cache;
    static const QByteArray empty;
    const std::string key(name ? name : "");
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const EmbeddedFile *record = name ? findRecord(name) : nullptr;
    if (!record)
        return empty;
    const QByteArray stored = QByteArray::fromRawData(reinterpret_cast<const char *>(record->data),
                                                      qsizetype(record->size));
    return cache.emplace(key, stored).first->second;
}
