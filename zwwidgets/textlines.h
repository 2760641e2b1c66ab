#pragma once

#include <QStringView>

namespace zwwidgets {

// Hands each line of `text` to `line`, as the editor reads a file: "\r\n", "\r" and
// "\n" each end a line, and a final line end makes no extra empty line (an empty text
// is one empty line).
template<typename Function>
void forEachLine(QStringView text, Function &&line)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        line(text.sliced(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size || start == 0)
        line(text.sliced(start));
}

} // namespace zwwidgets
