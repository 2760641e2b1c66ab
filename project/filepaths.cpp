#include "project/filepaths.h"

#include <QFileInfo>

namespace ravo {
namespace FilePaths {

QString withSlash(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isSameOrBelow(const QString &path, const QString &folder)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || base.isEmpty())
        return false;
    return real == base || real.startsWith(base == QLatin1String("/") ? base : base + QLatin1Char('/'));
}

} // namespace FilePaths
} // namespace ravo
