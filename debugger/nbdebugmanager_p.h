#pragma once

#include "debugger/nbdebugmanager.h"

namespace ravo {

class NBPythonManager;

class NBDebugManager::Private
{
public:
    NBPythonManager *python = nullptr;
    NBWatch *watch = nullptr;
    NBFrameStack *frameStack = nullptr;
    // The frames of the last stop, innermost first.
    QList<NBStackTrace> trace;
    bool debugging = false;
    // The run was started for the project, with the project's breakpoints.
    bool projectRun = false;
    // Whether the interpreter's debugger script is connected.
    bool remoteRunning = false;
    // A step or continue command was sent and no stop has come back yet.
    bool executing = false;
    // The run was started by Continue, which goes on from the first stop.
    bool continueFromStart = false;
};

} // namespace ravo
