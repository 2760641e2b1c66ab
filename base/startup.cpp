/*
 * Runs the start-up steps shared by both programs: the environment and plug-in path taken from the
 * installation prefix, the raw command line kept in a function-local list, the settings store
 * opened under its key root, the application font read and written under one key, and the splash
 * window. openSettings comes before the font calls, whose key goes below the root it sets.
 */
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
    // Removing it first keeps it listed only once when this runs again.
    paths.removeAll(plugins);
    paths.prepend(plugins);
    QCoreApplication::setLibraryPaths(paths);
}

namespace {
QByteArrayList &keptArguments()
{
    static QByteArrayList kept;
    return kept;
}
} // namespace

void keepArguments(int argc, char **argv)
{
    QByteArrayList &kept = keptArguments();
    kept.clear();
    // Stops at a null entry even before argc, so argv is never read past its end.
    for (int i = 0; i < argc && argv[i]; ++i)
        kept.append(QByteArray(argv[i]));
}

QByteArrayList arguments()
{
    return keptArguments();
}

void openSettings()
{
    Settings::self();
    Settings::setKeyRoot(QStringLiteral("/nb"));
}

namespace {
const QString applicationFontKey = QStringLiteral("/fonts/Application");
} // namespace

QFont applicationFont()
{
    // The default, in QFont::toString() form, is used when the key is absent.
    return Settings::readFontEntry(applicationFontKey, QStringLiteral("Unifont,14,-1,5,50,0,0,0,0,0"));
}

void storeApplicationFont(const QFont &font)
{
    Settings::writeEntry(applicationFontKey, font.toString());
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
