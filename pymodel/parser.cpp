#include "pymodel/parser.h"

#include <algorithm>

namespace ravo {

Parser::Parser(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Parser"));
}

Parser::~Parser() = default;

int Parser::lineOfOffset(int offset, const QString &text)
{
    const qsizetype end = std::min<qsizetype>(qsizetype(std::max(offset, 0)) + 1, text.size());
    QStringView counted = QStringView(text).left(end);
    const qsizetype zero = counted.indexOf(QChar(0));
    if (zero >= 0)
        counted = counted.left(zero);
    return int(counted.count(QLatin1Char('\n')));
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
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    line = int(std::clamp<qsizetype>(line, 0, lines - 1));
    qsizetype lineStart = 0;
    for (int i = 0; i < line; ++i)
        lineStart = text.indexOf(QLatin1Char('\n'), lineStart) + 1;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
    if (lineEnd < 0)
        lineEnd = text.size();
    return int(lineStart + std::clamp<qsizetype>(column, 0, lineEnd - lineStart));
}

} // namespace ravo
