#include "editors/searchinfilesentries.h"

#include "base/messageline.h"
#include "base/messagemarkup.h"

#include <algorithm>
#include <charconv>

namespace ravo {
namespace SearchInFilesEntries {

using MessageMarkup::bgColorTag;
using MessageMarkup::colorTag;

namespace {
const QStringView cut = u"...";

// Adds `text` with its tabs shown as four spaces; a text without tabs is added as it is.
void addUntabified(MessageLine *line, QStringView text)
{
    if (text.contains(QLatin1Char('\t')))
        line->addText(text.toString().replace(QLatin1Char('\t'), QLatin1String("    ")));
    else
        line->addText(text);
}

// A cut never falls between the two halves of a surrogate pair.
qsizetype cutPoint(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

// The first `count` characters of `text`, marked when cut.
void addHead(MessageLine *line, QStringView text, qsizetype count)
{
    if (text.size() <= count) {
        addUntabified(line, text);
        return;
    }
    addUntabified(line, text.first(cutPoint(text, count)));
    line->addText(cut);
}

// The last `count` characters of `text`, marked when cut.
void addTail(MessageLine *line, QStringView text, qsizetype count)
{
    if (text.size() <= count) {
        addUntabified(line, text);
        return;
    }
    const qsizetype from = text.size() - count;
    line->addText(cut);
    addUntabified(line, text.sliced(from < text.size() && text.at(from).isLowSurrogate() ? from + 1 : from));
}
} // namespace

QString header(const QString &path)
{
    static const QString grey = bgColorTag(QStringLiteral("#d0d0d0"));
    return MessageLine().addTag(grey).addText(u" ").addText(path).addText(u" ").markup();
}

QString gaveUp(int lineNumber)
{
    static const QString grey = colorTag(QStringLiteral("#909090"));
    static const QString red = colorTag(QStringLiteral("#800000"));
    return MessageLine()
        .addText(u"   ")
        .addTag(grey)
        .addText(QString::number(lineNumber))
        .addText(u": ")
        .addTag(red)
        .addText(u"not searched: the regular expression takes more steps on this line than the search allows")
        .markup();
}

bool isGaveUp(const QString &text, int lineNumber)
{
    // Most entries are matches: the cheap test first.
    return text.endsWith(u"than the search allows") && text == gaveUp(lineNumber);
}

QString match(int lineNumber, QStringView line, qsizetype position, qsizetype length)
{
    // The same tags for every entry, made once.
    static const QString grey = colorTag(QStringLiteral("#909090"));
    static const QString black = colorTag(QStringLiteral("black"));
    static const QString blue = colorTag(QStringLiteral("blue"));
    char digits[16];
    const char *end = std::to_chars(digits, digits + sizeof digits, lineNumber).ptr;
    char16_t number[16];
    std::copy(static_cast<const char *>(digits), end, number);

    MessageLine entry;
    entry.addText(u"   ").addTag(grey).addText(QStringView(number, end - digits)).addText(u": ").addTag(black);
    addTail(&entry, line.first(position), contextLength);
    entry.addTag(blue);
    addHead(&entry, line.sliced(position, length), matchLength);
    entry.addTag(black);
    addHead(&entry, line.sliced(position + length), contextLength);
    return entry.markup();
}

} // namespace SearchInFilesEntries
} // namespace ravo
