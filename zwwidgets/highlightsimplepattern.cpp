#include "zwwidgets/highlightsimplepattern.h"

#include "zwwidgets/asciiword.h"

#include <QString>

namespace zwwidgets {

namespace {

using Ascii = std::bitset<128>;

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The ASCII members of \w, \s or \d (with Unicode properties, as the rules are compiled:
// beyond ASCII they hold more, which the engine decides).
Ascii classMembers(char16_t name)
{
    Ascii set;
    for (char16_t c = 0; c < 128; ++c) {
        if (name == u'w')
            set[c] = isAsciiWordChar(c);
        else if (name == u's')
            set[c] = (c >= 9 && c <= 13) || c == u' ';
        else
            set[c] = c >= u'0' && c <= u'9';
    }
    return set;
}

bool isClassName(char16_t c)
{
    return c == u'w' || c == u's' || c == u'd';
}

// A punctuation character that an escape makes stand for itself.
bool isEscapable(char16_t c)
{
    return c > 0x20 && c < 0x7f && !isAsciiWordChar(c);
}

} // namespace

std::optional<HighlightSimplePattern> HighlightSimplePattern::parse(QStringView source,
                                                                    bool caseSensitive,
                                                                    bool minimal)
{
    HighlightSimplePattern pattern;
    // Minimal repetition would leave the closing quote out.
    if (!minimal && pattern.parseQuoted(source))
        return pattern;
    const qsizetype n = source.size();
    const auto at = [&](qsizetype i) { return i < n ? source.at(i).unicode() : char16_t(0); };
    bool letters = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = at(i);
        if (c < 0x20 || c >= 0x7f)
            return std::nullopt;
        Atom atom;
        if (c == u'\\') {
            const char16_t e = at(++i);
            if (isClassName(e)) {
                atom.ascii = classMembers(e);
                atom.beyond = Beyond::Ask;
            } else if (isClassName(char16_t(e + 32)) && e >= u'A' && e <= u'Z') {
                atom.ascii = ~classMembers(char16_t(e + 32));
                atom.beyond = Beyond::Ask;
            } else if (isEscapable(e)) {
                atom.ascii[e] = true;
            } else {
                return std::nullopt;
            }
        } else if (c == u'[') {
            const bool negated = at(i + 1) == u'^';
            i += negated ? 2 : 1;
            if (at(i) == u']')
                return std::nullopt;
            bool asks = false;
            for (; i < n && at(i) != u']'; ++i) {
                char16_t first = at(i);
                if (first < 0x20 || first >= 0x7f || first == u'[')
                    return std::nullopt;
                if (first == u'\\') {
                    const char16_t e = at(++i);
                    if (isClassName(e)) {
                        atom.ascii |= classMembers(e);
                        asks = true;
                        continue;
                    }
                    if (!isEscapable(e))
                        return std::nullopt;
                    first = e;
                }
                char16_t last = first;
                if (at(i + 1) == u'-' && at(i + 2) != u']' && i + 2 < n) {
                    last = at(i + 2);
                    if (last == u'\\' || last < first || last >= 0x7f)
                        return std::nullopt;
                    i += 2;
                }
                for (char16_t m = first; m <= last; ++m) {
                    atom.ascii[m] = true;
                    letters = letters || isLetter(m);
                }
            }
            if (i >= n)
                return std::nullopt;
            if (negated)
                atom.ascii.flip();
            atom.beyond = asks ? Beyond::Ask : negated ? Beyond::Always : Beyond::Never;
        } else if (QStringView(u".]()){}?*+|^$#").contains(QChar(c))) {
            // '#' too: under extended syntax it would start a comment.
            return std::nullopt;
        } else {
            atom.ascii[c] = true;
            letters = letters || isLetter(c);
        }
        const char16_t q = at(i + 1);
        if (q == u'+' || q == u'*' || q == u'?') {
            const char16_t after = at(i + 2);
            if (minimal || after == u'+' || after == u'*' || after == u'?' || after == u'{')
                return std::nullopt;
            atom.count = q == u'+' ? Count::OneOrMore : q == u'*' ? Count::Any : Count::Optional;
            ++i;
        }
        pattern.m_atoms.push_back(atom);
    }
    // Case folding reaches letters beyond ASCII (the Kelvin sign is a k).
    if (pattern.m_atoms.empty() || (!caseSensitive && letters))
        return std::nullopt;
    for (Atom &atom : pattern.m_atoms) {
        if (atom.beyond != Beyond::Always || atom.ascii.count() < 128 - 4)
            continue;
        atom.stopCount = 0;
        for (char16_t c = 0; c < 128; ++c) {
            if (!atom.ascii[c])
                atom.stops[atom.stopCount++] = c;
        }
    }
    // A greedy atom never needs to give a character back when none of the atoms that
    // may come right after it can match what it took. Beyond ASCII that is known only
    // for sets that take none of it.
    const size_t count = pattern.m_atoms.size();
    for (size_t k = 0; k < count; ++k) {
        const Atom &atom = pattern.m_atoms[k];
        if (atom.count == Count::One)
            continue;
        for (size_t next = k + 1; next < count; ++next) {
            const Atom &later = pattern.m_atoms[next];
            if ((atom.ascii & later.ascii).any()
                || (atom.beyond != Beyond::Never && later.beyond != Beyond::Never))
                return std::nullopt;
            if (later.count == Count::One || later.count == Count::OneOrMore)
                break;
        }
    }
    return pattern;
}

bool HighlightSimplePattern::parseQuoted(QStringView source)
{
    if (source.isEmpty() || !QStringView(u"\"'`").contains(source.front()))
        return false;
    const QString quote = source.first(1).toString();
    const QString body = QLatin1String("[^") + quote + QLatin1String("\\\\]");
    const QString escape = QStringLiteral("\\\\.");
    const QString runs = quote + body + QLatin1String("*(?:") + escape + body + QLatin1String("*)*");
    const QString steps = quote + QLatin1String("(?:") + body + QLatin1Char('|') + escape + QLatin1String(")*");
    const QStringView rest = source.startsWith(runs) ? source.sliced(runs.size())
        : source.startsWith(steps)                   ? source.sliced(steps.size())
                                                     : QStringView();
    if (rest == QString(quote + QLatin1Char('?')))
        m_quoteEnd = QuoteEnd::QuoteOrLine;
    else if (rest == quote)
        m_quoteEnd = QuoteEnd::Quote;
    else if (rest == QLatin1String("\\\\$"))
        m_quoteEnd = QuoteEnd::Continued;
    else
        return false;
    m_quote = source.front().unicode();
    return true;
}

HighlightSimplePattern::BodyStop HighlightSimplePattern::bodyStop(QStringView text, qsizetype from,
                                                                  qsizetype *at) const
{
    const qsizetype n = text.size();
    // The next quote and backslash, each found once however many escapes come between.
    qsizetype quote = -1;
    qsizetype backslash = -1;
    qsizetype pos = from;
    for (;;) {
        if (quote < pos)
            quote = text.indexOf(QChar(m_quote), pos);
        if (quote < 0)
            quote = n;
        if (backslash < pos && backslash < n)
            backslash = text.first(quote).indexOf(QLatin1Char('\\'), pos);
        if (backslash < 0 || backslash > quote)
            backslash = n;
        if (quote <= backslash) {
            *at = quote;
            return quote < n ? BodyStop::Quote : BodyStop::End;
        }
        if (backslash + 1 >= n) {
            *at = backslash;
            return BodyStop::Backslash;
        }
        // An escape takes any character but one that ends a line (left to the engine,
        // whose idea of those the build decides).
        const char16_t c = text.at(backslash + 1).unicode();
        if (c == u'\n' || c == u'\r' || c == 0x0b || c == 0x0c || c == 0x85 || c == 0x2028
            || c == 0x2029)
            return BodyStop::Undecided;
        pos = backslash + (QChar::isHighSurrogate(c) ? 3 : 2);
        if (pos > n)
            return BodyStop::Undecided;
    }
}

int HighlightSimplePattern::matchQuoted(QStringView text, qsizetype from, qsizetype *reach) const
{
    const qsizetype n = text.size();
    const auto decided = [n, reach](qsizetype end, qsizetype read) {
        if (reach)
            *reach = read < n ? read + 1 : n + 1;
        return int(end);
    };
    if (from == 1 && (n == 0 || text.front() != QChar(m_quote)))
        return decided(NoMatch, 0);
    qsizetype at = 0;
    switch (bodyStop(text, from, &at)) {
    case BodyStop::Quote:
        return decided(m_quoteEnd == QuoteEnd::Continued ? NoMatch : at + 1, at);
    case BodyStop::End:
        return decided(m_quoteEnd == QuoteEnd::QuoteOrLine ? n : NoMatch, n);
    case BodyStop::Backslash:
        // Without a closing quote the match stops before the backslash; a continued
        // string takes it.
        return decided(m_quoteEnd == QuoteEnd::QuoteOrLine ? at
                           : m_quoteEnd == QuoteEnd::Continued ? n
                                                               : NoMatch,
                       n);
    case BodyStop::Undecided:
        break;
    }
    return Undecided;
}

bool HighlightSimplePattern::runsThrough(QStringView text, qsizetype from) const
{
    if (from == 1 && (text.isEmpty() || text.front() != QChar(m_quote)))
        return false;
    qsizetype at = 0;
    return bodyStop(text, from, &at) == BodyStop::End;
}

int HighlightSimplePattern::match(QStringView text, qsizetype *reach) const
{
    if (m_quote)
        return matchQuoted(text, 1, reach);
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // Every character read lies at or before where the atoms stand: that one decides,
    // or the end when they stand there.
    const auto decided = [&pos, n, reach](int result) {
        if (reach)
            *reach = pos < n ? pos + 1 : n + 1;
        return result;
    };
    // 1 when the atom takes the character at i, 0 when not, -1 when the engine decides.
    const auto takes = [units](const Atom &atom, qsizetype i) {
        const char16_t c = units[i];
        if (c < 128)
            return atom.ascii[c] ? 1 : 0;
        return atom.beyond == Beyond::Never ? 0 : atom.beyond == Beyond::Always ? 1 : -1;
    };
    for (const Atom &atom : m_atoms) {
        const int first = pos < n ? takes(atom, pos) : 0;
        // A single step over a character beyond ASCII could be half a surrogate pair,
        // which the engine takes whole.
        if (first < 0 || (first > 0 && units[pos] >= 128 && atom.count != Count::OneOrMore
                          && atom.count != Count::Any))
            return Undecided;
        if (first == 0) {
            if (atom.count == Count::One || atom.count == Count::OneOrMore)
                return decided(NoMatch);
            continue;
        }
        ++pos;
        if (atom.count == Count::One || atom.count == Count::Optional)
            continue;
        if (atom.stopCount >= 0) {
            // The run ends at the first of its few stops.
            qsizetype end = n;
            for (int k = 0; k < atom.stopCount; ++k) {
                const qsizetype at =
                    QStringView(units + pos, end - pos).indexOf(QChar(atom.stops[k]));
                if (at >= 0)
                    end = pos + at;
            }
            pos = end;
            continue;
        }
        int more = 0;
        while (pos < n && (more = takes(atom, pos)) > 0)
            ++pos;
        if (more < 0)
            return Undecided;
    }
    return decided(int(pos));
}

} // namespace zwwidgets
