#pragma once

#include "debugger/nbdebugmanager.h"
#include "debugger/runlines.h"

#include <QTimer>

namespace ravo {

class NBPythonManager;

// Removes the current line's mark from every editor: execution stands nowhere any
// more, or somewhere else.
void clearCurrentLineMarks();

class NBDebugManager::Private
{
public:
    NBPythonManager *python = nullptr;
    NBWatch *watch = nullptr;
    NBFrameStack *frameStack = nullptr;
    // The frames of the last stop, innermost first.
    QList<NBStackTrace> trace;
    // The row of the trace whose values the watch was asked for; -1 for none.
    int watchedRow = -1;
    // The run's texts, where the lines the program reports are found after edits.
    RunLines runLines;
    bool debugging = false;
    // The run was started for the project, with the project's breakpoints.
    bool projectRun = false;
    // Whether the interpreter's debugger script is connected.
    bool remoteRunning = false;
    // A step or continue command was sent and no stop has come back yet.
    bool executing = false;
    // Runs out while a step or continue command executes: the program runs on then,
    // and no line is current. A step that comes back sooner keeps its mark unblinking.
    QTimer runningOn;
};

} // namespace ravo
