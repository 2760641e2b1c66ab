#pragma once

#include "zwwidgets/texteditorsearch.h"

#include <QList>
#include <QPoint>

#include <optional>

namespace zwwidgets {

// The occurrences a replace run walks (the editor widget's, for Search > Replace): found
// in one pass over the text as it stood, then replaced or left one by one from the
// first, and replaced from the last backwards once nothing more is asked. A replacement
// moves only the text after it, so the run knows where each later occurrence stands from
// where the last replacement before it ended, and one made from the last backwards moves
// none of those left.
class ReplaceRun
{
public:
    ReplaceRun() = default;
    ReplaceRun(const SearchPass &pass, quint64 revision);

    bool atEnd() const { return m_first >= m_end; }
    // The first and the last occurrence left, where they stand now.
    TextMatch first() const;
    TextMatch last() const;
    // The first occurrence left was replaced by text that ends at `end`, or left.
    void replacedFirst(QPoint end);
    void leftFirst();
    // The last occurrence left was replaced by text that ends at `end`.
    void replacedLast(QPoint end);

    // Where the end of the last replacement made from the last backwards stands now.
    QPoint lastEnd() const { return m_lastEnd; }
    // A place after every occurrence (the end of the selection replaced in) that moves
    // with the text as it is replaced: a replacement that ends at it ends before it.
    void follow(QPoint place) { m_followed = place; }
    std::optional<QPoint> followed() const { return m_followed; }
    // The line the search gave up on, where it stands now; -1 when it did not give up.
    int gaveUpLine() const;

    // The text's revision after the run's last step: another is a change the run did
    // not make, after which its places are not known.
    quint64 revision = 0;

private:
    // Where the place at (line, column) of the text as it stood stands now, after the
    // replacements made one by one.
    QPoint moved(int line, int column) const;
    // The occurrence at `index` of the pass, where it stands now.
    TextMatch standing(int index) const;
    // The places followed after a replacement of `match` by text that ends at `end`.
    void replaced(const TextMatch &match, QPoint end);

    QList<TextMatch> m_matches;
    int m_first = 0;
    int m_end = 0;
    int m_gaveUpLine = -1;
    // The replacements made one by one: the lines of the text as it stood after the
    // last one's moved by m_linesAdded; the rest of that one's line, from
    // m_lineReplaced, went to m_restLine, its columns moved by m_restShift.
    int m_linesAdded = 0;
    int m_lineReplaced = -1;
    int m_restLine = -1;
    int m_restShift = 0;
    // Those made from the last backwards: the lines they added, and where the first of
    // them (the last occurrence) ended.
    int m_linesAddedBackwards = 0;
    QPoint m_lastEnd;
    bool m_replacedBackwards = false;
    std::optional<QPoint> m_followed;
};

} // namespace zwwidgets
