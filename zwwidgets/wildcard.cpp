#include "zwwidgets/wildcard.h"

#include <QStringList>

namespace zwwidgets {

QString wildcardToPattern(const QString &pattern)
{
    QString rx;
    rx.reserve(pattern.size() * 2 + 8);
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // A bracket set runs to the next "]" that is not its first member; an
            // unclosed "[" stands for itself.
            int j = i + 1;
            if (j < n && (pattern.at(j) == QLatin1Char('!') || pattern.at(j) == QLatin1Char('^')))
                ++j;
            if (j < n && pattern.at(j) == QLatin1Char(']'))
                ++j;
            while (j < n && pattern.at(j) != QLatin1Char(']'))
                ++j;
            if (j >= n) {
                rx += QLatin1String("\\[");
                continue;
            }
            rx += QLatin1Char('[');
            int k = i + 1;
            if (pattern.at(k) == QLatin1Char('!') || pattern.at(k) == QLatin1Char('^')) {
                rx += QLatin1Char('^');
                ++k;
            }
            for (; k < j; ++k) {
                const QChar m = pattern.at(k);
                if (m == QLatin1Char('\\') || m == QLatin1Char('[') || m == QLatin1Char(']')
                    || m == QLatin1Char('^'))
                    rx += QLatin1Char('\\');
                rx += m;
            }
            rx += QLatin1Char(']');
            i = j;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return rx;
}

QRegularExpression wildcardToRegularExpression(const QString &pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(wildcardToPattern(pattern)),
                              QRegularExpression::DotMatchesEverythingOption);
}

bool matchWildcards(const QString &patterns, const QString &fileName)
{
    const QStringList list = patterns.contains(QLatin1Char(';'))
        ? patterns.split(QLatin1Char(';'))
        : patterns.split(QLatin1Char(' '));
    for (const QString &piece : list) {
        const QString pattern = piece.trimmed();
        if (!pattern.isEmpty() && wildcardToRegularExpression(pattern).match(fileName).hasMatch())
            return true;
    }
    return false;
}

} // namespace zwwidgets
