#include "tests/common/testmain.h"
#include "tests/zwwidgets/highlightlines.h"
#include "tests/zwwidgets/viewfixture.h"

#include "zwwidgets/highlightoptions.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"

#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zwwidgets;

// The context pass over a long line goes on from marks it left before and stops where
// it finds itself as it was: every edit must leave the contexts (and so the styles of
// the lines after) exactly what a pass over the whole text gives.

namespace {

// A long line of Python with strings, escapes, triple quotes and a comment at its end.
QString pythonLine(int length)
{
    static const char *const pieces[] = {
        "a = b + 1; ", "s = \"text\"; ", "t = 'it\\'s'; ", "u = \"say \\\"hi\\\"\"; ",
        "d = \"\"\"doc \" '' \"\"\"; ", "e = '''x ' \"\"\" y'''; ", "f(x, [1, 2]); ",
        "p = r'\\\\'; ", "q = \"a#b\"; ", "w = 'x' if y else \"z\"; ",
    };
    QRandomGenerator random(7);
    QString text;
    while (text.size() < length)
        text += QLatin1String(pieces[random.bounded(int(std::size(pieces)))]);
    return text + QStringLiteral("# the end");
}


QByteArray styles(const TextHighlight &highlight, TextLine *line)
{
    highlight.highlightLine(line);
    return line->attributes();
}

// Every line's contexts, and the styles of the lines after the long one, against a pass
// over fresh lines of the same text.
void compareWithFresh(const TextHighlight &highlight, HighlightedLines &lines, const QString &step)
{
    const HighlightedLines fresh(highlight, lines.texts());
    for (int i = 0; i < lines.count(); ++i) {
        const QString where = QStringLiteral("%1, line %2").arg(step).arg(i);
        QVERIFY2(lines.at(i)->startContext() == fresh.at(i)->startContext(), qPrintable(where));
        QVERIFY2(lines.at(i)->endContext() == fresh.at(i)->endContext(), qPrintable(where));
    }
    for (int i = 2; i < lines.count(); ++i)
        QVERIFY2(styles(highlight, lines.at(i)) == styles(highlight, fresh.at(i)), qPrintable(step));
}

// Replaces text in line 1 and carries the contexts on, as the document does.
void edit(HighlightedLines &lines, int column, int removed, const QString &text)
{
    lines.at(1)->replace(column, removed, text);
    lines.rescan(1, 1);
}

} // namespace

