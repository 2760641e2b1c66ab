#pragma once
// The IDE's main window for the tests that share one: the services live in it, and
// nothing makes it on first use of a service.

#include "shell/shell.h"

namespace NbTest {

// The main window there is, made as the program makes it when there is none.
inline ravo::Shell *mainWindow()
{
    if (ravo::Shell *shell = ravo::Shell::self())
        return shell;
    return new ravo::Shell(nullptr, "ravo::Shell");
}

} // namespace NbTest
