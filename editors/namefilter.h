#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace ravo {

// A file-name filter over a list of wildcards, compiled once for a whole folder walk.
// The wildcards and the list read as zwwidgets/wildcard.h tells: a name passes when one
// wildcard matches all of it.
class NameFilter
{
public:
    explicit NameFilter(const QString &patterns = QString());

    QString patterns() const;
    bool matches(const QString &name) const;

private:
    QString m_patterns;
    QList<QRegularExpression> m_expressions;
};

} // namespace ravo
