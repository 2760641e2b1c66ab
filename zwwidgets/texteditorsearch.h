#pragma once

#include "zwwidgets/selectedrange.h"

#include <QPoint>
#include <QString>

#include <optional>

class QRegularExpression;

namespace zwwidgets {

class TextDocument;

// A match of a search: length characters from column of line; line -1 when none.
struct TextMatch
{
    int line = -1;
    int column = 0;
    int length = 0;
    // The engine gave up on `line`: the regular expression took more steps there than
    // it allows, so whether the line matches is not known. The search stopped there.
    bool gaveUp = false;

    bool isFound() const { return line >= 0 && !gaveUp; }
};

// Where a search looks: from a start position (column, line) to the end of the
// text, or within the lines and columns of a selection (see SelectedRange).
class SearchScope
{
public:
    static SearchScope wholeText(const TextDocument *document, QPoint start);
    static SearchScope inSelection(const SelectedRange &range, QPoint start);
    // Within a block selection (see DocumentView::selection) of the text as it stands,
    // each line measured only once the search reaches it: a run of replacements that
    // searches again after each one does not measure the whole block each time.
    static SearchScope inBlock(TextDocument *document, const QRect &selection, QPoint start);

    QPoint start() const { return m_start; }
    int lastLine() const { return m_lastLine; }
    // The columns searched on a line, a block's line measured once: from `from` on, and
    // a match may not end beyond `to` (-1 for no limit).
    ColumnSpan columns(int line) const;

    // Follows the text after the match was replaced: the search goes on at end (the end
    // of the replacement), and the scope's lines and columns move with the text behind
    // the match.
    void replaced(const TextMatch &match, QPoint end, int linesAdded);

private:
    // Puts the start inside the selection from `firstLine` on.
    void placeStart(int firstLine, QPoint start);
    bool isBlock() const;
    // The columns a block takes of a line.
    ColumnSpan blockSpan(int line) const;

    QPoint m_start;
    int m_lastLine = 0;
    std::optional<SelectedRange> m_range;
    // A block measured as the search goes: its text, edges and first line.
    struct MeasuredBlock
    {
        TextDocument *document = nullptr;
        BlockEdges edges;
        int firstLine = 0;
    };
    std::optional<MeasuredBlock> m_block;
    // The replacements on the line of the last one moved the rest of that line.
    int m_shiftLine = -1;
    int m_shift = 0;
};

// The first occurrence of text in the scope. With wholeWords the characters around it
// must not be ASCII letters, digits or "_". An empty text is never found.
TextMatch findText(const TextDocument *document, const QString &text, Qt::CaseSensitivity cs,
                   bool wholeWords, const SearchScope &scope);

// The first match of a pattern in the scope, or the line the engine gave up on; an
// invalid pattern never matches. Within a selection the pattern sees a line only up to
// the selection's end on it, as if the line ended there.
TextMatch findPattern(const TextDocument *document, const QRegularExpression &pattern, const SearchScope &scope);

} // namespace zwwidgets
