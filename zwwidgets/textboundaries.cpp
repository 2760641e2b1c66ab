#include "zwwidgets/textboundaries.h"

#include <QTextBoundaryFinder>

namespace zwwidgets::TextBoundaries {

namespace {

// A character that ends the cluster before it and starts one of its own when its
// neighbour is such a character too: not a mark, a joiner or another format character,
// a prefix, a Hangul jamo or syllable (which join each other), a regional indicator
// (they pair) or a skin tone.
bool standsAlone(char32_t c)
{
    if (c < 0x300)
        return true;
    if ((c >= 0x1100 && c < 0x1200) || (c >= 0xa960 && c < 0xa980) || (c >= 0xac00 && c < 0xd800)
        || (c >= 0xd7b0 && c < 0xd800) || c == 0x0d4e || c == 0x0e33 || c == 0x0eb3
        || (c >= 0x1f1e6 && c < 0x1f200) || (c >= 0x1f3fb && c < 0x1f400))
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        return true;
    }
}

// The code point that ends before `column` / starts at it (a lone half as itself).
char32_t codePointBefore(QStringView text, int column)
{
    const QChar c = text[column - 1];
    return c.isLowSurrogate() && column >= 2 && text[column - 2].isHighSurrogate()
        ? QChar::surrogateToUcs4(text[column - 2], c)
        : char32_t(c.unicode());
}

char32_t codePointAfter(QStringView text, int column)
{
    const QChar c = text[column];
    return c.isHighSurrogate() && column + 1 < text.size() && text[column + 1].isLowSurrogate()
        ? QChar::surrogateToUcs4(c, text[column + 1])
        : char32_t(c.unicode());
}

// Characters this far from the column are enough to find its cluster: a longer one is
// cut there, between two code points.
constexpr int ClusterReach = 64;

// The certain boundary at or before `from`, else a column ClusterReach back that is not
// inside a pair.
int certainBoundaryBefore(QStringView text, int from)
{
    const int stop = qMax(0, from - ClusterReach);
    int i = from;
    while (i > stop && !plainAt(text, i))
        --i;
    return partsPair(text, i) ? i - 1 : i;
}

int certainBoundaryAfter(QStringView text, int from)
{
    const int stop = qMin(int(text.size()), from + ClusterReach);
    int i = from;
    while (i < stop && !plainAt(text, i))
        ++i;
    return partsPair(text, i) ? i + 1 : i;
}

// The boundaries of text[from, to), whose ends are boundaries.
QTextBoundaryFinder clusterFinder(QStringView text, int from, int to, int column)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.sliced(from, to - from));
    f.setPosition(column - from);
    return f;
}

} // namespace

bool plainAt(QStringView text, int column)
{
    if (column <= 0 || column >= text.size())
        return true;
    const char16_t a = text[column - 1].unicode();
    const char16_t b = text[column].unicode();
    if (a < 0x300 && b < 0x300)
        return a != u'\r' || b != u'\n';
    return !partsPair(text, column) && standsAlone(codePointBefore(text, column))
        && standsAlone(codePointAfter(text, column));
}

int next(QStringView text, int column)
{
    if (column >= text.size())
        return column + 1;
    column = qMax(0, column);
    const int step = partsPair(text, column + 1) ? 2 : 1;
    if (plainAt(text, column + step))
        return column + step;
    const int from = certainBoundaryBefore(text, column);
    const int to = certainBoundaryAfter(text, column + 1);
    const qsizetype found = clusterFinder(text, from, to, column).toNextBoundary();
    return found < 0 ? to : from + int(found);
}

int previous(QStringView text, int column)
{
    if (column > text.size())
        return column - 1;
    if (column <= 0)
        return 0;
    const int step = partsPair(text, column - 1) ? 2 : 1;
    if (plainAt(text, column - step))
        return column - step;
    const int from = certainBoundaryBefore(text, column - 1);
    const int to = certainBoundaryAfter(text, column);
    const qsizetype found = clusterFinder(text, from, to, column).toPreviousBoundary();
    return found < 0 ? from : from + int(found);
}

int snap(QStringView text, int column)
{
    if (plainAt(text, column))
        return column;
    const int from = certainBoundaryBefore(text, column);
    const int to = certainBoundaryAfter(text, column);
    QTextBoundaryFinder f = clusterFinder(text, from, to, column);
    if (f.isAtBoundary())
        return column;
    const qsizetype found = f.toPreviousBoundary();
    return found < 0 ? from : from + int(found);
}

} // namespace zwwidgets::TextBoundaries
