#pragma once

#include "zwwidgets/textlinearray.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace zwwidgets {

class TextLine;

// The lines of a text as they stood when it was taken, for reading on another thread
// while the text goes on changing. Lines that still read the text of their file share
// it, and a run of them that stands there one after the other as read is kept as one
// piece; only lines typed or changed since are copied. Taking one of a long file costs
// a pass over its lines, neither over their characters nor an entry per line; taking
// one from the snapshot before it costs the lines changed since and the pieces, as
// the lines that did not change keep that snapshot's pieces.
class TextSnapshot
{
public:
    explicit TextSnapshot(const TextLineArray &lines);
    // The snapshot of `lines` made from `previous`, taken of the same lines before the
    // changes `changed` (see TextLineArray::changedSinceMark()); see follows().
    TextSnapshot(const TextLineArray &lines, const TextSnapshot &previous, TextLineArray::Changed changed);
    TextSnapshot(const TextSnapshot &) = delete;
    TextSnapshot &operator=(const TextSnapshot &) = delete;

    // Whether a snapshot of `lines` can be made from this one: they read the same text,
    // and the copies it holds from snapshots before it are few.
    bool canPrecede(const TextLineArray &lines) const;

    int lineCount() const { return m_lineCount; }
    // The characters of all lines, line ends not counted.
    qsizetype characters() const { return m_characters; }
    // Hands each line, without its line end, to `read`, first to last.
    void readLines(const std::function<void(QStringView line)> &read) const;
    // The same for lines `first` to `last`, as far as there are such lines.
    void readLines(int first, int last, const std::function<void(QStringView line)> &read) const;
    // Lines `from` to `to` of the text joined by "\n", without the line end after the last.
    using Stretch = std::function<void(QStringView text, int from, int to)>;
    // Hands lines `first` to `last` (as far as there are such lines) to `read` in
    // stretches, first to last: a run of lines that stands in the text read with "\n"
    // between them goes at once, as it stands there, without looking for its line ends;
    // every other line alone.
    void readStretches(int first, int last, const Stretch &read) const;

private:
    // One line, or a run of lines in the text read, which reading splits again at the
    // line ends between them, each `endLength` long ("\r" alone when `crEnds`, else "\n"
    // or "\r\n"). A line copied stands at `offset` in m_copied until the snapshot is made.
    struct Piece
    {
        const char16_t *text = nullptr;
        qsizetype offset = 0;
        qsizetype length = 0;
        int lines = 1;
        bool crEnds = false;
        bool copied = false;
        int endLength = 0;
        qsizetype characters() const { return length - qsizetype(lines - 1) * endLength; }
    };
    // A line end of the text read: its length (0 where none stands) and whether it is
    // a "\r" alone.
    struct Ending
    {
        qsizetype length = 0;
        bool cr = false;
    };
    Ending endingAt(const char16_t *at) const;
    // Whether `line` goes on the run `piece` of the text read; if so it does.
    bool extendRun(Piece &piece, const TextLine *line) const;
    // Adds the pieces of lines `from` to `to` (not included), copying what is changed.
    void addLines(const TextLineArray &lines, int from, int to);
    // Where line `line` of `lines` begins or ends, within the run `piece`, whose first
    // line is line `first` there; the lines between are as read.
    const char16_t *lineEnd(const TextLineArray &lines, const Piece &piece, int first, int line) const;
    const char16_t *lineStart(const TextLineArray &lines, const Piece &piece, int first, int line) const;

    QString m_kept;
    QString m_copied;
    // The copies of snapshots this one was made from, still read by its pieces.
    std::vector<QString> m_earlierCopies;
    std::vector<Piece> m_pieces;
    int m_lineCount = 0;
    qsizetype m_characters = 0;
};

} // namespace zwwidgets
