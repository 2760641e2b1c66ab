/*
 * Gives the compiled-in install prefix and data directory; an environment variable may replace the
 * directory.
 */
#include "base/installpaths.h"

#include <QDir>

namespace ravo {
namespace InstallPaths {

QString prefix()
{
    return QStringLiteral(NB_PREFIX);
}

QString dataDir()
{
    QString dir = qEnvironmentVariable("NIMBREL_DATA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(NB_DATA_DIR);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

} // namespace InstallPaths
} // namespace ravo
