#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zwwidgets {

// Shell wildcards ("*", "?", "[...]") as the IDE reads them everywhere: case-sensitive,
// and "*" and "?" also cross "/".

// The regular-expression source of one wildcard, unanchored.
QString wildcardToPattern(const QString &pattern);

// One wildcard as a regular expression that must match a whole name.
QRegularExpression wildcardToRegularExpression(const QString &pattern);

// The wildcards of a list: separated by ";" or, when there is no ";", by blanks;
// blanks around each are dropped, and so are empty pieces.
QStringList splitWildcards(const QString &patterns);

// True when one of `patterns` (a list as splitWildcards reads it) matches the whole
// of `fileName`.
bool matchWildcards(const QString &patterns, const QString &fileName);

} // namespace zwwidgets
