/*
 * Supplies the two paths needed to start the debugger: the Python interpreter, read from the
 * settings, and the debugger script under the install data directory.
 */
#include "debugger/pythonpaths.h"

#include "base/installpaths.h"
#include "base/settings.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ravo {
namespace PythonPaths {

QString pythonPath()
{
    return Settings::readEntry(QStringLiteral("/paths/python"), QStringLiteral("/usr/bin/python"));
}

QString debuggerScript()
{
    // dataDir() is joined without a separator, so it must end with one.
    const QString path = InstallPaths::dataDir() + QStringLiteral("debugger/NBDebugger.py");
    // This only warns; the missing path is still returned.
    if (!QFileInfo::exists(path))
        Utils::information(QCoreApplication::translate("ravo::NBPart", "Warning"),
                           QCoreApplication::translate("ravo::NBPart", "Debugger file:\n%1\nwas not found.").arg(path));
    return path;
}

} // namespace PythonPaths
} // namespace ravo
