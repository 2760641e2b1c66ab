/*
 * Converts between string lists and the Python list literals of the debugger's line protocol, and
 * splits program-argument text into words. pyListString picks a quote per item and escapes
 * characters through appendPyEscape. parsePyList is a small state machine that reads quoted items
 * and bare tokens, and hands each backslash inside quotes to readPyEscape. The writer produces
 * only escapes that the reader decodes, so a written list reads back to the same items.
 * splitArguments has the same state-machine shape but has no brackets, commas or escapes.
 */
#include "debugger/pylist.h"

#include <algorithm>

namespace ravo {

namespace {

// Characters that would break the command's line or be lost on the way: control
// characters (line ends included), the Unicode line separators and halves of a
// surrogate pair that stand alone.
bool needsPyEscape(char16_t c)
{
    // U+001B and U+0085 fall in the first two ranges. The surrogate range covers both halves, but
    // pyListString copies well-formed pairs first, so only lone halves get here.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029 || (c >= 0xd800 && c < 0xe000);
}

// `c` as a Python string escape, as repr() writes it.
void appendPyEscape(QString &text, char16_t c)
{
    // These three take repr()'s short forms; every other escaped character takes a hex form.
    if (c == '\n' || c == '\r' || c == '\t') {
        text += QLatin1Char('\\');
        text += QLatin1Char(c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
        return;
    }
    const int digits = c < 0x100 ? 2 : 4;
    text += QLatin1Char('\\');
    text += QLatin1Char(digits == 2 ? 'x' : 'u');
    text += QString::number(uint(c), 16).rightJustified(digits, QLatin1Char('0'));
}

// The escape whose backslash is at `at`, appended to `item`; returns the index of its
// last character. An escape that is not one of repr()'s keeps its backslash.
qsizetype readPyEscape(const QString &text, qsizetype at, QString &item)
{
    // A backslash that ends the text appends nothing and is dropped; the caller's ++i then steps
    // past it.
    if (at + 1 >= text.size())
        return at;
    const QChar c = text.at(at + 1);
    switch (c.unicode()) {
    case '\\': case '\'': case '"': item += c; return at + 1;
    case 'n': item += QLatin1Char('\n'); return at + 1;
    case 'r': item += QLatin1Char('\r'); return at + 1;
    case 't': item += QLatin1Char('\t'); return at + 1;
    default: break;
    }
    // Any other letter gets zero digits, which fails allHex and reaches the keep-backslash branch
    // below.
    const int digits = c == QLatin1Char('x') ? 2 : c == QLatin1Char('u') ? 4 : c == QLatin1Char('U') ? 8 : 0;
    const QString hex = text.mid(at + 2, digits);
    const bool allHex = digits && hex.size() == digits && std::all_of(hex.begin(), hex.end(), [](QChar h) {
        return (h >= QLatin1Char('0') && h <= QLatin1Char('9')) || (h.toLower() >= QLatin1Char('a') && h.toLower() <= QLatin1Char('f'));
    });
    // 0x110000 is the first value past Unicode and serves as the failure mark. Too few digits, a
    // non-hex digit or a \U value above 0x10ffff all keep the backslash.
    const char32_t value = allHex ? hex.toUInt(nullptr, 16) : 0x110000;
    if (value <= 0x10ffff) {
        // A lone surrogate half stays one, as in Python.
        if (QChar::requiresSurrogates(value))
            item += QString::fromUcs4(&value, 1);
        else
            item += QChar(char16_t(value));
        // Returns the index of the last hex digit. For "\x41" with the backslash at 5, the result
        // is 5+1+2=8 and 'A' is appended.
        return at + 1 + digits;
    }
    // An unknown escape such as \q or \x4g is kept as its two characters, and the characters after
    // it are read normally.
    item += QLatin1Char('\\');
    item += c;
    return at + 1;
}

} // namespace

QString pyListString(const QStringList &items)
{
    QString text = QStringLiteral("[");
    bool first = true;
    for (const QString &item : items) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        // An item with both kinds of quote takes the single quote and has its single quotes
        // escaped.
        const bool doubleQuoted = item.contains(QLatin1Char('\'')) && !item.contains(QLatin1Char('"'));
        const QChar quote = doubleQuoted ? QLatin1Char('"') : QLatin1Char('\'');
        text += quote;
        for (qsizetype i = 0; i < item.size(); ++i) {
            const QChar c = item.at(i);
            // Copying the pair whole keeps needsPyEscape from escaping both halves.
            if (c.isHighSurrogate() && i + 1 < item.size() && item.at(i + 1).isLowSurrogate()) {
                text += c;
                text += item.at(++i);
                continue;
            }
            if (needsPyEscape(c.unicode())) {
                appendPyEscape(text, c.unicode());
                continue;
            }
            // Only the chosen quote needs a backslash; the other kind stays plain.
            if (c == QLatin1Char('\\') || c == quote)
                text += QLatin1Char('\\');
            text += c;
        }
        text += quote;
    }
    text += QLatin1Char(']');
    return text;
}

QStringList parsePyList(const QString &text)
{
    enum State { Start, Between, DoubleQuoted, SingleQuoted, Bare };
    QStringList items;
    QString current;
    State state = Start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (state) {
        case Start:
            if (c == QLatin1Char('['))
                state = Between;
            else if (!c.isSpace())
                return items;
            break;
        case Between:
            if (c == QLatin1Char(']'))
                return items;
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                current = QLatin1String("");
                state = c == QLatin1Char('"') ? DoubleQuoted : SingleQuoted;
            } else if (!c.isSpace() && c != QLatin1Char(',')) {
                // A bare token such as a number runs to the next space, comma or ']'.
                current = c;
                state = Bare;
            }
            break;
        case DoubleQuoted:
        case SingleQuoted: {
            const QChar quote = state == DoubleQuoted ? QLatin1Char('"') : QLatin1Char('\'');
            if (c == quote) {
                items.append(current);
                state = Between;
            } else if (c == QLatin1Char('\\')) {
                // readPyEscape returns the index of the escape's last character, and the loop's
                // ++i moves past it.
                i = readPyEscape(text, i, current);
            } else {
                current += c;
            }
            break;
        }
        case Bare:
            if (c == QLatin1Char(']')) {
                items.append(current);
                return items;
            }
            // So "[1 2]" gives two items, as does "[1,2]".
            if (c.isSpace() || c == QLatin1Char(',')) {
                items.append(current);
                state = Between;
            } else {
                current += c;
            }
            break;
        }
    }
    // A text of only white space ends in Start and lands here, which is how it gives one empty
    // item.
    if (state != Between)
        items.append(current);
    return items;
}

QStringList splitArguments(const QString &text)
{
    enum State { Between, DoubleQuoted, SingleQuoted, Bare };
    QStringList words;
    QString current;
    State state = Between;
    for (const QChar c : text) {
        switch (state) {
        case Between:
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                current = QLatin1String("");
                state = c == QLatin1Char('"') ? DoubleQuoted : SingleQuoted;
            } else if (!c.isSpace()) {
                current = c;
                state = Bare;
            }
            break;
        case DoubleQuoted:
        case SingleQuoted:
            // A quote of the other kind is an ordinary character inside a group: "it's" gives the
            // word it's.
            if (c == (state == DoubleQuoted ? QLatin1Char('"') : QLatin1Char('\''))) {
                words.append(current);
                state = Between;
            } else {
                current += c;
            }
            break;
        case Bare:
            // A quote inside a bare word is kept as part of it: a"b" gives the word a"b".
            if (c.isSpace()) {
                words.append(current);
                state = Between;
            } else {
                current += c;
            }
            break;
        }
    }
    // A quote left open at the end still gives its word.
    if (state != Between)
        words.append(current);
    return words;
}

} // namespace ravo
