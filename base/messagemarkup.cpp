#include "base/messagemarkup.h"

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
    QRegularExpressionMatchIterator tags = tagExpression().globalMatch(raw);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        Piece piece;
        piece.text = raw.mid(from, tag.capturedStart() - from);
        piece.tag = tag.capturedView(1) == QLatin1String("color") ? Piece::Color : Piece::BackgroundColor;
        const QString colour = tag.captured(2);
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
    if (!raw.contains(QLatin1Char('#')))
        return raw;
    QString plain;
    const QList<Piece> pieces = parse(raw);
    for (const Piece &piece : pieces)
        plain += piece.text;
    return plain;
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
