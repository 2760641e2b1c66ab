#pragma once

#include <functional>

namespace ravo {

// Runs `work` on a thread of its own and returns once it is over. Meanwhile the
// calling (GUI) thread goes on painting and answering the window system, but takes no
// input from the user: nothing the user does starts while the work runs, and the caller
// sees the work done when the call returns, as if it had run in place. The work must
// not touch widgets, nor data the GUI thread's timers change. Before the application's
// event loop runs, the work runs in place.
void runOffGuiThread(const std::function<void()> &work);

} // namespace ravo
