/*
 * Gives the main window as this interface, or null when it does not implement it.
 */
#include "base/shellinterface.h"

#include "base/mainwindowhook.h"

#include <QMainWindow>

namespace ravo {

ShellInterface *ShellInterface::self()
{
    return dynamic_cast<ShellInterface *>(mainWindowInstance());
}

} // namespace ravo
