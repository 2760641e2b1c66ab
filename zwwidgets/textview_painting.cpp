// Repainting what changed, paint events, and painting one row into the row pixmap.

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/highlightformat.h"
#include "zwwidgets/linenumbermargin.h"
#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/selectionmargin.h"
#include "zwwidgets/tabstop.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview_p.h"
#include "zwwidgets/textposition.h"

#include <QPaintEvent>
#include <QPixmap>

#include <limits>

namespace zwwidgets {

namespace {

// Whether the toolkit would reorder a run drawn at once: it lays right-to-left letters
// out right to left, where the view shows them in the order the line holds them.
bool reordered(QStringView run)
{
    if (QtPrivate::isAscii(run))
        return false;
    for (const QChar c : run) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE
            || direction == QChar::DirRLO || direction == QChar::DirRLI)
            return true;
    }
    return false;
}

} // namespace

void TextView::updateView(bool updateScrollBars)
{
    if (!d->rowPixmap || d->updatesHeld)
        return;
    layoutRows();
    d->cursor->showCaret(false);
    const int W = width();
    const int H = height();
    const int lh = d->lineHeight;
    const int first = lineAt(d->yOffset);
    const int lastVisible = lineAt(d->yOffset + H - 1);

    if (updateScrollBars && d->updateScrollBars(this)) {
        d->cursor->showCaret(true);
        return;
    }
    d->lineNumberMargin->updateWidth();

    d->dirty.uniteRange(d->document->dirtyRange());
    if (!d->dirty.isEmpty() && d->document->lastLine() < d->dirty.last) {
        // Lines were removed: everything below may have moved.
        update();
        refreshMargins();
    } else {
        d->dirty.intersect(first, lastVisible);
        if (!d->dirty.isEmpty()) {
            // Rows from the start of the dirty range down to the first row below it
            // that already shows the part of a line it showed before: a wrapped line
            // that gained or lost rows moves every row below it.
            int y = rowY(d->topKey) - d->yOffset;
            int n = 0;
            bool painted = false;
            for (; y < H && n < d->rows.size(); ++n, y += lh) {
                const TextRow &row = d->rows.at(n);
                const QPoint shown(row.startColumn, row.line);
                if (n <= Private::PaintedRowCount - 7 && row.line > d->dirty.last
                    && d->paintedRows[size_t(n)] == shown)
                    break;
                if (row.line >= d->dirty.first) {
                    update(0, y, W, lh);
                    d->indicatorMargin->update(0, y, d->indicatorMargin->width(), lh);
                    d->lineNumberMargin->update(0, y, d->lineNumberMargin->width(), lh);
                    d->selectionMargin->update(0, y, d->selectionMargin->width(), lh);
                    painted = true;
                }
                if (n < Private::PaintedRowCount)
                    d->paintedRows[size_t(n)] = shown;
            }
            // Rows that moved up leave the space below the text to clear.
            if (painted && n == d->rows.size() && y < H) {
                update(0, y, W, H - y);
                d->noteEmptyRows(n, y, QRect(0, y, W, H - y));
            }
        }
    }
    d->dirty.reset();
    d->cursor->showCaret(true);
}

void TextView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const int W = width();
    const int H = height();
    if (!d->rowPixmap) {
        paintEmptyArea(&painter, rect());
        return;
    }
    layoutRows();
    const int lh = d->lineHeight;
    int y = rowY(d->topKey) - d->yOffset;
    int n = 0;
    for (; y <= area.bottom() && n < d->rows.size(); ++n, y += lh) {
        if (y + lh <= area.top())
            continue;
        const TextRow &row = d->rows.at(n);
        d->paintRow(row.line, row.startColumn, row.endColumn, row.indent);
        painter.drawPixmap(0, y, *d->rowPixmap);
        if (n < Private::PaintedRowCount)
            d->paintedRows[size_t(n)] = QPoint(row.startColumn, row.line);
    }
    if (n == d->rows.size() && y < H) {
        paintEmptyArea(&painter, QRect(0, y, W, H - y));
        d->noteEmptyRows(n, y, area);
    }
    d->cursor->paintCaret(&painter);
}

// A row that shows the empty area matches no row of text: when the text grows back into
// it, it is painted even though the row it showed last had that line and column.
void TextView::Private::noteEmptyRows(int first, int y, const QRect &area)
{
    const int H = q->height();
    for (int n = first; n < PaintedRowCount && y < H; ++n, y += lineHeight) {
        if (y + lineHeight > area.top() && y <= area.bottom())
            paintedRows[size_t(n)] = NoRow;
    }
}

