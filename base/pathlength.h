#pragma once

#include <QStringView>

// The longest path the system takes: a name or path read from a file or the settings
// that is longer names no file, and showing, keeping or writing it costs without end.
namespace ravo::PathLength {

// In bytes of the name as the system gets it (UTF-8).
constexpr qsizetype maxBytes = 4096;

// Whether `text` is at most maxBytes long.
bool fits(QStringView text);

} // namespace ravo::PathLength
