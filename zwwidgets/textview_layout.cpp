// Font metrics, rows, and the mapping between text positions and content pixels.

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview_p.h"

#include <algorithm>
#include <limits>

namespace zwwidgets {

void TextView::updateFontMetrics()
{
    d->ascent = 0;
    int height = 0;
    // Variants 0 to 3 are measured; the ascent and line height are the maxima over all four, so
    // every variant fits in one row.
    for (int variant = 0; variant < 4; ++variant) {
        const QFontMetrics &metrics = d->manager->fontMetrics(variant);
        d->ascent = qMax(d->ascent, metrics.ascent());
        height = qMax(height, metrics.height());
        QFont font = d->manager->font(variant);
        const int width = d->manager->charWidth(variant, QLatin1Char('W'));
        // A variant counts as fixed pitch when 'W' and 'i' have the same integer width and "Wi"
        // measures twice that.
        d->fixedPitch[variant] = d->manager->textWidth(variant, QStringLiteral("Wi")) == 2 * width
            && d->manager->charWidth(variant, QLatin1Char('i')) == width;
        if (d->fixedPitch[variant]) {
            const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('W'));
            // Spacing makes every character advance exactly the integer width; for example, width
            // 8 and a real advance of 7.8 give +0.2 px.
            font.setLetterSpacing(QFont::AbsoluteSpacing, width - advance);
        }
        d->paintFonts[variant] = font;
    }
    // At least 1, since rowAt, viewRows and layoutRows divide by it.
    d->lineHeight = qMax(1, height);
    // Row breaks measured in the old font no longer hold.
    d->clearWrapCache();
    d->spaceWidth = d->manager->fontMetrics(0).horizontalAdvance(QLatin1Char(' '));
    // For example, tab width 4 and a space of 8 px give 32 px.
    d->tabPixels = d->document->tabWidth() * d->spaceWidth;
}

int TextView::lineHeight() const
{
    return d->lineHeight;
}

int TextView::rowHeight() const
{
    return d->lineHeight;
}

int TextView::rowY(int row) const
{
    return row * d->lineHeight;
}

int TextView::rowAt(int y) const
{
    const int lh = d->lineHeight;
    // Floor division, so rows above the text get negative numbers. With lh 16: y -1 gives -1, y
    // -16 gives -1 and y -17 gives -2.
    return y >= 0 ? y / lh : -((lh - 1 - y) / lh);
}

int TextView::spaceWidth() const
{
    return d->spaceWidth;
}

void TextView::setSpaceWidth(int width)
{
    d->spaceWidth = width;
}

int TextView::tabPixelWidth() const
{
    return d->tabPixels;
}

void TextView::setTabPixelWidth(int width)
{
    d->tabPixels = width;
    // Row breaks depend on tab widths, so the cached breaks are dropped.
    d->clearWrapCache();
}

int TextView::xOffset() const
{
    return d->xOffset;
}

int TextView::yOffset() const
{
    return d->yOffset;
}

void TextView::Private::clearWrapCache()
{
    wrapCache.breaks.clear();
    longRows = {};
}

void TextView::Private::syncWrapCache(int width)
{
    WrapCache &cache = wrapCache;
    // Width, wrap on or off, or a new wrap mode each make every cached break stale.
    if (cache.width != width || cache.wrap != document->wrap() || cache.wrapMode != document->wrapMode()) {
        // The top row keeps its first column as the rows flow anew.
        const int top = yOffset / lineHeight;
        // When the top row lies inside the top line, its first column is remembered, so the same
        // text stays at the top.
        const int first = topRow > 0 && !rows.isEmpty() && rows.constFirst().line == top ? rows.constFirst().startColumn : 0;
        clearWrapCache();
        cache.width = width;
        cache.wrap = document->wrap();
        cache.wrapMode = document->wrapMode();
        if (first > 0 && cache.wrap && top <= document->lastLine())
            topRow = rowOf(top, first);
    }
}

// A continuation row is indented to the line's first non-space character, unless too
// little width would remain.
int TextView::Private::rowIndent(int line, int width) const
{
    const TextLine *l = document->line(line);
    const int length = l->length();
    int leading = 0;
    while (leading < length && l->at(leading).isSpace())
        ++leading;
    const int indent = document->xOfColumn(line, leading);
    // Falls back to 16 px when under 100 px or under a quarter of the width would remain. For
    // example, width 400 and indent 320 leave 80, giving 16; width 800 and indent 650 leave 150,
    // under 200, also giving 16.
    return width - indent < 100 || width - indent < width / 4 ? 16 : indent;
}

