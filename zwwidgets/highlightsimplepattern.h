#pragma once

#include <QStringView>

#include <bitset>
#include <optional>
#include <vector>

namespace zwwidgets {

// The common shapes of highlight patterns (plain characters, the classes \w, \s, \d and
// their negations, bracketed sets, each perhaps followed by +, * or ?; and a string in
// quotes with backslash escapes) matched at the start of a text without the regular
// expression engine, whose per-call cost is most of a line's colouring. Only what ASCII decides is decided here: where a class that has
// characters beyond ASCII meets one, the regular expression decides, so the result is
// always the engine's.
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
    // character outside ASCII is left to the regular expression. When decided, `*reach`
    // tells how many characters at the start decided it, text.size() + 1 when the end of
    // the text did too (see HighlightItem::match).
    int match(QStringView text, qsizetype *reach = nullptr) const;
    // Whether the pattern is one set repeated (followed by + or *): its match on a text
    // cut short is the part of its whole match that the cut leaves, and from any place
    // inside its whole match it matches the rest of it.
    bool isRun() const
    {
        return !m_quote && m_atoms.size() == 1
            && (m_atoms.front().count == Count::OneOrMore || m_atoms.front().count == Count::Any);
    }

    // Whether the pattern is a string from its opening quote D with backslash escapes,
    // its body written [^D\\]*(?:\\.[^D\\]*)* or (?:[^D\\]|\\.)*, and after the body its
    // end: "D?" (the closing quote, or the line's end), "D" (the closing quote), or
    // "\\$" (a backslash that ends the line, which continues the string on the next).
    bool isQuoted() const { return m_quote != 0; }
    // Its match from `from` on, a place in its body between two characters or escapes;
    // from 1, the text must start with the opening quote. As match() otherwise.
    int matchQuoted(QStringView text, qsizetype from, qsizetype *reach = nullptr) const;
    // Whether the body runs over all of `text` from `from` on (as for matchQuoted),
    // neither closed nor ended in it, whatever the pattern's end: what follows decides
    // the match.
    bool runsThrough(QStringView text, qsizetype from) const;

private:
    // What an atom makes of a character beyond ASCII.
    enum class Beyond : char { Never, Always, Ask };
    enum class Count : char { One, OneOrMore, Any, Optional };
    struct Atom
    {
        std::bitset<128> ascii;
        Beyond beyond = Beyond::Never;
        Count count = Count::One;
        // For a set that takes all but a few characters (the body of a string): those
        // few, so that a run of it is found with the vectorised search for each; -1
        // for any other set.
        int stopCount = -1;
        char16_t stops[4] = {};
    };


    // How a string in quotes ends, as its pattern says after the body.
    enum class QuoteEnd : char { QuoteOrLine, Quote, Continued };
    // Where the body from `from` on stops: at its closing quote, at the end of the text,
    // at a backslash that ends the text, or where the engine must decide.
    enum class BodyStop : char { Quote, End, Backslash, Undecided };
    BodyStop bodyStop(QStringView text, qsizetype from, qsizetype *at) const;

    // Sets m_quote and m_quoteEnd when the source is a string in quotes.
    bool parseQuoted(QStringView source);

    std::vector<Atom> m_atoms;
    char16_t m_quote = 0;
    QuoteEnd m_quoteEnd = QuoteEnd::QuoteOrLine;
};

} // namespace zwwidgets
