#pragma once

#include "zwwidgets/textline.h"

#include <QByteArrayView>
#include <QStringView>

#include <utility>

namespace zwwidgets {

// How a text, read or pasted, is cut into lines: "\n", "\r\n" and a lone "\r" each end
// a line, as Python reads a source file, so that the lines shown are the lines Python
// counts (a traceback's, a breakpoint's, a stop's). The code generators and search in files
// count the lines of a file's bytes by the same rule.
//
// Calls `ended`(line, end) for each line that a line end closes, in order, and returns
// the rest after the last line end. A text without "\r" is cut by the search for "\n"
// alone.
template<typename View, typename Character, typename Ended>
View forEachEndedLineOf(View text, Character crCharacter, Character lfCharacter, Ended &&ended)
{
    qsizetype start = 0;
    qsizetype cr = text.indexOf(crCharacter);
    qsizetype lf = text.indexOf(lfCharacter);
    while (cr >= 0 || lf >= 0) {
        if (cr < 0 || (lf >= 0 && lf < cr)) {
            ended(text.sliced(start, lf - start), TextLine::End::Lf);
            start = lf + 1;
            lf = text.indexOf(lfCharacter, start);
        } else if (lf == cr + 1) {
            ended(text.sliced(start, cr - start), TextLine::End::CrLf);
            start = lf + 1;
            cr = text.indexOf(crCharacter, start);
            lf = text.indexOf(lfCharacter, start);
        } else {
            ended(text.sliced(start, cr - start), TextLine::End::Cr);
            start = cr + 1;
            cr = text.indexOf(crCharacter, start);
        }
    }
    return text.sliced(start);
}

template<typename Ended>
QStringView forEachEndedLine(QStringView text, Ended &&ended)
{
    return forEachEndedLineOf(text, u'\r', u'\n', std::forward<Ended>(ended));
}

template<typename Ended>
QByteArrayView forEachEndedLine(QByteArrayView text, Ended &&ended)
{
    return forEachEndedLineOf(text, '\r', '\n', std::forward<Ended>(ended));
}

// Hands each line of `text` to `line`, as the editor reads a file: a final line end
// makes no extra empty line (an empty text is one empty line).
template<typename Function>
void forEachLine(QStringView text, Function &&line)
{
    bool any = false;
    const QStringView rest = forEachEndedLine(text, [&line, &any](QStringView ended, TextLine::End) {
        line(ended);
        any = true;
    });
    if (!rest.isEmpty() || !any)
        line(rest);
}

} // namespace zwwidgets
