#include "pymodel/parser.h"

#include <algorithm>

namespace ravo {

Parser::Parser(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Parser"));
}

Parser::~Parser() = default;

// The text's lines are counted as any other lines are.
int Parser::lineOfOffset(int offset, const QString &text)
{
    return lineOfOffset(offset, [&text](const LineReader &read) { readLines(text, read); });
}

int Parser::columnOfOffset(int offset, const QString &text)
{
    offset = std::max(offset, 0);
    if (offset < text.size() && text.at(offset) == QLatin1Char('\n'))
        return 0;
    if (offset == 0 || text.isEmpty())
        return offset;
    const qsizetype from = std::min<qsizetype>(offset - 1, text.size() - 1);
    const qsizetype newline = text.lastIndexOf(QLatin1Char('\n'), from);
    return newline < 0 ? offset : int(offset - newline - 1);
}

int Parser::offsetOfPosition(int column, int line, const QString &text)
{
    return offsetOfPosition(column, line, [&text](const LineReader &read) { readLines(text, read); });
}

int Parser::lineOfOffset(int offset, const LineSource &lines)
{
    // Counts as over the joined text: the characters before `end`, up to a U+0000.
    const qsizetype end = qsizetype(std::max(offset, 0)) + 1;
    qsizetype pos = 0; // where the line starts in the joined text
    int newlines = 0;
    bool done = false;
    lines([&](QStringView line) {
        if (done)
            return;
        // The "\n" before this line lies before `end`, or the last line had stopped.
        if (pos > 0)
            ++newlines;
        if (line.first(std::min(line.size(), end - pos)).contains(QChar(0))) {
            done = true;
            return;
        }
        pos += line.size() + 1;
        done = pos - 1 >= end;
    });
    return newlines;
}

int Parser::offsetOfPosition(int column, int line, const LineSource &lines)
{
    line = std::max(line, 0);
    qsizetype pos = 0;
    qsizetype result = 0;
    int index = 0;
    // The last line at or before `line` decides, so a line past the end is the last.
    lines([&](QStringView text) {
        if (index <= line)
            result = pos + std::clamp<qsizetype>(column, 0, text.size());
        pos += text.size() + 1;
        ++index;
    });
    return int(result);
}

void Parser::readLines(QStringView text, const LineReader &read)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            break;
        read(text.mid(from, end - from));
        from = end + 1;
    }
    read(text.mid(from));
}

} // namespace ravo
