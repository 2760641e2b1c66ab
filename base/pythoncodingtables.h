#pragma once

#include <cstddef>

// The codings a Python coding line may name, made at build time from the Python that
// runs the programs (tools/pyqtcatalogue, "codings"): the modules of its `encodings`
// package that import, sorted by name, with what each codec is; the aliases of
// `encodings.aliases`, sorted by alias; and the character each byte of a single-byte
// coding decodes to (U+FFFE where it decodes none).
namespace PythonCodingTables {

enum class Kind : unsigned char {
    Refused, // a module without a text codec: Python refuses a file that declares it
    Utf8,
    SingleByte, // one character per byte, decoded and encoded by its table
    AsciiOnly, // another coding, in which ASCII text is the same bytes
    Other,
};

struct Codec
{
    const char *module;
    const char *name; // Python's name of the codec
    Kind kind;
    short table; // into byteTables, -1 for none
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

extern const Codec codecs[];
extern const std::size_t codecCount;
extern const Alias aliases[];
extern const std::size_t aliasCount;
extern const ByteTable byteTables[];

} // namespace PythonCodingTables