void TextView::Private::extendRows(int line, int width, int indent, QList<int> *ends, QList<int> *reads,
                                   int rows, int column) const
{
    const int length = document->lineLength(line);
    int start = ends->isEmpty() ? 0 : ends->constLast();
    // Goes on until at least `rows` rows exist and the row holding `column` has been reached, but
    // never past the line's end.
    while (start < length && (ends->size() < rows || start <= column)) {
        int read = 0;
        // The first row uses the width less 8; continuation rows also lose the indent. `read` is
        // kept per row for rowEnds' reuse check.
        const int end = document->wrapPosition(line, start == 0 ? width - 8 : width - indent - 8, start, &read);
        // A break that does not advance would never end the line.
        start = qMax(end, start + 1);
        // Each entry is a row's exclusive end column; the last one reaches the line's length or
        // beyond it.
        ends->append(start);
        if (reads)
            reads->append(read);
    }
}

const QList<int> &TextView::Private::rowEnds(int line, int width, int rows, int column)
{
    syncWrapCache(width);
    const TextLine *l = document->line(line);
    const int indent = rowIndent(line, width);
    // Short lines are cached by their text, so lines with equal text share one break list.
    if (l->length() <= CachedLineLimit) {
        // Past the limit the whole cache is flushed, not trimmed.
        if (wrapCache.breaks.size() > WrapCacheLimit)
            wrapCache.breaks.clear();
        const QString text = l->text().toString();
        auto cached = wrapCache.breaks.find(text);
        if (cached == wrapCache.breaks.end()) {
            QList<int> ends;
            // A short line is always broken whole.
            extendRows(line, width, indent, &ends, nullptr, std::numeric_limits<int>::max(), -1);
            cached = wrapCache.breaks.insert(text, ends);
        }
        return *cached;
    }
    // A long line keeps one record, which is extended on demand up to `rows` rows or the row
    // holding `column`.
    LongRows &r = longRows;
    if (r.line != line || r.width != width || r.indent != indent) {
        // A different line, width or indent starts the record afresh.
        r = {line, 0, width, indent, {}, {}};
    } else {
        // The rows up to the first that read a column moved since.
        const int unmoved = document->unmovedColumns(line, r.generation);
        if (unmoved != std::numeric_limits<int>::max()) {
            qsizetype keep = 0;
            while (keep < r.reads.size() && r.reads.at(keep) <= unmoved)
                ++keep;
            r.ends.resize(keep);
            r.reads.resize(keep);
        }
    }
    // Recorded so that the next call asks only for the changes made since now.
    r.generation = document->geometryGeneration();
    extendRows(line, width, indent, &r.ends, &r.reads, rows, column);
    return r.ends;
}

int TextView::Private::rowCount(int line, int cap)
{
    if (!document->wrap() || document->lineLength(line) == 0)
        return 1;
    // Asks for cap + 1 rows, so a caller can tell "more than cap"; the 64-bit sum keeps a cap of
    // INT_MAX from overflowing.
    return int(rowEnds(line, q->width(), int(qMin<qint64>(qint64(cap) + 1, std::numeric_limits<int>::max())), -1).size());
}

int TextView::Private::rowOf(int line, int column)
{
    if (!document->wrap() || document->lineLength(line) == 0)
        return 0;
    const QList<int> &ends = rowEnds(line, q->width(), 0, column);
    // Takes the first end greater than `column`. A column at the line's end finds none and is
    // clamped to the last row. For example, ends 50, 100, 130: column 100 gives row 2, and column
    // 130 gives row 2 as well.
    const auto row = std::upper_bound(ends.begin(), ends.end(), column);
    return int(qMin<qsizetype>(row - ends.begin(), ends.size() - 1));
}

int TextView::Private::viewRows() const
{
    // At least 1, even for a view shorter than one line.
    return qMax(1, q->height() / lineHeight);
}

int TextView::Private::extraRows(int line)
{
    const int fit = viewRows();
    // A line that fits in the view has no extra rows.
    if (!document->wrap() || rowCount(line, fit) <= fit)
        return 0;
    const int length = document->lineLength(line);
    // The count is exact for short lines, and for long lines whose record belongs to another line.
    if (length <= CachedLineLimit || longRows.line != line)
        return rowCount(line, std::numeric_limits<int>::max()) - 1;
    // The rest of a long line at the columns per row of its rows found so far.
    const QList<int> &ends = longRows.ends;
    const qint64 known = ends.size();
    // For example, 20 known rows ending at column 2000 give 100 columns per row. With length
    // 10050, rest is (8050 + 99) / 100 = 81, and the result is 20 + 81 − 1 = 100.
    const qint64 perRow = qMax<qint64>(1, ends.constLast() / known);
    const qint64 rest = (length - ends.constLast() + perRow - 1) / perRow;
    return int(qMin<qint64>(known + rest, std::numeric_limits<int>::max() / 2)) - 1;
}

