#include "base/shellinterface.h"

#include "base/mainwindowhook.h"

#include <QMainWindow>

namespace ravo {

namespace {
ShellInterface::Factory &factory()
{
    static ShellInterface::Factory made = nullptr;
    return made;
}
} // namespace

ShellInterface *ShellInterface::self()
{
    if (auto *window = dynamic_cast<ShellInterface *>(mainWindowInstance()))
        return window;
    return factory() ? factory()() : nullptr;
}

void ShellInterface::setFactory(Factory made)
{
    factory() = made;
}

} // namespace ravo
