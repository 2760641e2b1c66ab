// Search patterns and wildcards: a search text or regular expression found in a text
// as search in files and the editors' find do, and a list of wildcards matched against
// names as the file filters do. The first byte gives the options, the first line the
// pattern, the rest the text (each of its lines also a name). A find lies in the text,
// and in the selection where the options keep it to one. The compiled name filter must
// answer as the wildcards read one by one do.
#include "fuzz/fuzzsupport.h"

#include "editors/linematcher.h"
#include "editors/namefilter.h"
#include "zwwidgets/selectedrange.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/texteditorsearch.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/wildcard.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace {
zwwidgets::TextEditorManager *manager = nullptr;

void matchLines(const ravo::LineMatcher &matcher, const QStringList &lines)
{
    for (const QString &line : lines) {
        ravo::LineMatcher::Match match;
        qsizetype from = 0;
        while (matcher.next(line, from, &match)) {
            if (match.position < from || match.length < 0 || match.position + match.length > line.size())
                FuzzSupport::fail("a match lies outside its line", line,
                                  QStringLiteral("%1+%2").arg(match.position).arg(match.length));
            from = match.position + qMax<qsizetype>(match.length, 1);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    manager = new zwwidgets::TextEditorManager;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int options = data[0];
    const QString input = FuzzSupport::text(data + 1, size - 1);
    const qsizetype newline = input.indexOf(QLatin1Char('\n'));
    const QString pattern = input.left(newline);
    const QString text = newline < 0 ? QString() : input.mid(newline + 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const Qt::CaseSensitivity cs = options & 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;

    ravo::LineMatcher matcher;
    matcher.setText(pattern, cs);
    matcher.setRegularExpression(options & 2);
    matcher.setWholeWord(options & 4);
    matcher.regularExpressionError();
    matchLines(matcher, lines);

    zwwidgets::TextDocument document(manager);
    document.load(text);
    const QRegularExpression expression(pattern, cs == Qt::CaseInsensitive
                                                     ? QRegularExpression::CaseInsensitiveOption
                                                     : QRegularExpression::NoPatternOption);
    // With option 8 the search keeps to a selection, as Find and Replace in a selection
    // do: from the second character of the first line to the middle of the last.
    const int lastLine = document.lastLine();
    const std::optional<zwwidgets::SelectedRange> range = options & 8
        ? std::make_optional(document.selectedRange(
              QRect(QPoint(1, 0), QPoint(document.lineLength(lastLine) / 2, lastLine)), false))
        : std::nullopt;
    const auto scope = [&](QPoint start) {
        return range ? zwwidgets::SearchScope::inSelection(*range, start)
                     : zwwidgets::SearchScope::wholeText(&document, start);
    };
    for (QPoint start(0, 0); start.y() <= lastLine;) {
        const zwwidgets::TextMatch match = options & 2
            ? zwwidgets::findPattern(&document, expression, scope(start))
            : zwwidgets::findText(&document, pattern, cs, options & 4, scope(start));
        if (!match.isFound())
            break;
        const QString found = QStringLiteral("%1:%2+%3").arg(match.line).arg(match.column).arg(match.length);
        if (match.line < start.y() || match.column + match.length > document.lineLength(match.line))
            FuzzSupport::fail("a find lies outside the text", pattern, found);
        if (range
            && (match.line < range->firstLine || match.line > range->lastLine
                || (match.line == range->firstLine && match.column < range->from)
                || (match.line == range->lastLine && match.column + match.length > range->to)))
            FuzzSupport::fail("a find lies outside the selection", pattern, found);
        start = QPoint(match.column + qMax(match.length, 1), match.line);
        if (start.x() > document.lineLength(match.line))
            start = QPoint(0, match.line + 1);
    }

    const ravo::NameFilter filter(pattern);
    zwwidgets::splitWildcards(pattern);
    for (const QString &name : lines) {
        const bool matches = zwwidgets::matchWildcards(pattern, name);
        if (filter.matches(name) != matches)
            FuzzSupport::fail("a name filter answers otherwise than its wildcards", pattern, name);
    }
    return 0;
}
