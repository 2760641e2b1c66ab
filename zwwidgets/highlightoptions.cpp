/*
 * Returns the value stored under the settings prefix plus the key, or the value given when the
 * prefix is empty or the settings lack that key.
 */
#include "zwwidgets/highlightoptions.h"

#include <QSettings>

namespace zwwidgets {

QString HighlightOptions::overridden(const QString &key, const QString &value) const
{
    if (settingsPrefix.isEmpty())
        return value;
    // The IDE's one settings file.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zarnwick"),
                       QStringLiteral("nb"));
    const QString fullKey = settingsPrefix + key;
    return settings.contains(fullKey) ? settings.value(fullKey).toString() : value;
}

} // namespace zwwidgets
