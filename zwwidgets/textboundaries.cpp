#include "zwwidgets/textboundaries.h"

#include <QTextBoundaryFinder>

namespace zwwidgets::TextBoundaries {

namespace {

// A character that ends the cluster before it and starts one of its own when its
// neighbour is such a character too: not a mark, a joiner or another format character,
// a prefix, a surrogate, a Hangul jamo or syllable (which join each other), nor a
// carriage return (kept with a line feed after it).
bool standalone(char16_t c)
{
    if (c < 0x300)
        return c != u'\r';
    if (QChar::isSurrogate(c) || (c >= 0x1100 && c < 0x1200) || (c >= 0xa960 && c < 0xa980)
        || (c >= 0xac00 && c < 0xd800) || c == 0x0d4e || c == 0x0e33 || c == 0x0eb3)
        return false;
    switch (QChar::category(char32_t(c))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        return true;
    }
}

// Characters this far from the column are enough to find its cluster: a longer one is
// cut there, between two code points.
constexpr int Reach = 64;

// The certain boundary at or before `from`, else a column Reach back not inside a pair.
int certainBefore(QStringView text, int from)
{
    const int stop = qMax(0, from - Reach);
    int i = from;
    while (i > stop && !plainAt(text, i))
        --i;
    return partsPair(text, i) ? i - 1 : i;
}

int certainAfter(QStringView text, int from)
{
    const int stop = qMin(int(text.size()), from + Reach);
    int i = from;
    while (i < stop && !plainAt(text, i))
        ++i;
    return partsPair(text, i) ? i + 1 : i;
}

// The boundaries of text[from, to), whose ends are boundaries.
QTextBoundaryFinder finder(QStringView text, int from, int to, int column)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.sliced(from, to - from));
    f.setPosition(column - from);
    return f;
}

} // namespace

bool plainAt(QStringView text, int column)
{
    return column <= 0 || column >= text.size()
        || (standalone(text[column - 1].unicode()) && standalone(text[column].unicode()));
}

int next(QStringView text, int column)
{
    if (column >= text.size())
        return column + 1;
    column = qMax(0, column);
    if (plainAt(text, column + 1))
        return column + 1;
    const int from = certainBefore(text, column);
    const int to = certainAfter(text, column + 1);
    const qsizetype found = finder(text, from, to, column).toNextBoundary();
    return found < 0 ? to : from + int(found);
}

int previous(QStringView text, int column)
{
    if (column > text.size())
        return column - 1;
    if (column <= 0)
        return 0;
    if (plainAt(text, column - 1))
        return column - 1;
    const int from = certainBefore(text, column - 1);
    const int to = certainAfter(text, column);
    const qsizetype found = finder(text, from, to, column).toPreviousBoundary();
    return found < 0 ? from : from + int(found);
}

int snap(QStringView text, int column)
{
    if (plainAt(text, column))
        return column;
    const int from = certainBefore(text, column);
    const int to = certainAfter(text, column);
    QTextBoundaryFinder f = finder(text, from, to, column);
    if (f.isAtBoundary())
        return column;
    const qsizetype found = f.toPreviousBoundary();
    return found < 0 ? from : from + int(found);
}

} // namespace zwwidgets::TextBoundaries
