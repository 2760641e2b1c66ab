// Line widths and the mapping between columns and pixels.

#include "zwwidgets/documentview.h"
#include "zwwidgets/tabstop.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textdocument_p.h"
#include "zwwidgets/textline.h"

#include <limits>

namespace zwwidgets {

namespace {

// Widths and x positions stop growing here: a line of hundreds of megabytes must not
// overflow an int, and neither must what a view adds to a width (a caret's room, its
// own width).
constexpr int MaxWidth = 0x1fffffff;

// x plus a width, held at MaxWidth.
int widen(int x, int width)
{
    return int(qMin<qint64>(qint64(x) + width, MaxWidth));
}

} // namespace

// An upper estimate: every character as wide as "W" in bold italic, or two cells of a
// fixed pitch on a line with other widths (CJK and emoji take two).
int TextDocument::Private::lineWidth(TextLine *line, bool *tabFree) const
{
    const int cells = wideLine(line) ? 2 : 1;
    const DocumentView *view = firstView();
    const int tabPixels = view ? view->tabPixelWidth() : 0;
    const QStringView text = line->text();
    // From tab to tab: without a view a tab counts as any other character.
    const qsizetype length = text.size();
    int x = 0;
    qsizetype i = 0;
    bool tabs = false;
    while (i < length && x < MaxWidth) {
        const qsizetype tab = view ? text.indexOf(QLatin1Char('\t'), i) : -1;
        const qsizetype end = tab < 0 ? length : tab;
        x = widen(x, plainWidth((end - i) * cells));
        if (end < length) {
            x = widen(x, nextTabStop(x, tabPixels) - x);
            tabs = true;
        }
        i = end + 1;
    }
    // Without a view, or with the width held at its limit, tabs may have gone unseen.
    if (tabFree)
        *tabFree = view && !tabs && i >= length;
    return x;
}

int TextDocument::Private::plainWidth(qsizetype length) const
{
    const int charWidth = manager->charWidth(3, QLatin1Char('W'));
    return int(qMin<qint64>(qint64(length) * charWidth, MaxWidth));
}

void TextDocument::Private::measure(TextLine *line)
{
    setWidth(line, lineWidth(line));
}

void TextDocument::Private::measureEdited(int index, bool tabPutIn)
{
    TextLine *line = lines.at(index);
    if (index == tabFreeLine && !tabPutIn) {
        setWidth(line, plainWidth(qsizetype(line->length()) * (wideLine(line) ? 2 : 1)));
        return;
    }
    bool tabFree = false;
    setWidth(line, lineWidth(line, &tabFree));
    noteTabFree(index, tabFree);
}

// The longest line known to hold no tab keeps the mark, as the one where knowing it
// saves most.
void TextDocument::Private::noteTabFree(int index, bool tabFree)
{
    if (!tabFree) {
        if (index == tabFreeLine)
            tabFreeLine = -1;
    } else if (tabFreeLine < 0 || lines.at(index)->length() > lines.at(tabFreeLine)->length()) {
        tabFreeLine = index;
    }
}

void TextDocument::Private::setWidth(TextLine *line, int width)
{
    const int old = line->width();
    if (old == width)
        return;
    if (old >= 0)
        forgetWidth(line);
    line->setWidth(width);
    ++widthCounts[width];
    if (width > widestWidth) {
        widestWidth = width;
        widthChanged = true;
    }
}

void TextDocument::Private::forgetWidth(TextLine *line)
{
    const auto it = widthCounts.find(line->width());
    if (it == widthCounts.end())
        return;
    if (--it->second == 0)
        widthCounts.erase(it);
    const int widest = widthCounts.empty() ? 0 : widthCounts.rbegin()->first;
    if (widest != widestWidth) {
        widestWidth = widest;
        widthChanged = true;
    }
}

// A character wider or narrower than the cell (CJK, an emoji, a mark) makes the line's
// characters measured one by one, as with a proportional font. Known once per line, and
// kept while ASCII is typed; other lines are looked at again up to their first such
// character.
bool TextDocument::Private::cellsOnly(TextLine *line) const
{
    if (!line->cellsOnly() && manager->cellsOnly(line->text()))
        line->setCellsOnly(true);
    return line->cellsOnly();
}

bool TextDocument::Private::wideLine(TextLine *line) const
{
    return manager->uniformCharWidth() > 0 && !cellsOnly(line);
}

void TextDocument::Private::measureAll()
{
    geometryChanged();
    widthCounts.clear();
    int widest = 0;
    tabFreeLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        TextLine *line = lines.at(i);
        // Cells of another font.
        line->setCellsOnly(false);
        bool tabFree = false;
        const int width = lineWidth(line, &tabFree);
        noteTabFree(i, tabFree);
        line->setWidth(width);
        ++widthCounts[width];
        widest = qMax(widest, width);
    }
    widestWidth = widest;
    widthChanged = true;
}

