#pragma once

#include <QPoint>
#include <QString>

class QRect;
class QRegularExpression;

namespace zwwidgets {

class TextDocument;

// A match of a search: length characters from column of line; line -1 when none.
struct TextMatch
{
    int line = -1;
    int column = 0;
    int length = 0;

    bool isFound() const { return line >= 0; }
};

// Where a plain search looks: from a start position (column, line) to the end of the
// text, or within a selection. A stream selection ends at a column of its last line; a
// block selection limits every line to its columns.
class SearchScope
{
public:
    static SearchScope wholeText(const TextDocument *document, QPoint start);
    // selection's top-left corner is its earlier, its bottom-right its later position.
    static SearchScope inSelection(const QRect &selection, bool block, QPoint start);

    QPoint start() const { return m_start; }
    int lastLine() const { return m_lastLine; }
    // The first column searched on a line.
    int firstColumn(int line) const;
    // The column a match on the line may not end beyond; -1 for none.
    int limit(int line) const;

    // Follows the text after the match was replaced: the search goes on at end (the end
    // of the replacement), and the scope's end moves with the text behind the match.
    void replaced(const TextMatch &match, QPoint end, int linesAdded);

private:
    QPoint m_start;
    int m_lastLine = 0;
    int m_endColumn = -1;
    bool m_block = false;
    int m_left = 0;
    int m_right = 0;
    // Replacements on one line of a block move the rest of that line.
    int m_shiftLine = -1;
    int m_shift = 0;
};

// The first occurrence of text in the scope. With wholeWords the characters around it
// must not be ASCII letters, digits or "_". An empty text is never found.
TextMatch findText(const TextDocument *document, const QString &text, Qt::CaseSensitivity cs,
                   bool wholeWords, const SearchScope &scope);

// The first match of a pattern from start (column, line) to the end of the text; an
// invalid pattern never matches.
TextMatch findPattern(const TextDocument *document, const QRegularExpression &pattern, QPoint start);

} // namespace zwwidgets