void TextView::paintEmptyArea(QPainter *painter, const QRect &rect)
{
    painter->fillRect(rect, d->manager->backgroundColor);
}

void TextView::paintRow(int line, int startColumn, int endColumn)
{
    d->paintRow(line, startColumn, endColumn, 0);
}

void TextView::Private::fillSpan(int x, int width, const QColor &color)
{
    if (width <= 0)
        return;
    // Cut to the pixmap, in 64 bits: a span of a long line may reach far beyond it.
    const qint64 from = qMax<qint64>(qint64(x) + rowDx, -1);
    const qint64 edge = rowPixmap ? qRound(rowPixmap->width() / rowPixmap->devicePixelRatio()) + 1 : 0;
    const qint64 to = qMin<qint64>(qint64(x) + rowDx + width, edge);
    if (to > from)
        painter.fillRect(QRect(int(from), 0, int(to - from), lineHeight), color);
}

// Column 0 of the row sits two pixels in from the left edge when not scrolled; a
// continuation row is shifted right by its indent.
void TextView::Private::paintRow(int line, int startColumn, int endColumn, int indent)
{
    if (!rowPixmap || line < 0 || line > document->lastLine())
        return;
    TextLine *l = document->line(line);
    const QStringView text = l->text();
    const int length = l->length();
    const int end = qMin(endColumn, length);
    const int lh = lineHeight;
    const int dx = 2 - xOffset + indent;
    const int pixmapWidth = qRound(rowPixmap->width() / rowPixmap->devicePixelRatio());
    // Spans in row coordinates that reach the pixmap's edges.
    const int left = -dx;
    const int right = pixmapWidth - dx;
    // Tab stops count from the start of the line, as in the document's geometry.
    const int x0 = startColumn > 0 ? document->xOfColumn(line, startColumn) : 0;
    // The styles up to the pixmap's right edge; with one width for every character
    // that is known without them, and a long line is coloured only that far.
    int coloured = end;
    if (manager->uniformCharWidth() > 0) {
        const int rightEdge = int(qMin<qint64>(qint64(x0) + right, std::numeric_limits<int>::max()));
        coloured = qMin(end, document->columnAtX(line, rightEdge) + 2);
    }
    highlight->highlightLine(l, coloured);

    painter.begin(rowPixmap);
    painter.fillRect(QRect(0, 0, pixmapWidth, lh), manager->backgroundColor);
    rowDx = dx;

    // Style backgrounds. An empty row continues the background of the last character
    // of the nearest non-empty line above.
    if (startColumn >= end && line > 1) {
        for (int k = line - 1; k >= 1; --k) {
            TextLine *previous = document->line(k);
            if (previous->length() == 0)
                continue;
            if (!previous->attributesValid())
                highlight->highlightLine(previous);
            const HighlightFormat *f = format(previous->attribute(previous->length() - 1));
            if (f && f->hasBackground)
                fillSpan(0, right, f->background);
            break;
        }
    }
    // Runs of one style; a tab is a run of its own up to the next tab stop. Only what
    // lies between the pixmap's edges is visited: a run is cut at both edges, so a
    // row of millions of characters costs its visible part and one walk up to it.
    // The columns left of the pixmap are passed over in one jump (with characters of
    // differing widths, from where the document's last walk over the line ended).
    int firstColumn = startColumn;
    int firstX = 0;
    if (left > 0) {
        firstColumn = qBound(startColumn, document->columnAtX(line, x0 + left), qMax(startColumn, end));
        firstX = document->xOfColumn(line, firstColumn) - x0;
    }
    const auto forEachRun = [&](const auto &visit) {
        int x = firstX;
        int c = firstColumn;
        while (c < end && x <= right) {
            const int style = l->attribute(c);
            int to = c;
            int w;
            if (text.at(c) == QLatin1Char('\t')) {
                to = c + 1;
                w = nextTabStop(x0 + x, tabPixels) - x0 - x;
            } else {
                const int variant = format(style) ? format(style)->fontFlags : 0;
                w = 0;
                // Characters wholly left of the pixmap are passed over as a run of their own.
                const bool hidden = x + manager->advance(variant, text, c) <= left;
                while (to < end && l->attribute(to) == style && text.at(to) != QLatin1Char('\t')) {
                    const int cw = manager->advance(variant, text, to);
                    if (hidden ? x + w + cw > left : x + w > right)
                        break;
                    w += cw;
                    ++to;
                }
                if (hidden) {
                    x += w;
                    c = to;
                    continue;
                }
            }
            visit(c, to, style, x, w);
            x += w;
            c = to;
        }
    };
    bool visited = false;
    forEachRun([&](int, int, int style, int x, int w) {
        visited = true;
        const HighlightFormat *f = format(style);
        if (f && f->hasBackground) {
            fillSpan(x, w, f->background);
            fillSpan(x + w, right - x - w, f->background);
        }
    });
    // A row whose text lies wholly left of the pixmap: its last character's background
    // goes on to the right edge.
    if (!visited && startColumn < end && document->xOfColumn(line, end) - x0 <= left) {
        const HighlightFormat *f = format(l->attribute(end - 1));
        if (f && f->hasBackground)
            fillSpan(left, pixmapWidth, f->background);
    }

    // The line's colour covers the style backgrounds. A line's own colour (the
    // debugger's execution mark) wins over the current line's, since a stop puts the
    // cursor on the marked line.
    const bool currentLine = line == cursor->line() && manager->currentLineColor.isValid()
        && manager->currentLineColor != manager->backgroundColor;
    if (l->backgroundColor().isValid())
        fillSpan(left, pixmapWidth, l->backgroundColor());
    else if (currentLine)
        fillSpan(left, pixmapWidth, manager->currentLineColor);

    const auto xOf = [&](int column) { return document->xOfColumn(line, column) - x0; };
    if (!isEmptyRange(selection) && line >= selection.top() && line <= selection.bottom()) {
        const QPoint a = selection.topLeft();
        const QPoint b = selection.bottomRight();
        const QColor &color = manager->selectionColor;
        const bool block = q->blockSelection();
        if (block || a.y() == b.y()) {
            const ColumnSpan span = columnsOf(selection, block, line);
            const int s = xOf(span.from);
            const int e = xOf(span.to);
            const int from = s <= 0 ? -2 : s;
            fillSpan(from, e - from, color);
        } else if (line == b.y()) {
            const int e = xOf(b.x());
            if (e > 0)
                fillSpan(-2, e + 2, color);
        } else if (line == a.y()) {
            const int s = xOf(a.x());
            const int from = s <= 0 ? -2 : s;
            fillSpan(from, right - from, color);
        } else {
            fillSpan(left, pixmapWidth, color);
        }
    }
    if (!isEmptyRange(found) && line >= found.top() && line <= found.bottom()) {
        const QPoint a = found.topLeft();
        const QPoint b = found.bottomRight();
        const QColor &color = manager->foundColor;
        if (a.y() == b.y()) {
            const int s = xOf(a.x());
            fillSpan(s, xOf(b.x()) - s, color);
        } else if (line == b.y()) {
            fillSpan(-2, xOf(b.x()) + 2, color);
        } else if (line == a.y()) {
            const int s = xOf(a.x());
            fillSpan(s - 2, right - s + 2, color);
        } else {
            fillSpan(left, pixmapWidth, color);
        }
    }

    // Text, with indentation guides in the leading white space. A fixed pitch draws a
    // run at once where every character is one cell wide.
    const bool cells = document->cellsOnly(line);
    const int tabWidth = document->tabWidth();
    int leading = 0;
    if (manager->indentationGuides) {
        while (leading < end && text.at(leading).isSpace())
            ++leading;
    }
    forEachRun([&](int from, int to, int style, int x, int) {
        if (from < leading && text.at(from).isSpace()) {
            int k = from;
            int gx = x;
            painter.setPen(QPen(QColor(0xf0, 0xc0, 0xc0), 0, Qt::DotLine));
            const int last = qMin(leading, to);
            do {
                if (k != 0 && k % tabWidth == 0 && k < last)
                    painter.drawLine(gx + dx, 0, gx + dx, lh);
                k = (k / tabWidth + 1) * tabWidth;
                gx = nextTabStop(gx, tabPixels);
            } while (k < last && gx <= right);
        }
        if (text.at(from) == QLatin1Char('\t'))
            return;
        const HighlightFormat *f = format(style);
        const int variant = f ? f->fontFlags : 0;
        painter.setPen(f && f->color.isValid() ? f->color : QColor(Qt::black));
        painter.setFont(paintFonts[variant]);
        if (fixedPitch[variant] && cells && !reordered(text.sliced(from, to - from))) {
            painter.drawText(x + dx, ascent - 1, text.mid(from, to - from).toString());
            return;
        }
        // Other glyphs stand where the document's geometry puts them, a character (a
        // letter with its marks, a joined emoji) drawn whole at its first unit, and so
        // one by one in the order the line holds them.
        for (int i = from; i < to;) {
            const int next = qMin(to, TextBoundaries::next(text, i));
            painter.drawText(x + dx, ascent - 1, text.sliced(i, next - i).toString());
            for (; i < next; ++i)
                x += manager->advance(variant, text, i);
        }
    });
    painter.end();
}

} // namespace zwwidgets
