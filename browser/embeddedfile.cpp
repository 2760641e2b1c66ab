#include "browser/embeddedfile.h"

#include <QByteArray>

#include <string>
#include <unordered_map>

const unsigned char *findEmbeddedData(const char *name, int &size)
{
    return findEmbeddedFile(embeddedFiles, name, size);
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
    int size = 0;
    const unsigned char *data = findEmbeddedData(name, size);
    if (!data)
        return empty;
    const QByteArray stored = QByteArray::fromRawData(reinterpret_cast<const char *>(data), size);
    return cache.emplace(key, stored).first->second;
}
