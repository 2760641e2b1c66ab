#pragma once

#include <QString>

namespace zwwidgets {

// What the highlighting reads from the shared editor options: the folder that holds the
// "local" and "global" definition folders, and the settings prefix under which a user
// may override wildcards and style colours (empty: no overrides).
struct HighlightOptions
{
    QString highlightDir;
    QString settingsPrefix;

    // The settings value stored under the prefix followed by `key`, or `value` when
    // there is no prefix or no such entry.
    QString overridden(const QString &key, const QString &value) const;
};

} // namespace zwwidgets
