#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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
    // Wildcards of the form "*" + plain text need only compare a name's end: a search
    // in files asks that of thousands of names.
    QStringList m_suffixes;
    QList<QRegularExpression> m_expressions;
};

} // namespace ravo
