#pragma once

#include <QStringView>

#include <optional>
#include <vector>

namespace zwwidgets {

// The common shapes of highlight patterns (plain characters and the classes \w, \s and
// \d, a class perhaps repeated with +) matched at the start of a text without the
// regular expression engine, whose per-call cost is most of a line's colouring. Only
// ASCII is decided here: where a class meets any other character, the regular
// expression decides, so the result is always the engine's.
class HighlightSimplePattern
{
public:
    // The pattern's simple form, none for any other shape or where case folding,
    // minimal repetition or backtracking could make the engine's result differ.
    static std::optional<HighlightSimplePattern> parse(QStringView source, bool caseSensitive,
                                                       bool minimal);

    static constexpr int NoMatch = -1;
    static constexpr int Undecided = -2;
    // How many characters at the start of `text` match, NoMatch, or Undecided when a
    // character outside ASCII is left to the regular expression.
    int match(QStringView text) const;

private:
    enum class Kind : char { Char, Word, Space, Digit };
    struct Atom
    {
        Kind kind;
        char16_t c;     // for Char
        bool repeated;  // a class followed by +
    };

    static bool inClass(Kind kind, char16_t c);
    // Whether no character matches both atoms (ASCII and beyond).
    static bool disjoint(const Atom &a, const Atom &b);

    std::vector<Atom> m_atoms;
};

} // namespace zwwidgets