void TextView::Private::addLineRows(int line, int width, int firstRow, int maxRows)
{
    const int length = document->lineLength(line);
    if (length == 0) {
        // An empty line still takes one row.
        rows.append({line, 0, 1, 0});
        return;
    }
    if (!wrapCache.wrap) {
        // Unwrapped, a line is one row.
        rows.append({line, 0, length, 0});
        return;
    }
    const int indent = rowIndent(line, width);
    // Only a long line shown from its first row, whose record belongs to another line, is broken
    // into a local list, so the other line's record stays intact.
    const bool cached = length <= CachedLineLimit || firstRow > 0 || longRows.line == line;
    QList<int> fresh;
    if (!cached)
        extendRows(line, width, indent, &fresh, nullptr, maxRows, -1);
    const QList<int> &ends = cached ? rowEnds(line, width, firstRow + maxRows, -1) : fresh;
    // Short lines are laid out whole, long ones only as far as shown.
    const qsizetype last = length <= CachedLineLimit ? ends.size() : qMin<qsizetype>(ends.size(), firstRow + maxRows);
    // A first row past the line's end is clamped to its last row.
    for (qsizetype i = qMin<qsizetype>(firstRow, ends.size() - 1); i < last; ++i) {
        const int start = i > 0 ? ends.at(i - 1) : 0;
        // Only continuation rows are indented.
        rows.append({line, start, ends.at(i), start != 0 ? indent : 0});
    }
}

void TextView::layoutRows()
{
    ++d->rowLayouts;
    d->rows.clear();
    const int lh = d->lineHeight;
    // The line whose row `yOffset` falls in; with a top row inside it, the line starts above the
    // view.
    d->topKey = d->yOffset / lh;
    const int W = width();
    const int H = height();
    d->syncWrapCache(W);

    const int lastLine = d->document->lastLine();
    if (!d->document->wrap() || d->topKey < 0 || d->topKey > lastLine)
        d->topRow = 0;
    // Negative when yOffset is not a multiple of lh. For example, lh 16 and yOffset 40 give topKey
    // 2 and y = 32 − 40 = −8.
    int y = rowY(d->topKey) - d->yOffset;
    int line = d->topKey;
    for (; y < H && line <= lastLine; ++line) {
        const int before = d->rows.size();
        if (line >= 0)
            d->addLineRows(line, W, line == d->topKey ? d->topRow : 0, (H - y + lh - 1) / lh);
        y += (d->rows.size() - before) * lh;
    }
    // True when the last row is cut off or lines remain below it.
    d->rowsBelow = y > H || line <= lastLine;
    // A top row the line no longer reaches: its last row is at the top.
    if (d->topRow > 0 && !d->rows.isEmpty() && d->rows.constFirst().line == d->topKey)
        d->topRow = d->rowOf(d->topKey, d->rows.constFirst().startColumn);
}

quint64 TextView::rowLayouts() const
{
    return d->rowLayouts;
}

int TextView::lineAt(int y) const
{
    const int key = rowAt(y);
    const TextRow *row = d->row(key);
    // The row above the top is the top line's own while rows of it are scrolled away.
    if (!row && key == d->topKey - 1 && d->topRow > 0)
        return d->topKey;
    // Past the laid-out rows, the row number is taken as the line number.
    return row ? row->line : key;
}

QPoint TextView::positionAt(int x, int y)
{
    const int key = rowAt(y);
    // Above the text: column 0 and a negative line.
    if (key < 0)
        return QPoint(0, key);
    if (const TextRow *row = d->row(key)) {
        const int x0 = d->document->xOfColumn(row->line, row->startColumn);
        // A point in the indent area maps to the row's first column.
        const int xt = row->indent < x ? x + x0 - row->indent : x0 + 1;
        return QPoint(d->document->columnAtX(row->line, xt), row->line);
    }
    // The rows of the top line scrolled away above the view.
    if (key < d->topKey && key >= d->topKey - d->topRow)
        return QPoint(d->columnInRow(d->topKey, d->topRow - (d->topKey - key), x), d->topKey);
    // Lines outside the laid-out rows map as unwrapped lines.
    if (key <= d->document->lastLine())
        return QPoint(d->document->columnAtX(key, x), key);
    const int last = d->document->lastLine();
    return QPoint(d->document->lineLength(last), last);
}

