#include "zwwidgets/highlightitem.h"

#include <limits>

namespace zwwidgets {

namespace {

// The caller has checked the line once; checking the rest of it on every match made
// the cost of a line grow with the square of its length.
constexpr QRegularExpression::MatchOptions Unchecked =
    QRegularExpression::DontCheckSubjectStringMatchOption;

// A pattern that matches in this many characters at the start of a text, and not in
// the whole text, may have failed there for want of stack: far fewer turns than its
// stack holds.
constexpr qsizetype JitWindow = 1024;

} // namespace

HighlightItem::HighlightItem(const QString &pattern, bool caseSensitive, bool minimal)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (minimal)
        options |= QRegularExpression::InvertedGreedinessOption;
    m_regExp.setPattern(pattern);
    m_regExp.setPatternOptions(options);
    if (!m_regExp.isValid())
        return;
    m_regExp.optimize();
    m_interpreted.setPattern(QLatin1String("(*NO_JIT)") + pattern);
    m_interpreted.setPatternOptions(options);
    // A character can start a match when the pattern matches it, or could match
    // were more text to follow it (a partial match).
    for (char16_t c = 0; c < 128; ++c) {
        const QChar probe(c);
        const QRegularExpressionMatch m =
            m_regExp.match(QStringView(&probe, 1), 0, QRegularExpression::PartialPreferCompleteMatch);
        m_firstChars[c] = m.hasMatch() || m.hasPartialMatch();
    }
}

HighlightItem::~HighlightItem() = default;

void HighlightItem::setSimpleSource(const QString &source)
{
    const QRegularExpression::PatternOptions options = m_regExp.patternOptions();
    if (m_regExp.isValid())
        m_simple = HighlightSimplePattern::parse(
            source, !(options & QRegularExpression::CaseInsensitiveOption),
            bool(options & QRegularExpression::InvertedGreedinessOption));
}

int HighlightItem::match(QStringView text, qsizetype *reach) const
{
    if (m_simple) {
        const int n = m_simple->match(text, reach);
        if (n != HighlightSimplePattern::Undecided)
            return n;
    }
    if (!m_regExp.isValid()) {
        if (reach)
            *reach = 0;
        return -1;
    }
    // The pattern is anchored at the start of the text.
    const QRegularExpressionMatch m = engineMatch(text);
    const int n = m.hasMatch() ? int(m.capturedLength()) : -1;
    if (reach)
        *reach = engineReach(text, m.hasMatch() ? n : -1);
    return n;
}

QRegularExpressionMatch HighlightItem::engineMatch(QStringView text) const
{
    QRegularExpressionMatch m = m_regExp.match(text, 0, QRegularExpression::NormalMatch, Unchecked);
    if (m.hasMatch() || text.size() <= JitWindow)
        return m;
    // Asked again only when the first characters alone give a match: a pattern that
    // fails after reading far (an ordinary failure) would cost the slower interpreter
    // as much again at every character of a line. A pair stays whole.
    qsizetype window = JitWindow;
    if (text.at(window - 1).isHighSurrogate())
        ++window;
    if (!m_regExp.match(text.first(window), 0, QRegularExpression::NormalMatch, Unchecked).hasMatch())
        return m;
    return m_interpreted.match(text, 0, QRegularExpression::NormalMatch, Unchecked);
}

qsizetype HighlightItem::engineReach(QStringView text, qsizetype end) const
{
    const qsizetype size = text.size();
    // A failure may read a few characters on; a few tries with more each, then the
    // whole text is taken to decide.
    for (qsizetype more = 1; more <= 64; more *= 4) {
        qsizetype cut = qMax<qsizetype>(end, 0) + more;
        // The engine takes a surrogate pair whole.
        if (cut < size && text.at(cut - 1).isHighSurrogate())
            ++cut;
        if (cut >= size)
            break;
        // A hard partial match is reported as soon as the engine needs a character
        // past the cut: without one, the cut text gives the whole text's result.
        const QRegularExpressionMatch m = m_regExp.match(
            text.first(cut), 0, QRegularExpression::PartialPreferFirstMatch, Unchecked);
        if (m.hasPartialMatch())
            continue;
        if (m.hasMatch() != (end >= 0) || (end >= 0 && m.capturedEnd() != end))
            break;
        return cut;
    }
    return size + 1;
}

HighlightUntilItem::HighlightUntilItem(const QString &pattern, bool caseSensitive, bool minimal,
                                       bool include, bool allowFull)
    : HighlightItem(pattern, caseSensitive, minimal)
    , m_include(include)
    , m_allowFull(allowFull)
{
    // The pattern is searched for in the rest of the line, and allowFull covers a line
    // without it: any character may start what the rule covers.
    m_firstChars.set();
}

int HighlightUntilItem::match(QStringView text, qsizetype *reach) const
{
    // Not found, or with no valid pattern, all of the text decides.
    if (reach)
        *reach = text.size() + 1;
    if (m_regExp.isValid()) {
        const QRegularExpressionMatch m = engineMatch(text);
        if (m.hasMatch()) {
            if (reach)
                *reach = engineReach(text, m.capturedEnd());
            return int(m_include ? m.capturedEnd() : m.capturedStart());
        }
    }
    return m_allowFull ? int(text.size()) : -1;
}

HighlightKeyword::HighlightKeyword(const QString &pattern, bool caseSensitive, bool minimal,
                                   const QStringList &words, bool wordsCaseSensitive)
    : HighlightItem(pattern, caseSensitive, minimal)
    , m_wordList(words)
    , m_caseSensitive(wordsCaseSensitive)
{
    m_words.reserve(m_wordList.size());
    m_shortest = std::numeric_limits<int>::max();
    for (const QString &word : std::as_const(m_wordList)) {
        m_words.insert(QStringView(word));
        m_shortest = qMin(m_shortest, int(word.size()));
        m_longest = qMax(m_longest, int(word.size()));
        const char16_t first = word.isEmpty() ? 0 : word.at(0).unicode();
        if (first < 128)
            m_firstUnits[first] = true;
    }
}

int HighlightKeyword::match(QStringView text, qsizetype *reach) const
{
    // A run longer than the longest word is no word: with case-sensitive words and a
    // pattern that covers a run, the match reads no further than one past that length,
    // not to the end of a word of millions of characters. A surrogate pair stays whole.
    const bool cut = m_caseSensitive && HighlightItem::coversRun() && text.size() > m_longest + 1;
    if (cut) {
        qsizetype limit = m_longest + 1;
        if (text.at(limit - 1).isHighSurrogate())
            ++limit;
        text = text.first(limit);
    }
    const int n = HighlightItem::match(text, reach);
    // What is kept of a text cut decides what the match sees, not where it was cut.
    if (cut && reach)
        *reach = qMin(*reach, text.size());
    if (n <= 0)
        return -1;
    const QStringView word = text.left(n);
    if (m_caseSensitive) {
        const char16_t first = word.at(0).unicode();
        if (n < m_shortest || n > m_longest || (first < 128 && !m_firstUnits[first]))
            return -1;
    }
    const bool found = m_caseSensitive ? m_words.contains(word)
                                       : m_words.contains(QStringView(word.toString().toLower()));
    return found ? n : -1;
}

} // namespace zwwidgets
