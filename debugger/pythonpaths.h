#pragma once

#include <QString>

namespace ravo {

// Where the Python side of the debugger lives.
namespace PythonPaths {

// The interpreter: the setting "/paths/python", "/usr/bin/python" when unset.
QString pythonPath();

// The debugger script "NBDebugger.py" in the data directory's "debugger" folder. When
// the file is missing the user is warned; the path is returned either way.
QString debuggerScript();

} // namespace PythonPaths
} // namespace ravo
