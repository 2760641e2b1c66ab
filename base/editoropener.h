#pragma once

class QString;

namespace ravo {

// How the services of the ground layer (file types without a handler, the message
// pane) hand a file to the editor manager, which sits above them: the manager
// registers its opener here when it is made.
namespace EditorOpener {

// Opens `path` in an editor and, for a line of 0 or more, puts the cursor at the start
// of that line (editor lines count from 0).
using Function = void (*)(const QString &path, int line);
void set(Function function);

// Does nothing while no editor manager registered its opener.
void open(const QString &path, int line = -1);

} // namespace EditorOpener
} // namespace ravo
