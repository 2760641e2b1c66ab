#include "editors/searchinfilesentries.h"

#include "base/messageline.h"
#include "base/messagemarkup.h"

namespace ravo {
namespace SearchInFilesEntries {

using MessageMarkup::bgColorTag;
using MessageMarkup::colorTag;

namespace {
const QLatin1String cut("...");

QString untabified(QStringView text)
{
    return text.toString().replace(QLatin1Char('\t'), QLatin1String("    "));
}

// A cut never falls between the two halves of a surrogate pair.
qsizetype cutPoint(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

// The first `count` characters of `text`, marked when cut.
QString head(QStringView text, qsizetype count)
{
    if (text.size() <= count)
        return untabified(text);
    return untabified(text.first(cutPoint(text, count))) + cut;
}

// The last `count` characters of `text`, marked when cut.
QString tail(QStringView text, qsizetype count)
{
    if (text.size() <= count)
        return untabified(text);
    const qsizetype from = text.size() - count;
    return cut + untabified(text.sliced(from < text.size() && text.at(from).isLowSurrogate() ? from + 1 : from));
}
} // namespace

QString header(const QString &path)
{
    return MessageLine()
        .addTag(bgColorTag(QStringLiteral("#d0d0d0")))
        .addText(QLatin1Char(' ') + path + QLatin1Char(' '))
        .markup();
}

QString match(int lineNumber, QStringView line, qsizetype position, qsizetype length)
{
    const QString black = colorTag(QStringLiteral("black"));
    return MessageLine()
        .addText(QStringLiteral("   "))
        .addTag(colorTag(QStringLiteral("#909090")))
        .addText(QString::number(lineNumber) + QLatin1String(": "))
        .addTag(black)
        .addText(tail(line.first(position), contextLength))
        .addTag(colorTag(QStringLiteral("blue")))
        .addText(head(line.sliced(position, length), matchLength))
        .addTag(black)
        .addText(head(line.sliced(position + length), contextLength))
        .markup();
}

} // namespace SearchInFilesEntries
} // namespace ravo
