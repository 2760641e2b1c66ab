#include "tests/common/testmain.h"

#include "zwwidgets/highlightbuiltins.h"
#include "zwwidgets/highlightitem.h"
#include "zwwidgets/highlightsimplepattern.h"

#include <QDomDocument>
#include <QDomElement>

using namespace zwwidgets;

namespace {

// Texts that meet the simple forms' edges: every ASCII character, classes running into
// characters outside ASCII (letters, digits and spaces that the regular expression
// counts too), surrogate pairs and code as it is written.
QStringList corpus()
{
    QString ascii;
    for (char16_t c = 1; c < 128; ++c)
        ascii += QChar(c);
    return {
        ascii,
        QStringLiteral("import os, sys\t# comment"),
        QStringLiteral("from . import x"),
        QStringLiteral("def f(a, b=1.5e3, *args): return \"s\\\"t\" + '''q''' + 0x1F"),
        QStringLiteral("class K(QWidget):\x0b\x0c\r"),
        QStringLiteral("  self.value = [1, 2, 3]  ## note"),
        QString::fromUtf8("caf\xc3\xa9 na\xc3\xafve \xce\xb1\xce\xb2 \xd9\xa0\xd9\xa1 x\xc2\xa0y"
                          "\xe2\x80\x83z \xc2\x85 int\xc2\xb2 _\xf0\x9d\x90\x80_ \xe2\x84\xaa"),
        QString::fromUtf8("\xc3\xa9\xc3\xa9 \xd9\xa3 import\xc2\xa0x def\xe2\x80\x83y"),
        QStringLiteral("<tag attr=\"v\">&amp;</tag> $var @dec -> ::scope ~x ^y |z"),
        QStringLiteral("x = 1.5e+3L + .5f + 0x1fU + 017l + 42u + 3. + a[1](2){3}.b:c"),
        QString::fromUtf8("s = \"\xc3\xa9\\\"\xf0\x9d\x90\x80\" + '\xd9\xa0' # \xe2\x80\xa8 end"),
    };
}

// What compiling a rule does to its source (unless it searches with "until").
QString anchored(const QString &source)
{
    return QLatin1String("(*NO_START_OPT)^(?:") + source + QLatin1Char(')');
}

} // namespace

