/*
 * Reads the pane's colour tags with one regular expression built on first use, and writes or
 * neutralises them with plain string scans. parse cuts raw text at each tag, while literal,
 * isLiteral and excerpt look only for a "#" followed by a tag's opening.
 */
#include "base/messagemarkup.h"

#include "base/longline.h"
#include "base/systemname.h"

#include <QRegularExpression>

namespace ravo {
namespace MessageMarkup {

namespace {
const QRegularExpression &tagExpression()
{
    // Minimal, so that a tag ends at the first "}" after it.
    static const QRegularExpression tag(QStringLiteral("#(color|bgcolor)\\{(.*)\\}"),
                                        QRegularExpression::InvertedGreedinessOption
                                            | QRegularExpression::UseUnicodePropertiesOption);
    return tag;
}
} // namespace

QList<Piece> parse(const QString &raw)
{
    QList<Piece> pieces;
    qsizetype from = 0;
    // Matches are found in SystemName::matchable(raw), but text and colour are sliced from raw at
    // the same positions.
    QRegularExpressionMatchIterator tags = tagExpression().globalMatch(SystemName::matchable(raw));
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        Piece piece;
        // For "a#color{red}b" the pieces are "a" with tag Color and colour red, then the last
        // piece "b" with no tag.
        piece.text = raw.mid(from, tag.capturedStart() - from);
        piece.tag = tag.capturedView(1) == QLatin1String("color") ? Piece::Color : Piece::BackgroundColor;
        const QString colour = raw.mid(tag.capturedStart(2), tag.capturedLength(2));
        // An unknown name still ends the piece and records the tag, but leaves the colour invalid.
        if (QColor::isValidColor(colour))
            piece.colour = QColor(colour);
        pieces.append(piece);
        from = tag.capturedEnd();
    }
    Piece last;
    last.text = raw.mid(from);
    pieces.append(last);
    return pieces;
}

QString plainText(const QString &raw)
{
    // No "#" means no tag, so the string is returned unparsed.
    if (!raw.contains(QLatin1Char('#')))
        return raw;
    QString plain;
    const QList<Piece> pieces = parse(raw);
    for (const Piece &piece : pieces)
        plain += piece.text;
    return plain;
}

namespace {
// The first "#" at or after `from` that begins a tag; -1 when none does.
qsizetype tagStart(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(QLatin1Char('#'), from); at >= 0; at = text.indexOf(QLatin1Char('#'), at + 1)) {
        const QStringView rest = text.sliced(at + 1);
        if (rest.startsWith(QLatin1String("color{")) || rest.startsWith(QLatin1String("bgcolor{")))
            return at;
    }
    return -1;
}
} // namespace

bool isLiteral(QStringView text)
{
    return tagStart(text, 0) < 0;
}

QString literal(const QString &text)
{
    qsizetype at = tagStart(text, 0);
    if (at < 0)
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    qsizetype from = 0;
    // A joiner right after each "#" puts a character between "#" and the tag name, which the
    // expression needs right after "#"; the scan resumes past that "#".
    for (; at >= 0; at = tagStart(text, at + 1)) {
        shown += QStringView(text).sliced(from, at + 1 - from);
        shown += QChar(0x2060);
        from = at + 1;
    }
    shown += QStringView(text).sliced(from);
    return shown;
}

QString excerpt(const QString &raw, qsizetype length)
{
    if (raw.size() <= length)
        return raw;
    qsizetype cut = LongLine::cutAt(raw, length);
    // A tag begun before the cut and not ended there goes whole.
    const qsizetype hash = raw.lastIndexOf(QLatin1Char('#'), cut - 1);
    // With a 5000-character raw text whose "#color{" starts at 3995 and closes at 4010, cut is
    // 4000, no "}" follows that "#" before the cut, and the begun text "colo" is a start of
    // "color{", so cut moves back to 3995. A "#" followed by other text keeps the cut.
    if (hash >= 0 && !QStringView(raw).sliced(hash, cut - hash).contains(QLatin1Char('}'))) {
        const QStringView begun = QStringView(raw).sliced(hash + 1, cut - hash - 1);
        for (const QLatin1String start : {QLatin1String("color{"), QLatin1String("bgcolor{")}) {
            if (begun.startsWith(start) || start.startsWith(begun))
                cut = hash;
        }
    }
    return raw.first(cut) + LongLine::cutMark();
}

QString colorTag(const QString &colour)
{
    return QStringLiteral("#color{") + colour + QLatin1Char('}');
}

QString bgColorTag(const QString &colour)
{
    return QStringLiteral("#bgcolor{") + colour + QLatin1Char('}');
}

} // namespace MessageMarkup
} // namespace ravo
