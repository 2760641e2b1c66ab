/*
 * Tests the Python outline parser, which turns source text into a tree of Node records, one per
 * class or def, each with its start offset, zero-based line and name. Nodes are chained by next
 * for siblings and firstChild for nesting, and dumpOutline prints the tree for comparison. Besides
 * the outline itself, the tests check the per-name cache: unchanged text comes back as the same
 * tree without another reparsed signal. They also check that Outline handles outlive their cache
 * entry and that the cache keeps a bounded number of names. Parsing a file, a whole text and an
 * editor's lines must reach one entry and agree with python3's ast. The static offset, line and
 * column conversions on Parser are covered as well.
 */
#include "tests/common/testmain.h"
#include "tests/pymodel/outlinedump.h"

#include "editors/zweditor.h"
#include "pymodel/node.h"
#include "pymodel/pythonparser.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

using ravo::Node;
using ravo::Parser;
using ravo::PythonParser;

// Test class run by Qt Test; every private slot below is a test function, or a _data function that
// feeds the function of the same name row by row.
class TestPythonParser : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test function, and each data row, starts
    // with an empty cache and no connections left over from earlier tests.
    PythonParser *parser = nullptr;
    // Holds the files written by writeFile for the lifetime of the test object; later rows reuse
    // the same file names and overwrite the earlier bytes.
    QTemporaryDir dir;

    // Offset and line of every node, in pre-order.
    static QList<int> positions(const Node *node)
    {
        QList<int> list;
        for (; node; node = node->next)
            list << node->start << node->line << positions(node->firstChild);
        return list;
    }

    // Writes the bytes unchanged, so CRLF, lone CR and a byte order mark reach the parser exactly
    // as given, and returns the full path, which the tests then use as the cache name.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // A short write counts as a failure too; qFatal stops the whole run, since every later
        // check would read a wrong file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    // No parent object, so the delete in cleanup is the only release of the parser.
    void init() { parser = new PythonParser(nullptr); }
    void cleanup() { delete parser; }

    // Each row pairs source text with its expected dump: one line per definition with two blanks
    // of indent per nesting level, "@" and the zero-based line, and for classes the bases in
    // parentheses when they close on the header line.
    void outline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outline");

        QTest::newRow("bases in parentheses")
            << "class A(B, C):\n    def f(self):\n        pass\n"
            << "class A @0 (B, C)\n  def f @1\n";
        QTest::newRow("no bases") << "class A:\n    pass\n" << "class A @0\n";
        QTest::newRow("blanks around the bases") << "class A ( Base ) :\n" << "class A @0 (Base)\n";
        // The bases text ends at the first closing parenthesis, so a call inside the bases is cut
        // after its own argument list.
        QTest::newRow("bases end at the first parenthesis") << "class A(mod.f(x)):\n" << "class A @0 (mod.f(x)\n";
        QTest::newRow("bases continued on the next line")
            << "class A(B,\n        C):\n    def m(self): pass\n" << "class A @0\n  def m @2\n";
        // An opening parenthesis with no close gives the class without bases rather than dropping
        // it.
        QTest::newRow("bases never closed") << "class A(B\n" << "class A @0\n";
        QTest::newRow("nested function") << "def f(x):\n    def g():\n        pass\n" << "def f @0\n  def g @1\n";
        // The column-0 statement "x = 1" does not close class K: def h at four blanks is still its
        // child.
        QTest::newRow("dedented statement does not end a class")
            << "class K:\n    def f(self):\n        pass\nx = 1\n    def h(self):\n        pass\n"
            << "class K @0\n  def f @1\n  def h @4\n";
        // A column-0 def after column-0 code returns to the top level, while n stays in A after
        // B's body ends.
        QTest::newRow("definitions after dedented code")
            << "class A:\n    class B:\n        def m(self):\n            pass\n    def n(self):\n        pass\n"
               "print(1)\ndef top():\n    pass\n"
            << "class A @0\n  class B @1\n    def m @2\n  def n @4\ndef top @7\n";
        QTest::newRow("tabs") << "class A:\n\tdef m(self):\n\t\tdef inner():\n\t\t\tpass\n"
                              << "class A @0\n  def m @1\n    def inner @2\n";
        // A leading tab reaches column 8, the same as eight blanks, so d is a sibling of T and not
        // its child.
        QTest::newRow("a tab is as wide as eight blanks")
            << "\tclass T:\n        def d():\n" << "class T @0\ndef d @1\n";
        // Indents are measured in columns with tabs to the next multiple of eight: "  \t" is 8,
        // "\t  " is 10 and "\t" is 8. So c nests under a, and b returns to a's level under top.
        QTest::newRow("blanks and tabs mixed")
            << "def top():\n  \tdef a():\n\t  def c():\n\tdef b():\n"
            << "def top @0\n  def a @1\n    def c @2\n  def b @3\n";
        QTest::newRow("decorators") << "@dataclass\nclass D:\n    @property\n    def p(self):\n        return 1\n"
                                    << "class D @1\n  def p @3\n";
        QTest::newRow("private names") << "class P:\n    def __init__(self):\n        pass\n    def _x(self):\n"
                                       << "class P @0\n  def __init__ @1\n  def _x @3\n";
        // A def inside a triple-quoted string is text; only the class after the closing quotes
        // counts.
        QTest::newRow("definition inside a string is text")
            << "x = \"\"\"\ndef fake():\n\"\"\"\nclass Real:\n" << "class Real @3\n";
        QTest::newRow("docstring with an example")
            << "def f():\n    '''Use it:\n\n    class C:\n        def m(self): ...\n    '''\n    def g():\n"
            << "def f @0\n  def g @6\n";
        // A column-0 class inside a method's return string neither starts an outline entry nor
        // ends class Real, so b stays Real's method.
        QTest::newRow("column 0 class inside a method's string ends no class")
            << "class Real:\n    def a(self):\n        return \"\"\"\nclass X:\n    def fake(self):\n\"\"\"\n"
               "    def b(self):\n"
            << "class Real @0\n  def a @1\n  def b @6\n";
        QTest::newRow("f-string and byte string")
            << "s = f'''{x}\ndef no():\n'''\nb = rb\"\"\"\\\"\"\"\nclass No:\n\"\"\"\ndef yes():\n"
            << "def yes @6\n";
        // Triple quotes inside a one-quote string or after a comment sign open nothing, and an
        // escaped quote does not close its string.
        QTest::newRow("quotes that open nothing")
            << "a = \"'''\"  # '''\ndef one():\n    x = '\"\"\"' + \"\\\"\"\ndef two():\n"
            << "def one @1\ndef two @3\n";
        QTest::newRow("string carried on by a backslash")
            << "s = 'one \\\ndef no(): \\\nend'\ndef yes():\n" << "def yes @3\n";
        QTest::newRow("triple string closed on its line")
            << "doc = \"\"\"one line\"\"\"\ndef f():\n" << "def f @1\n";
        // An unclosed one-quote string ends with its line, so the def on the next line is found.
        QTest::newRow("unclosed quote ends with its line") << "s = 'open\ndef f():\n" << "def f @1\n";
        // def and class count only as the first word after the indentation, not inside a line.
        QTest::newRow("definition text inside a line") << "s = \"def g(): pass\"\nprint('class X:')\n" << "";
        // The keyword has to be a whole word followed by blanks: define, xdef, undefined and
        // classify give nothing.
        QTest::newRow("look-alike words") << "define(x)\nxdef f(x):\nundefined = 1\nclassify(y)\n" << "";
        // The header has to carry the name's parenthesis or colon on its own line; a header
        // continued on the next line gives no entry.
        QTest::newRow("parenthesis on the next line") << "def f\n(x):\n    pass\nclass A\n(B):\n" << "";
        // async followed by blanks or a tab and then def counts as a def, with its own indent
        // deciding the nesting.
        QTest::newRow("async def") << "class A:\n    async  def co(self):\n    async\tdef t():\n"
                                   << "class A @0\n  def co @1\n  def t @2\n";
        // async with other statements, or glued to def, gives no entry.
        QTest::newRow("async without def") << "async with lock:\nasync for x in y:\nasyncdef f():\n"
                                           << "";
        // Blanks between the keyword, the name and the parenthesis or colon are not part of the
        // name.
        QTest::newRow("blanks inside the header") << "def  spaced  (a):\nclass   C   :\n"
                                                   << "def spaced @0\nclass C @1\n";
        QTest::newRow("letters beyond ASCII") << "class Über:\n    def grüß(self):\n" << "class Über @0\n  def grüß @1\n";
        QTest::newRow("CRLF line ends") << "class A:\r\n    def f(self):\r\n        pass\r\n"
                                        << "class A @0\n  def f @1\n";
        QTest::newRow("no final line end") << "def last():" << "def last @0\n";
        // Empty text yields no tree, and dumpOutline prints nothing for it.
        QTest::newRow("empty text") << "" << "";
    }

    void outline()
    {
        QFETCH(QString, text);
        QFETCH(QString, outline);
        // Every row uses the same name, which is safe only because init gives each row a fresh
        // parser and cache.
        QCOMPARE(dumpOutline(parser->parse(text, QStringLiteral("/t.py")), text), outline);
    }

    // A node's start counts every character of the text, carriage returns included. "class A:\r\n"
    // is 10 characters, so the method's line starts at offset 10, at its indentation and not at
    // the def keyword.
    void startsCountCarriageReturns()
    {
        const QString text = QStringLiteral("class A:\r\n    def f(self):\r\n");
        const Node *tree = parser->parse(text, QStringLiteral("/crlf.py"));
        QVERIFY(tree && tree->firstChild);
        QCOMPARE(tree->start, 0);
        QCOMPARE(tree->firstChild->start, 10);
    }

    // An empty file name is accepted. Only a double-underscore name counts as private: __init__
    // reports FunctionPrivate, while a single underscore gives plain Function.
    void kindsAndPictures()
    {
        const Node *tree = parser->parse(QStringLiteral("class C:\n    def __init__(self):\n    def _x(self):\n"),
                                         QString());
        QVERIFY(tree && tree->firstChild && tree->firstChild->next);
        const Node *init = tree->firstChild;
        const Node *single = init->next;
        QCOMPARE(parser->kindName(tree), QStringLiteral("Class"));
        QCOMPARE(parser->kindName(init), QStringLiteral("FunctionPrivate"));
        QCOMPARE(parser->kindName(single), QStringLiteral("Function"));
        QCOMPARE(parser->kindName(nullptr), QStringLiteral("None"));
        // The private kind lives only in kindName and pixmap; the node's own kind stays
        // Node::Function.
        QCOMPARE(init->kind, qint32(Node::Function));
        QVERIFY(parser->pixmap(tree) && !parser->pixmap(tree)->isNull());
        // Pictures are compared by pointer, so each kind is expected to have one shared pixmap
        // object.
        QVERIFY(parser->pixmap(init) != parser->pixmap(single));
        QVERIFY(parser->pixmap(tree) != parser->pixmap(single));
        QCOMPARE(parser->pixmap(nullptr), nullptr);
    }

    // reparsed fires once per real build and carries the name, while an unchanged text under the
    // same name returns the same tree pointer with no signal.
    void cacheAnswersUnchangedText()
    {
        QSignalSpy spy(parser, &PythonParser::reparsed);
        const QString text = QStringLiteral("def a():\n    pass\n");
        Node *first = parser->parse(text, QStringLiteral("/a.py"));
        QCOMPARE(parser->parse(text, QStringLiteral("/a.py")), first);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("/a.py"));
        // stored returns the cache's shared handle for a name, which points at the same tree parse
        // returned.
        QCOMPARE(parser->stored(QStringLiteral("/a.py")).data(), first);

        // The same text under another name is another entry.
        QVERIFY(parser->parse(text, QStringLiteral("/b.py")) != first);
        QCOMPARE(spy.size(), 2);
    }

    // Each name keeps only its newest text. Going a, b and back to a rebuilds every time, giving
    // three signals, and the last build still dumps a's outline.
    void cacheComparesOnlyTheNewestEntry()
    {
        QSignalSpy spy(parser, &PythonParser::reparsed);
        const QString a = QStringLiteral("def a():\n");
        const QString b = QStringLiteral("def b():\n");
        parser->parse(a, QStringLiteral("/n.py"));
        parser->parse(b, QStringLiteral("/n.py"));
        QCOMPARE(dumpOutline(parser->parse(a, QStringLiteral("/n.py")), a), QStringLiteral("def a @0\n"));
        QCOMPARE(spy.size(), 3);
    }

    // The checksum depends on line order, so two texts with the same lines swapped are different
    // entries and the second parse rebuilds.
    void swappedLinesAreANewText()
    {
        QSignalSpy spy(parser, &PythonParser::reparsed);
        const QString before = QStringLiteral("def a():\n    pass\ndef b():\n    pass\n");
        const QString after = QStringLiteral("def b():\n    pass\ndef a():\n    pass\n");
        // Written as a comparison with false so a failure prints both sides.
        QCOMPARE(PythonParser::textChecksum(before) == PythonParser::textChecksum(after), false);
        parser->parse(before, QStringLiteral("/s.py"));
        QCOMPARE(dumpOutline(parser->parse(after, QStringLiteral("/s.py")), after),
                 QStringLiteral("def b @0\ndef a @2\n"));
        QCOMPARE(spy.size(), 2);
    }

    // An empty name is stored and signalled under "Untitled", so passing that name explicitly
    // reaches the same entry.
    void untitledTextsShareOneKey()
    {
        QSignalSpy spy(parser, &PythonParser::reparsed);
        const QString one = QStringLiteral("def one():\n");
        const QString two = QStringLiteral("def two():\n");
        parser->parse(one, QString());
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Untitled"));
        parser->parse(one, QStringLiteral("Untitled"));
        QCOMPARE(spy.size(), 1);
        parser->parse(two, QString());
        // Going back to the first text after another one rebuilds, because the entry now holds the
        // second text.
        parser->parse(one, QString());
        QCOMPARE(spy.size(), 3);
    }

    // Text with no definitions gives a null tree, yet it is still cached: the second parse emits
    // nothing.
    void textWithoutDefinitions()
    {
        QSignalSpy spy(parser, &PythonParser::reparsed);
        QCOMPARE(parser->parse(QStringLiteral("x = 1\n"), QStringLiteral("/x.py")), nullptr);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(parser->parse(QStringLiteral("x = 1\n"), QStringLiteral("/x.py")), nullptr);
        QCOMPARE(spy.size(), 1);
    }

    // reparsed is emitted after the new entry is stored. A receiver can read it through stored,
    // and a parse of the same text from inside the receiver returns that tree without building
    // again.
    void receiverGetsTheStoredOutline()
    {
        const QString text = QStringLiteral("class R:\n");
        Node *seen = nullptr;
        Node *again = nullptr;
        // The lambda captures locals by reference; this holds because the signal arrives
        // synchronously during the parse call below.
        connect(parser, &PythonParser::reparsed, this, [&](const QString &name) {
            seen = parser->stored(name).data();
            again = parser->parse(text, name);
        });
        Node *tree = parser->parse(text, QStringLiteral("/r.py"));
        QVERIFY(tree);
        QCOMPARE(seen, tree);
        QCOMPARE(again, tree);
    }

    // parseShared hands out a shared Outline. Replacing the entry for /h.py with other text leaves
    // the held tree alive and unchanged.
    void heldOutlineOutlivesItsEntry()
    {
        const QString text = QStringLiteral("class H:\n    def m(self):\n");
        const PythonParser::Outline held = parser->parseShared(text, QStringLiteral("/h.py"));
        parser->parse(QStringLiteral("def other():\n"), QStringLiteral("/h.py"));
        QCOMPARE(dumpOutline(held.data(), text), QStringLiteral("class H @0\n  def m @1\n"));
    }

    // After cacheNames further names are added, /0.py is out of the cache. Asking for it again
    // builds a new tree, while the handle taken earlier still reads correctly.
    void cacheIsBounded()
    {
        const QString text = QStringLiteral("def f():\n");
        const PythonParser::Outline first = parser->parseShared(text, QStringLiteral("/0.py"));
        // The loop adds names 1 to cacheNames, so cacheNames + 1 names have been parsed in all.
        for (int i = 1; i <= PythonParser::cacheNames; ++i)
            parser->parse(text, QStringLiteral("/%1.py").arg(i));
        // The oldest name dropped out and is built anew; the held outline is intact.
        QSignalSpy spy(parser, &PythonParser::reparsed);
        Node *again = parser->parse(text, QStringLiteral("/0.py"));
        QCOMPARE(spy.size(), 1);
        QVERIFY(again != first.data());
        QCOMPARE(dumpOutline(first.data(), text), QStringLiteral("def f @0\n"));
        // The newest names are still answered from the cache.
        parser->parse(text, QStringLiteral("/%1.py").arg(PythonParser::cacheNames));
        QCOMPARE(spy.size(), 1);
    }

    // Each row holds the bytes on disk, the text readSource gives the editor and the expected
    // outline, whose lines refer to that editor text.
    void parseFileGivesOffsetsIntoTheEditorText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("editorText");
        QTest::addColumn<QString>("outline");

        QTest::newRow("UTF-8 with CRLF and tabs")
            << QByteArray("# \xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\nclass \xc3\x84:\r\n\tdef m(self):\r\n\t\tpass\r\n")
            << QString::fromUtf8("# \xc3\xa9t\xc3\xa9 \xe2\x82\xac\nclass \xc3\x84:\n\tdef m(self):\n\t\tpass")
            << QString::fromUtf8("class \xc3\x84 @1\n  def m @2\n");
        // Bytes that are not valid UTF-8 are read as Latin-1, as the expected editor text shows.
        QTest::newRow("Latin-1") << QByteArray("# caf\xe9\nclass L:\n    def m(self):\n")
                                 << QString::fromLatin1("# caf\xe9\nclass L:\n    def m(self):")
                                 << QStringLiteral("class L @1\n  def m @2\n");
        // The byte order mark is not part of the editor text, so def f starts at offset 0.
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf" "def f():\n")
                                         << QStringLiteral("def f():") << QStringLiteral("def f @0\n");
    }

    // parseFile caches under the file path, keyed by the text readSource produced, not by the raw
    // bytes.
    void parseFileGivesOffsetsIntoTheEditorText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, editorText);
        QFETCH(QString, outline);
        const QString path = writeFile(QStringLiteral("f.py"), bytes);
        QCOMPARE(PythonParser::readSource(path), editorText);

        QSignalSpy spy(parser, &PythonParser::reparsed);
        Node *tree = parser->parseFile(path);
        QCOMPARE(dumpOutline(tree, editorText), outline);
        // The editor's text of the same file is the same entry.
        QCOMPARE(parser->parse(editorText, path), tree);
        QCOMPARE(spy.size(), 1);
    }

    // The class browser parses an editor's lines as they stand; the outline, its
    // offsets and lines and its cache entry must be those of the editor's text.
    void editorLinesParseAsTheEditorText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("outline");

        QTest::newRow("CRLF, tabs and letters beyond ASCII")
            << QByteArray("# \xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\nclass \xc3\x84(\xc3\x9f):\r\n\tdef m(self):\r\n\t\tpass\r\n"
                          "\r\n\tdef n(self):\r\n")
            << QString::fromUtf8("class \xc3\x84 @1 (\xc3\x9f)\n  def m @2\n  def n @5\n");
        QTest::newRow("empty last line") << QByteArray("class A:\n    def f(self):\n        pass\n\n")
                                         << QStringLiteral("class A @0\n  def f @1\n");
        QTest::newRow("no final line break") << QByteArray("x = 1\n\ndef last():")
                                             << QStringLiteral("def last @2\n");
        // Blank lines only give no outline, so the expected dump is empty.
        QTest::newRow("blank lines only") << QByteArray("\n\n\n") << QString();
        QTest::newRow("lone CR line ends") << QByteArray("class A:\r    def f(self):\r        pass\r")
                                           << QStringLiteral("class A @0\n  def f @1\n");
        // A lone CR ends a line among LF lines too, as Python reads it and the editor shows it.
        QTest::newRow("mixed line ends") << QByteArray("class A:\r\n    def f(self):\r\rclass B:\n\r")
                                         << QStringLiteral("class A @0\n  def f @1\nclass B @3\n");
        // One line is longer than the block the checksum works in, which checks that line-wise and
        // whole-text hashing agree across a block boundary.
        QTest::newRow("line longer than a hash block")
            << QByteArray("s = '" + QByteArray(9000, 'x') + "'\nclass Long:\n    def m(self):\n")
            << QStringLiteral("class Long @1\n  def m @2\n");
    }

    // Loads the bytes into a real editor and reads them back line by line. The outline from the
    // lines must match the editor's joined text in dump, offsets and lines, and also in checksum
    // and cache entry.
    void editorLinesParseAsTheEditorText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, outline);
        const QString path = writeFile(QStringLiteral("editor.py"), bytes);
        ravo::ZWEditor editor(nullptr, "ZWEditor");
        QVERIFY(editor.load(path));
        const QString text = editor.text();
        // A LineSource is a callable given a LineReader; here it hands the reader to the editor,
        // which calls it once per line.
        const PythonParser::LineSource lines = [&editor](const PythonParser::LineReader &read) {
            editor.readLines(read);
        };

        QSignalSpy spy(parser, &PythonParser::reparsed);
        const PythonParser::Outline fromLines = parser->parseLines(lines, path);
        QCOMPARE(dumpOutline(fromLines.data(), text), outline);
        // The joined text goes under another name, so it is built separately and its positions can
        // be compared with the line-wise tree.
        QCOMPARE(dumpOutline(parser->parse(text, QStringLiteral("/joined.py")), text), outline);
        QCOMPARE(positions(fromLines.data()), positions(parser->stored(QStringLiteral("/joined.py")).data()));
        // Equal checksums are what let the text, the lines and the file share one cache entry.
        QCOMPARE(PythonParser::linesChecksum(lines), PythonParser::textChecksum(text));
        // The joined text, the lines again and the file on disk are the same entry.
        QCOMPARE(parser->parse(text, path), fromLines.data());
        QCOMPARE(parser->parseLines(lines, path), fromLines);
        QCOMPARE(parser->parseFile(path), fromLines.data());
        // Two builds in total: one for the lines under the path and one for /joined.py. The later
        // parse, parseLines and parseFile calls on the path are all hits.
        QCOMPARE(spy.size(), 2);
    }

    // Lines as Python counts them: a file mixing LF, CRLF and lone CRs has, read from
    // its file, from its text and by its lines, the definitions ast finds, on ast's
    // lines.
    void linesAsPythonCountsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone CRs among LFs")
            << QByteArray("class A:\n    def f(self):\r        pass\n    def g(self): pass\rdef h():\r\n    pass\n"
                          "class B:\r    def y(self):\n        return 1\rz = 1\ndef w():\n    pass\n");
        QTest::newRow("CRLFs, a last CR") << QByteArray("class A:\r\n\r\n    def f(self): pass\r\ndef g(): pass\r");
        QTest::newRow("a CR before a CRLF") << QByteArray("class A:\r\r\n    def f(self): pass\r\ndef g(): pass\n");
        QTest::newRow("CRs only") << QByteArray("class A:\r    def f(self): pass\r\rdef g(): pass\r");
        QTest::newRow("a CR in a string over lines")
            << QByteArray("s = '''\rdef inside():\r'''\rdef after():\r\n    pass\n");
        QTest::newRow("a CR ends a quoted string's line")
            << QByteArray("s = 'a\\\rdef inside():'\rdef after():\n    pass\n");
    }

    // Runs the system python3 at /usr/bin/python3 with ast on the same file and prints each class,
    // def and async def as a zero-based line and a name. The parser's three ways in must each find
    // exactly that set.
    void linesAsPythonCountsThem()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(QStringLiteral("lines.py"), bytes);
        QProcess ast;
        // The file is opened in binary mode so Python applies its own line-end rules to the raw
        // bytes.
        ast.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import ast, sys\n"
                                  "tree = ast.parse(open(sys.argv[1], 'rb').read())\n"
                                  "for node in ast.walk(tree):\n"
                                  "    if isinstance(node, (ast.ClassDef, ast.FunctionDef, ast.AsyncFunctionDef)):\n"
                                  "        print(node.lineno - 1, node.name)\n"),
                   path});
        // waitForFinished also returns false when the process never started, so a missing python3
        // fails the test rather than skipping it.
        QVERIFY(ast.waitForFinished(30000));
        QCOMPARE(ast.exitCode(), 0);
        QStringList expected = QString::fromUtf8(ast.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        std::sort(expected.begin(), expected.end());
        // Guards against an empty Python output matching an empty outline and passing silently.
        QVERIFY(!expected.isEmpty());

        const QString text = QString::fromUtf8(bytes);
        // Splits on LF only, so lone CRs stay inside the lines given to parseLines, and the parser
        // has to end lines at them itself.
        const QStringList lines = text.split(u'\n');
        const QList<PythonParser::Outline> roads = {
            parser->parseFileShared(path), parser->parseShared(text, QStringLiteral("/whole.py")),
            parser->parseLines(
                [&lines](const PythonParser::LineReader &read) {
                    for (const QString &line : lines)
                        read(line);
                },
                QStringLiteral("/lines.py"))};
        for (const PythonParser::Outline &outline : roads) {
            QStringList found;
            QList<const Node *> nodes{outline.data()};
            // An explicit stack instead of recursion; the order does not matter because both lists
            // are sorted before comparing.
            while (!nodes.isEmpty()) {
                const Node *node = nodes.takeLast();
                if (!node)
                    continue;
                found.append(QString::number(node->line) + QLatin1Char(' ') + node->name);
                // Null links are pushed too and skipped when popped, which also covers an outline
                // that is null as a whole.
                nodes << node->next << node->firstChild;
            }
            std::sort(found.begin(), found.end());
            QCOMPARE(found, expected);
        }
    }

    // held is captured by reference, so each call of the LineSource reads the list as it is now.
    // Editing held between calls changes the text without changing the source object.
    void changedLineIsANewText()
    {
        QStringList held{QStringLiteral("class A:"), QStringLiteral("    def ab(self):"), QStringLiteral("        pass")};
        const PythonParser::LineSource lines = [&held](const PythonParser::LineReader &read) {
            // std::as_const keeps the range-for over the non-const list from detaching it.
            for (const QString &line : std::as_const(held))
                read(line);
        };
        const QString name = QStringLiteral("/held.py");
        QSignalSpy spy(parser, &PythonParser::reparsed);
        const PythonParser::Outline first = parser->parseLines(lines, name);
        QCOMPARE(parser->parseLines(lines, name), first);
        QCOMPARE(spy.size(), 1);

        // One character of one line, its length kept.
        held[1] = QStringLiteral("    def ac(self):");
        const PythonParser::Outline changed = parser->parseLines(lines, name);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(changed->firstChild->name, QStringLiteral("ac"));
        QCOMPARE(parser->parseLines(lines, name), changed);
        QCOMPARE(spy.size(), 2);

        // The same characters with a line break moved are another text.
        held = QStringList{QStringLiteral("class A:"), QStringLiteral("    def ac(self):       "), QStringLiteral(" pass")};
        parser->parseLines(lines, name);
        QCOMPARE(spy.size(), 3);
    }

    void checksumOfLinesIsThatOfTheirText_data()
    {
        QTest::addColumn<QString>("text");
        // 4096 characters, matched against the block size the checksum is tested across in the
        // rows below.
        const QString block(4096, QLatin1Char('b'));
        QTest::newRow("empty") << QString();
        QTest::newRow("one line end") << QStringLiteral("\n");
        QTest::newRow("short lines") << QStringLiteral("a\nbc\n\ndef f():");
        QTest::newRow("a line of one block") << block;
        QTest::newRow("lines across blocks")
            << QString(4095, QLatin1Char('a')) + QLatin1Char('\n') + block + block + QLatin1Char('\n') + block;
        QTest::newRow("long line after a short one") << QStringLiteral("x\n") + QString(9000, QLatin1Char('c'));
    }

    // Splitting on LF drops the line ends. The line-wise checksum must still equal the whole-text
    // one, so breaks count as LF between lines, and empty text counts as one empty line.
    void checksumOfLinesIsThatOfTheirText()
    {
        QFETCH(QString, text);
        const QStringList split = text.split(QLatin1Char('\n'));
        const quint64 fromLines = PythonParser::linesChecksum([&split](const PythonParser::LineReader &read) {
            for (const QString &line : split)
                read(line);
        });
        QCOMPARE(fromLines, PythonParser::textChecksum(text));
        // A trailing LF adds an empty line and must change the checksum, as must a character added
        // in front.
        QVERIFY(PythonParser::textChecksum(text) != PythonParser::textChecksum(text + QLatin1Char('\n')));
        QVERIFY(PythonParser::textChecksum(text) != PythonParser::textChecksum(QLatin1Char('z') + text));
    }

    // A missing file is parsed as empty text under its path: null tree, one signal, then a cache
    // hit for empty text under that path.
    void unreadableFileParsesAsEmptyText()
    {
        QSignalSpy spy(parser, &PythonParser::reparsed);
        const QString missing = dir.filePath(QStringLiteral("missing.py"));
        QCOMPARE(parser->parseFile(missing), nullptr);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(parser->parse(QString(), missing), nullptr);
        QCOMPARE(spy.size(), 1);
    }

    // Rows give an operation, a and b, a text and the expected result. For "line" and "column" a
    // is an offset; for "offset" a is the column and b the line, as the rows bear out.
    void conversions_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");

        const QString text = QStringLiteral("ab\ncd\n\nef");
        QTest::newRow("line of first char") << "line" << 0 << 0 << text << 0;
        // The newline at the offset belongs to the next line: in "ab\ncd\n\nef" offset 2 is the
        // first LF, so the line is 1.
        QTest::newRow("line counts the newline at the offset") << "line" << 2 << 0 << text << 1;
        QTest::newRow("line of second line") << "line" << 3 << 0 << text << 1;
        QTest::newRow("line of negative offset") << "line" << -5 << 0 << text << 0;
        QTest::newRow("line past the end") << "line" << 100 << 0 << text << 3;
        // Counting stops at a zero character. In "a\nb", zero, "\nc\n", offset 6 sees only the LF
        // at 1, so the line is 1.
        QTest::newRow("line stops at a zero character")
            << "line" << 6 << 0 << QStringLiteral("a\nb") + QChar(0) + QStringLiteral("\nc\n") << 1;
        QTest::newRow("line of the last character") << "line" << 8 << 0 << text << 3;
        QTest::newRow("line of an empty line's newline") << "line" << 6 << 0 << text << 3;
        QTest::newRow("line of the newline before a zero character")
            << "line" << 1 << 0 << QStringLiteral("a\n") + QChar(0) << 1;
        QTest::newRow("line at a zero character on a later line")
            << "line" << 9 << 0 << QStringLiteral("ab\ncd\nx") + QChar(0) + QStringLiteral("\n\n") << 2;
        QTest::newRow("line past a text ending in a newline") << "line" << 50 << 0 << QStringLiteral("a\n") << 1;
        QTest::newRow("line in an empty text") << "line" << 0 << 0 << QString() << 0;
        QTest::newRow("column at line start") << "column" << 3 << 0 << text << 0;
        QTest::newRow("column inside a line") << "column" << 4 << 0 << text << 1;
        // Offset 5 is the LF after "cd"; it starts the next line, so its column is 0.
        QTest::newRow("column on a newline") << "column" << 5 << 0 << text << 0;
        QTest::newRow("column on the first line") << "column" << 1 << 0 << text << 1;
        QTest::newRow("column of negative offset") << "column" << -3 << 0 << text << 0;
        QTest::newRow("offset of line above the text") << "offset" << 0 << -1 << text << 0;
        QTest::newRow("offset of line past the end") << "offset" << 0 << 4 << text << 7;
        QTest::newRow("offset of an empty line") << "offset" << 5 << 2 << text << 6;
        // A column past the line's end clamps to the line's end, offset 2 in "ab\ncd".
        QTest::newRow("offset clamps the column") << "offset" << 100 << 0 << QStringLiteral("ab\ncd") << 2;
        QTest::newRow("offset inside a line") << "offset" << 1 << 1 << text << 4;
        QTest::newRow("offset of the empty line after a final newline") << "offset" << 2 << 9 << QStringLiteral("ab\n") << 3;
        QTest::newRow("offset in an empty text") << "offset" << 3 << 3 << QString() << 0;
    }

    // Line and offset conversions are checked both on the text and on its LF-split lines, which
    // must agree; column is checked on the text only.
    void conversions()
    {
        QFETCH(QString, operation);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, text);
        QFETCH(int, expected);
        // The text's lines, as an editor hands them out, count the same.
        const QStringList split = text.split(QLatin1Char('\n'));
        const Parser::LineSource lines = [&split](const Parser::LineReader &read) {
            for (const QString &line : split)
                read(line);
        };
        if (operation == QLatin1String("line")) {
            QCOMPARE(Parser::lineOfOffset(a, text), expected);
            QCOMPARE(Parser::lineOfOffset(a, lines), expected);
        } else if (operation == QLatin1String("column")) {
            QCOMPARE(Parser::columnOfOffset(a, text), expected);
        } else {
            QCOMPARE(Parser::offsetOfPosition(a, b, text), expected);
            QCOMPARE(Parser::offsetOfPosition(a, b, lines), expected);
        }
    }

    // 200000 top-level defs form one sibling chain of that length; counting them confirms the
    // whole chain was built.
    void longModuleFreesWithoutDeepRecursion()
    {
        QString text;
        for (int i = 0; i < 200000; ++i)
            text += QStringLiteral("def f%1():\n    pass\n").arg(i);
        Node *tree = parser->parse(text, QStringLiteral("/long.py"));
        int count = 0;
        for (const Node *node = tree; node; node = node->next)
            ++count;
        // The parse of empty text that follows replaces the entry and frees this long chain; the
        // test passes only if that free completes.
        QCOMPARE(count, 200000);
        // Replacing the entry frees the outline of 200000 siblings.
        parser->parse(QString(), QStringLiteral("/long.py"));
    }
};

NB_TEST_MAIN(TestPythonParser)
#include "tst_pythonparser.moc"
