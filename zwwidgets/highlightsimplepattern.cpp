#include "zwwidgets/highlightsimplepattern.h"

namespace zwwidgets {

bool HighlightSimplePattern::inClass(Kind kind, char16_t c)
{
    switch (kind) {
    case Kind::Word:
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'_';
    case Kind::Space:
        return (c >= 9 && c <= 13) || c == u' ';
    case Kind::Digit:
        return c >= u'0' && c <= u'9';
    case Kind::Char:
        break;
    }
    return false;
}

bool HighlightSimplePattern::disjoint(const Atom &a, const Atom &b)
{
    if (a.kind == Kind::Char && b.kind == Kind::Char)
        return a.c != b.c;
    if (a.kind == Kind::Char)
        return !inClass(b.kind, a.c);
    if (b.kind == Kind::Char)
        return !inClass(a.kind, b.c);
    // Spaces share nothing with words or digits; words hold the digits.
    return a.kind != b.kind && (a.kind == Kind::Space || b.kind == Kind::Space);
}

std::optional<HighlightSimplePattern> HighlightSimplePattern::parse(QStringView source,
                                                                    bool caseSensitive,
                                                                    bool minimal)
{
    HighlightSimplePattern pattern;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = source.at(i).unicode();
        if (c < 0x20 || c >= 0x7f)
            return std::nullopt;
        Atom atom{Kind::Char, c, false};
        if (c == u'\\') {
            if (++i == n)
                return std::nullopt;
            const char16_t e = source.at(i).unicode();
            if (e == u'w')
                atom.kind = Kind::Word;
            else if (e == u's')
                atom.kind = Kind::Space;
            else if (e == u'd')
                atom.kind = Kind::Digit;
            else if (e > 0x20 && e < 0x7f && !inClass(Kind::Word, e))
                atom.c = e; // an escaped punctuation character stands for itself
            else
                return std::nullopt;
        } else if (QStringView(u".[](){}?*+|^$#").contains(QChar(c))) {
            // '#' too: under extended syntax it would start a comment.
            return std::nullopt;
        }
        if (atom.kind == Kind::Char && !caseSensitive && inClass(Kind::Word, c))
            return std::nullopt;
        if (i + 1 < n && source.at(i + 1) == u'+') {
            if (atom.kind == Kind::Char || minimal)
                return std::nullopt;
            atom.repeated = true;
            ++i;
        }
        pattern.m_atoms.push_back(atom);
    }
    if (pattern.m_atoms.empty())
        return std::nullopt;
    // A greedy run never needs to give back a character when what follows cannot
    // match what it consumed.
    for (size_t k = 0; k + 1 < pattern.m_atoms.size(); ++k) {
        if (pattern.m_atoms[k].repeated && !disjoint(pattern.m_atoms[k], pattern.m_atoms[k + 1]))
            return std::nullopt;
    }
    return pattern;
}

int HighlightSimplePattern::match(QStringView text) const
{
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    for (const Atom &atom : m_atoms) {
        if (pos == n)
            return NoMatch;
        const char16_t c = units[pos];
        if (atom.kind == Kind::Char) {
            // Compared as it stands: a plain character matches only itself.
            if (c != atom.c)
                return NoMatch;
            ++pos;
            continue;
        }
        if (c >= 0x80)
            return Undecided;
        if (!inClass(atom.kind, c))
            return NoMatch;
        ++pos;
        if (!atom.repeated)
            continue;
        while (pos < n && units[pos] < 0x80 && inClass(atom.kind, units[pos]))
            ++pos;
        if (pos < n && units[pos] >= 0x80)
            return Undecided;
    }
    return int(pos);
}

} // namespace zwwidgets