class TestHighlightSimplePattern : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every plain rule of every built-in definition, matched at every position of the
    // corpus, gives what the regular expression alone gives.
    void matchesTheEngine()
    {
        const QStringList texts = corpus();
        int simpleRules = 0;
        for (const QString &key : builtinHighlightKeys()) {
            QDomDocument document;
            QVERIFY(document.setContent(builtinHighlight(qPrintable(key))));
            const QDomNodeList rules = document.elementsByTagName(QStringLiteral("citem"));
            for (int r = 0; r < rules.size(); ++r) {
                const QDomElement rule = rules.at(r).toElement();
                const QString mode = rule.attribute(QStringLiteral("mode"));
                if (mode.contains(QLatin1String("until")))
                    continue;
                const QString source = rule.attribute(QStringLiteral("regexp"));
                const bool caseSensitive = !mode.contains(QLatin1String("noCaseSensitive"));
                const bool minimal = mode.contains(QLatin1String("minimal"));
                const HighlightItem engine(anchored(source), caseSensitive, minimal);
                HighlightItem simple(anchored(source), caseSensitive, minimal);
                simple.setSimpleSource(source);
                if (HighlightSimplePattern::parse(source, caseSensitive, minimal))
                    ++simpleRules;
                for (const QString &text : texts) {
                    for (qsizetype pos = 0; pos <= text.size(); ++pos) {
                        const QStringView rest = QStringView(text).mid(pos);
                        if (simple.match(rest) != engine.match(rest))
                            QFAIL(qPrintable(QStringLiteral("%1: \"%2\" at %3 of \"%4\": %5, engine %6")
                                                 .arg(key, source).arg(pos).arg(text)
                                                 .arg(simple.match(rest)).arg(engine.match(rest))));
                    }
                }
            }
        }
        // The built-in definitions do use the simple forms.
        QVERIFY(simpleRules > 0);
    }

    // A string in quotes with backslash escapes, in both ways the definitions write it
    // and with each of its ends (the closing quote or the line's end, the closing quote
    // alone, a backslash ending the line), gives the engine's match at every position of
    // texts with escapes at their edges: before the end, before a quote, before a
    // character ending a line, before a surrogate pair.
    void quotedStringMatchesTheEngine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("runs between escapes") << "\"[^\"\\\\]*(?:\\\\.[^\"\\\\]*)*\"?";
        QTest::newRow("one character at a time") << "'(?:[^'\\\\]|\\\\.)*'?";
        QTest::newRow("closed") << "\"[^\"\\\\]*(?:\\\\.[^\"\\\\]*)*\"";
        QTest::newRow("closed, one character at a time") << "'(?:[^'\\\\]|\\\\.)*'";
        QTest::newRow("continued") << "'[^'\\\\]*(?:\\\\.[^'\\\\]*)*\\\\$";
        QTest::newRow("continued, one character at a time") << "\"(?:[^\"\\\\]|\\\\.)*\\\\$";
    }
    void quotedStringMatchesTheEngine()
    {
        QFETCH(QString, source);
        QVERIFY(HighlightSimplePattern::parse(source, true, false));
        QVERIFY(!HighlightSimplePattern::parse(source, true, true));
        const HighlightItem engine(anchored(source), true, false);
        HighlightItem simple(anchored(source), true, false);
        simple.setSimpleSource(source);
        QStringList texts = corpus();
        texts << QStringLiteral("\"a\\\"b\" 'c\\'d' \"e\\\\\" 'f\\\\' \"g\\") << QStringLiteral("'x\\")
              << QStringLiteral("\"a\\\\\\") << QStringLiteral("'\\") << QStringLiteral("\"")
              << QStringLiteral("\"a\\\nb\" 'a\\\rb' \"\\\x0b\" '\\\x0c' \"\\\x85\"")
              << QString::fromUtf8("\"a\\\xe2\x80\xa8\" 'b\\\xe2\x80\xa9' \"\\\xf0\x9d\x90\x80\" '\\\xc3\xa9'")
              << QStringLiteral("\"\"\"x\"\"\" '''y''' \"\\\\\\\"\" '\\\\\\\\'");
        for (const QString &text : std::as_const(texts)) {
            for (qsizetype pos = 0; pos <= text.size(); ++pos) {
                const QStringView rest = QStringView(text).mid(pos);
                qsizetype reach = -1;
                const int n = simple.match(rest, &reach);
                QVERIFY2(n == engine.match(rest),
                         qPrintable(QStringLiteral("at %1 of \"%2\"").arg(pos).arg(text)));
                // What decided it is what the engine needs to give the same.
                if (reach <= rest.size())
                    QCOMPARE(engine.match(rest.first(reach)), n);
            }
        }
    }

    // Shapes where a match without backtracking, case folding or minimal repetition could
    // differ from the engine's are left to the engine.
    void leavesOtherShapes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("minimal");
        QTest::addColumn<bool>("simple");
        QTest::newRow("word run") << "\\w+" << true << false << true;
        QTest::newRow("literal and space") << "import\\s" << true << false << true;
        QTest::newRow("escaped punctuation") << "\\#\\(" << true << false << true;
        QTest::newRow("digits after words") << "\\w+\\d" << true << false << false;
        QTest::newRow("word after words") << "\\w+\\w" << true << false << false;
        QTest::newRow("letter after words") << "\\w+x" << true << false << false;
        QTest::newRow("number") << "\\d*\\.\\d+[eE]\\+\\d+[uUfFlL]?" << true << false << true;
        QTest::newRow("set without case") << "0[xX][\\da-fA-F]+" << false << false << false;
        QTest::newRow("negated set run") << "[^\"\\\\]+" << true << false << true;
        QTest::newRow("optional then overlap") << "x?\\w+" << true << false << false;
        QTest::newRow("star then optional then overlap") << "a*b?a" << true << false << false;
        QTest::newRow("two classes beyond ASCII") << "\\W+\\w" << true << false << false;
        QTest::newRow("lazy quantifier") << "\\w+?" << true << false << false;
        QTest::newRow("bounded repetition") << "\\d{2}" << true << false << false;
        QTest::newRow("space after words") << "\\w+\\s" << true << false << false;
        QTest::newRow("repeated literal") << "a+b" << true << false << true;
        QTest::newRow("minimal run") << "\\w+" << true << true << false;
        QTest::newRow("minimal literal") << "end" << true << true << true;
        QTest::newRow("letters without case") << "end" << false << false << false;
        QTest::newRow("quotes without case") << "\"\"\"" << false << false << true;
        QTest::newRow("any character") << "\\#.*" << true << false << false;
        QTest::newRow("alternatives") << "a|b" << true << false << false;
        QTest::newRow("letter escape") << "\\bx" << true << false << false;
        QTest::newRow("non-ASCII literal") << QString::fromUtf8("\xc3\xa9") << true << false << false;
        QTest::newRow("trailing backslash") << "x\\" << true << false << false;
        QTest::newRow("empty") << "" << true << false << false;
        QTest::newRow("string in quotes, then more") << "\"[^\"\\\\]*(?:\\\\.[^\"\\\\]*)*\"x" << true << false
                                                     << false;
    }

    void leavesOtherShapes()
    {
        QFETCH(QString, source);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, minimal);
        QFETCH(bool, simple);
        QCOMPARE(HighlightSimplePattern::parse(source, caseSensitive, minimal).has_value(), simple);
    }
};

NB_TEST_MAIN(TestHighlightSimplePattern)
#include "tst_highlightsimplepattern.moc"
