/*
 * Keeps one opener function in a function-local static; set() replaces it and open() forwards to
 * it.
 */
#include "base/editoropener.h"

namespace ravo {
namespace EditorOpener {

namespace {
Function &opener()
{
    static Function registered = nullptr;
    return registered;
}
} // namespace

void set(Function function)
{
    opener() = function;
}

void open(const QString &path, int line)
{
    if (opener())
        opener()(path, line);
}

} // namespace EditorOpener
} // namespace ravo
