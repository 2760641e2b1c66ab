/*
 * Checks the TextHighlight engine through its two passes: lineEndContext carries a line's start
 * context to its end context and drops its styles, and highlightLine fills one style number per
 * column, either whole or only up to a given column so that a long line can be coloured in pieces.
 * styleRuns turns those numbers into "Name:length" runs, so each case compares readable strings.
 * Lines, over HighlightedLines, hands each line's end context to the next line. Most cases use the
 * built-in python definition, loaded once in initTestCase. Others build small definitions from XML
 * text through the DefinitionFolder, covering faulty ones, surplus item entries and comments
 * between entries.
 */
#include "tests/common/testmain.h"
#include "tests/zwwidgets/highlightlines.h"

#include "zwwidgets/highlightformat.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"


#include <memory>

using namespace zwwidgets;

namespace {

// The styles of a coloured line as runs "Name:length", e.g. "Keyword:4 FunctionDef:3".
QString styleRuns(const TextHighlight &highlight, TextLine &line)
{
    // Colours only when no earlier pass left valid styles. After a bare lineEndContext, the line
    // is therefore coloured from the start context that pass stored.
    if (!line.attributesValid())
        highlight.highlightLine(&line);
    QStringList runs;
    int start = 0;
    // The loop runs to length inclusive so that i == length flushes the last run. On an empty line
    // it never runs and the result is "", which the "empty" row expects. For "self.x", styles
    // 1,1,1,1,10,0 give "Keyword:4 Brace:1 Text:1".
    for (int i = 1; i <= line.length(); ++i) {
        if (i == line.length() || line.attribute(i) != line.attribute(start)) {
            // A style number with no format, such as one past the table, shows as "?" instead of
            // stopping the walk.
            const HighlightFormat *format = highlight.format(line.attribute(start));
            runs.append(QStringLiteral("%1:%2")
                            .arg(format ? format->name : QStringLiteral("?"))
                            .arg(i - start));
            start = i;
        }
    }
    return runs.join(QLatin1Char(' '));
}

// Lines of a text with their contexts carried from line to line, shown as style runs.
class Lines : public HighlightedLines
{
public:
    using HighlightedLines::HighlightedLines;
    // Shares styleRuns, so a line whose styles a context pass dropped is recoloured on demand.
    QString runs(int i) const { return styleRuns(highlight(), *at(i)); }
};

} // namespace

class TestHighlightEngine : public QObject
{
    Q_OBJECT
private:
    // Built once in initTestCase and shared by every case that needs no custom definition.
    std::unique_ptr<TextHighlight> python;
    DefinitionFolder definitions;

