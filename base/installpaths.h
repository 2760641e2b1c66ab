#pragma once

#include <QString>

namespace ravo {

// Where the installed programs find their files.
namespace InstallPaths {

// The installation prefix, the value QTDIR gets ("/usr/local/zarnwick").
QString prefix();

// The data directory ("/usr/local/nb/"), ending with a separator. The environment
// variable NIMBREL_DATA_DIR replaces it, for tests and for running from the build tree;
// this is the only place that reads it.
QString dataDir();

} // namespace InstallPaths
} // namespace ravo
