#pragma once

#include <QByteArrayList>

class QFont;
class QSplashScreen;
class QString;

namespace ravo {

// The steps of start-up that come before the main window, the same in the IDE and
// in the documentation browser.
namespace Startup {

// QTDIR becomes the installation prefix, whatever it was; the text widgets look for
// their highlight folders below it, and child processes inherit it.
void setInstallEnvironment();

// Puts the prefix's plug-in folder in front of the toolkit's library paths, keeping
// the toolkit's own (its print, image-format and platform-theme plug-ins).
void addPluginPath();

// The command line once the application object took the toolkit's own options out of
// it, the program first, each argument by its bytes: main hands it over then. The
// toolkit's QCoreApplication::arguments() decodes them, and gives a name that is no
// UTF-8 as the name of another file. Empty until handed over.
void keepArguments(int argc, char **argv);
QByteArrayList arguments();

// Opens the settings store below the key root "/nb"; no key is read before.
void openSettings();

// The application font kept under "/fonts/Application", shared by both programs; the
// IDE's configuration stores it.
QFont applicationFont();
void storeApplicationFont(const QFont &font);

// Shows the splash window with the named picture and the caption "Loading..."; the
// caller finishes it on its main window and deletes it.
QSplashScreen *showSplash(const QString &picture);

} // namespace Startup
} // namespace ravo