    // Custom definitions are keyed by name. Callers derive the key from the data tag, with spaces
    // turned into underscores, so that each row gets its own key.
    std::unique_ptr<TextHighlight> fromText(const QString &key, const QByteArray &text)
    {
        return definitions.fromText(key, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(definitions.isValid());
        // The style numbers checked below are the indices that highlightLine writes and that
        // format() maps back to names.
        python = std::make_unique<TextHighlight>(QStringLiteral("python"), HighlightOptions());
        // The style numbers behind the names that the tables below use.
        const QStringList names = {"Text", "Keyword", "QtKeyword", "Function", "FunctionDef",
                                   "ClassDef", "Number", "Module", "String", "Char", "Brace",
                                   "Memo", "EscapedChar"};
        const QStringList colors = {"#000000", "#0f0ff0", "#800080", "#808000", "#e00f0f",
                                    "#f00f0f", "#808080", "#f00f0f", "#009000", "#ff00ff",
                                    "#4040b0", "#888888", "#f08050"};
        // Only styles 4 and 5 (FunctionDef and ClassDef) carry font flag 2. Every style has a
        // colour and none has a background.
        for (int style = 0; style < names.size(); ++style) {
            const HighlightFormat *format = python->format(style);
            QVERIFY(format);
            QCOMPARE(format->name, names.at(style));
            QCOMPARE(format->color, QColor(colors.at(style)));
            QCOMPARE(format->fontFlags, style == 4 || style == 5 ? 2 : 0);
            QVERIFY(!format->hasBackground);
        }
        // Both 13, one past the last style, and -1 return null, which is what makes styleRuns
        // print "?".
        QVERIFY(!python->format(13));
        QVERIFY(!python->format(-1));
    }

    void pythonLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runs");
        // "def " is four columns of Keyword, the trailing space included: 4 + 3 + 1 + 1 + 2 = 11
        // columns, the whole line.
        QTest::newRow("def") << "def foo(x):"
                             << "Keyword:4 FunctionDef:3 Brace:1 Text:1 Brace:2";
        QTest::newRow("comment") << "x = 1  # note" << "Text:4 Number:1 Text:2 Memo:6";
        QTest::newRow("self") << "self.x" << "Keyword:4 Brace:1 Text:1";
        // Keyword matching is case-sensitive: "Self" stays plain text.
        QTest::newRow("Self") << "Self.x" << "Text:4 Brace:1 Text:1";
        QTest::newRow("class") << "class Foo(QWidget):"
                               << "Keyword:6 ClassDef:3 Brace:1 QtKeyword:7 Brace:2";
        QTest::newRow("import") << "import os.path" << "Keyword:7 Module:7";
        QTest::newRow("from") << "from a.b import c" << "Keyword:5 Module:4 Keyword:6 Module:2";
        QTest::newRow("string escape") << "s = \"a\\\"b\""
                                       << "Text:4 String:2 Char:2 String:2";
        QTest::newRow("single quoted") << "'it' + len(x)"
                                       << "String:4 Text:3 Function:3 Brace:1 Text:1 Brace:1";
        QTest::newRow("numbers") << "0x1F 017 1.5 .2e+3"
                                 << "Number:4 Text:1 Number:3 Text:1 Number:3 Text:1 Number:5";
        QTest::newRow("triple one line") << "x = '''a''' + 1"
                                         << "Text:4 String:7 Text:3 Number:1";
        // "ü" counts as a word character: "für = " is six Text columns and the 1 alone is a
        // Number.
        QTest::newRow("unicode word") << "für = 1" << "Text:6 Number:1";
        QTest::newRow("longest keyword") << "QDomProcessingInstruction(x)"
                                         << "QtKeyword:25 Brace:1 Text:1 Brace:1";
        // A word one character longer than the longest keyword is not coloured as that keyword
        // plus a tail; all 26 columns stay Text.
        QTest::newRow("longer than the longest keyword")
            << "QDomProcessingInstructions(x)" << "Text:26 Brace:1 Text:1 Brace:1";
        QTest::newRow("empty") << "" << "";
        // A lone surrogate is matched as a replacement character, every position kept.
        QTest::newRow("lone high surrogate in a comment")
            << QStringLiteral("x = 1  # n") + QChar(0xd800) + QStringLiteral("te")
            << "Text:4 Number:1 Text:2 Memo:6";
        QTest::newRow("lone low surrogate in a string")
            << QStringLiteral("s = \"a") + QChar(0xdc00) + QStringLiteral("b\" + 1")
            << "Text:4 String:5 Text:3 Number:1";
        // Positions are UTF-16 units: the emoji takes two columns, so "# ", the pair and " x" make
        // six Memo columns.
        QTest::newRow("surrogate pair in a comment")
            << QStringLiteral("# ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" x")
            << "Memo:6";
        // The trailing lone high surrogate takes one plain Text column.
        QTest::newRow("lone high surrogate at the end")
            << QStringLiteral("f(1)") + QChar(0xd83d) << "Text:1 Brace:1 Number:1 Brace:1 Text:1";
    }

    // A definition whose break sets never switch context ends each line where it starts
    // without reading it, so that loading a large file walks none of its text; colouring
    // a line reads it as before.
    void contextPassReadsOnlyWhereContextsSwitch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("reads");
        QTest::newRow("no highlighting") << "nohighlight" << false;
        QTest::newRow("python") << "python" << true;
    }