class TestContextMarks : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TextHighlight> python;
    DefinitionFolder definitions;

    std::unique_ptr<TextHighlight> fromText(const QString &key, const QByteArray &text)
    {
        return definitions.fromText(key, text);
    }

    // Random edits of line 1 (half at the marks' places, some undone, now and then the
    // line before opening or closing a string), each compared with a fresh pass. An edit
    // that puts in or takes out one of the `special` characters is undone right after
    // its check, so that most of the line stays code with marks all along it.
    void randomEdits(const TextHighlight &highlight, const QStringList &texts,
                     const QStringList &fragments, const QString &opening, const QString &special)
    {
        HighlightedLines lines(highlight, texts);
        QRandomGenerator random(28);
        struct Done
        {
            int column;
            QString removed;
            int inserted;
        };
        std::vector<Done> done;
        const auto undo = [&lines, &done]() {
            const Done last = done.back();
            done.pop_back();
            edit(lines, last.column, last.inserted, last.removed);
            return QStringLiteral("undone at %1").arg(last.column);
        };
        const auto isSpecial = [&special](const QString &text) {
            return std::any_of(text.begin(), text.end(),
                               [&special](QChar c) { return special.contains(c); });
        };
        int marked = 0;
        const int steps = NbTest::loopSize(100, 25, 300);
        for (int step = 0; step < steps; ++step) {
            TextLine *line = lines.at(1);
            const int roll = random.bounded(20);
            QString what;
            bool undoNow = false;
            if (roll == 0) {
                const bool open = lines.at(0)->text() != opening;
                lines.at(0)->setText(open ? opening : texts.at(0));
                lines.rescan(0, 0);
                what = QStringLiteral("line before changed");
            } else if (roll < 4 && !done.empty()) {
                what = undo();
            } else {
                int column = random.bounded(line->length() + 1);
                if (random.bounded(2)) {
                    const int marks = line->length() / TextHighlight::MarkSpacing;
                    column = qBound(0, TextHighlight::MarkSpacing * (1 + random.bounded(qMax(1, marks)))
                                           + random.bounded(-40, 40), line->length());
                }
                const int removed = qMin(random.bounded(4), line->length() - column);
                const QString text = fragments.at(random.bounded(int(fragments.size())));
                const QString removedText = line->text().mid(column, removed).toString();
                done.push_back({column, removedText, int(text.size())});
                edit(lines, column, removed, text);
                undoNow = isSpecial(text) || isSpecial(removedText);
                what = QStringLiteral("%1 removed, \"%2\" inserted at %3")
                           .arg(removed)
                           .arg(text)
                           .arg(column);
            }
            const TextLine::ContextMarks *marks = lines.at(1)->contextMarks();
            marked += marks && !marks->marks.empty();
            compareWithFresh(highlight, lines, QStringLiteral("step %1: %2").arg(step).arg(what));
            if (undoNow) {
                what = undo();
                compareWithFresh(highlight, lines, QStringLiteral("step %1: %2").arg(step).arg(what));
            }
            if (QTest::currentTestFailed())
                return;
        }
        // Most steps left the line with marks to go on from.
        QVERIFY2(marked > steps / 3, qPrintable(QString::number(marked)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(definitions.isValid());
        python = std::make_unique<TextHighlight>(QStringLiteral("python"), HighlightOptions());
    }

    void edits_data()
    {
        QTest::addColumn<QString>("anchor"); // start, middle, mark, end or quote
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("text");
        QTest::newRow("insert at the start") << "start" << 0 << 0 << "x";
        QTest::newRow("remove at the start") << "start" << 0 << 3 << "";
        QTest::newRow("insert in the middle") << "middle" << 0 << 0 << "abc";
        QTest::newRow("remove in the middle") << "middle" << 0 << 7 << "";
        QTest::newRow("insert just before a mark's place") << "mark" << -1 << 0 << "y";
        QTest::newRow("insert just after a mark's place") << "mark" << 1 << 0 << "y";
        QTest::newRow("remove across a mark's place") << "mark" << -10 << 20 << "";
        QTest::newRow("insert at the end") << "end" << 0 << 0 << " z";
        QTest::newRow("remove at the end") << "end" << -4 << 4 << "";
        QTest::newRow("open a string") << "middle" << 0 << 0 << "\"";
        QTest::newRow("open a single-quoted string") << "middle" << 0 << 0 << "'";
        QTest::newRow("open a triple-quoted string") << "middle" << 0 << 0 << "\"\"\"";
        QTest::newRow("open a triple-quoted string at the start") << "start" << 0 << 0 << "'''";
        QTest::newRow("open a triple-quoted string at a mark") << "mark" << 0 << 0 << "\"\"\"";
        QTest::newRow("open a triple-quoted string at the end") << "end" << 0 << 0 << "\"\"\"";
        QTest::newRow("close a string early") << "quote" << 1 << 0 << "\"";
        QTest::newRow("backslash before a quote") << "quote" << 0 << 0 << "\\";
        QTest::newRow("escaped quote") << "quote" << 1 << 0 << "\\\"";
        QTest::newRow("remove a quote") << "quote" << 0 << 1 << "";
        QTest::newRow("hash at the start") << "start" << 0 << 0 << "#";
        QTest::newRow("hash in the middle") << "middle" << 0 << 0 << "#";
        QTest::newRow("hash before the comment's own") << "end" << -9 << 0 << "#";
        QTest::newRow("replace across a mark's place") << "mark" << -5 << 10 << "'''x\"";
        QTest::newRow("remove all but the start") << "start" << 10 << -1 << "";
    }

    // Each edit of the long line, then its undoing, against a fresh pass; the marks are
    // in use and come through the edit.
    void edits()
    {
        QFETCH(QString, anchor);
        QFETCH(int, offset);
        QFETCH(int, removed);
        QFETCH(QString, text);
        const QString original = pythonLine(200000);
        HighlightedLines lines(*python, {QStringLiteral("x = 1"), original, QStringLiteral("y = 2"),
                              QStringLiteral("z = 'a'  # b")});
        QVERIFY(lines.at(1)->contextMarks());
        QVERIFY(lines.at(1)->contextMarks()->marks.size() >= 3);
        const int middle = original.size() / 2;
        int column = anchor == QLatin1String("middle") ? middle
            : anchor == QLatin1String("mark")          ? TextHighlight::MarkSpacing
            : anchor == QLatin1String("end")           ? int(original.size())
            : anchor == QLatin1String("quote") ? int(original.indexOf(QLatin1Char('"'), middle))
                                               : 0;
        column += offset;
        if (removed < 0)
            removed = int(original.size()) - column;
        const QString removedText = original.mid(column, removed);

        edit(lines, column, removed, text);
        compareWithFresh(*python, lines, QStringLiteral("edited"));
        QCOMPARE(bool(lines.at(1)->contextMarks()), lines.at(1)->length() >= TextHighlight::MarkedLine);
        // Once more without a change: the stored end context.
        lines.rescan(1, 1);
        compareWithFresh(*python, lines, QStringLiteral("again"));

        edit(lines, column, int(text.size()), removedText);
        QCOMPARE(lines.at(1)->text(), QStringView(original));
        compareWithFresh(*python, lines, QStringLiteral("undone"));

        // Two edits before one pass, the second before the first.
        lines.at(1)->replace(column, removed, text);
        lines.at(1)->replace(qMax(0, column - 70000), 0, QStringLiteral("\"'"));
        lines.rescan(1, 1);
        compareWithFresh(*python, lines, QStringLiteral("two edits"));
    }

    // Edits and undo through the document, as typing does, with a view highlighting it.
    void documentUndo()
    {
        const QString original = pythonLine(200000);
        ViewFixture f(QStringLiteral("x = 1\n") + original + QStringLiteral("\ny = 'a'\n"));
        f.view->setHighlightingForFile(QStringLiteral("a.py"));
        QCoreApplication::processEvents();
        const auto check = [&f](const char *step) {
            QCoreApplication::processEvents();
            const TextHighlight python(QStringLiteral("python"), HighlightOptions());
            HighlightedLines fresh(python, f.text().split(QLatin1Char('\n')));
            for (int i = 0; i <= f.document->lastLine(); ++i) {
                QVERIFY2(f.document->line(i)->startContext() == fresh.at(i)->startContext(), step);
                QVERIFY2(f.document->line(i)->endContext() == fresh.at(i)->endContext()
                             || i == f.document->lastLine(),
                         step);
            }
            QVERIFY2(styles(*f.view->highlighting(), f.document->line(2))
                         == styles(python, fresh.at(2)),
                     step);
        };
        const int middle = original.size() / 2;
        f.document->insertText(QStringLiteral("\"\"\""), 1, middle);
        check("triple quote typed");
        f.document->insertText(QStringLiteral("\\"), 1, 70000);
        check("backslash typed");
        f.view->setCursorPosition(1, 65530, false);
        f.view->setCursorPosition(1, 65550, true);
        f.view->del();
        check("selection across a mark's place deleted");
        f.document->undo();
        check("deletion undone");
        f.document->undo();
        check("backslash undone");
        f.document->undo();
        check("triple quote undone");
        QCOMPARE(f.document->line(1)->text(), QStringView(original));
        f.document->redo();
        check("triple quote redone");
    }

    void randomPython()
    {
        randomEdits(*python,
                    {QStringLiteral("x = 1"), pythonLine(200000), QStringLiteral("y = 'a'"),
                     QStringLiteral("z = 2")},
                    // Mostly what leaves strings and comments closed, as most typing does.
                    {QStringLiteral("x"), QStringLiteral("\""), QStringLiteral("'"),
                     QStringLiteral("\"\"\""), QStringLiteral("'''"), QStringLiteral("\\"),
                     QStringLiteral("#"), QStringLiteral(" "), QStringLiteral("\\\""),
                     QStringLiteral("ab cd"), QString(), QStringLiteral("\"a\""),
                     QStringLiteral("'b'"), QStringLiteral("(1, 2)"), QStringLiteral("y"),
                     QStringLiteral("\"\"\"c\"\"\""), QStringLiteral("= "), QStringLiteral("z")},
                    QStringLiteral("s = \"\"\""), QStringLiteral("\"'#\\"));
    }

    // A string of 200,000 characters, closed, left open or continued on the next line:
    // marks inside it, where a backslash typed before one puts it inside an escape, and
    // where a quote typed ends the string.
    void randomLongString_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("left open") << QString();
        QTest::newRow("closed") << QStringLiteral("\" + 'a'");
        QTest::newRow("continued on the next line") << QStringLiteral("\\");
    }
    void randomLongString()
    {
        QFETCH(QString, closing);
        QRandomGenerator random(3);
        const QStringList pieces = {QStringLiteral("text "), QStringLiteral("\\\""),
                                    QStringLiteral("\\\\"), QStringLiteral("\\n"),
                                    QStringLiteral("'"), QString::fromUtf8("\xf0\x9d\x90\x80"),
                                    QString::fromUtf8("\\\xf0\x9d\x90\x80"), QStringLiteral("#")};
        QString text = QStringLiteral("s = \"");
        while (text.size() < 200000)
            text += pieces.at(random.bounded(int(pieces.size())));
        text += closing;
        randomEdits(*python, {QStringLiteral("x = 1"), text, QStringLiteral("y = 'a'")},
                    {QStringLiteral("\\"), QStringLiteral("\\\\"), QStringLiteral("a"),
                     QStringLiteral("\""), QStringLiteral("\\\""),
                     QString::fromUtf8("\xf0\x9d\x90\x80"), QStringLiteral("'''")},
                    QStringLiteral("s = \"\"\""), QStringLiteral("\""));
    }

    // A string of escaped backslashes whose mark would fall between the two of a pair:
    // it goes after the pair, or the walk from it would pair the last backslash with the
    // closing quote and take the triple quote after it for part of the string.
    void escapeRunAcrossMark()
    {
        const QString text = QStringLiteral("s = \"") + QStringLiteral("\\\\").repeated(100000)
            + QStringLiteral("\" '''");
        HighlightedLines lines(*python, {QStringLiteral("x = 1"), text, QStringLiteral("y = 'a'")});
        QVERIFY(lines.at(1)->endContext() != 0);
        edit(lines, 150001, 0, QStringLiteral("ab"));
        compareWithFresh(*python, lines, QStringLiteral("typed after the mark"));
        edit(lines, 150001, 2, QString());
        compareWithFresh(*python, lines, QStringLiteral("undone"));
        edit(lines, 20001, 0, QStringLiteral("ab"));
        compareWithFresh(*python, lines, QStringLiteral("typed before the mark"));
    }

    // A look ahead tried at every step before a mark reads on past it, to where the edit
    // comes: that mark holds no more (the walk from it would be out of step by one).
    void readAheadPastMark()
    {
        const auto custom = fromText(
            QStringLiteral("lookahead"),
            "<Highlight name=\"Look\"><Items><T/></Items><Break>"
            "<normal><r regexp=\"a(?=a*!)\" lineEndContent=\"other\"/><r regexp=\".\"/></normal>"
            "<other><r regexp=\"a\" lineEndContent=\"normal\"/><r regexp=\"!\"/></other>"
            "</Break><Contents><normal><r item=\"T\" regexp=\".\"/></normal></Contents>"
            "</Highlight>");
        QVERIFY(custom);
        const QString text = QStringLiteral("c") + QStringLiteral("a").repeated(70000) + u'b';
        HighlightedLines lines(*custom, {QStringLiteral("c"), text, QStringLiteral("c")});
        QVERIFY(lines.at(1)->contextMarks());
        QCOMPARE(lines.at(1)->contextMarks()->marks.size(), size_t(1));
        edit(lines, 70001, 1, QStringLiteral("!"));
        compareWithFresh(*custom, lines, QStringLiteral("the look ahead finds its mark"));
        edit(lines, 70001, 1, QStringLiteral("b"));
        compareWithFresh(*custom, lines, QStringLiteral("undone"));
    }

    // A look ahead just before the second mark reads past it; an edit before the first
    // mark moves both, and the pass stops at the first, keeping the second as it was
    // moved. A later edit between the second mark's place and how far the steps before
    // it read changes what the look ahead finds: the mark holds no more.
    void editWithinMovedMarksReach()
    {
        const auto custom = fromText(
            QStringLiteral("moved"),
            "<Highlight name=\"Moved\"><Items><T/></Items><Break>"
            "<normal><r regexp=\"[^x]\"/><r regexp=\"x(?=a*!)\" lineEndContent=\"other\"/><r regexp=\"x\"/></normal>"
            "<other><r regexp=\".+\"/></other>"
            "</Break><Contents><normal><r item=\"T\" regexp=\".\"/></normal></Contents>"
            "</Highlight>");
        QVERIFY(custom);
        const int second = 2 * TextHighlight::MarkSpacing;
        const QString text = QString(second - 10, QLatin1Char('b')) + u'x' + QString(50, QLatin1Char('a'))
            + QString(1000, QLatin1Char('b'));
        HighlightedLines lines(*custom, {QStringLiteral("c"), text, QStringLiteral("c")});
        const TextLine::ContextMarks *marks = lines.at(1)->contextMarks();
        QVERIFY(marks);
        QCOMPARE(marks->marks.size(), size_t(2));
        QCOMPARE(marks->marks.back().position, second);
        QVERIFY(marks->marks.back().reach > second + 50);
        edit(lines, 10, 0, QString(100, QLatin1Char('b')));
        compareWithFresh(*custom, lines, QStringLiteral("both marks moved"));
        QCOMPARE(lines.at(1)->contextMarks()->marks.back().position, second + 100);
        edit(lines, second + 110, 1, QStringLiteral("!"));
        compareWithFresh(*custom, lines, QStringLiteral("the look ahead finds what was typed"));
    }

    // A run brings the walk to a character that a string in quotes may start with (any
    // beyond ASCII), where that rule is tried in the same step and fails: the next step,
    // and a mark, start there. After an edit before it, the pass stops at that mark,
    // moved, and takes the rest from the pass before: its end context, here one no pass
    // gives.
    void stopsAtMarkAfterRun()
    {
        const auto custom = fromText(
            QStringLiteral("runs"),
            "<Highlight name=\"Runs\"><Items><T/></Items><Break>"
            "<normal><r regexp=\"!\" lineEndContent=\"other\"/><r regexp=\"[^a-z]\"/>"
            "<r regexp=\"[a-z]+\"/><r regexp=\"&quot;[^&quot;\\\\]*(?:\\\\.[^&quot;\\\\]*)*&quot;?\"/></normal>"
            "<other><r regexp=\"!\" lineEndContent=\"normal\"/><r regexp=\"[^!]+\"/></other>"
            "</Break><Contents><normal><r item=\"T\" regexp=\".\"/></normal></Contents>"
            "</Highlight>");
        QVERIFY(custom);
        const QString run(70000, QLatin1Char('a'));
        TextLine line(run + QChar(0xe9) + run);
        QCOMPARE(custom->lineEndContext(0, &line), 0);
        QVERIFY(line.contextMarks());
        QCOMPARE(line.contextMarks()->marks.size(), size_t(1));
        QCOMPARE(line.contextMarks()->marks.front().position, 70000);
        constexpr int noContext = 99;
        line.contextMarks()->endContext = noContext;
        line.replace(10, 0, QStringLiteral("b"));
        QCOMPARE(custom->lineEndContext(0, &line), noContext);
        QCOMPARE(line.contextMarks()->marks.front().position, 70001);
    }

    // Rules that read past what they cover (a look ahead, a greedy part given back, the
    // line's end, a search), keywords, and one that switches without covering anything.
    void randomReadingAhead()
    {
        const auto custom = fromText(
            QStringLiteral("ahead"),
            "<Highlight name=\"Ahead\"><Items><T/></Items><Break>"
            "<normal>"
            "<r regexp=\"[a-z]+\" keyword=\"if else\"/>"
            "<r regexp=\"&lt;&lt;\" lineEndContent=\"block\"/>"
            "<r regexp=\"x[a-z]*y|x\"/>"
            "<r regexp=\"q(?=[a-z ]*!)\" lineEndContent=\"block\"/>"
            "<r regexp=\"z+$\" lineEndContent=\"block\"/>"
            "<r regexp=\"[^&lt;xqz]+\"/>"
            "<r regexp=\".\"/>"
            "</normal>"
            "<block>"
            "<r regexp=\"&gt;&gt;\" mode=\"until\" lineEndContent=\"normal\"/>"
            "<r regexp=\"!\" emptyContent=\"other\"/>"
            "<r regexp=\".*\"/>"
            "</block>"
            "<other>"
            "<r regexp=\"[a-z]+\\b\" lineEndContent=\"normal\"/>"
            "<r regexp=\".\" lineEndContent=\"normal\"/>"
            "</other>"
            "</Break><Contents><normal><r item=\"T\" regexp=\".\"/></normal></Contents>"
            "</Highlight>");
        QVERIFY(custom);
        QRandomGenerator random(5);
        const QString alphabet = QStringLiteral("abxyqz! <>;ife");
        QString text;
        while (text.size() < 200000)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        randomEdits(*custom, {QStringLiteral("a"), text, QStringLiteral("ab"), QStringLiteral("b")},
                    {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("!"),
                     QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("q"),
                     QStringLiteral("z"), QStringLiteral(" "), QStringLiteral("if"),
                     QStringLiteral("xaay"), QString()},
                    QStringLiteral("<<"), QStringLiteral("<"));
    }
};

NB_TEST_MAIN(TestContextMarks)
#include "tst_contextmarks.moc"
