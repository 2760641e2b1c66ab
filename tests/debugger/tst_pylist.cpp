/*
 * Checks the text helpers of the debugger protocol: pyListString writes a list of strings as a
 * one-line list literal, parsePyList reads such a literal back, splitArguments splits a command
 * line into words, and pyTypeName names a type code. The writer rows read their literal back as
 * well, and two more tests build on that round trip: hostile names must come out as printable text
 * that reads back unchanged, and random input must never crash the reader, while whatever it reads
 * must come back the same after a write and a second read.
 */
#include "tests/common/testmain.h"

#include "debugger/nbpytypes.h"
#include "debugger/pylist.h"
#include "tests/debugger/hostilenames.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace ravo;

class TestPyList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writer_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("literal");
        QTest::newRow("empty list") << QStringList() << QStringLiteral("[]");
        QTest::newRow("empty item") << QStringList{QString()} << QStringLiteral("['']");
        // An item with a single quote and no double quote is put in double quotes, so it needs no
        // escape.
        QTest::newRow("single quote takes double quotes")
            << QStringList{QStringLiteral("a.py"), QStringLiteral("it's")} << QStringLiteral("['a.py', \"it's\"]");
        // With both kinds of quote present it keeps single quotes and escapes the backslash and
        // the single quote, leaving the double quote as it is.
        QTest::newRow("both quotes and a backslash")
            << QStringList{QStringLiteral("a\\b'c\"d")} << QStringLiteral("['a\\\\b\\'c\"d']");
        // A double quote alone needs neither double quotes around the item nor an escape.
        QTest::newRow("double quote only") << QStringList{QStringLiteral("say \"hi\"")}
                                           << QStringLiteral("['say \"hi\"']");
        QTest::newRow("control characters escaped, other text kept")
            << QStringList{QStringLiteral("tab\there, é\n\r\x1b\u0085\u2028")}
            << QStringLiteral("['tab\\there, é\\n\\r\\x1b\\x85\\u2028']");
    }
    void writer()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, literal);
        QCOMPARE(pyListString(items), literal);
        // What the writer makes, the reader takes back.
        if (!items.isEmpty())
            QCOMPARE(parsePyList(literal), items);
    }

    void reader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // The bare token 12 is read as text, like any quoted item.
        QTest::newRow("quotes, bare token and escapes")
            << QStringLiteral("['a', \"b'c\", 12, 'd\\\\e']")
            << QStringList{QStringLiteral("a"), QStringLiteral("b'c"), QStringLiteral("12"), QStringLiteral("d\\e")};
        // An escape the reader does not know, or one with too few hex digits, keeps its backslash
        // and is taken as plain text.
        QTest::newRow("unknown escape keeps its backslash")
            << QStringLiteral("['d\\e', '\\q', 'bad \\x4g', 'short \\u12']")
            << QStringList{QStringLiteral("d\\e"), QStringLiteral("\\q"), QStringLiteral("bad \\x4g"),
                           QStringLiteral("short \\u12")};
        QTest::newRow("repr's escapes")
            << QStringLiteral("['a\\nb\\r\\t', '\\x1b\\xe9', '\\u2028\\udc80', '\\U0001f600']")
            << QStringList{QStringLiteral("a\nb\r\t"), QStringLiteral("\x1bé"),
                           QStringLiteral("\u2028") + QChar(0xdc80), QStringLiteral("😀")};
        QTest::newRow("escaped quotes") << QStringLiteral("['it\\'s', \"say \\\"x\\\"\"]")
                                        << QStringList{QStringLiteral("it's"), QStringLiteral("say \"x\"")};
        QTest::newRow("empty list") << QStringLiteral("[]") << QStringList();
        QTest::newRow("white space before the list") << QStringLiteral("  \t['x']") << QStringList{QStringLiteral("x")};
        // Any text before the bracket other than white space means no list.
        QTest::newRow("not a list") << QStringLiteral("x['a']") << QStringList();
        // Empty or white text reads as one empty item, unlike "[]", which reads as no items.
        QTest::newRow("empty text") << QString() << QStringList{QString()};
        QTest::newRow("all white") << QStringLiteral("   ") << QStringList{QString()};
        // Unfinished input gives what has been read so far; a trailing comma adds no empty item.
        QTest::newRow("unfinished quoted item") << QStringLiteral("['a', 'bc") << QStringList{QStringLiteral("a"), QStringLiteral("bc")};
        QTest::newRow("unfinished bare token") << QStringLiteral("[1, 23") << QStringList{QStringLiteral("1"), QStringLiteral("23")};
        QTest::newRow("unfinished after a comma") << QStringLiteral("['a', ") << QStringList{QStringLiteral("a")};
        // The first ] ends the list, and [ within a bare token is plain text, so 3 is never
        // reached.
        QTest::newRow("brackets do not nest") << QStringLiteral("[[1, 2], 3]")
                                              << QStringList{QStringLiteral("[1"), QStringLiteral("2")};
        QTest::newRow("bare token ends at bracket") << QStringLiteral("[7]") << QStringList{QStringLiteral("7")};
        // A quote inside a bare token belongs to it, while white space ends it.
        QTest::newRow("quote inside bare token") << QStringLiteral("[a'b c]")
                                                 << QStringList{QStringLiteral("a'b"), QStringLiteral("c")};
        QTest::newRow("empty quoted items") << QStringLiteral("['', \"\"]") << QStringList{QString(""), QString("")};
        // Only the first list is read; the text after it is ignored.
        QTest::newRow("text after the list") << QStringLiteral("['a'] ['b']") << QStringList{QStringLiteral("a")};
    }
    void reader()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(parsePyList(text), items);
    }

    // Names that must reach the interpreter as they are: the literal is one line of
    // printable text, and reads back as the name.
    void hostileNames_data() { HostileNames::addRows(true); }
    void hostileNames()
    {
        QFETCH(QString, name);
        const QString literal = pyListString({name, name});
        for (qsizetype i = 0; i < literal.size(); ++i) {
            // A high surrogate followed by a low one is one character pair, printable as a whole,
            // and the step below skips its low half.
            const bool pair = literal.at(i).isHighSurrogate() && literal.at(i + 1).isLowSurrogate();
            QVERIFY2(literal.at(i).isPrint() || pair, qPrintable(literal));
            i += pair ? 1 : 0;
        }
        QCOMPARE(parsePyList(literal), (QStringList{name, name}));
    }

    // Random bytes and random mixes of the list's own characters never crash the
    // reader, and whatever it reads survives a round through the writer.
    void readerFuzz()
    {
        // A fixed seed, so a failure repeats with the same inputs.
        QRandomGenerator random(20261214);
        // The list's own characters plus a few letters; sizeof minus one leaves out the closing
        // zero.
        static const char alphabet[] = "[]'\"\\, \t\nab1";
        QElapsedTimer timer;
        timer.start();
        int rounds = 0;
        // The loop runs for at least 3 seconds and at least 1000 rounds, whichever ends later.
        while (timer.elapsed() < 3000 || rounds < 1000) {
            const int length = int(random.bounded(64));
            QByteArray bytes(length, '\0');
            for (char &byte : bytes)
                byte = (random.bounded(2) == 0) ? char(random.bounded(256))
                                                : alphabet[random.bounded(int(sizeof(alphabet) - 1))];
            // Odd rounds read the bytes as Latin-1 and even rounds as UTF-8, so broken UTF-8
            // reaches the reader as well.
            const QString text = (rounds % 2) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
            const QStringList items = parsePyList(text);
            QCOMPARE(parsePyList(pyListString(items)), items.isEmpty() ? QStringList() : items);
            // The same text goes through splitArguments only to show that it does not crash; its
            // result is not checked.
            splitArguments(text);
            ++rounds;
        }
    }

    void arguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // Single or double quotes group words and are dropped, "" gives an empty word, and a quote
        // inside a bare word stays.
        QTest::newRow("bare, quoted group, empty group, inner quote")
            << QStringLiteral("one 'two three' \"\" fo\"ur")
            << QStringList{QStringLiteral("one"), QStringLiteral("two three"), QString(""), QStringLiteral("fo\"ur")};
        // An unclosed quote runs to the end of the text.
        QTest::newRow("unclosed single quote") << QStringLiteral("'abc def") << QStringList{QStringLiteral("abc def")};
        // A closing quote ends the word, so the text right after it starts a new word.
        QTest::newRow("quoted word runs into text")
            << QStringLiteral("'a'b") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("white space only") << QStringLiteral(" \t ") << QStringList();
        QTest::newRow("empty") << QString() << QStringList();
        // A backslash is no escape: it stays, and the blank after it still splits.
        QTest::newRow("no escapes") << QStringLiteral("a\\ b") << QStringList{QStringLiteral("a\\"), QStringLiteral("b")};
    }
    void arguments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(splitArguments(text), words);
    }

    void typeNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << QStringLiteral("Unknown");
        QTest::newRow("1") << 1 << QStringLiteral("None");
        QTest::newRow("3") << 3 << QStringLiteral("Integer");
        QTest::newRow("11") << 11 << QStringLiteral("Dictionary");
        QTest::newRow("15") << 15 << QStringLiteral("Class instance");
        QTest::newRow("20") << 20 << QStringLiteral("X range");
        QTest::newRow("26") << 26 << QStringLiteral("Other");
        QTest::newRow("27") << 27 << QStringLiteral("Unknown");
        // -1 becomes a very large unsigned value at the call, and like 0 and 27 it is named
        // Unknown.
        QTest::newRow("-1") << -1 << QStringLiteral("Unknown");
    }
    void typeNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(pyTypeName(unsigned(code)), name);
    }
};

NB_TEST_MAIN(TestPyList)
#include "tst_pylist.moc"
