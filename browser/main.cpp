// The documentation browser folian: prepares the process and the toolkit, shows the
// splash window while the main window is built, and runs the event loop.

#include "base/installpaths.h"
#include "base/settings.h"
#include "base/utils.h"
#include "browser/shell.h"

#include <QApplication>
#include <QFont>
#include <QPixmap>
#include <QSplashScreen>

int main(int argc, char **argv)
{
    qputenv("QTDIR", ravo::InstallPaths::prefix().toLocal8Bit());
    QApplication app(argc, argv);
    // In front of the toolkit's own paths, which hold its platform and print plug-ins.
    QStringList paths = QCoreApplication::libraryPaths();
    const QString plugins = ravo::InstallPaths::prefix() + QStringLiteral("/plugins");
    paths.removeAll(plugins);
    paths.prepend(plugins);
    QCoreApplication::setLibraryPaths(paths);

    // The program-wide settings hold only the application font the IDE shares.
    ravo::Settings::self();
    ravo::Settings::setKeyRoot(QStringLiteral("/nb"));
    QFont font;
    font.fromString(ravo::Settings::readEntry(QStringLiteral("/fonts/Application"),
                                              QStringLiteral("Unifont,14,-1,5,50,0,0,0,0,0")));
    QApplication::setFont(font);

    auto *splash = new QSplashScreen(*Utils::icon(QStringLiteral("folian_splash")));
    splash->setWindowTitle(QStringLiteral("Loading..."));
    splash->show();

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
