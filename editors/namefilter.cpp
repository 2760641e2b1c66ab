#include "editors/namefilter.h"

namespace ravo {

NameFilter::NameFilter(const QString &patterns)
    : m_patterns(patterns)
{
    const QChar separator = patterns.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(' ');
    const QStringList parts = patterns.split(separator, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            m_expressions.append(wildcardExpression(pattern));
    }
}

QString NameFilter::patterns() const
{
    return m_patterns;
}

bool NameFilter::matches(const QString &name) const
{
    for (const QRegularExpression &expression : m_expressions) {
        if (expression.match(name).hasMatch())
            return true;
    }
    return false;
}

QRegularExpression NameFilter::wildcardExpression(const QString &pattern)
{
    QString expression;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            expression += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // A set runs to the next "]", which may stand first in it; "!" or "^" first
            // negates. Without a closing "]" the "[" is a plain character.
            qsizetype end = i + 1;
            if (end < pattern.size() && (pattern.at(end) == QLatin1Char('!') || pattern.at(end) == QLatin1Char('^')))
                ++end;
            if (end < pattern.size() && pattern.at(end) == QLatin1Char(']'))
                ++end;
            end = pattern.indexOf(QLatin1Char(']'), end);
            if (end < 0) {
                expression += QLatin1String("\\[");
                continue;
            }
            QString set = pattern.mid(i + 1, end - i - 1);
            QString translated = QStringLiteral("[");
            if (set.startsWith(QLatin1Char('!')) || set.startsWith(QLatin1Char('^'))) {
                translated += QLatin1Char('^');
                set.remove(0, 1);
            }
            for (const QChar member : std::as_const(set)) {
                // Ranges keep their "-"; everything else stands for itself.
                if (member == QLatin1Char('\\') || member == QLatin1Char('[') || member == QLatin1Char(']')
                    || member == QLatin1Char('^'))
                    translated += QLatin1Char('\\');
                translated += member;
            }
            expression += translated + QLatin1Char(']');
            i = end;
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption
                                  | QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace ravo
