/*
 * Reads and writes the projects folder in the settings, and puts a "/" at the end of both the
 * stored value and the default, so callers can append a name directly.
 */
#include "project/projectsfolder.h"

#include "base/settings.h"

#include <QDir>

namespace ravo {
namespace ProjectsFolder {

namespace {
const QString projectsKey = QStringLiteral("/project/projectsDir");

// A "/" is added only when missing: "x/projects" becomes "x/projects/", and "x/projects/" comes
// back unchanged.
QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString path()
{
    return withSeparator(Settings::readEntry(projectsKey, withSeparator(QDir::homePath()) + QStringLiteral("projects/")));
}

void setPath(const QString &folder)
{
    Settings::writeEntry(projectsKey, withSeparator(folder));
}

} // namespace ProjectsFolder
} // namespace ravo
