#pragma once

#include <QRegularExpression>
#include <QString>

namespace zwwidgets {

// The regular-expression source of a shell wildcard ("*", "?", "[...]"), unanchored.
QString wildcardToPattern(const QString &pattern);

// A shell wildcard ("*", "?", "[...]") as a regular expression that must match a whole
// name. Case-sensitive, and "*" and "?" also cross "/".
QRegularExpression wildcardToRegularExpression(const QString &pattern);

// True when one of `patterns` matches the whole of `fileName`. The patterns are
// separated by ";" or, when there is no ";", by blanks; blanks around each are ignored.
bool matchWildcards(const QString &patterns, const QString &fileName);

} // namespace zwwidgets
