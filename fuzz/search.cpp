// Search patterns and wildcards: a search text or regular expression found in a text
// as search in files and the editors' find do, and a list of wildcards matched against
// names as the file filters do. The first byte gives the options, the first line the
// pattern, the rest the text (each of its lines also a name). A find lies in the text,
// and in the selection where the options keep it to one. The compiled name filter must
// answer as the wildcards read one by one do.
//
// With option 16 the editor also replaces, as Search > Replace does: three more bytes
// give the selection's corners and the answers to the question, the line after the
// pattern the replacement (a CR in it a line break). The run must change no character
// outside the selection, and give the text that the matches of one pass over the text
// as it stood give when replaced in it (as re.sub does), whatever was answered; an
// undo of every replacement gives the text back.
#include "fuzz/fuzzsupport.h"

#include "editors/linematcher.h"
#include "editors/namefilter.h"
#include "zwwidgets/selectedrange.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/texteditorsearch.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"
#include "zwwidgets/wildcard.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace {
zwwidgets::TextEditorManager *manager = nullptr;

enum Option { CaseSensitive = 1, RegExp = 2, WholeWords = 4, InSelection = 8, Replace = 16, Block = 32 };

QString place(const zwwidgets::TextMatch &match)
{
    return QStringLiteral("%1:%2+%3").arg(match.line).arg(match.column).arg(match.length);
}

QString places(const QList<zwwidgets::TextMatch> &matches)
{
    QStringList list;
    for (const zwwidgets::TextMatch &match : matches)
        list << place(match);
    return list.join(QLatin1Char(' '));
}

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

// Where (line, column) stands in the lines joined with "\n".
qsizetype offsetOf(const QStringList &lines, int line, int column)
{
    qsizetype offset = 0;
    for (int l = 0; l < line; ++l)
        offset += lines.at(l).size() + 1;
    return offset + qMin(column, int(lines.at(line).size()));
}

// The text with the chosen matches replaced, from the last backwards.
QString replaced(const QStringList &lines, const QList<zwwidgets::TextMatch> &chosen, const QString &replacement)
{
    QString text = lines.join(QLatin1Char('\n'));
    for (auto match = chosen.crbegin(); match != chosen.crend(); ++match)
        text.replace(offsetOf(lines, match->line, match->column), match->length, replacement);
    return text;
}

// The occurrences of a plain text in the scope, found a place at a time.
QList<zwwidgets::TextMatch> occurrencesOf(const QStringList &lines, const QString &text, Qt::CaseSensitivity cs,
                                          bool wholeWords, const zwwidgets::SearchScope &scope)
{
    const auto isWordChar = [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    };
    QList<zwwidgets::TextMatch> found;
    const int n = int(text.size());
    for (int l = qMax(0, scope.start().y()); n > 0 && l <= qMin(scope.lastLine(), int(lines.size()) - 1); ++l) {
        const QString &line = lines.at(l);
        const zwwidgets::ColumnSpan span = scope.columns(l);
        const int limit = span.to < 0 ? int(line.size()) : qMin(span.to, int(line.size()));
        for (int p = span.from; p + n <= limit;) {
            const bool alone = !wholeWords
                || ((p == 0 || !isWordChar(line.at(p - 1))) && (p + n == line.size() || !isWordChar(line.at(p + n))));
            if (alone && QStringView(line).mid(p, n).compare(text, cs) == 0) {
                found.append({l, p, n});
                p += n;
            } else {
                ++p;
            }
        }
    }
    return found;
}

// Fails where the matches of a pass do not follow each other as re.sub's do: in order,
// apart, an empty one right after a longer one but never two at one place.
void checkOrder(const QList<zwwidgets::TextMatch> &matches, const QString &pattern)
{
    for (qsizetype i = 1; i < matches.size(); ++i) {
        const zwwidgets::TextMatch &before = matches.at(i - 1);
        const zwwidgets::TextMatch &match = matches.at(i);
        const int end = before.column + before.length;
        const bool apart = match.line > before.line
            || (match.column > end || (match.column == end && (match.length > 0 || before.length > 0)));
        if (!apart)
            FuzzSupport::fail("the matches of a pass overlap or repeat a place", pattern, places(matches));
    }
}

