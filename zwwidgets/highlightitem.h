#pragma once

#include "zwwidgets/highlightsimplepattern.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QStringView>

#include <bitset>

namespace zwwidgets {

// One rule of a break set or content context: a pattern that must match at the
// current position.
class HighlightItem
{
public:
    HighlightItem(const QString &pattern, bool caseSensitive, bool minimal);
    virtual ~HighlightItem();
    HighlightItem(const HighlightItem &) = delete;
    HighlightItem &operator=(const HighlightItem &) = delete;

    // How many characters at the start of `text` (the rest of the line) the rule
    // covers; 0 or less means no match. The text must be valid UTF-16: the walk over a
    // line checks it once, so a match costs what it reads, not the rest of the line.
    // When given, `*reach` is set to how many characters at the start of `text` decide
    // the result: every text that starts with them gives the same one. It is
    // text.size() + 1 when where the text ends decides too, and is then that far at
    // most where it cannot be told.
    virtual int match(QStringView text, qsizetype *reach = nullptr) const;

    // False when the rule cannot match a text starting with `c` (its match result would
    // be -1): a cheap test that spares the regular expression most positions of a line.
    bool mayStartWith(QChar c) const
    {
        return c.unicode() >= 128 || m_firstChars[c.unicode()];
    }

    bool isValid() const { return m_regExp.isValid(); }

    // Whether the rule covers one run of a set of characters (see
    // HighlightSimplePattern::isRun), so that colouring may stop inside what it covers
    // and go on from there later.
    virtual bool coversRun() const { return m_simple && m_simple->isRun(); }

    // The rule's simple form when it is a string in quotes, else null.
    const HighlightSimplePattern *quotedString() const
    {
        return m_simple && m_simple->isQuoted() ? &*m_simple : nullptr;
    }

    // Lets the rule match its pattern's source (unanchored, as written) without the
    // regular expression engine where the shape allows; the result stays the engine's.
    void setSimpleSource(const QString &source);

    int format = 0;         // style written over the covered text
    int nextContext = -1;   // context after a match; -1 stays
    int emptyContext = -1;  // context when there is no match; -1 tries the next rule

protected:
    // How many characters at the start of `text` decide the engine's result, the match
    // or search ending at `end` (0 for none): those up to just past `end`, unless the
    // engine reads further (a look ahead, a greedy part that gives back what it took),
    // which a partial match on the text cut there shows.
    qsizetype engineReach(QStringView text, qsizetype end) const;

    // The pattern's match on `text` (anchored or searched, as compiled). Qt runs the
    // compiled (JIT) form on a stack of 512 KiB, which holds about 21,800 turns of a
    // repeated group: a longer match fails there as if nothing matched. Where the first
    // characters leave the result open, the interpreter, which keeps its turns on the
    // heap, decides.
    QRegularExpressionMatch engineMatch(QStringView text) const;

    QRegularExpression m_regExp;
    // The same pattern for the interpreter, compiled on its first use.
    QRegularExpression m_interpreted;
    std::optional<HighlightSimplePattern> m_simple;
    // For each ASCII character, whether a match may start with it.
    std::bitset<128> m_firstChars;
};

// Covers the text up to (and unless excluding, through) the pattern's next
// occurrence in the rest of the line; with allowFull, the whole rest when not found.
class HighlightUntilItem : public HighlightItem
{
public:
    HighlightUntilItem(const QString &pattern, bool caseSensitive, bool minimal, bool include,
                       bool allowFull);
    int match(QStringView text, qsizetype *reach = nullptr) const override;

private:
    bool m_include;
    bool m_allowFull;
};

// A plain rule whose matched text must also be one of a list of words.
class HighlightKeyword : public HighlightItem
{
public:
    HighlightKeyword(const QString &pattern, bool caseSensitive, bool minimal,
                     const QStringList &words, bool wordsCaseSensitive);
    int match(QStringView text, qsizetype *reach = nullptr) const override;
    // A word is matched whole.
    bool coversRun() const override { return false; }

private:
    QStringList m_wordList;        // owns the text that m_words refers to
    QSet<QStringView> m_words;
    bool m_caseSensitive;
    // With case-sensitive words: their shortest and longest length and the ASCII
    // characters they start with, which turn most candidates away before a look-up.
    int m_shortest = 0;
    int m_longest = 0;
    std::bitset<128> m_firstUnits;
};

} // namespace zwwidgets
