#pragma once

#include <QString>

namespace zwwidgets {

// One registered highlight definition.
struct HighlightData
{
    QString name;       // registry name; built-ins other than "NoHighlight" end in " (emb)"
    QString key;        // what loads the text: a definition file name or a built-in key
    QString wildcards;  // file-name patterns
};

} // namespace zwwidgets
