#pragma once

#include <QColor>
#include <QString>

namespace zwwidgets {

// One text style of a highlight definition.
struct HighlightFormat
{
    QString name;           // the style's tag name in "Items"
    QColor color;           // invalid when the style gives none
    bool hasBackground = false;
    QColor background;      // meaningful only with hasBackground
    int fontFlags = 0;      // 2 for bold plus 1 for italic: the font variant's index
};

} // namespace zwwidgets
