#pragma once

#include <QString>
#include <QStringView>

namespace ravo {

// Program output is shown line by line up to a length: measuring and drawing a line
// costs time that grows with it, and a program may write megabytes without a line end.
// The message pane's lines and the Python console's keep their first shownLength
// characters and end in the cut mark when there were more.
namespace LongLine {

constexpr qsizetype shownLength = 4000;

// What a cut line ends in.
QLatin1String cutMark();

// How many characters of `text` to keep for at most `length`: `length`, or one less
// where that would part a surrogate pair.
qsizetype cutAt(QStringView text, qsizetype length);

// Cuts the long lines of a text that comes in pieces, such as a program's output:
// each line shows its start and the cut mark, the rest of it is dropped until its
// line end.
class Stream
{
public:
    // What to show of the next piece.
    QString shown(QStringView piece);
    // The next piece begins a line, whatever the last one ended with.
    void startLine();

private:
    // Characters of the current line shown so far, and whether it was cut.
    qsizetype m_column = 0;
    bool m_cut = false;
};

} // namespace LongLine
} // namespace ravo
