// The built-in Python definition draws strings and comments where Python's own tokenizer
// (tokenize, run by Debian's python3 through pythonspans.py) finds them: over a table of
// lines that end strings in every way Python allows, and over modules of Python's
// standard library.

#include "tests/common/testmain.h"
#include "tests/zwwidgets/highlightlines.h"

#include "zwwidgets/highlightformat.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zwwidgets;

namespace {

// Fixed interpreter path. initTestCase fails with a hint when it is absent.
const QString python3 = QStringLiteral("/usr/bin/python3");

// The tokenizer's marks for each line of the file: S string, C comment, . other.
QStringList tokenizerMarks(const QString &path, QString *error)
{
    QProcess tokenizer;
    // pythonspans.py gets the file's path and prints one row of marks per line.
    tokenizer.start(python3, {NbTest::sourceDir() + QStringLiteral("/tests/zwwidgets/pythonspans.py"), path});
    // A run that exceeds 60 s, crashes or exits non-zero yields no marks, with stderr and
    // QProcess's error text as the reason.
    if (!tokenizer.waitForFinished(60000) || tokenizer.exitStatus() != QProcess::NormalExit
        || tokenizer.exitCode() != 0) {
        *error = QString::fromUtf8(tokenizer.readAllStandardError()) + tokenizer.errorString();
        return {};
    }
    QStringList marks = QString::fromUtf8(tokenizer.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Drops the piece after the last newline, so rows ended by newlines give exactly one mark
    // string each.
    marks.removeLast();
    return marks;
}

// The same marks from the definition's styles. The rest of a line after "import" or
// "from" is drawn as the module's name, whatever it holds: "?", not judged.
QStringList definitionMarks(const TextHighlight &python, const QStringList &texts)
{
    // HighlightedLines carries end contexts down the file, so every line starts in the context the
    // previous one ended in.
    const HighlightedLines lines(python, texts);
    QStringList marks;
    for (int i = 0; i < lines.count(); ++i) {
        TextLine *line = lines.at(i);
        // Colours the whole line so that every column has a style.
        python.highlightLine(line);
        QString row;
        for (int column = 0; column < line->length(); ++column) {
            const HighlightFormat *format = python.format(line->attribute(column));
            const QString style = format ? format->name : QString();
            row += style == QLatin1String("String") || style == QLatin1String("Char") ? u'S'
                : style == QLatin1String("Memo")                                      ? u'C'
                : style == QLatin1String("Module")                                    ? u'?'
                                                                                      : u'.';
        }
        marks << row;
    }
    return marks;
}

// Compares the two over the lines of a file; the first line that differs, shown with
// its marks, else an empty text.
QString firstDifference(const TextHighlight &python, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    // Splits on '\n' as the tokenizer's rows do; any count mismatch counts as a tokenizer failure
    // below.
    const QStringList texts = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QString error;
    const QStringList expected = tokenizerMarks(path, &error);
    if (expected.size() != texts.size())
        return QStringLiteral("python3 %1 failed on %2: %3").arg(path, path, error);
    const QStringList found = definitionMarks(python, texts);
    for (int i = 0; i < texts.size(); ++i) {
        const QString &want = expected.at(i);
        const QString &have = found.at(i);
        // Lengths must match, then each column must agree unless the definition wrote '?', which
        // matches any mark.
        bool same = want.size() == have.size();
        for (int c = 0; same && c < want.size(); ++c)
            same = have.at(c) == u'?' || have.at(c) == want.at(c);
        // Reports the file name, the one-based line number and the three rows aligned.
        if (!same)
            return QStringLiteral("%1, line %2:\n  text       %3\n  tokenize   %4\n  definition %5")
                .arg(QFileInfo(path).fileName())
                .arg(i + 1)
                .arg(texts.at(i), want, have);
    }
    // An empty result means every line agreed.
    return QString();
}

} // namespace

class TestHighlightPython : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TextHighlight> python;
    // Holds the files written for the table rows, one per row.
    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(python3), "python3 is missing (scripts/deps installs it)");
        QVERIFY(dir.isValid());
        python = std::make_unique<TextHighlight>(QStringLiteral("python"), HighlightOptions());
    }

    void init()
    {
        // The definition never needs the engine's safety nets.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void stringsAndComments_data()
    {
        // Each row is a whole file, its lines split on "\n".
        QTest::addColumn<QString>("text");
        QTest::newRow("escaped triple quote") << "s = '''it\\'''s one string'''\nx = 'a'  # b";
        QTest::newRow("escaped triple double quotes")
            << "\"\"\"Say \\\"\"\"hello\\\"\"\" to all.\"\"\"\ndef f(): pass";
        QTest::newRow("escaped quote before the closing triple") << "s = '''a\\''''\nx = 1";
        QTest::newRow("escaped backslash before the closing triple") << "s = \"\"\"a\\\\\"\"\"  # c\nx = 1";
        QTest::newRow("quotes inside triple quotes") << "s = '''a'b''c''' + \"\"\"a\"b\"\"c\"\"\"\nx = 1";
        QTest::newRow("four quotes close three and open one") << "s = '''a''''\nx = 1";
        QTest::newRow("escapes across the lines of triple quotes")
            << "s = \"\"\"first \\\"\"\"\nsecond \\\\\"\"\" + 'x'\ny = 1";
        QTest::newRow("backslash at a line end in triple quotes") << "s = '''a\\\n'''\nx = 1  # c";
        QTest::newRow("backslash-newline in single quotes") << "s = 'abc\\\ndef'\nx = 1";
        QTest::newRow("backslash-newline in double quotes") << "s = \"abc\\\ndef\" # c\nx = 1";
        QTest::newRow("backslash-newline twice") << "s = \"a\\\nb\\\nc\"  # end\nx = 'y'";
        QTest::newRow("continued string closed at once") << "s = 'a\\\n' + \"b\\\n\"\nx = 1";
        QTest::newRow("continued string with quotes of the other kind")
            << "s = 'a \" \\\nb \" # c' # d\nx = 1";
        QTest::newRow("continued string with an escape at the line end")
            << "s = 'a\\\nb\\n'\nx = 'c\\\\'";
        QTest::newRow("continued string that does not end") << "s = 'a\\\nbc\nx = 1";
        QTest::newRow("string that does not end") << "s = 'abc\nx = 1  # c";
        // A line end continues a string only onto a line that holds something: an empty
        // line ends it, a blank one too.
        QTest::newRow("continued string onto an empty line") << "x = 'abc\\\n\nprint('hi') # note\ny = 1";
        QTest::newRow("continued double-quoted string onto an empty line")
            << "x = \"abc\\\n\nprint(\"hi\") # note\ny = 1";
        QTest::newRow("continued twice, then an empty line") << "x = 'a\\\nb\\\n\n'c' # d\ny = 1";
        QTest::newRow("raw string continued onto an empty line") << "x = r'a\\\n\n# c\ny = 'b'";
        QTest::newRow("continued string onto a blank line") << "x = 'abc\\\n   \n'd' # e";
        QTest::newRow("continued string onto empty lines") << "x = 'abc\\\n\n\nprint('hi') # note";
        QTest::newRow("escaped backslash at the line end") << "s = 'a\\\\\nx = 1";
        QTest::newRow("closed string, then a backslash") << "s = 'a'\\\n  'b'\nx = 1";
        QTest::newRow("code continued after a string") << "s = \"a\" + \\\n    \"b\"  # c\nx = 1";
        QTest::newRow("escaped quotes") << "s = 'it\\'s' + \"say \\\"hi\\\"\"  # 'q'\nx = 1";
        QTest::newRow("raw string with an escaped quote") << "s = r'\\'' + R\"\\\"\" # c\nx = 1";
        QTest::newRow("raw string that does not end") << "s = r'\\'\nx = 1";
        QTest::newRow("raw triple quotes") << "s = r'''\\'''' + rb\"\"\"\\\"\"\"\"\nx = 1";
        QTest::newRow("prefixes") << "s = b'\\x00' + rb\"\\\"\" + f'{x!r}' + Rb'a' + u\"b\"\nx = 1";
        QTest::newRow("quotes in a comment") << "x = 1  # it's \"fine\" '''\n# \"\"\" not a string\ny = 2";
        QTest::newRow("hash in strings") << "s = \"a # b\" + '#' + '''#'''  # real\nx = 1";
        QTest::newRow("empty strings") << "s = '' + \"\" + '''''' + \"\"\"\"\"\"\nx = 1";
        QTest::newRow("triple quotes right after a string")
            << "s = \"a\"\"\"\"b\nc\"\"\" + 'd''''e\nf'''\nx = 1";
        QTest::newRow("triple quotes of the other kind right after a string")
            << "s = \"a\"'''b\nc''' + 'd'\"\"\"e\nf\"\"\"\nx = 1";
        QTest::newRow("docstring over lines") << "def f():\n    \"\"\"One\n\n    two 'x' \"y\"\n    \"\"\"\n    return 1";
        QTest::newRow("string not closed at the end") << "x = 1\ns = '''a\nb";
    }

    // Each table row against tokenize: the marks of every line, the line after the
    // strings included.
    void stringsAndComments()
    {
        QFETCH(QString, text);
        // The file is named after the row's data tag with a .py suffix.
        const QString path = dir.filePath(QStringLiteral("%1.py").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        const QString difference = firstDifference(*python, path);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Modules of the standard library, picked evenly from its sorted top level.
    void standardLibrary()
    {
        QProcess where;
        where.start(python3, {QStringLiteral("-c"), QStringLiteral("import sysconfig; print(sysconfig.get_paths()['stdlib'])")});
        QVERIFY(where.waitForFinished(30000));
        const QDir stdlib(QString::fromUtf8(where.readAllStandardOutput()).trimmed());
        // Only .py files at the top level, sorted by name, so the sample is the same on each run
        // against the same library.
        const QStringList modules = stdlib.entryList({QStringLiteral("*.py")}, QDir::Files, QDir::Name);
        // With at least 100 modules, the 30 indices below are all different.
        QVERIFY2(modules.size() >= 100, qPrintable(stdlib.path()));
        constexpr int sample = 30;
        for (int i = 0; i < sample; ++i) {
            // The index i * size / 30 spreads the picks across the sorted list: with 300 modules
            // it takes 0, 10, …, 290.
            const QString difference = firstDifference(*python, stdlib.filePath(modules.at(i * modules.size() / sample)));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }
};

NB_TEST_MAIN(TestHighlightPython)
#include "tst_highlightpython.moc"
