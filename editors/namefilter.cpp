/*
 * Splits a wildcard list into plain suffixes, tested with endsWith, and the remaining wildcards,
 * which are compiled once into regular expressions. matches tries the cheap suffixes first.
 */
#include "editors/namefilter.h"

#include "zwwidgets/wildcard.h"

#include <algorithm>

namespace ravo {

NameFilter::NameFilter(const QString &patterns)
    : m_patterns(patterns)
{
    const QStringList wildcards = zwwidgets::splitWildcards(patterns);
    for (const QString &wildcard : wildcards) {
        // For "*.cpp" the rest is ".cpp", which has no *, ? or [, so it becomes a suffix; "*.c?"
        // goes to the expressions instead.
        const QStringView rest = QStringView(wildcard).sliced(1);
        if (wildcard.startsWith(QLatin1Char('*')) && !rest.contains(QLatin1Char('*'))
            && !rest.contains(QLatin1Char('?')) && !rest.contains(QLatin1Char('[')))
            m_suffixes.append(rest.toString());
        else
            m_expressions.append(zwwidgets::wildcardToRegularExpression(wildcard));
    }
}

QString NameFilter::patterns() const
{
    return m_patterns;
}

bool NameFilter::matches(const QString &name) const
{
    // The suffix comparison counts case, as endsWith does by default.
    if (std::any_of(m_suffixes.cbegin(), m_suffixes.cend(),
                    [&name](const QString &suffix) { return name.endsWith(suffix); }))
        return true;
    return std::any_of(m_expressions.cbegin(), m_expressions.cend(),
                       [&name](const QRegularExpression &expression) { return expression.match(name).hasMatch(); });
}

} // namespace ravo
