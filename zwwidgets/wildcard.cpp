/*
 * Turns shell wildcards into regular expressions and matches file names against lists of them.
 * wildcardToPattern walks the wildcard once: "*" and "?" become ".*" and ".", bracket sets become
 * regex classes, and every other character is escaped. So "[!a]b*" gives "[^a]b.*". Lists are
 * split into single wildcards, and each is anchored and tried in turn.
 */
#include "zwwidgets/wildcard.h"

#include <algorithm>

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
            // A "]" right after "[" or "[!" is a member, so "[]a]" is the set of "]" and "a".
            if (j < n && pattern.at(j) == QLatin1Char(']'))
                ++j;
            while (j < n && pattern.at(j) != QLatin1Char(']'))
                ++j;
            // With no closing "]", "[ab" gives "\[ab", and the loop goes on after the "[".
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
                // These characters are special inside a regex class and are escaped. "-" is not,
                // so "[a-c]" keeps its range.
                if (m == QLatin1Char('\\') || m == QLatin1Char('[') || m == QLatin1Char(']')
                    || m == QLatin1Char('^'))
                    rx += QLatin1Char('\\');
                rx += m;
            }
            rx += QLatin1Char(']');
            // The loop's ++i then moves past the closing "]".
            i = j;
        } else if (c.isNull()) {
            // escape() writes a NUL as "\0", which reads a digit after it as octal.
            rx += QLatin1String("\\x{0}");
        } else if (c.isHighSurrogate() && i + 1 < n && pattern.at(i + 1).isLowSurrogate()) {
            // The two halves of a character, escaped apart, would each stand alone.
            rx += QRegularExpression::escape(pattern.mid(i, 2));
            ++i;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return rx;
}

QRegularExpression wildcardToRegularExpression(const QString &pattern)
{
    // Anchoring makes the pattern match only the whole name. DotMatchesEverything lets "*" and "?"
    // also match line breaks.
    return QRegularExpression(QRegularExpression::anchoredPattern(wildcardToPattern(pattern)),
                              QRegularExpression::DotMatchesEverythingOption
                                  | QRegularExpression::UseUnicodePropertiesOption);
}

QStringList splitWildcards(const QString &patterns)
{
    // "*.h; *.cpp" splits at ";". The blank left before "*.cpp" is then trimmed away.
    const QChar separator = patterns.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(' ');
    QStringList list;
    for (const QString &piece : patterns.split(separator, Qt::SkipEmptyParts)) {
        const QString pattern = piece.trimmed();
        if (!pattern.isEmpty())
            list.append(pattern);
    }
    return list;
}

bool matchWildcards(const QString &patterns, const QString &fileName)
{
    const QStringList list = splitWildcards(patterns);
    return std::any_of(list.cbegin(), list.cend(), [&fileName](const QString &pattern) {
        // The regular expression is built again for each wildcard on every call.
        return wildcardToRegularExpression(pattern).match(fileName).hasMatch();
    });
}

} // namespace zwwidgets
