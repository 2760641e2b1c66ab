#pragma once

#include <cstddef>

// The codings a Python coding line may name, made at build time from the Python that
// runs the programs (tools/pyqtcatalogue, "codings"): the modules of its `encodings`
// package that import, sorted by name, with what each codec is; the aliases of
// `encodings.aliases`, sorted by alias; the character each byte of a single-byte
// coding decodes to (U+FFFE where it decodes none); and for each coding the C library's
// converter reads and writes as Python does, the converter's name and the characters
// Python's codec reads.
namespace PythonCodingTables {

enum class Kind : unsigned char {
    Refused, // a module without a text codec: Python refuses a file that declares it
    Utf8,
    SingleByte, // one character per byte, decoded and encoded by its table
    Converted, // decoded and encoded by the C library's converter (iconv)
    AsciiOnly, // another coding, in which ASCII text is the same bytes
    Other,
};

struct Codec
{
    const char *module;
    const char *name; // Python's name of the codec
    Kind kind;
    short table; // into byteTables or convertedTables, -1 for none
};

struct Alias
{
    const char *alias;
    const char *module;
};

struct ByteTable
{
    char16_t characters[256];
};

struct ConvertedTable
{
    const char *converter; // iconv's name of the coding
    const unsigned long long *basicPlane; // 1024 words: bit c % 64 of word c / 64 for character c
    const char32_t *astral; // the characters beyond the basic plane, sorted
    std::size_t astralCount;
};

extern const Codec codecs[];
extern const std::size_t codecCount;
extern const Alias aliases[];
extern const std::size_t aliasCount;
extern const ByteTable byteTables[];
extern const ConvertedTable convertedTables[];

} // namespace PythonCodingTables
