#pragma once

#include <QString>

namespace zwwidgets {

// What the highlighting reads from the shared editor options: the folder that holds the
// "local" and "global" definition folders.
struct HighlightOptions
{
    QString highlightDir;
};

} // namespace zwwidgets
