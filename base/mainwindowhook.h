#pragma once

class QMainWindow;

namespace ravo {

// The main window of the running program. The code both programs share (actions,
// message boxes) parents its objects on it; each program's main window registers
// itself here as the first thing it does, and unregisters when it goes.
QMainWindow *mainWindowInstance();
void setMainWindowInstance(QMainWindow *window);

} // namespace ravo
