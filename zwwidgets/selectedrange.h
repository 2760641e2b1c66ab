#pragma once

#include <QRect>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace zwwidgets {

// The lines and columns a selection covers. A stream range runs from its start place
// to its end place (see textposition.h); one that runs below the text ends with the
// text's last line whole. A block, and a range on one line, take the same columns of
// each of its lines. Its text is the parts of its lines, each line break between kept.
struct SelectedRange
{
    // Over a text of `lineCount` lines whose last line holds `lastLength` characters.
    SelectedRange(const QRect &range, bool block, int lineCount, int lastLength)
    {
        const QPoint a = range.topLeft();
        QPoint b = range.bottomRight();
        if (!block && b.y() >= lineCount && a.y() < lineCount)
            b = QPoint(lastLength, lineCount - 1);
        firstLine = std::max(0, std::min(a.y(), b.y()));
        lastLine = std::min(std::max(a.y(), b.y()), lineCount - 1);
        columns = block || firstLine == lastLine;
        if (columns) {
            from = std::min(a.x(), b.x());
            to = std::max(a.x(), b.x());
        } else {
            from = a.y() == firstLine ? a.x() : b.x();
            to = b.y() == lastLine ? b.x() : a.x();
        }
    }

    bool isEmpty() const { return firstLine > lastLine; }

    // The part of line `line`, whose text is `text`, that the range holds.
    QStringView part(int line, QStringView text) const
    {
        if (columns)
            return text.mid(from, to - from);
        if (line == firstLine)
            return text.mid(from);
        return line == lastLine ? text.left(to) : text;
    }

    // The text of the range, from `readLines(first, last, visit)`, which hands each line
    // of the range in order to `visit`; room for `size` characters is made at once.
    template <typename ReadLines>
    QString text(const ReadLines &readLines, qsizetype size = 0) const
    {
        QString text;
        if (isEmpty())
            return text;
        text.reserve(size);
        int line = firstLine;
        readLines(firstLine, lastLine, [&](QStringView lineText) {
            if (line > firstLine)
                text += QLatin1Char('\n');
            text += part(line++, lineText);
        });
        return text;
    }

    int firstLine = 0;
    int lastLine = -1;
    // Whether each line gives the columns [from, to); else the first line gives those
    // from `from` on and the last those before `to`, and the lines between are whole.
    bool columns = false;
    int from = 0;
    int to = 0;
};

} // namespace zwwidgets