void TextDocument::Private::ensureAttributes(TextLine *line) const
{
    if (!line->attributesValid() && currentView)
        currentView->highlightLine(line);
}

int TextDocument::Private::reach(int index, int from, int *x, int target, int limit, int *last) const
{
    if (from != 0 || *x != 0)
        return walk(index, from, x, target, limit, last);
    constexpr int Stride = Walked::Stride;
    // Marks before the columns that moved since they were left still hold, as the row
    // breaks of a long line do.
    if (walked.line == index && walked.generation != generation) {
        const qint64 unmoved = q->unmovedColumns(index, walked.generation);
        walked.xs.resize(size_t(qMin<qint64>(qint64(walked.xs.size()), unmoved / Stride)));
        walked.generation = generation;
    }
    // The marks are kept for one line, and given up for another only when a walk over
    // that one leaves marks of its own: short lines painted around a long one keep its.
    const bool marked = walked.line == index;
    static const std::vector<int> none;
    const std::vector<int> &xs = marked ? walked.xs : none;
    // The last mark the walk from the start passes on its way: not beyond the limit,
    // and below the target (x only grows along a line).
    const qsizetype byColumn = qMin<qsizetype>(qsizetype(xs.size()), limit / Stride);
    const qsizetype passed = std::lower_bound(xs.begin(), xs.begin() + byColumn, target) - xs.begin();
    int i = int(passed * Stride);
    *x = passed > 0 ? xs[size_t(passed - 1)] : 0;
    // On in steps to the next multiple of Stride, marking each one reached.
    for (;;) {
        const int step = int(qMin<qint64>(limit, (qint64(i) / Stride + 1) * Stride));
        i = walk(index, i, x, target, step, last);
        if (i != step || step == limit || *x >= target)
            return i;
        if (walked.line != index || walked.generation != generation)
            walked = {index, generation, {}};
        if (qsizetype(walked.xs.size()) == i / Stride - 1)
            walked.xs.push_back(*x);
    }
}

int TextDocument::Private::walk(int index, int from, int *x, int target, int limit, int *last) const
{
    int passed = 0;
    TextLine *line = lines.at(index);
    int i = from;
    const int w = manager->uniformCharWidth();
    if (w < 0 || !cellsOnly(line)) {
        // Each character as wide as its style's font variant makes it, the variant
        // looked up once per run of one style: a walk over millions of characters. The
        // variants of a fixed pitch measure alike (see TextEditorManager::advance), so
        // a line in one is not coloured for it.
        const bool styled = w < 0;
        if (styled)
            ensureAttributes(line);
        const QStringView text = line->text();
        const DocumentView *view = firstView();
        const int tabPixels = view ? view->tabPixelWidth() : 0;
        int style = -1;
        int variant = 0;
        const int *widths = nullptr;
        while (i < limit && *x < target) {
            const char16_t c = text[i].unicode();
            if (c == u'\t') {
                passed = nextTabStop(*x, tabPixels) - *x;
                *x = widen(*x, passed);
                ++i;
                continue;
            }
            const int attribute = styled ? line->attribute(i) : 0;
            if (attribute != style || !widths) {
                style = attribute;
                variant = currentView ? currentView->styleFontVariant(style) : 0;
                widths = manager->asciiWidths(variant);
            }
            const bool alone = c < 128 && (i + 1 >= text.size() || text[i + 1].unicode() < 0x300);
            passed = alone ? widths[c] : manager->advance(variant, text, i);
            *x = widen(*x, passed);
            ++i;
        }
        if (last && i > from)
            *last = passed;
        return i;
    }
    const QStringView text = line->text();
    const DocumentView *view = firstView();
    const int tabPixels = view ? view->tabPixelWidth() : 0;
    while (i < limit && *x < target) {
        if (text.at(i) == QLatin1Char('\t')) {
            passed = nextTabStop(*x, tabPixels) - *x;
            *x = widen(*x, passed);
            ++i;
            continue;
        }
        // The characters that reach the target, unless a tab or the limit comes first;
        // the tab is looked for only that far, so a long line costs no more per call.
        const qint64 needed = w > 0 ? (qint64(target) - *x + w - 1) / w : qint64(limit) - i;
        const int stop = int(qMin<qint64>(limit, i + needed));
        const qsizetype tab = index == tabFreeLine
            ? -1
            : QStringView(text).sliced(i, stop - i).indexOf(QLatin1Char('\t'));
        const int end = tab < 0 ? stop : i + int(tab);
        *x = widen(*x, int(qMin<qint64>(qint64(end - i) * w, MaxWidth)));
        if (end > i)
            passed = w;
        i = end;
    }
    if (last && i > from)
        *last = passed;
    return i;
}

