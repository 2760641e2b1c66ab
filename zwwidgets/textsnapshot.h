#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace zwwidgets {

class TextLine;
class TextLineArray;

// The lines of a text as they stood when it was taken, for reading on another thread
// while the text goes on changing. Lines that still read the text of their file share
// it, and a run of them that stands there one after the other as read is kept as one
// piece; only lines typed or changed since are copied. Taking one of a long file costs
// a pass over its lines, neither over their characters nor an entry per line.
class TextSnapshot
{
public:
    explicit TextSnapshot(const TextLineArray &lines);
    TextSnapshot(const TextSnapshot &) = delete;
    TextSnapshot &operator=(const TextSnapshot &) = delete;

    int lineCount() const { return m_lineCount; }
    // The characters of all lines, line ends not counted.
    qsizetype characters() const { return m_characters; }
    // Hands each line, without its line end, to `read`, first to last.
    void readLines(const std::function<void(QStringView line)> &read) const;

private:
    // One line, or a run of lines in the text read, which reading splits again at the
    // line ends between them ("\r" alone when `crEnds`, else "\n" or "\r\n"). A line
    // copied has no `text` and stands at `offset` in m_copied.
    struct Piece
    {
        const char16_t *text = nullptr;
        qsizetype offset = 0;
        qsizetype length = 0;
        int lines = 1;
        bool crEnds = false;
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

    QString m_kept;
    QString m_copied;
    std::vector<Piece> m_pieces;
    int m_lineCount = 0;
    qsizetype m_characters = 0;
};

} // namespace zwwidgets