QPoint TextView::positionAt(const QPoint &point)
{
    return positionAt(point.x(), point.y());
}

QPoint TextView::pointAt(int column, int line)
{
    const int lh = d->lineHeight;
    if (line < 0)
        return QPoint(0, line * lh);
    // A row of the top line above the view.
    if (line == d->topKey && d->topRow > 0 && !d->rows.isEmpty() && column < d->rows.constFirst().startColumn)
        return QPoint(0, rowY(d->topKey - 1));
    int extra = 0;
    for (int i = 0; i < d->rows.size(); ++i) {
        const TextRow &row = d->rows.at(i);
        if (row.line > line)
            break;
        if (i > 0 && d->rows.at(i - 1).line == row.line)
            extra += lh;
        if (row.line == line && column >= row.startColumn
            && (column < row.endColumn || row.endColumn >= d->document->lineLength(line))) {
            const int x = d->document->widthBetween(line, row.startColumn, column) + row.indent;
            return QPoint(x, line * lh + extra);
        }
    }
    // A row of a long line below those laid out.
    if (!d->rows.isEmpty() && d->rows.constLast().line == line && column >= d->rows.constLast().endColumn)
        extra += lh;
    return QPoint(d->document->xOfColumn(line, column), line * lh + extra);
}

int TextView::Private::rowStart(int line, int row)
{
    if (row <= 0)
        return 0;
    const QList<int> &ends = rowEnds(line, q->width(), row, -1);
    // A row starts at the previous row's end, clamped to the last end known.
    return ends.at(qMin<qsizetype>(row, ends.size()) - 1);
}

int TextView::Private::columnInRow(int line, int row, int x)
{
    const int length = document->lineLength(line);
    // The character a click on a caret at x finds: the caret's line is painted, as the
    // text is, 2 pixels right of its place, and a click reads its pixel as a place. A
    // row's end is the next one's.
    constexpr int caretLine = 2;
    if (!document->wrap() || length == 0)
        return document->columnAtX(line, x + caretLine);
    const int width = q->width();
    const int indent = row > 0 ? rowIndent(line, width) : 0;
    const int start = rowStart(line, row);
    const QList<int> &ends = rowEnds(line, width, row + 1, -1);
    const int end = ends.at(qMin<qsizetype>(row, ends.size() - 1));
    const int found = document->columnAtX(line, document->xOfColumn(line, start) + qMax(0, x - indent) + caretLine);
    // A row that ends before the line's end stops one column short, since its end column starts
    // the next row. For example, a row ending at 50 gives at most 49. The last row may reach the
    // line's length.
    return qBound(start, found, end >= length ? length : end - 1);
}

int TextView::xInRow(int line, int column)
{
    if (line < 0 || line > d->document->lastLine())
        return 0;
    const int row = d->rowOf(line, column);
    const int indent = row > 0 ? d->rowIndent(line, width()) : 0;
    return d->document->widthBetween(line, d->rowStart(line, row), column) + indent;
}

QPoint TextView::verticalMove(int line, int column, int rows, int x)
{
    const int lastLine = d->document->lastLine();
    line = qBound(0, line, lastLine);
    int row = d->rowOf(line, column);
    const int fit = d->viewRows();
    // Only a wrapped line taller than the view is walked row by row.
    if (d->document->wrap() && d->rowCount(line, fit) > fit) {
        // Clamped to at most INT_MAX − 1, so target + 1 cannot overflow.
        const int target = int(qBound<qint64>(0, qint64(row) + rows, qint64(std::numeric_limits<int>::max()) - 1));
        // As many rows as there are up to the target: fewer only where the line ends.
        const int last = int(d->rowEnds(line, width(), target + 1, -1).size()) - 1;
        // Stays in the line while a row exists in the direction of the move.
        if (rows < 0 ? row > 0 : row < last)
            return QPoint(d->columnInRow(line, qMin(target, last), x), line);
    }
    const int to = qBound(0, line + rows, lastLine);
    if (to != line)
        row = rows < 0 ? d->rowCount(to, std::numeric_limits<int>::max() - 1) - 1 : 0;
    return QPoint(d->columnInRow(to, row, x), to);
}

QPoint TextView::pointAt(const QPoint &position)
{
    return pointAt(position.x(), position.y());
}

} // namespace zwwidgets