int TextDocument::widestLineWidth() const
{
    return d->widestWidth;
}

int TextDocument::height() const
{
    return d->currentView ? (lastLine() + 1) * d->currentView->lineHeight() : 0;
}

int TextDocument::xOfColumn(int line, int column)
{
    if (!d->validLine(line))
        return 0;
    TextLine *l = d->lines.at(line);
    const int length = l->length();
    int x = 0;
    d->reach(line, 0, &x, std::numeric_limits<int>::max(), qMin(column, length));
    if (column > length) {
        const qint64 padding = qint64(column - length) * d->manager->charWidth(0, QLatin1Char(' '));
        x = widen(x, int(qMin<qint64>(padding, MaxWidth)));
    }
    return x;
}

int TextDocument::widthBetween(int line, int from, int column)
{
    if (!d->validLine(line))
        return 0;
    const TextLine *l = d->lines.at(line);
    const int length = l->length();
    if (from == 0)
        return xOfColumn(line, column);
    if (from < 0 || column < from || column > length
        || l->text().sliced(from, column - from).contains(QLatin1Char('\t')))
        return xOfColumn(line, column) - xOfColumn(line, from);
    // Without a tab, how far the characters reach does not depend on where they start.
    int x = 0;
    d->reach(line, from, &x, std::numeric_limits<int>::max(), column);
    return x;
}

int TextDocument::columnAtX(int line, int x)
{
    if (!d->validLine(line))
        return 0;
    TextLine *l = d->lines.at(line);
    const int length = l->length();
    int width = 0;
    const int i = d->reach(line, 0, &width, x, length);
    if (width < x)
        return length;
    return TextBoundaries::snap(l->text(), qMax(0, i - 1));
}

BlockEdges TextDocument::blockEdges(const QRect &selection)
{
    const int a = xOfColumn(selection.top(), selection.left());
    const int b = xOfColumn(selection.bottom(), selection.right());
    return {qMin(a, b), qMax(a, b)};
}

// One walk from the start of the line: up to the left edge, on to the right edge. A
// character's width is counted at its first unit, so the unit a walk stops after starts
// the character that reaches the edge. A character the left edge cuts is taken, one
// that only ends there is not; the right edge takes a character that starts before it.
// Beyond the end, the edges are counted in spaces the same way.
ColumnSpan TextDocument::blockColumns(int line, const BlockEdges &edges, int *overhang)
{
    if (overhang)
        *overhang = 0;
    if (!d->validLine(line))
        return {};
    const QStringView text = d->lines.at(line)->text();
    const int length = int(text.size());
    const int space = qMax(1, d->manager->charWidth(0, QLatin1Char(' ')));
    int x = 0;
    int last = 0;
    const int i = d->reach(line, 0, &x, edges.left, length, &last);
    int from = 0;
    if (x < edges.left) {
        from = length + (edges.left - x) / space;
    } else if (i > 0) {
        const int start = TextBoundaries::snap(text, i - 1);
        from = x > edges.left ? start : TextBoundaries::next(text, start);
        // The character cut starts where the walk stood before its first unit.
        if (overhang && x > edges.left)
            *overhang = edges.left - (x - last);
    }
    if (edges.right <= edges.left)
        return {from, from};
    const int j = d->reach(line, i, &x, edges.right, length);
    int to = 0;
    if (x < edges.right)
        to = length + int((qint64(edges.right) - x + space - 1) / space);
    else if (j > 0)
        to = TextBoundaries::next(text, TextBoundaries::snap(text, j - 1));
    return {from, qMax(from, to)};
}

