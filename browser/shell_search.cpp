// Search in the shown page.
#include "browser/shell.h"

namespace ravo {

void Shell::search()
{
    search(false);
}

void Shell::search(bool)
{
}

void Shell::searchNext()
{
    search(true);
}

} // namespace ravo
