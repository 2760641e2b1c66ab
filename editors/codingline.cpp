#include "editors/codingline.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"

#include <QRegularExpression>

namespace ravo {

namespace {
// The encoding Python reads for a declared name, among those written here: its own
// shortcuts for UTF-8 and Latin-1 (a name that starts with one and goes on after a
// "-", as Emacs's "latin-1-unix"), then the aliases its codec table gives them.
std::optional<QStringConverter::Encoding> encodingNamed(QString name)
{
    name = name.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const auto isOrStarts = [&name](const char *prefix) {
        const QLatin1String text(prefix);
        return name == text || name.startsWith(text + QLatin1Char('-'));
    };
    if (isOrStarts("utf-8"))
        return QStringConverter::Utf8;
    if (isOrStarts("latin-1") || isOrStarts("iso-8859-1") || isOrStarts("iso-latin-1"))
        return QStringConverter::Latin1;
    static const QStringList utf8Aliases = {QStringLiteral("utf8"), QStringLiteral("u8"), QStringLiteral("utf"),
                                            QStringLiteral("cp65001"), QStringLiteral("utf8-ucs2"),
                                            QStringLiteral("utf8-ucs4")};
    static const QStringList latin1Aliases = {
        QStringLiteral("latin1"),  QStringLiteral("latin"),      QStringLiteral("l1"),
        QStringLiteral("iso8859-1"), QStringLiteral("iso8859"),  QStringLiteral("8859"),
        QStringLiteral("cp819"),   QStringLiteral("ibm819"),     QStringLiteral("iso-ir-100"),
        QStringLiteral("csisolatin1"), QStringLiteral("iso-8859-1-1987")};
    if (utf8Aliases.contains(name))
        return QStringConverter::Utf8;
    if (latin1Aliases.contains(name))
        return QStringConverter::Latin1;
    return std::nullopt;
}
} // namespace

CodingLine CodingLine::of(const zwwidgets::TextDocument *document, bool byteOrderMark)
{
    static const QRegularExpression declaration(QStringLiteral("^[ \\t\\f]*#.*?coding[:=][ \\t]*([-\\w.]+)"));
    static const QRegularExpression blankOrComment(QStringLiteral("^[ \\t\\f]*(?:#|$)"));
    CodingLine found;
    for (int line = 0; line <= qMin(1, document->lastLine()); ++line) {
        const QStringView text = document->line(line)->text();
        const QRegularExpressionMatch match = declaration.match(text);
        if (match.hasMatch()) {
            found.line = line;
            found.nameStart = match.capturedStart(1);
            found.nameLength = match.capturedLength(1);
            found.encoding = encodingNamed(match.captured(1));
            break;
        }
        // Python reads the second line only after a blank or comment line.
        if (!blankOrComment.match(text).hasMatch())
            break;
    }
    // After a UTF-8 mark, Python reads UTF-8 and refuses any other name.
    if (byteOrderMark && found.encoding != QStringConverter::Utf8)
        found.encoding = std::nullopt;
    return found;
}

} // namespace ravo
