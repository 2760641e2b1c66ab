#pragma once
// Python's re.sub as the oracle of Replace (resub.py beside this file): what it makes of
// a text searched in the parts a selection holds, and how many matches it replaces.

#include "tests/common/testmain.h"

#include "zwwidgets/selectedrange.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/textview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace EditorsTest {

struct Substitution
{
    QString result;
    int replaced = 0;
    // Why Python gave no answer; empty when it did.
    QString error;
};

// The parts of the editor's text a replacement searches, as [line, column, line,
// column]: the whole text, or what its selection holds: a stream from its start to its
// end (one that ends at the start of a later line holds nothing of that line, an empty
// one nothing at all), a block its columns on each line that reaches them.
inline QJsonArray partsSearched(zwwidgets::TextEditor *widget, bool inSelection)
{
    zwwidgets::TextDocument *document = widget->document();
    const int last = document->lastLine();
    QJsonArray parts;
    if (!inSelection) {
        parts.append(QJsonArray{0, 0, last, document->lineLength(last)});
        return parts;
    }
    zwwidgets::TextView *view = widget->view();
    const zwwidgets::SelectedRange range = document->selectedRange(view->selection(), view->blockSelection());
    if (range.columns && !range.isBlock() && range.from == range.to)
        return parts;
    if (range.isBlock()) {
        for (int line = range.firstLine; line <= range.lastLine; ++line) {
            const zwwidgets::ColumnSpan span = range.columnsOf(line);
            if (span.from <= document->lineLength(line))
                parts.append(QJsonArray{line, span.from, line, qMin(span.to, document->lineLength(line))});
        }
        return parts;
    }
    int lastLine = range.lastLine;
    int to = range.to;
    if (lastLine > range.firstLine && to == 0)
        to = document->lineLength(--lastLine);
    parts.append(QJsonArray{range.firstLine, qMin(range.from, document->lineLength(range.firstLine)), lastLine,
                            qMin(to, document->lineLength(lastLine))});
    return parts;
}

// What resub.py makes of `text` (see there for the answers).
inline Substitution substitute(const QString &text, const QString &find, bool regExp, bool wholeWords,
                               bool caseSensitive, const QJsonArray &parts, const QString &replacement,
                               const QString &answers)
{
    const QJsonObject request{{"text", text},       {"find", find},   {"literal", !regExp},
                              {"words", wholeWords}, {"case", caseSensitive}, {"parts", parts},
                              {"replacement", replacement}, {"answers", answers}};
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {NbTest::sourceDir() + QStringLiteral("/tests/editors/resub.py")});
    python.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    Substitution substitution;
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        substitution.error = QStringLiteral("python3 resub.py failed: ") + QString::fromUtf8(python.readAllStandardError())
            + python.errorString();
        return substitution;
    }
    const QJsonObject answer = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    substitution.result = answer.value(QLatin1String("result")).toString();
    substitution.replaced = answer.value(QLatin1String("replaced")).toInt();
    return substitution;
}

} // namespace EditorsTest
