/*
 * Keeps one process-wide hook in a function-local static and asks it about each step; with no hook
 * set, every step gets 0.
 */
#include "base/filewritefault.h"

namespace ravo::FileWriteFault {

namespace {

Hook &faultHook()
{
    static Hook hook;
    return hook;
}

} // namespace

void setHook(Hook hook)
{
    faultHook() = std::move(hook);
}

int injected(Step step)
{
    const Hook &hook = faultHook();
    return hook ? hook(step) : 0;
}

} // namespace ravo::FileWriteFault
