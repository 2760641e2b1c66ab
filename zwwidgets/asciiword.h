#pragma once
// Which characters make a word for the patterns of highlighting and for whole-word search.

namespace zwwidgets {

// Whether `c` is an ASCII letter, digit or underscore.
inline bool isAsciiWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

} // namespace zwwidgets
