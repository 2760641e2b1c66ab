#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace zwwidgets {

// The columns [from, to) of a line.
struct ColumnSpan
{
    int from = 0;
    int to = 0;
};

// Where a block selection's left and right edges stand on the screen, as x positions
// counted from the start of a line.
struct BlockEdges
{
    int left = 0;
    int right = 0;
};

// The lines and columns a selection covers. A stream range runs from its start place
// to its end place (see textposition.h); one that runs below the text ends with the
// text's last line whole; one on one line takes the columns between its places. A block
// takes on each of its lines the columns it covers there on the screen (see
// TextDocument::blockColumns). Its text is the parts of its lines, each line break
// between kept.
struct SelectedRange
{
    // A stream range over a text of `lineCount` lines whose last line holds `lastLength`
    // characters.
    SelectedRange(const QRect &range, int lineCount, int lastLength)
    {
        const QPoint a = range.topLeft();
        QPoint b = range.bottomRight();
        if (b.y() >= lineCount && a.y() < lineCount)
            b = QPoint(lastLength, lineCount - 1);
        firstLine = std::max(0, std::min(a.y(), b.y()));
        lastLine = std::min(std::max(a.y(), b.y()), lineCount - 1);
        columns = firstLine == lastLine;
        if (columns) {
            from = std::min(a.x(), b.x());
            to = std::max(a.x(), b.x());
        } else {
            from = a.y() == firstLine ? a.x() : b.x();
            to = b.y() == lastLine ? b.x() : a.x();
        }
    }
    // A block from line `firstLine` on, whose line firstLine + i takes lineColumns[i],
    // starting lineOverhangs[i] pixels left of the block's left edge.
    SelectedRange(int firstLine, QList<ColumnSpan> lineColumns, QList<int> lineOverhangs)
        : firstLine(firstLine)
        , lastLine(firstLine + int(lineColumns.size()) - 1)
        , columns(true)
        , blockColumns(std::move(lineColumns))
        , overhangs(std::move(lineOverhangs))
    {
    }

    bool isEmpty() const { return firstLine > lastLine; }
    bool isBlock() const { return !blockColumns.isEmpty(); }

    // The columns a range that gives each line its columns takes of line `line`.
    ColumnSpan columnsOf(int line) const
    {
        return blockColumns.isEmpty() ? ColumnSpan{from, to} : blockColumns.at(line - firstLine);
    }

    // The part of line `line`, whose text is `text`, that the range holds.
    QStringView part(int line, QStringView text) const
    {
        if (columns) {
            const ColumnSpan span = columnsOf(line);
            return text.mid(span.from, span.to - span.from);
        }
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
    // Whether each line gives its columns (columnsOf); else the first line gives those
    // from `from` on and the last those before `to`, and the lines between are whole.
    bool columns = false;
    int from = 0;
    int to = 0;
    // A block's columns, line by line.
    QList<ColumnSpan> blockColumns;
    // How far each line of a block starts left of its left edge, where the edge cuts a
    // character (TextDocument::blockColumns): its left side is ragged where the right
    // one is straight.
    QList<int> overhangs;
};

} // namespace zwwidgets
