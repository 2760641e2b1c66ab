/*
 * Tests the built-in syntax highlight definitions. For each key it checks the embedded XML text
 * with its name and wildcards, and that compiling it and running arbitrary text through every
 * break context raises no warning. It also covers key lookup, the plain fallback for unknown keys,
 * and sample files in which named pieces of text must carry given style names. styleAt maps a
 * column to the name of its format, and colourAlone colours one line once its contexts have been
 * settled. init turns any warning into a failure, so every definition has to load and highlight
 * without any warning.
 */
#include "tests/common/testmain.h"

#include "zwwidgets/highlightbuiltins.h"
#include "zwwidgets/highlightdocument.h"
#include "zwwidgets/highlightformat.h"
#include "zwwidgets/highlightpass.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"

#include <QDomDocument>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <memory>
#include <vector>

using namespace zwwidgets;

namespace {

// Reads the attribute byte stored for the column and returns its format's name; it returns "?"
// when no format exists for that attribute, so a check fails with a readable style name rather
// than dereferencing null.
QString styleAt(const TextHighlight &highlight, const TextLine &line, int column)
{
    const HighlightFormat *format = highlight.format(line.attribute(column));
    return format ? format->name : QStringLiteral("?");
}

// Colours a line that is a document of its own.
void colourAlone(const TextHighlight &highlight, TextLine *line)
{
    rehighlightLines({&highlight}, 1, [line](int) { return line; }, 0, 0);
    highlight.highlightLine(line);
}

} // namespace

