#pragma once

#include <cstddef>

// What a Python name is, made at build time from the build's Python 3 (tools/pyqtcatalogue,
// "names"): its keywords, sorted by character code, and the characters a name may start
// with and go on with, as sorted runs of code points.
namespace PythonNameTables {

struct CodeRange
{
    char32_t first;
    char32_t last;
};

extern const char *const keywords[];
extern const std::size_t keywordCount;
extern const CodeRange startRanges[];
extern const std::size_t startRangeCount;
extern const CodeRange continueRanges[];
extern const std::size_t continueRangeCount;

} // namespace PythonNameTables