SelectedRange TextDocument::selectedRange(const QRect &selection, bool block)
{
    const int lineCount = int(d->lines.size());
    if (!block)
        return SelectedRange(selection, lineCount, d->lines.at(lineCount - 1)->length());
    const BlockEdges edges = blockEdges(selection);
    const int first = qMax(0, selection.top());
    const int last = qMin(selection.bottom(), lineCount - 1);
    QList<ColumnSpan> columns;
    QList<int> overhangs;
    columns.reserve(qMax(0, last - first + 1));
    overhangs.reserve(qMax(0, last - first + 1));
    for (int i = first; i <= last; ++i) {
        int overhang = 0;
        columns.append(blockColumns(i, edges, &overhang));
        overhangs.append(overhang);
    }
    return SelectedRange(first, std::move(columns), std::move(overhangs));
}

bool TextDocument::cellsOnly(int line) const
{
    return d->validLine(line) && d->cellsOnly(d->lines.at(line));
}

void TextDocument::Private::geometryChanged(int line, int column)
{
    // Widths that follow the styles may change before the edit, as a token's style
    // follows its end.
    if (manager->uniformCharWidth() < 0) {
        geometryChanged();
        return;
    }
    edits.push_back({++generation, line, column});
    if (edits.size() > size_t(EditsKept)) {
        editsSince = edits.front().generation;
        edits.erase(edits.begin());
    }
}

void TextDocument::Private::stylesChanged()
{
    if (manager->uniformCharWidth() < 0)
        geometryChanged();
    else
        ++generation;
}

quint64 TextDocument::geometryGeneration() const
{
    return d->generation;
}

int TextDocument::unmovedColumns(int line, quint64 since) const
{
    if (since < d->editsSince)
        return 0;
    int column = std::numeric_limits<int>::max();
    for (const Private::Edit &edit : d->edits) {
        if (edit.generation > since && edit.line == line)
            column = qMin(column, edit.column);
    }
    return column;
}

int TextDocument::wrapPosition(int line, int width, int start, int *read)
{
    if (!d->validLine(line))
        return 0;
    width = qMax(30, width);
    TextLine *l = d->lines.at(line);
    const int length = l->length();
    int x = 0;
    const int from = qMax(0, start);
    const int i = d->reach(line, from, &x, width, length);
    // The walk read up to i, and whether it ended the line.
    if (read)
        *read = i + 1;
    // The last blank among the characters passed.
    const qsizetype space =
        i > from ? QStringView(l->text()).sliced(from, i - from).lastIndexOf(QLatin1Char(' ')) : -1;
    const int lastSpace = space < 0 ? -1 : from + int(space);
    if (d->wrapMode == 1 && lastSpace > start && i < length)
        return lastSpace;
    const int end = x > width && i > 1 ? i - 1 : i;
    // A row holds whole characters, and at least one.
    const int whole = TextBoundaries::snap(l->text(), end);
    return whole > from || end >= length ? whole : TextBoundaries::next(l->text(), from);
}

QString TextDocument::lineAsHtml(int line)
{
    if (!d->validLine(line))
        return QString();
    TextLine *l = d->lines.at(line);
    d->ensureAttributes(l);
    const QStringView text = l->text();
    QString html;
    int column = 0; // tab stops count from the start of the line
    int i = 0;
    while (i < text.length()) {
        const int style = l->attribute(i);
        const int variant = d->currentView ? d->currentView->styleFontVariant(style) : 0;
        const QColor color = d->currentView ? d->currentView->styleColor(style) : QColor(Qt::black);
        html += QStringLiteral("<font color=\"%1\">").arg(color.name());
        if (variant & 1)
            html += QLatin1String("<i>");
        if (variant & 2)
            html += QLatin1String("<b>");
        for (; i < text.length() && l->attribute(i) == style; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\t')) {
                const int spaces = d->tabWidth - column % d->tabWidth;
                html += QString(spaces, QLatin1Char(' '));
                column += spaces;
                continue;
            }
            if (c == QLatin1Char('<'))
                html += QLatin1String("&lt;");
            else if (c == QLatin1Char('&'))
                html += QLatin1String("&amp;");
            else
                html += c;
            ++column;
        }
        if (variant & 2)
            html += QLatin1String("</b>");
        if (variant & 1)
            html += QLatin1String("</i>");
        html += QLatin1String("</font>");
    }
    return html;
}

} // namespace zwwidgets
