#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace ravo {

// A file-name filter of wildcard patterns ("*", "?", "[...]"), separated by ";" or,
// without any ";", by blanks. A name passes when one pattern matches all of it. Case
// counts, and "*" and "?" also match "/".
class NameFilter
{
public:
    explicit NameFilter(const QString &patterns = QString());

    QString patterns() const;
    bool matches(const QString &name) const;

    // One wildcard pattern as an anchored regular expression.
    static QRegularExpression wildcardExpression(const QString &pattern);

private:
    QString m_patterns;
    QList<QRegularExpression> m_expressions;
};

} // namespace ravo