// Replaces in a text editor as Search > Replace does, with the selection's corners from
// `corners` and the answers from `answers` (bit i for occurrence i: replace or leave;
// from the eighth on all, or none when bit 7 is clear), and checks the outcome.
void replaceInEditor(const QString &text, const QString &pattern, const QString &replacement, int options,
                     const uint8_t corners[2], uint8_t answers)
{
    manager->verticalSelection = options & Block;
    zwwidgets::TextEditor editor(new zwwidgets::TextDocument(manager));
    zwwidgets::TextDocument *document = editor.document();
    document->load(text);
    const QStringList lines = document->text().split(QLatin1Char('\n'));
    const int count = int(lines.size());
    const auto corner = [&](uint8_t byte) {
        const int line = byte % count;
        return QPoint(byte * 7 % (int(lines.at(line).size()) + 2), line);
    };
    zwwidgets::TextView *view = editor.view();
    view->setSelection(corner(corners[0]), corner(corners[1]));
    const bool inSelection = options & InSelection;
    const zwwidgets::SelectedRange range = document->selectedRange(view->selection(), view->blockSelection());

    // The pass the run walks, found alike.
    const Qt::CaseSensitivity cs = options & CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const zwwidgets::SearchScope scope = !inSelection ? zwwidgets::SearchScope::wholeText(document, QPoint())
        : view->blockSelection() ? zwwidgets::SearchScope::inBlock(document, view->selection(), QPoint())
                                 : zwwidgets::SearchScope::inSelection(range, QPoint());
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
    if (cs == Qt::CaseInsensitive)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;
    const zwwidgets::TextSearch search = options & RegExp
        ? zwwidgets::TextSearch(QRegularExpression(pattern, patternOptions))
        : zwwidgets::TextSearch(pattern, cs, options & WholeWords);
    const zwwidgets::SearchPass pass = zwwidgets::findAll(document, search, scope);
    checkOrder(pass.matches, pattern);
    if (!(options & RegExp)) {
        const QList<zwwidgets::TextMatch> found = occurrencesOf(lines, pattern, cs, options & WholeWords, scope);
        if (places(found) != places(pass.matches))
            FuzzSupport::fail("a pass finds other occurrences than a search place by place", places(found),
                              places(pass.matches));
    }

    // The run's pass goes a line at a time, as a long text's does between the window's events.
    editor.findOccurrences(pattern, cs == Qt::CaseSensitive, options & WholeWords, options & RegExp, false,
                           inSelection, false);
    while (editor.findingOccurrences(QDeadlineTimer(0))) {
    }
    int made = 0;
    for (int i = 0; editor.markOccurrence(); ++i) {
        if (i >= 7 && !(answers & 0x80))
            break;
        if (i >= 7)
            // One at a time, as a long run goes between the window's events.
            made += editor.replaceLaterOccurrences(replacement, QDeadlineTimer(0));
        else if (answers >> i & 1)
            made += editor.replaceOccurrence(replacement) ? 1 : 0;
        else
            editor.skipOccurrence();
    }
    QList<zwwidgets::TextMatch> asked;
    for (qsizetype i = 0; i < pass.matches.size(); ++i) {
        if (i >= 7 ? bool(answers & 0x80) : bool(answers >> i & 1))
            asked << pass.matches.at(i);
    }
    const QString result = editor.text();
    const QString expected = replaced(lines, asked, replacement);
    if (result != expected || made != asked.size())
        FuzzSupport::fail("a run gives another text than its pass replaced in the text as it stood",
                          expected + QStringLiteral(" (%1 made)").arg(asked.size()),
                          result + QStringLiteral(" (%1 made)").arg(made));

    // Nothing outside the selection changes.
    const QString original = lines.join(QLatin1Char('\n'));
    if (inSelection && !range.isBlock()) {
        const qsizetype start = offsetOf(lines, range.firstLine, range.from);
        const qsizetype end = offsetOf(lines, range.lastLine, range.to);
        if (!result.startsWith(QStringView(original).first(start)) || !result.endsWith(QStringView(original).mid(end)))
            FuzzSupport::fail("a replacement in a stream changed the text outside it", original, result);
    } else if (inSelection && !replacement.contains(QLatin1Char('\n'))) {
        const QStringList after = result.split(QLatin1Char('\n'));
        for (int l = 0; l < count; ++l) {
            const QStringView line = lines.at(l);
            const zwwidgets::ColumnSpan span = l >= range.firstLine && l <= range.lastLine
                ? range.columnsOf(l)
                : zwwidgets::ColumnSpan{int(line.size()), int(line.size())};
            const QStringView left = line.first(qMin(span.from, int(line.size())));
            const QStringView right = line.mid(qMin(span.to, int(line.size())));
            if (!after.at(l).startsWith(left) || !after.at(l).endsWith(right))
                FuzzSupport::fail("a replacement in a block changed a line outside it", line.toString(), after.at(l));
        }
    }

    for (int i = 0; i < made; ++i)
        editor.undo();
    if (editor.text() != original)
        FuzzSupport::fail("the undo of a run gives another text back", original, editor.text());
    manager->verticalSelection = false;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    manager = new zwwidgets::TextEditorManager;
    // Text put in stays as it is.
    manager->keepTabs = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int options = data[0];
    const size_t head = options & Replace ? 4 : 1;
    if (size < head)
        return 0;
    QString input = FuzzSupport::text(data + head, size - head);
    QString replacement;
    if (options & Replace) {
        // The pattern's line, the replacement's, the text.
        const qsizetype first = input.indexOf(QLatin1Char('\n'));
        const qsizetype second = first < 0 ? -1 : input.indexOf(QLatin1Char('\n'), first + 1);
        replacement = second < 0 ? QString() : input.mid(first + 1, second - first - 1);
        replacement.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (second >= 0)
            input.remove(first, second - first);
    }
    const qsizetype newline = input.indexOf(QLatin1Char('\n'));
    const QString pattern = input.left(newline);
    const QString text = newline < 0 ? QString() : input.mid(newline + 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const Qt::CaseSensitivity cs = options & CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;

    ravo::LineMatcher matcher;
    matcher.setText(pattern, cs);
    matcher.setRegularExpression(options & RegExp);
    matcher.setWholeWord(options & WholeWords);
    matcher.regularExpressionError();
    matchLines(matcher, lines);

    zwwidgets::TextDocument document(manager);
    document.load(text);
    const QRegularExpression expression(pattern, cs == Qt::CaseInsensitive
                                                     ? QRegularExpression::CaseInsensitiveOption
                                                     : QRegularExpression::NoPatternOption);
    const zwwidgets::TextSearch search = options & RegExp ? zwwidgets::TextSearch(expression)
                                                          : zwwidgets::TextSearch(pattern, cs, options & WholeWords);
    // With option 8 the search keeps to a selection, as Find and Replace in a selection
    // do: from the second character of the first line to the middle of the last.
    const int lastLine = document.lastLine();
    const std::optional<zwwidgets::SelectedRange> range = options & InSelection
        ? std::make_optional(document.selectedRange(
              QRect(QPoint(1, 0), QPoint(document.lineLength(lastLine) / 2, lastLine)), false))
        : std::nullopt;
    const auto scope = [&](QPoint start) {
        return range ? zwwidgets::SearchScope::inSelection(*range, start)
                     : zwwidgets::SearchScope::wholeText(&document, start);
    };
    for (QPoint start(0, 0); start.y() <= lastLine;) {
        const zwwidgets::TextMatch match = zwwidgets::findFirst(&document, search, scope(start));
        if (!match.isFound())
            break;
        const QString found = place(match);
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
    if (options & Replace)
        replaceInEditor(text, pattern, replacement, options, data + 1, data[3]);

    const ravo::NameFilter filter(pattern);
    zwwidgets::splitWildcards(pattern);
    for (const QString &name : lines) {
        const bool matches = zwwidgets::matchWildcards(pattern, name);
        if (filter.matches(name) != matches)
            FuzzSupport::fail("a name filter answers otherwise than its wildcards", pattern, name);
    }
    return 0;
}
