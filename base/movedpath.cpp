#include "base/movedpath.h"

namespace ravo {
namespace MovedPath {

QString after(const QString &path, const QString &from, const QString &to)
{
    if (from.isEmpty() || !path.startsWith(from))
        return QString();
    if (path.size() == from.size())
        return to;
    // "/a/bc" is not below "/a/b".
    if (path.at(from.size()) != QLatin1Char('/'))
        return QString();
    return to + path.mid(from.size());
}

} // namespace MovedPath
} // namespace ravo
