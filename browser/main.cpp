// The documentation browser folian: prepares the process and the toolkit, shows the
// splash window while the main window is built, and runs the event loop.

#include "base/startup.h"
#include "browser/shell.h"

#include <QApplication>
#include <QFont>
#include <QSplashScreen>

int main(int argc, char **argv)
{
    ravo::Startup::setInstallEnvironment();
    QApplication app(argc, argv);
    ravo::Startup::addPluginPath();
    // The program-wide settings give only the application font, which the IDE sets.
    ravo::Startup::openSettings();
    const QFont font = ravo::Startup::applicationFont();
    QApplication::setFont(font);

    QSplashScreen *splash = ravo::Startup::showSplash(QStringLiteral("folian_splash"));

    int result = 0;
    {
        // Destroyed after the event loop, while the application still exists: it
        // writes the browser's settings then.
        ravo::Shell shell(nullptr, "doc::Marlith");
        shell.setFont(font);
        shell.show();
        splash->finish(&shell);
        delete splash;
        result = app.exec();
    }
    return result;
}
