#pragma once

#include <QString>

namespace ravo {

// The folder new projects go below, kept under "/project/projectsDir": the
// configuration writes it, the new-project wizard and the example dialog propose
// their folders inside it.
namespace ProjectsFolder {

// The stored folder, or the home folder's "projects/"; always with a "/" at the end,
// so a name can follow it.
QString path();
void setPath(const QString &folder);

} // namespace ProjectsFolder
} // namespace ravo
