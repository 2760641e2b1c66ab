#pragma once

#include <QString>

namespace ravo {

// Small path rules shared by the file views and the file jobs.
namespace FilePaths {

// Backslashes turned into "/" and a "/" at the end, as the file views keep folders.
QString withSlash(QString path);
// Trailing separators taken off; the root stays "/".
QString withoutSlash(QString path);
// True when `path` is `folder` or lies below it, comparing real paths (links resolved).
bool isSameOrBelow(const QString &path, const QString &folder);

} // namespace FilePaths
} // namespace ravo
