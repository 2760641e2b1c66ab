#pragma once

#include "zwwidgets/textline.h"

#include <QStringView>

namespace zwwidgets {

// How a text, read or pasted, is cut into lines: "\n" and "\r\n" end a line; a lone "\r"
// ends one only in a text without "\n" (old Mac files) and is a character of its line
// elsewhere, so that a "\r" inside a string of a file of LF or CRLF lines stays one.
inline bool crEndsLines(QStringView text)
{
    return !text.contains(u'\n');
}

// Calls `ended`(line, end) for each line that a line end closes, in order, and returns
// the rest after the last line end.
template<typename Ended>
QStringView forEachEndedLine(QStringView text, Ended &&ended)
{
    qsizetype start = 0;
    if (crEndsLines(text)) {
        for (qsizetype at; (at = text.indexOf(u'\r', start)) >= 0; start = at + 1)
            ended(text.sliced(start, at - start), TextLine::End::Cr);
        return text.sliced(start);
    }
    for (qsizetype at; (at = text.indexOf(u'\n', start)) >= 0; start = at + 1) {
        const bool crlf = at > start && text[at - 1] == u'\r';
        ended(text.sliced(start, at - start - crlf), crlf ? TextLine::End::CrLf : TextLine::End::Lf);
    }
    return text.sliced(start);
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
