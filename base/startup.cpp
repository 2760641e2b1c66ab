#include "base/startup.h"

#include "base/installpaths.h"
#include "base/settings.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QFont>
#include <QPixmap>
#include <QSplashScreen>

namespace ravo {
namespace Startup {

void setInstallEnvironment()
{
    qputenv("QTDIR", InstallPaths::prefix().toLocal8Bit());
}

void addPluginPath()
{
    QStringList paths = QCoreApplication::libraryPaths();
    const QString plugins = InstallPaths::prefix() + QStringLiteral("/plugins");
    paths.removeAll(plugins);
    paths.prepend(plugins);
    QCoreApplication::setLibraryPaths(paths);
}

void openSettings()
{
    Settings::self();
    Settings::setKeyRoot(QStringLiteral("/nb"));
}

QFont applicationFont()
{
    return Settings::readFontEntry(QStringLiteral("/fonts/Application"),
                                   QStringLiteral("Unifont,14,-1,5,50,0,0,0,0,0"));
}

QSplashScreen *showSplash(const QString &picture)
{
    auto *splash = new QSplashScreen(*Utils::icon(picture));
    splash->setWindowTitle(QStringLiteral("Loading..."));
    splash->show();
    return splash;
}

} // namespace Startup
} // namespace ravo
