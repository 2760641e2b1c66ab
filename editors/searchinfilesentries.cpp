#include "editors/searchinfilesentries.h"

#include "base/messageline.h"
#include "base/messagemarkup.h"

namespace ravo {
namespace SearchInFilesEntries {

using MessageMarkup::bgColorTag;
using MessageMarkup::colorTag;

namespace {
QString untabified(QStringView text)
{
    return text.toString().replace(QLatin1Char('\t'), QLatin1String("    "));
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
        .addText(untabified(line.first(position)))
        .addTag(colorTag(QStringLiteral("blue")))
        .addText(untabified(line.sliced(position, length)))
        .addTag(black)
        .addText(untabified(line.sliced(position + length)))
        .markup();
}

} // namespace SearchInFilesEntries
} // namespace ravo
