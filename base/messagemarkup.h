#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace ravo {

// The colour markup of the message pane. Inside a line, "#color{c}" sets the text
// colour and "#bgcolor{c}" the background colour for everything after it, c being a
// colour name as QColor reads it; a tag ends at the first "}" and is never shown.
namespace MessageMarkup {

struct Piece
{
    enum Tag { NoTag, Color, BackgroundColor };

    QString text;     // shown text before the tag
    Tag tag = NoTag;  // the tag after the text; the last piece has none
    QColor colour;    // the tag's colour; invalid for a name QColor does not know
};

// The raw text cut at each tag.
QList<Piece> parse(const QString &raw);

// The raw text without its tags: what the pane shows.
QString plainText(const QString &raw);

// `text` made to show as written: an invisible word joiner (U+2060) after every "#"
// that would begin a tag. The texts programs write go through it.
QString literal(const QString &text);
// Whether `text` shows as written as it is: literal() leaves it unchanged.
bool isLiteral(QStringView text);

// The raw text cut to at most `length` characters and marked "..." when cut. The cut
// never falls inside a tag or between the halves of a surrogate pair.
QString excerpt(const QString &raw, qsizetype length);

QString colorTag(const QString &colour);
QString bgColorTag(const QString &colour);

} // namespace MessageMarkup
} // namespace ravo