    void contextPassReadsOnlyWhereContextsSwitch()
    {
        QFETCH(QString, key);
        QFETCH(bool, reads);
        const TextHighlight highlight(key, HighlightOptions());
        // The text ends in a lone low surrogate, so reading it must end in Utf16::Invalid.
        TextLine line(QStringLiteral("x = 1 # a") + QChar(0xdc00));
        QCOMPARE(highlight.lineEndContext(0, &line), 0);
        // Utf16::Unknown means the context pass never examined the text. That holds only for
        // nohighlight, whose break sets never switch.
        QCOMPARE(line.utf16() != TextLine::Utf16::Unknown, reads);
        highlight.highlightLine(&line);
        QVERIFY(line.attributesValid());
        // Colouring always reads the text, so both rows reach Invalid here.
        QCOMPARE(line.utf16(), TextLine::Utf16::Invalid);
    }

    void pythonLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, runs);
        TextLine line(text);
        // The context pass runs first so that the colouring passes start from a stored start
        // context of 0.
        QCOMPARE(python->lineEndContext(0, &line), 0);
        QCOMPARE(styleRuns(*python, line), runs);
        QVERIFY(line.attributesValid());

        // Coloured a few columns at a time, as a view shows a long line, it comes out the same.
        TextLine pieces(text);
        python->lineEndContext(0, &pieces);
        // upTo goes 1, 3, 5, …. Each call goes on from where the previous one stopped, and the
        // loop ends only once the engine marks the line fully coloured.
        for (int upTo = 1; !pieces.attributesValid(); upTo += 2)
            python->highlightLine(&pieces, upTo);
        // Piecewise colouring must give exactly the attributes of the single whole-line pass.
        QCOMPARE(pieces.attributes(), line.attributes());
    }

    // A long line coloured a few columns at a time stops inside a long run (a string's
    // body, a long word) and goes on from there; it comes out as coloured whole, also
    // where the run ends at the place it would be cut, a surrogate pair stands there,
    // or an earlier rule would match or switch there.
    void longRunsInPieces_data()
    {
        QTest::addColumn<QByteArray>("definition"); // empty for Python
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stopsInside"); // the first piece stops inside the line
        // Single-letter text to repeat into long string bodies and words.
        const QString a = QStringLiteral("a");
        const QString smiley = QString::fromUcs4(U"\U0001F600");
        // Declares two items, so T is style 0 and U is style 1 in the custom rows.
        const QByteArray head = "<Highlight name=\"H\"><Items><T/><U/></Items><Contents>";
        QTest::newRow("string body") << QByteArray()
                                     << "s = \"" + a.repeated(20000) + "\" + 1" << true;
        QTest::newRow("long word after the keyword rules")
            << QByteArray() << QStringLiteral("x").repeated(20000) + " = 1" << true;
        QTest::newRow("run ending where it would be cut")
            << QByteArray() << "s = \"" + a.repeated(4096) + "\\n" + a.repeated(10000) + "\"" << true;
        QTest::newRow("surrogate pair where it would be cut")
            << QByteArray() << "s = \"a" + smiley.repeated(8000) + "\"" << true;
        QTest::newRow("earlier rule matching where it would be cut")
            << head + "<a><r item=\"U\" regexp=\"b\"/><r item=\"T\" regexp=\"[a-z]+\"/></a>"
                      "</Contents></Highlight>"
            << a.repeated(4097) + "b" + a.repeated(8000) << false;
        QTest::newRow("earlier rule switching where it would be cut")
            << head + "<a><r item=\"U\" regexp=\"q\" emptyContent=\"c\"/>"
                      "<r item=\"T\" regexp=\"[a-z]+\"/></a>"
                      "<c><r item=\"U\" regexp=\"[a-z]+\"/></c></Contents></Highlight>"
            << "q" + a.repeated(10000) << false;
        QTest::newRow("run switching where it would be cut")
            << head + "<a><r item=\"T\" regexp=\"[a-z]+\" lineEndContent=\"b\"/></a>"
                      "<b><r item=\"U\" regexp=\"[0-9]\" lineEndContent=\"a\"/></b>"
                      "</Contents></Highlight>"
            << a.repeated(4097) + "1" + a.repeated(5000) << true;
        QTest::newRow("runs switching contexts")
            << head + "<a><r item=\"T\" regexp=\"[a-z]+\" lineEndContent=\"b\"/></a>"
                      "<b><r item=\"U\" regexp=\"[0-9]+\" lineEndContent=\"a\"/></b>"
                      "</Contents></Highlight>"
            << (a.repeated(5000) + QStringLiteral("1").repeated(5000)).repeated(3) << true;
    }

    void longRunsInPieces()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QString, text);
        QFETCH(bool, stopsInside);
        std::unique_ptr<TextHighlight> custom;
        if (!definition.isEmpty()) {
            custom = fromText(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'),
                              definition);
            QVERIFY(custom);
        }
        // An empty definition column selects the shared python engine.
        const TextHighlight &highlight = custom ? *custom : *python;
        TextLine whole(text);
        highlight.lineEndContext(0, &whole);
        highlight.highlightLine(&whole);

        TextLine pieces(text);
        highlight.lineEndContext(0, &pieces);
        highlight.highlightLine(&pieces, 1);
        // colouring().position is where an unfinished pass resumes. Being below length means the
        // first piece, asked to reach only column 1, stopped inside the line.
        QCOMPARE(pieces.colouring().position < pieces.length(), stopsInside);
        // Later pieces then ask for 3001, 6001, … columns until the line is done.
        for (int upTo = 3001; !pieces.attributesValid(); upTo += 3000)
            highlight.highlightLine(&pieces, upTo);
        QCOMPARE(pieces.attributes(), whole.attributes());
    }

    // A comment or a quoted name matched by a repeated group, longer than
    // the regular expression engine's compiled form holds turns for (about 21,800): it
    // ends in the context and takes the styles that a short one does, where the compiled
    // form alone found no match and the walk went on a character at a time, taking
    // the quote inside for the start of a string.
    void longRepeatedGroups_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("body"); // repeated: 10 times, then 30,000 times
        QTest::addColumn<QString>("tail");
        QTest::newRow("PHP comment") << "php" << "<?php // " << "x" << " don't";
        QTest::newRow("SQL quoted name") << "sql" << "select \"" << "a" << " it's";
    }

    void longRepeatedGroups()
    {
        QFETCH(QString, definition);
        QFETCH(QString, head);
        QFETCH(QString, body);
        QFETCH(QString, tail);
        const TextHighlight highlight(definition, HighlightOptions());
        TextLine shortLine(head + body.repeated(10) + tail);
        // 30,000 repeats of the body stand against 10. In the long line, only the repetition count
        // differs.
        TextLine longLine(head + body.repeated(30000) + tail);
        // Both lines must end in the same context, so the long comment or quoted name is closed as
        // the short one is.
        QCOMPARE(highlight.lineEndContext(0, &longLine), highlight.lineEndContext(0, &shortLine));
        highlight.highlightLine(&shortLine);
        highlight.highlightLine(&longLine);
        const int bodyStart = int(head.size());
        // A column in the middle of the long body must share the style of a column inside the
        // short body.
        QCOMPARE(longLine.attribute(bodyStart + 15000), shortLine.attribute(bodyStart + 5));
        // The last column, in the tail after the body's quote, must be styled as in the short
        // line. This shows the quote did not open a string.
        QCOMPARE(longLine.attribute(longLine.length() - 1), shortLine.attribute(shortLine.length() - 1));
    }

    void tripleQuotedContexts_data()
    {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QList<int>>("endContexts");
        QTest::addColumn<QStringList>("runs");
        // """ strings leave context 2 and ''' strings context 1. The empty second line keeps 2
        // until "end\"\"\"" closes the string with six String columns.
        QTest::newRow("double") << QStringList{"x = \"\"\"doc", "", "end\"\"\" + 1", "y"}
                                << QList<int>{2, 2, 0, 0}
                                << QStringList{"Text:4 String:6", "", "String:6 Text:3 Number:1",
                                               "Text:1"};
        QTest::newRow("single") << QStringList{"'''", "a \"\"\" b", "'''"}
                                << QList<int>{1, 1, 0}
                                << QStringList{"String:3", "String:7", "String:3"};
        QTest::newRow("closed twice") << QStringList{"a = '''x''' + \"\"\"y\"\"\"", "z"}
                                      << QList<int>{0, 0}
                                      << QStringList{"Text:4 String:7 Text:3 String:7", "Text:1"};
    }

    void tripleQuotedContexts()
    {
        QFETCH(QStringList, text);
        QFETCH(QList<int>, endContexts);
        QFETCH(QStringList, runs);
        // Lines starts the first line in context 0 and feeds each end context onward.
        Lines lines(*python, text);
        for (int i = 0; i < lines.count(); ++i) {
            QCOMPARE(lines.at(i)->endContext(), endContexts.at(i));
            QCOMPARE(lines.runs(i), runs.at(i));
        }
    }

    void emptyLineKeepsContext()
    {
        TextLine line;
        // The list leaves out 3 and 4, which python moves to 0 on an empty line (see
        // emptyLineMovesWhereItsSetSays). Other numbers come back unchanged, even -1 and 200,
        // which python does not define.
        for (int context : {0, 1, 2, 7, 200, -1})
            QCOMPARE(python->lineEndContext(context, &line), context);
    }

    // Unless its break set names the context an empty line moves to; a set that names
    // none, or a name no set bears (context 0), is kept to as named.
    void emptyLineMovesWhereItsSetSays()
    {
        // Sets are numbered in order: a = 0, b = 1, c = 2, d = 3.
        const std::unique_ptr<TextHighlight> named = fromText(
            QStringLiteral("emptyline"),
            "<Highlight name=\"H\"><Items><T/></Items><Break>"
            "<a><r regexp=\"'\" lineEndContent=\"b\"/><r regexp=\".\"/></a>"
            "<b emptyLineContent=\"c\"><r regexp=\".\"/></b>"
            "<c emptyLineContent=\"nowhere\"><r regexp=\".\"/></c><d><r regexp=\".\"/></d>"
            "</Break></Highlight>");
        QVERIFY(named);
        TextLine empty;
        TextLine text(QStringLiteral("x"));
        QCOMPARE(named->lineEndContext(0, &empty), 0);
        // b names c for empty lines, so an empty line started in 1 ends in 2.
        QCOMPARE(named->lineEndContext(1, &empty), 2);
        // A non-empty line in b stays in 1: its "." rule switches nowhere.
        QCOMPARE(named->lineEndContext(1, &text), 1);
        // c names "nowhere", which no set bears, so the empty line goes to context 0.
        QCOMPARE(named->lineEndContext(2, &empty), 0);
        QCOMPARE(named->lineEndContext(3, &empty), 3);
        // Context 9 is no set at all and is kept.
        QCOMPARE(named->lineEndContext(9, &empty), 9);
        // Python's strings in single quotes, continued by a backslash at a line end,
        // end at an empty line; triple-quoted ones go on.
        QCOMPARE(python->lineEndContext(3, &empty), 0);
        QCOMPARE(python->lineEndContext(4, &empty), 0);
    }

    void contextPassResetsStyles()
    {
        TextLine line(QStringLiteral("def f(): pass"));
        python->lineEndContext(0, &line);
        python->highlightLine(&line);
        QVERIFY(line.attributesValid());
        // Style 1 is Keyword, for "def".
        QCOMPARE(line.attribute(0), 1);
        // A second context pass with another start context drops the styles: they are invalid and
        // read as 0 until recoloured.
        python->lineEndContext(2, &line);
        QVERIFY(!line.attributesValid());
        QCOMPARE(line.startContext(), 2);
        QCOMPARE(line.attribute(0), 0);
        // Recoloured from context 2, inside a """ string, all 13 columns are String.
        QCOMPARE(styleRuns(*python, line), QStringLiteral("String:13"));
    }

    void noHighlight()
    {
        const TextHighlight plain(QStringLiteral("nohighlight"), HighlightOptions());
        Lines lines(plain, {"def f(x): # '''", "\"\"\"", "x"});
        for (int i = 0; i < lines.count(); ++i) {
            QCOMPARE(lines.at(i)->endContext(), 0);
            // Quotes, hashes and keywords are all plain: one Text run per line and end context 0
            // throughout.
            QCOMPARE(lines.runs(i), QStringLiteral("Text:%1").arg(lines.at(i)->length()));
        }
        QCOMPARE(plain.format(0)->color, QColor(Qt::black));
        // Only style 0 exists in this definition.
        QVERIFY(!plain.format(1));
    }

    // An edit that leaves a line's end context unchanged rescans that line and the next;
    // one that opens a string rescans until the text agrees again.
    void rescanStopsWhenContextAgrees()
    {
        Lines lines(*python, {"a = 1", "b = 2", "c = \"\"\"", "d", "\"\"\"", "e", "f"});
        QCOMPARE(lines.at(3)->endContext(), 2);
        lines.at(1)->setText(QStringLiteral("b = 3"));
        QCOMPARE(lines.rescan(1, 1), 2);

        lines.at(0)->setText(QStringLiteral("a = '''"));
        // With seven lines, 6 is the last index: the new ''' string reaches the end.
        QCOMPARE(lines.rescan(0, 0), 6); // every line now ends inside the new string
        // The former closing """ now sits inside the ''' string: it ends in 1 and is all String.
        QCOMPARE(lines.at(4)->endContext(), 1);
        QCOMPARE(lines.runs(4), QStringLiteral("String:3"));

        lines.at(6)->setText(QStringLiteral("'''"));
        // The closing ''' on the last line brings context back to 0.
        QCOMPARE(lines.rescan(6, 6), 6);
        QCOMPARE(lines.at(6)->endContext(), 0);
        QCOMPARE(lines.rescan(-5, 0), 1);
    }

    // Hostile and faulty definitions: each is contained (with a warning) and every pass
    // ends.
    void hostileDefinition_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<int>("endContext");
        // Two items again: T is style 0 and U style 1 in every row but the last.
        const QByteArray head = "<Highlight name=\"H\"><Items><T/><U/></Items>";
        // x* can match nothing. The walk must still move past "a" and end, as "U:2 T:1 U:1" over
        // "xxax" shows.
        QTest::newRow("empty match")
            << head + "<Break><a><r regexp=\"x*\"/><r regexp=\"q\" lineEndContent=\"a\"/></a></Break>"
                      "<Contents><a><r item=\"U\" regexp=\"x*\"/></a>"
                      "</Contents></Highlight>"
            << "break set 0 advances nothing" << "U:2 T:1 U:1" << 0;
        // Break sets that never switch context are not walked: the stall costs nothing.
        QTest::newRow("empty match, no switch") << head + "<Break><a><r regexp=\"x*\"/></a></Break>"
                                                          "<Contents><a><r item=\"U\" regexp=\"x*\"/></a>"
                                                          "</Contents></Highlight>"
                                                << QString() << "U:2 T:1 U:1" << 0;
        QTest::newRow("empty cycle")
            << head + "<Break><a><r regexp=\"q\" emptyContent=\"b\"/></a>"
                      "<b><r regexp=\"q\" emptyContent=\"a\"/></b></Break>"
                      "<Contents><a><r regexp=\"q\" emptyContent=\"b\"/></a>"
                      "<b><r item=\"U\" regexp=\"x\" emptyContent=\"a\"/></b></Contents>"
                      "</Highlight>"
            << "switch in a cycle" << "U:2 T:1 U:1" << 0;
        // A set that switches to itself on an empty match is stopped like a longer cycle, leaving
        // the line plain.
        QTest::newRow("self switch")
            << head + "<Break><a><r regexp=\"q\" emptyContent=\"a\"/></a></Break>"
                      "<Contents><a><r regexp=\"q\" emptyContent=\"a\"/></a></Contents>"
                      "</Highlight>"
            << "switch in a cycle" << "T:4" << 0;
        QTest::newRow("invalid pattern")
            << head + "<Break><a><r regexp=\"(\" mode=\"until allowfull\"/></a></Break>"
                      "<Contents><a><r item=\"U\" regexp=\"[x\"/></a></Contents></Highlight>"
            << "is not valid" << "T:4" << 0;
        // A switch to the unknown set "zz" is dropped, and the later rule moves the line into b,
        // ending in 1.
        QTest::newRow("missing context")
            << head + "<Break><a><r regexp=\"x\" lineEndContent=\"zz\"/>"
                      "<r regexp=\"$\" mode=\"until\" lineEndContent=\"b\"/></a>"
                      "<b><r regexp=\"$\" mode=\"until\"/></b></Break>"
                      "<Contents><a><r item=\"U\" regexp=\"x\" lineEndContent=\"b\"/></a>"
                      "</Contents></Highlight>"
            << QString() << "U:2 T:1 U:1" << 1;
        // Even unparsable XML yields an engine, one with only a default Text style.
        QTest::newRow("broken xml") << QByteArray("<Highlight name=\"H\"><Items>")
                                    << "not well-formed" << "Text:4" << 0;
    }

    void hostileDefinition()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, warning);
        QFETCH(QString, runs);
        QFETCH(int, endContext);
        // The expected warning is registered before the definition is built, since the engine
        // emits it while loading.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        const auto highlight = fromText(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'), text);
        QVERIFY(highlight);
        // The test line is "xxax".
        TextLine line(QStringLiteral("xxax"));
        QCOMPARE(highlight->lineEndContext(0, &line), endContext);
        // Colouring restarts from context 0 whatever the context pass ended in, so runs depend on
        // the Contents rules alone.
        line.setStartContext(0);
        QCOMPARE(styleRuns(*highlight, line), runs);
        line.setStartContext(5); // a context the definition lacks: all plain
        // Format 0's name is used because it differs between rows ("T" or "Text").
        QCOMPARE(styleRuns(*highlight, line), highlight->format(0)->name + QStringLiteral(":4"));
    }

    void surplusEntriesIgnored()
    {
        QByteArray items;
        // Builds 130 items, S0 to S129, two more than the 128 the engine keeps.
        for (int i = 0; i < 130; ++i)
            items += "<S" + QByteArray::number(i) + " color=\"#010101\"/>";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("past the 128th"));
        const auto highlight = fromText(QStringLiteral("surplus"),
                                        "<Highlight name=\"S\"><Items>" + items
                                            + "</Items><Contents><a><r item=\"S129\" regexp=\".\"/>"
                                              "<r item=\"S127\" regexp=\".\"/></a></Contents>"
                                              "</Highlight>");
        QVERIFY(highlight);
        QVERIFY(highlight->format(127));
        // Styles 0–127 exist; 128 and past do not.
        QVERIFY(!highlight->format(128));
        TextLine line(QStringLiteral("ab"));
        // The first column comes out as S0, style 0.
        QCOMPARE(styleRuns(*highlight, line), QStringLiteral("S0:1 S127:1"));
    }

    void commentsBetweenEntries()
    {
        // XML comments between items and between contexts must not take a style number: T stays 0
        // and M 1.
        const auto highlight = fromText(
            QStringLiteral("comments"),
            "<Highlight name=\"C\"><Items><!-- plain --><T/><!-- marked --><M style=\"bi\""
            " color=\"red\" bgcolor=\"#ffff00\"/></Items><Contents><!-- first --><a>"
            "<r item=\"M\" regexp=\"m+\" mode=\"noCaseSensitive minimal\"/></a></Contents>"
            "</Highlight>");
        QVERIFY(highlight);
        const HighlightFormat *marked = highlight->format(1);
        QVERIFY(marked);
        // The style attribute "bi" loads as fontFlags 3.
        QCOMPARE(marked->fontFlags, 3);
        QCOMPARE(marked->color, QColor(Qt::red));
        QVERIFY(marked->hasBackground);
        QCOMPARE(marked->background, QColor(Qt::yellow));
        QVERIFY(!highlight->format(0)->hasBackground);
        // With no color attribute, format 0's colour is left invalid rather than defaulted.
        QVERIFY(!highlight->format(0)->color.isValid());
        TextLine line(QStringLiteral("MmX"));
        // The case-insensitive m+ takes both "M" and "m", leaving X plain.
        QCOMPARE(styleRuns(*highlight, line), QStringLiteral("M:2 T:1"));
    }
};

NB_TEST_MAIN(TestHighlightEngine)
#include "tst_highlightengine.moc"
