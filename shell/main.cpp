// The IDE nimbrel: prepares the process and the toolkit, shows the splash window while
// the main window is built, and runs the event loop.

#include "base/settings.h"
#include "shell/shell.h"
#include "base/startup.h"

#include <QApplication>
#include <QFont>
#include <QSplashScreen>

int main(int argc, char **argv)
{
    ravo::Startup::setInstallEnvironment();
    QApplication app(argc, argv);
    ravo::Startup::keepArguments(argc, argv);
    ravo::Startup::addPluginPath();
    ravo::Startup::openSettings();

    const QFont font = ravo::Startup::applicationFont();
    QApplication::setFont(font);

    QSplashScreen *splash = ravo::Startup::showSplash(QStringLiteral("splash"));

    // Lives on this stack: it is destroyed after the event loop, while the
    // application still exists, and writes its settings then.
    ravo::Shell shell(nullptr, "ravo::Shell");
    shell.setFont(font);
    shell.show();

    splash->finish(&shell);
    delete splash;

    return app.exec();
}
