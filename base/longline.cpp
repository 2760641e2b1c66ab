/*
 * Shortens lines for display. cutAt() picks a cut that never splits a surrogate pair, and
 * Stream::shown() cuts text that arrives in pieces, carrying the column and cut state between
 * calls so a line spread over pieces is cut once.
 */
#include "base/longline.h"

namespace ravo {
namespace LongLine {

QLatin1String cutMark()
{
    return QLatin1String("...");
}

qsizetype cutAt(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text.size();
    // Length 10 with a low surrogate at index 10 cuts at 9, keeping the pair whole.
    return length > 0 && text.at(length).isLowSurrogate() ? length - 1 : length;
}

QString Stream::shown(QStringView piece)
{
    QString shown;
    qsizetype from = 0;
    while (from < piece.size()) {
        const qsizetype newline = piece.indexOf(QLatin1Char('\n'), from);
        const qsizetype end = newline < 0 ? piece.size() : newline;
        // Once a line is cut, the rest of it is dropped up to its newline.
        if (!m_cut) {
            const QStringView line = piece.sliced(from, end - from);
            const qsizetype kept = cutAt(line, shownLength - m_column);
            shown += line.first(kept);
            m_column += kept;
            if (kept < line.size()) {
                m_cut = true;
                shown += cutMark();
            }
        }
        if (newline < 0)
            break;
        shown += QLatin1Char('\n');
        startLine();
        from = newline + 1;
    }
    return shown;
}

void Stream::startLine()
{
    m_column = 0;
    m_cut = false;
}

} // namespace LongLine
} // namespace ravo
