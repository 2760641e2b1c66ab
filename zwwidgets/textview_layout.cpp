// Font metrics, rows, and the mapping between text positions and content pixels.

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview_p.h"

namespace zwwidgets {

void TextView::updateFontMetrics()
{
    d->ascent = 0;
    int height = 0;
    for (int variant = 0; variant < 4; ++variant) {
        const QFontMetrics &metrics = d->manager->fontMetrics(variant);
        d->ascent = qMax(d->ascent, metrics.ascent());
        height = qMax(height, metrics.height());
        QFont font = d->manager->font(variant);
        const int width = d->manager->charWidth(variant, QLatin1Char('W'));
        d->fixedPitch[variant] = d->manager->textWidth(variant, QStringLiteral("Wi")) == 2 * width
            && d->manager->charWidth(variant, QLatin1Char('i')) == width;
        if (d->fixedPitch[variant]) {
            const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('W'));
            font.setLetterSpacing(QFont::AbsoluteSpacing, width - advance);
        }
        d->paintFonts[variant] = font;
    }
    d->lineHeight = qMax(1, height);
    // Row breaks measured in the old font no longer hold.
    d->wrapCache.breaks.clear();
    d->spaceWidth = d->manager->fontMetrics(0).horizontalAdvance(QLatin1Char(' '));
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
    d->wrapCache.breaks.clear();
}

int TextView::xOffset() const
{
    return d->xOffset;
}

int TextView::yOffset() const
{
    return d->yOffset;
}

// The rows of one line. A continuation row is indented to the line's first non-space
// character, unless too little width would remain.
void TextView::Private::addLineRows(int line, int width, int maxRows)
{
    const TextLine *l = document->line(line);
    const int length = l->length();
    if (length == 0) {
        rows.append({line, 0, 1, 0});
        return;
    }
    if (!wrapCache.wrap) {
        rows.append({line, 0, length, 0});
        return;
    }
    int leading = 0;
    while (leading < length && l->at(leading).isSpace())
        ++leading;
    int indent = document->xOfColumn(line, leading);
    if (width - indent < 100 || width - indent < width / 4)
        indent = 16;

    const bool cache = length <= CachedLineLimit;
    if (wrapCache.breaks.size() > WrapCacheLimit)
        wrapCache.breaks.clear();
    const auto cached = cache ? wrapCache.breaks.constFind(l->text().toString()) : wrapCache.breaks.cend();
    if (cached != wrapCache.breaks.cend()) {
        int start = 0;
        for (const int end : *cached) {
            rows.append({line, start, end, start != 0 ? indent : 0});
            start = end;
        }
        return;
    }
    QList<int> breaks;
    int start = 0;
    int end = document->wrapPosition(line, width - 8, 0);
    for (int n = 0; start < length && (cache || n < maxRows); ++n) {
        // A break that does not advance would never end the line.
        end = qMax(end, start + 1);
        rows.append({line, start, end, start != 0 ? indent : 0});
        breaks.append(end);
        start = end;
        if (start < length)
            end = document->wrapPosition(line, width - indent - 8, start);
    }
    if (cache)
        wrapCache.breaks.insert(l->text().toString(), breaks);
}

void TextView::layoutRows()
{
    d->rows.clear();
    const int lh = d->lineHeight;
    d->topKey = d->yOffset / lh;
    const int W = width();
    const int H = height();

    WrapCache &cache = d->wrapCache;
    if (cache.width != W || cache.wrap != d->document->wrap() || cache.wrapMode != d->document->wrapMode()) {
        cache.breaks.clear();
        cache.width = W;
        cache.wrap = d->document->wrap();
        cache.wrapMode = d->document->wrapMode();
    }

    const int lastLine = d->document->lastLine();
    int y = rowY(d->topKey) - d->yOffset;
    for (int line = d->topKey; y < H && line <= lastLine; ++line) {
        const int before = d->rows.size();
        if (line >= 0)
            d->addLineRows(line, W, (H - y + lh - 1) / lh);
        y += (d->rows.size() - before) * lh;
    }
}

int TextView::lineAt(int y) const
{
    const int key = rowAt(y);
    const TextRow *row = d->row(key);
    return row ? row->line : key;
}

QPoint TextView::positionAt(int x, int y)
{
    const int key = rowAt(y);
    if (key < 0)
        return QPoint(0, key);
    if (const TextRow *row = d->row(key)) {
        const int x0 = d->document->xOfColumn(row->line, row->startColumn);
        // A point in the indent area maps to the row's first column.
        const int xt = row->indent < x ? x + x0 - row->indent : x0 + 1;
        return QPoint(d->document->columnAtX(row->line, xt), row->line);
    }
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
    return QPoint(d->document->xOfColumn(line, column), line * lh + extra);
}

QPoint TextView::pointAt(const QPoint &position)
{
    return pointAt(position.x(), position.y());
}

} // namespace zwwidgets
