#include "zwwidgets/partpattern.h"

#include "zwwidgets/textboundaries.h"

namespace zwwidgets {

namespace {
// The longest count a quantifier of the engine takes.
constexpr qsizetype longestCount = 65535;

// How long the items are that only the start of a pattern may hold ("(*UTF)",
// "(*CRLF)", "(*LIMIT_MATCH=9)"), as opposed to the verbs that steer backtracking
// anywhere ("(*FAIL)", "(*SKIP)", "(*MARK:name)").
qsizetype headLength(const QString &pattern)
{
    static const QRegularExpression item(
        QStringLiteral("\\(\\*(?!(?:ACCEPT|FAIL|F|COMMIT|PRUNE|SKIP|THEN)\\))[A-Z_]+(?:=\\d+)?\\)"));
    qsizetype at = 0;
    for (QRegularExpressionMatch m;
         (m = item.match(pattern, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption))
             .hasMatch();)
        at = m.capturedEnd();
    return at;
}

// A look-ahead for `count` more UTF-16 units (\C takes one), in counts a quantifier takes.
QString unitsAhead(qsizetype count)
{
    QString ahead = QStringLiteral("(?=");
    if (count >= longestCount)
        ahead += QStringLiteral("(?:\\C{%1}){%2}").arg(longestCount).arg(count / longestCount);
    if (count % longestCount)
        ahead += QStringLiteral("\\C{%1}").arg(count % longestCount);
    return ahead + QLatin1Char(')');
}

// Where the character after the one at `at` starts: a surrogate pair is one character.
int nextCharacter(QStringView line, int at)
{
    return at + (TextBoundaries::partsPair(line, at + 1) ? 2 : 1);
}
} // namespace

PartPattern::PartPattern(const QRegularExpression &pattern)
    : m_pattern(pattern)
{
    const QString text = pattern.pattern();
    const qsizetype head = headLength(text);
    m_head = text.left(head);
    m_body = text.mid(head);
}

const QRegularExpression &PartPattern::variant(qsizetype after, bool notEmpty) const
{
    const QPair<qsizetype, bool> key(after, notEmpty);
    if (const auto known = m_variants.constFind(key); known != m_variants.cend())
        return *known;
    // A block over lines of many lengths asks for many; each is made again when needed.
    if (m_variants.size() >= 256)
        m_variants.clear();
    const QString tail = (notEmpty ? QStringLiteral("(?!\\G)") : QString()) + (after > 0 ? unitsAhead(after) : QString());
    // "\E" ends a "\Q" the pattern leaves open; the line break ends a comment it ends in
    // under "(?x)", where it is blank space (elsewhere it matches nothing in a line).
    for (const QLatin1String close : {QLatin1String("\\E)"), QLatin1String("\\E\n)")}) {
        const QRegularExpression pattern(m_head + QLatin1String("(?:") + m_body + close + tail,
                                         m_pattern.patternOptions());
        if (pattern.isValid())
            return *m_variants.insert(key, pattern);
    }
    return *m_variants.insert(key, QRegularExpression(QStringLiteral("(")));
}

PartPattern::Match PartPattern::first(QStringView line, int from, qsizetype after, bool notEmpty, bool anchored) const
{
    const QRegularExpression &pattern = after > 0 || notEmpty ? variant(after, notEmpty) : m_pattern;
    if (!pattern.isValid())
        return Match();
    const QRegularExpressionMatch m =
        pattern.match(line, from, QRegularExpression::NormalMatch,
                      anchored ? QRegularExpression::AnchorAtOffsetMatchOption : QRegularExpression::NoMatchOption);
    // A valid pattern's match is invalid only where the engine hit its limit.
    if (!m.isValid())
        return Match{-1, 0, true};
    return m.hasMatch() ? Match{int(m.capturedStart()), int(m.capturedLength())} : Match();
}

PartPattern::Match PartPattern::match(QStringView line, int from, int to, bool emptyAtFrom) const
{
    const int size = int(line.size());
    const int limit = to < 0 ? size : qMin(to, size);
    // The pattern as it stands finds most matches within the part; one that runs past
    // its end is asked for again within it.
    const auto within = [&](int at, bool notEmpty, bool anchored) {
        Match m = first(line, at, 0, notEmpty, anchored);
        if (m.found() && m.start <= limit && m.start + m.length > limit)
            m = first(line, at, size - limit, notEmpty, anchored);
        // What a verb such as (*ACCEPT) ends outside the part is no match in it.
        const bool inPart = m.start >= at && m.length >= 0 && m.start + m.length <= limit;
        return m.found() && !inPart ? Match() : m;
    };
    if (!m_pattern.isValid() || from > limit)
        return Match();
    if (!emptyAtFrom) {
        if (from >= limit)
            return Match();
        const Match longer = within(from, true, true);
        if (longer.found() || longer.gaveUp)
            return longer;
        from = nextCharacter(line, from);
    }
    return from > limit ? Match() : within(from, false, false);
}

} // namespace zwwidgets
