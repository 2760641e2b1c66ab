#pragma once

#include "zwwidgets/partpattern.h"
#include "zwwidgets/selectedrange.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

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

// Where a search looks: from a start position (column, line) to the end of the text, or
// within the lines and columns of a selection (see SelectedRange). A stream that ends at
// the start of a later line holds nothing of that line.
class SearchScope
{
public:
    static SearchScope wholeText(const TextDocument *document, QPoint start);
    static SearchScope inSelection(const SelectedRange &range, QPoint start);
    // Within a block selection (see DocumentView::selection) of the text as it stands,
    // each line measured only once the search reaches it: a find in a long block
    // measures only the lines up to its match.
    static SearchScope inBlock(TextDocument *document, const QRect &selection, QPoint start);

    QPoint start() const { return m_start; }
    int lastLine() const { return m_lastLine; }
    // The columns searched on a line, a block's line measured once: from `from` on, and
    // a match may not end beyond `to` (-1 for no limit).
    ColumnSpan columns(int line) const;

private:
    // Puts the start inside the selection from `firstLine` on.
    void placeStart(int firstLine, QPoint start);
    bool isBlock() const;
    // The columns a block takes of a line.
    ColumnSpan blockSpan(int line) const;

    QPoint m_start;
    int m_lastLine = 0;
    // Where a match must end on the last line of a stream, -1 for no limit.
    int m_lastTo = -1;
    std::optional<SelectedRange> m_range;
    // A block measured as the search goes: its text, edges and first line.
    struct MeasuredBlock
    {
        TextDocument *document = nullptr;
        BlockEdges edges;
        int firstLine = 0;
    };
    std::optional<MeasuredBlock> m_block;
};

// What a search looks for, a line at a time: a text, or a regular expression.
class TextSearch
{
public:
    // With wholeWords the characters around a match must not be ASCII letters, digits
    // or "_". An empty text is never found.
    TextSearch(const QString &text, Qt::CaseSensitivity cs, bool wholeWords);
    // An invalid pattern never matches.
    explicit TextSearch(const QRegularExpression &pattern);

    // The first match in `text`, line `line` of the document, that starts at or after
    // `from` and ends by `to` (-1 for the line's end); no empty one at `from` when
    // `emptyAtFrom` is false. The whole line is read: whole words, anchors, \b and
    // look-arounds see the characters around the part searched.
    TextMatch next(int line, QStringView text, int from, int to, bool emptyAtFrom) const;

private:
    QString m_text;
    Qt::CaseSensitivity m_cs = Qt::CaseSensitive;
    bool m_wholeWords = false;
    std::optional<PartPattern> m_pattern;
};

// The first match in the scope, or the line the engine gave up on.
TextMatch findFirst(const TextDocument *document, const TextSearch &search, const SearchScope &scope);

// Every match in the scope, found in one pass over the text as it stands, as Python's
// re.sub finds them: each from the end of the one before, an empty match also right
// after a longer one but never twice at one place. Where the engine gave up on a line,
// the matches of the lines before it and that line.
struct SearchPass
{
    QList<TextMatch> matches;
    int gaveUpLine = -1;
    // The first line the pass has yet to walk; -1 once it is over.
    int nextLine = 0;

    bool isOver() const { return nextLine < 0; }
};
SearchPass findAll(const TextDocument *document, const TextSearch &search, const SearchScope &scope);
// Goes on with a pass over the scope, line after line, until it is over or the deadline
// passed, so that a long text is walked in stretches between which the window answers;
// the text must stand as it did at the pass's first stretch.
void continuePass(SearchPass &pass, const TextDocument *document, const TextSearch &search,
                  const SearchScope &scope, QDeadlineTimer deadline);

} // namespace zwwidgets