class TestHighlightBuiltins : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Set in init, so it applies again to every test function and every data row; the pattern
    // matches any warning text.
    void init()
    {
        // No built-in definition may need the engine's safety nets.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    // The expected name and wildcards are compared as exact strings. Separators differ between
    // definitions (semicolons, plain spaces, a trailing semicolon), several SQL dialects share
    // "*.sql", and nohighlight has no wildcards at all.
    void definitions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("wildcards");
        QTest::newRow("cfm") << "cfm" << "ColdFusion" << "*.cfm";
        QTest::newRow("cpp") << "cpp" << "C++" << "*.cpp; *.C; *.cxx; *.cc; *.h; *.H";
        QTest::newRow("db2") << "db2" << "DB2/SQL" << "*.sql";
        QTest::newRow("dtml") << "dtml" << "DTML - Zope" << "*.dtml";
        QTest::newRow("html") << "html" << "HTML" << "*.html; *.htm;";
        QTest::newRow("java") << "java" << "Java" << "*.java *.JAVA";
        QTest::newRow("jsp") << "jsp" << "JSP" << "*.jsp; *.JSP";
        QTest::newRow("mysql") << "mysql" << "MY/SQL" << "*.sql";
        QTest::newRow("perl") << "perl" << "Perl" << "*.pl";
        QTest::newRow("pgsql") << "pgsql" << "PG/SQL" << "*.sql";
        QTest::newRow("php") << "php" << "PHP"
                             << "*.PHP; *.PHP3; *.php; *.php3; *.phtml; *.PHTML; *.inc; *.INC";
        QTest::newRow("plsql") << "plsql" << "PL/SQL" << "*.sql";
        QTest::newRow("python") << "python" << "Python" << "*.py";
        QTest::newRow("ruby") << "ruby" << "Ruby" << "*.rb";
        QTest::newRow("sql") << "sql" << "SQL" << "*.sql";
        QTest::newRow("tex") << "tex" << "TeX" << "*.tex";
        QTest::newRow("xml") << "xml" << "XML" << "*.xml; *.xls; *.ui; *.rc";
        QTest::newRow("nohighlight") << "nohighlight" << "NoHighlight" << "";
    }

    // Each built-in parses, carries its exact name and wildcards, and compiles without a
    // complaint; its break sets advance at every position of arbitrary text, so the
    // engine never has to skip a character for it.
    void definitions()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, wildcards);
        // A null QByteArray means the key has no built-in text.
        const QByteArray text = builtinHighlight(key.toLatin1().constData());
        QVERIFY(!text.isNull());
        QVERIFY(text.startsWith("<!DOCTYPE Highlight>"));
        QDomDocument document;
        QVERIFY(document.setContent(text));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("Highlight"));
        QCOMPARE(root.attribute(QStringLiteral("name")), name);
        QCOMPARE(root.attribute(QStringLiteral("wildcards")), wildcards);

        // Format 0 must exist for every definition, since every attribute that is never otherwise
        // set is 0.
        const TextHighlight highlight(key, HighlightOptions());
        QVERIFY(highlight.format(0));
        // The number of child nodes of the first Break element gives the contexts to try. For
        // example, with 3 break sets, contexts 0, 1 and 2 are each used as the starting context
        // for every random line.
        const int breakSets = root.firstChildElement(QStringLiteral("Break")).childNodes().count();
        QVERIFY(breakSets > 0);
        // The fixed seed makes the 400 random lines the same on every run. Lengths run from 0 to
        // 39, so empty lines are included, and the alphabet mixes quotes, escapes, markup signs,
        // brackets, letters, digits, non-ASCII characters and a non-breaking space.
        QRandomGenerator random(7);
        const QString alphabet = QStringLiteral(
            " \t\\\"'`#$@%&*/<>?!=-+;:.,()[]{}|^~_aAzZ09xXqé€\u00a0");
        for (int round = 0; round < 400; ++round) {
            QString textLine;
            const int length = int(random.bounded(40));
            for (int i = 0; i < length; ++i)
                textLine += alphabet.at(int(random.bounded(alphabet.size())));
            TextLine line(textLine);
            for (int context = 0; context < breakSets; ++context) {
                const int end = highlight.lineEndContext(context, &line);
                // The end context must be a valid break-set index; then highlightLine must finish
                // without raising a warning.
                QVERIFY(end >= 0 && end < breakSets);
                highlight.highlightLine(&line);
            }
        }
    }

    void lookup()
    {
        // Two lookups of the same key must return the same data pointer, so the text is served
        // from one stored copy rather than built for each call.
        const QByteArray python = builtinHighlight("python");
        QVERIFY(!python.isNull());
        QCOMPARE(builtinHighlight("python").constData(), python.constData());
        // Keys match exactly and are case-sensitive: a capitalised name, a prefixed name, an empty
        // string and a path-like key are all rejected.
        QVERIFY(builtinHighlight("Python").isNull());
        QVERIFY(builtinHighlight("+python").isNull());
        QVERIFY(builtinHighlight("").isNull());
        QVERIFY(builtinHighlight("../python").isNull());
        QCOMPARE(builtinHighlight("nohighlight"), QByteArray(defaultHighlightText));
        // 18 is the number of rows in definitions_data, so every key is covered there.
        QCOMPARE(builtinHighlightKeys().size(), 18);
    }

    // A key with neither file nor built-in text gets the plain default definition.
    void unknownKeyIsPlain()
    {
        const TextHighlight highlight(QStringLiteral("no-such-language"), HighlightOptions());
        // The text looks like Python so that any rule leaking in from another definition would
        // show up; instead, context 0 must end in 0 and every column must keep attribute 0.
        TextLine line(QStringLiteral("def x: # y"));
        QCOMPARE(highlight.lineEndContext(0, &line), 0);
        highlight.highlightLine(&line);
        QCOMPARE(line.attributes(), QByteArray(line.length(), '\0'));
        QCOMPARE(highlight.format(0)->name, QStringLiteral("Text"));
    }

    void samples_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        // "line|text|Style": every character of the text but blanks has the style; lines
        // are counted from 0.
        QTest::addColumn<QStringList>("checks");
        QTest::newRow("cfm") << "cfm" << "sample.cfm" << QStringList{
            "1|<!--- a ColdFusion|CfComment", "2|over two lines --->|CfComment",
            "3|<cfset|CfTag", "4|name|CfAttribute", "5|datasource|CfAttribute",
            "5|#dsn#|Variable", "6|SELECT name FROM|Text", "8|#greeting#|Variable",
            "8|<p|Tag", "9|<!-- an HTML comment -->|Comment", "10|var|JsKeyword",
            "10|\"cf\"|JsString", "10|// note|JsComment", "11|</script>|ScriptTag"};
        QTest::newRow("cpp") << "cpp" << "sample.cpp" << QStringList{
            "0|#include |Preprocessor", "0|<QString>|PreprocessorString",
            "1|\"local.h\"|PreprocessorString", "2|\\|Continuation", "3|((x) * (x))|Preprocessor",
            "5|/* A block comment|Comment", "6|over two lines */|Comment",
            "7|namespace|Keyword", "9|// Counts|Comment", "10|static|Keyword", "10|int|Type",
            "10|QString|QtClass", "10|unsigned long|Type", "10|0x1Fu|Number",
            "12|double|Type", "12|1.5e-3f|Number", "13|'\\''|Char", "14|\"tab|String",
            "14|\\t|Escape", "14|\\\"|Escape", "15|\"two |String", "15|\\|Continuation",
            "16|continued\"|String", "17|017|Number", "19|QChar|QtClass", "20|return|Keyword",
            "22|nullptr|Keyword"};
        QTest::newRow("db2") << "db2" << "db2.sql" << QStringList{
            "0|-- DB2|Comment", "1|CREATE SEQUENCE|Keyword", "1|NOCACHE|Keyword",
            "2|DECLARE|Keyword", "2|CURSOR WITH HOLD|Keyword", "2|FETCH FIRST|Keyword",
            "2|10|Number", "3|/* multi-line|Comment", "4|comment */|Comment",
            "5|CURRENT_TIMESTAMP|Keyword", "5|'x'|Char", "5|'it|String", "5|''|Escape"};
        QTest::newRow("dtml") << "dtml" << "sample.dtml" << QStringList{
            "0|<dtml-|DtmlTag", "0|var|DtmlTagName", "0|standard_html_header|DtmlVariable",
            "0|>|DtmlTag", "1|<dtml-comment>|DtmlComment", "2|not shown|DtmlComment",
            "3|</dtml-comment>|DtmlComment", "4|<h2|Tag", "4|title_or_id|DtmlVariable",
            "5|in|DtmlTagName", "5|\"id\"|DtmlVariable", "6|&dtml-id;|DtmlVariable",
            "6|frobnicate|Error", "8|\"REQUEST.get('x')\"|DtmlVariable", "9|>|DtmlTag",
            "9|yes|Text"};
        QTest::newRow("html") << "html" << "sample.html" << QStringList{
            "0|<!DOCTYPE|Tag", "1|<html|Tag", "2|&amp;|Entity", "2|Sample|Text",
            "3|bgcolor|Attribute", "3|\"#ffffff\"|Value", "4|<!-- a comment|Comment",
            "5|over two lines -->|Comment", "6|intro|Value", "6|<b|BoldTag",
            "6|</b|BoldTag", "6|<i|ItalicTag", "6|<a|AnchorTag", "6|href|Attribute",
            "6|\"x.html\"|Value", "7|<blink|UnknownTag", "8|<img|Tag", "9|alt|Attribute",
            "9|\"spans lines\"|Value", "10|<script|ScriptTag", "10|type|Attribute",
            "11|var|JsKeyword", "11|count = 0;|JavaScript", "11|// counter|JsComment",
            "12|/* a script|JsComment", "13|comment */|JsComment", "14|function|JsKeyword",
            "14|return|JsKeyword", "15|</script>|ScriptTag", "16|</body|Tag"};
        QTest::newRow("java") << "java" << "Sample.java" << QStringList{
            "0|package|Keyword", "2|import|Keyword", "4|/**|Comment", "5|* A sample|Comment",
            "7|@Deprecated|Annotation", "8|public final class|Keyword", "8|Sample|ClassName",
            "8|Runnable|ClassName", "9|long|Type", "9|MASK|ClassName", "9|0xFFL|Number",
            "10|0_17|Number", "11|2.5e3d|Number", "12|'\\u0041'|Char", "13|\"line |String",
            "13|\\\"|Escape", "13|\\n|Escape", "14|\"\"\"|String", "15|a text block \"quoted\"|String",
            "16|\"\"\"|String", "20|for|Keyword", "21|// running total|Comment",
            "23|List|ClassName", "23|null|Keyword"};
        QTest::newRow("jsp") << "jsp" << "sample.jsp" << QStringList{
            "0|<%@|JspDelimiter", "0|page|JspDirective", "0|\"text/html\"|JavaString",
            "0|%>|JspDelimiter", "1|<%-- a JSP|JspComment", "2|over two lines --%>|JspComment",
            "3|<html|Tag", "5|<%|JspDelimiter", "6|int|JavaType", "6|0x10|JavaNumber",
            "7|String|JavaText", "7|\"world\"|JavaString", "7|// greeting|JspComment",
            "8|/* a Java|JspComment", "9|comment */|JspComment", "10|for|JavaKeyword",
            "11|%>|JspDelimiter", "12|<%=|JspDelimiter", "12|name|JavaText", "12|<b|BoldTag"};
        QTest::newRow("mysql") << "mysql" << "mysql.sql" << QStringList{
            "0|# MySQL dump|Comment", "1|CREATE TABLE|Keyword", "1|`users`|Text",
            "2|INT UNSIGNED NOT NULL AUTO_INCREMENT|Keyword", "3|'it|String", "3|\\'|Escape",
            "5|ENGINE|Keyword", "6|/* spans|Comment", "7|lines */|Comment",
            "8|\"double\"|String", "8|'single|String", "9|line two'|String", "9|LIMIT|Keyword",
            "9|10|Number"};
        QTest::newRow("perl") << "perl" << "sample.pl" << QStringList{
            "0|#!/usr/bin/perl|Comment", "1|use|Keyword", "2|my|Keyword", "2|$name|Scalar",
            "2|\"world\"|String", "3|@list|Array", "3|0x1f|Number", "4|%seen|Hash",
            "5|print|Function", "5|$name|Scalar", "5|@list|Array", "5|\\n|Escape",
            "6|'no $interpolation here'|String", "7|&helper|Subroutine", "8|\"first|String",
            "9|second |String", "9|$name|Scalar", "11|=pod|Pod", "13|Documentation here.|Pod",
            "15|=cut|Pod", "17|sub|Keyword", "17|scalar|Function", "17|@_|Array"};
        QTest::newRow("pgsql") << "pgsql" << "pgsql.sql" << QStringList{
            "0|-- PostgreSQL|Comment", "1|CREATE OR REPLACE FUNCTION|Keyword",
            "1|integer|Keyword", "1|$$|String", "2|BEGIN|String", "3|RETURN n + 1;|String",
            "5|$$|String", "5|LANGUAGE plpgsql|Keyword", "6|ILIKE|Keyword", "6|'a%'|String",
            "6|OFFSET|Keyword"};
        QTest::newRow("php") << "php" << "sample.php" << QStringList{
            "0|<html|Tag", "2|<?php|PhpDelimiter", "3|// a PHP comment|PhpComment",
            "4|$name|PhpVariable", "4|\"World {|PhpString", "4|$x|PhpVariable",
            "4|$user->name|PhpVariable", "5|/* block|PhpComment", "6|comment */|PhpComment",
            "7|function|PhpKeyword", "7|string|PhpType", "7|$who|PhpVariable", "7|int|PhpType",
            "7|3|PhpNumber", "8|echo|PhpKeyword", "8|'Hello, '|PhpString", "8|\\n|PhpEscape",
            "9|TRUE|PhpKeyword", "11|?>|PhpDelimiter", "12|<p|Tag", "12|<?=|PhpDelimiter",
            "12|$name|PhpVariable", "13|\"php\"|JsString"};
        QTest::newRow("plsql") << "plsql" << "plsql.sql" << QStringList{
            "0|-- PL/SQL block|Comment", "1|DECLARE|Keyword", "2|PLS_INTEGER|Keyword",
            "2|0|Number", "4|SELECT|Keyword", "4|INTO|Keyword", "4|'O|String", "4|''|Escape",
            "5|/* report|Comment", "6|the count */|Comment", "7|'count: '|String",
            "8|EXCEPTION|Keyword", "10|END|Keyword"};
        QTest::newRow("python") << "python" << "sample.py" << QStringList{
            "0|#!/usr/bin/env python|Memo", "1|import |Keyword", "1|os.path|Module",
            "2|from |Keyword", "2|PyQt6.QtWidgets|Module", "5|class |Keyword", "5|Window|ClassDef",
            "5|QWidget|QtKeyword", "6|\"\"\"A window.|String", "8|It has a button.\"\"\"|String",
            "10|def |Keyword", "10|__init__|FunctionDef", "10|None|Keyword", "11|self|Keyword",
            "12|QPushButton|QtKeyword", "12|'Quit'|String", "13|len|Function",
            "13|\\t|Char", "13|0x1F|Number", "13|3.5|Number", "14|'''first|String",
            "15|second'''|String", "16|return|Keyword", "18|async|Keyword",
            "18|def |Keyword", "18|fetch|FunctionDef", "18|QMenu|QtKeyword", "19|with|Keyword",
            "19|open|Function", "19|as|Keyword", "20|await|Keyword", "20|xrange, raw_input|Text",
            "21|QApplication|QtKeyword", "22|nonlocal|Keyword", "22|yield True|Keyword"};
        QTest::newRow("ruby") << "ruby" << "sample.rb" << QStringList{
            "0|# A Ruby sample|Comment", "1|require|Function", "1|'set'|String",
            "3|=begin|Doc", "4|Documentation block|Doc", "6|=end|Doc", "8|class|Keyword",
            "8| Greeter|ClassName", "8|Object|Class", "9|attr_reader|Function",
            "11|def|Keyword", "11| initialize|DefName", "12|@name = name|Text", "13|end|Keyword",
            "15| greet?|DefName", "16|puts|Function", "16|\"Hello, |String", "16|#{@name}|Escape",
            "16|\\n|Escape", "16|if|Keyword", "16|/^[A-Z]/|Regexp", "17|42|Number",
            "21|\"first|String", "22|second\"|String"};
        QTest::newRow("sql") << "sql" << "sample.sql" << QStringList{
            "0|-- A table of users|Comment", "1|CREATE TABLE|Keyword", "1|users|Text",
            "2|INTEGER|Text", "2|PRIMARY KEY|Keyword", "3|NOT NULL DEFAULT|Keyword",
            "3|'nobody'|String", "5|/* a comment|Comment", "6|over two lines */|Comment",
            "7|INSERT INTO|Keyword", "7|1|Number", "7|'it|String", "7|''|Escape",
            "8|two lines'|String", "9|BETWEEN|Keyword", "9|10.5|Number", "9|ORDER BY|Keyword"};
        QTest::newRow("tex") << "tex" << "sample.tex" << QStringList{
            "0|\\documentclass|Command", "0|{|Brace", "0|article|Text",
            "1|% preamble comment|Comment", "3|\\section|Command", "3|{Introduction}|Section",
            "4|\\emph|Command", "4|emphasis|Text", "4|\\\\|Command", "5|\\subsection*|Command",
            "5|{Details}|Subsection", "6|More text.|Text", "7|\\end|Command"};
        QTest::newRow("xml") << "xml" << "sample.xml" << QStringList{
            "0|<?xml version=\"1.0\"|Declaration", "1|encoding=\"UTF-8\"?>|Declaration",
            "2|<!DOCTYPE|Declaration", "2|note|Attribute", "3|<!-- a comment|Comment",
            "4|over two lines -->|Comment", "5|<note|Tag", "5|id|Attribute", "5|\"n1\"|Value",
            "5|'en'|Value", "6|<to|Tag", "6|&amp;|Entity", "6|Tove|Text", "7|title|Attribute",
            "7|\"a value|Value", "8|over two lines\"|Value", "8|text|Text",
            "9|<![CDATA[ raw <text>|CData", "10|still raw ]]>|CData", "11|<empty/>|Tag"};
        QTest::newRow("nohighlight") << "nohighlight" << "README" << QStringList{
            "0|Plain text without any highlighting.|Text", "1|def|Text", "1|\"quoted\"|Text",
            "1|# no comment|Text"};
    }

    // Each built-in colours a sample file of its language: the styles of the named
    // pieces, with the contexts carried over lines as the document carries them.
    void samples()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(QStringList, checks);
        // Text mode turns CRLF into '\n' before the split; a file ending in a newline therefore
        // gives a final empty line.
        QFile input(NbTest::sourceDir() + QStringLiteral("/tests/zwwidgets/data/highlight/") + file);
        QVERIFY(input.open(QIODevice::ReadOnly | QIODevice::Text));
        std::vector<std::unique_ptr<TextLine>> lines;
        for (const QString &text : QString::fromUtf8(input.readAll()).split(QLatin1Char('\n')))
            lines.push_back(std::make_unique<TextLine>(text));
        const TextHighlight highlight(key, HighlightOptions());
        rehighlightLines({&highlight}, int(lines.size()),
                         [&lines](int i) { return lines[size_t(i)].get(); }, 0,
                         int(lines.size()) - 1);
        // The last line ending in context 0 requires each sample to close every multi-line
        // construct it opens.
        QCOMPARE(lines.back()->endContext(), 0);
        QSet<int> used;
        // Every attribute used anywhere is collected, to prove further down that the definition
        // really tells its styles apart.
        for (const auto &line : lines) {
            highlight.highlightLine(line.get());
            for (int i = 0; i < line->length(); ++i)
                used.insert(line->attribute(i));
        }
        for (const QString &check : checks) {
            const QStringList parts = check.split(QLatin1Char('|'));
            QCOMPARE(parts.size(), 3);
            const TextLine &line = *lines.at(size_t(parts.at(0).toInt()));
            const int column = int(line.text().indexOf(parts.at(1)));
            // A fragment missing from its line gives -1 and fails with the check text, so the data
            // row with the error can be found.
            QVERIFY2(column >= 0, qPrintable(check));
            for (int i = column; i < column + parts.at(1).size(); ++i) {
                if (line.at(i).isSpace())
                    continue; // "CREATE TABLE": the blank between the words is not checked
                const QString style = styleAt(highlight, line, i);
                QVERIFY2(style == parts.at(2),
                         qPrintable(QStringLiteral("%1: column %2 is %3").arg(check).arg(i).arg(style)));
            }
        }
        // A language sample must use at least 5 distinct attributes; plain text needs only 1.
        QVERIFY(used.size() >= (key == QLatin1String("nohighlight") ? 1 : 5));
    }

    void pythonNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number"); // coloured whole, and nothing after it
        // Each row's text ends where the number's tail would be tested: a space, a comma, a
        // bracket, an operator or the end of the text.
        QTest::newRow("hex") << "x = 0x1F + 1" << "0x1F";
        QTest::newRow("octal") << "mode = 0o17" << "0o17";
        QTest::newRow("binary") << "mask = 0b101," << "0b101";
        QTest::newRow("underscores") << "n = 1_000_000" << "1_000_000";
        QTest::newRow("hex underscores") << "n = 0xFF_FF)" << "0xFF_FF";
        QTest::newRow("exponent") << "big = 1e10" << "1e10";
        QTest::newRow("fraction exponent") << "small = 1.5e-3 " << "1.5e-3";
        QTest::newRow("imaginary") << "z = 3j" << "3j";
        QTest::newRow("complex float") << "z = 2.5J*x" << "2.5J";
        QTest::newRow("leading point") << "f(.25)" << ".25";
        QTest::newRow("trailing point") << "f(1.)" << "1.";
        QTest::newRow("plain") << "[42]" << "42";
        QTest::newRow("zero") << "x = 0" << "0";
    }

    // Each form of a Python 3 number is one Number, from its first character to its
    // last; an identifier holding digits is no number.
    void pythonNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        const TextHighlight highlight(QStringLiteral("python"), HighlightOptions());
        // The appended identifier, whose digits and 'e' could be read as an exponent, must stay
        // Text in every case.
        TextLine line(text + QStringLiteral(" name1e5"));
        colourAlone(highlight, &line);
        // For "x = 0x1F + 1", start is 4 and end is 8, so columns 4 to 7 must be Number and column
        // 8, a space, must not be. For "z = 3j", column 6 is the appended space.
        const int start = int(text.indexOf(number));
        const int end = start + int(number.size());
        for (int i = start; i < end; ++i)
            QVERIFY2(styleAt(highlight, line, i) == QLatin1String("Number"),
                     qPrintable(QStringLiteral("column %1 is %2").arg(i).arg(styleAt(highlight, line, i))));
        QVERIFY(styleAt(highlight, line, end) != QLatin1String("Number"));
        // The loop starts one past the text, skipping the appended space and checking only the
        // letters and digits of "name1e5".
        for (int i = int(text.size()) + 1; i < line.length(); ++i)
            QCOMPARE(styleAt(highlight, line, i), QStringLiteral("Text"));
    }

    // PyQt's decorator for slots is coloured as its signal class is.
    void pyqtSlotIsColouredLikePyqtSignal()
    {
        const TextHighlight highlight(QStringLiteral("python"), HighlightOptions());
        TextLine line(QStringLiteral("@pyqtSlot() pyqtSignal"));
        colourAlone(highlight, &line);
        // Column 1 is the first letter of pyqtSlot, after the '@', and column 12 is the first
        // letter of pyqtSignal; both must be QtKeyword.
        QCOMPARE(styleAt(highlight, line, 1), QStringLiteral("QtKeyword"));
        QCOMPARE(styleAt(highlight, line, 12), QStringLiteral("QtKeyword"));
    }
};

NB_TEST_MAIN(TestHighlightBuiltins)
#include "tst_highlightbuiltins.moc"
