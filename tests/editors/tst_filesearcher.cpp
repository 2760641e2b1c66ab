/*
 * Checks that FileSearcher, which scans a file's bytes, finds exactly what a plain reference
 * finds: each line read, decoded and run through LineMatcher one by one. The helpers turn flag
 * bits into SearchOptions, run a searcher or the SearchInFiles dialog, and render every entry as
 * "line|text" or "file|line|text", so any two results can be compared entry for entry and in
 * order. The reference side splits lines the way Python does and walks folders itself, files
 * before sub-folders. Other tests check the literal bytes the searcher requires of every match,
 * that line numbers agree with a Python script, that a line the regular expression engine gives up
 * on still gets its own entry, and that results from files searched at once arrive in walk order.
 */
#include "tests/common/python.h"
#include "tests/common/testmain.h"
#include "tests/editors/searchflags.h"

#include "editors/filesearcher.h"
#include "editors/linematcher.h"
#include "editors/searchinfiles.h"
#include "editors/searchinfilesentries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using ravo::FileSearcher;
using ravo::SearchOptions;

namespace {

// Turns the test flag bits into SearchOptions; any bit left out gives the off value, so NoOption
// means a literal, case-insensitive search that also matches inside words.
SearchOptions options(const QString &text, int flags)
{
    SearchOptions options;
    options.text = text;
    options.caseSensitivity = flags & CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    options.regularExpression = flags & RegularExpression;
    options.wholeWord = flags & WholeWord;
    return options;
}

// The entries of `path` as "line|text".
QStringList searched(const QString &path, const SearchOptions &options)
{
    QStringList entries;
    FileSearcher searcher(options);
    // Never set, so the search always runs to the end of the file.
    const std::atomic<bool> stop{false};
    searcher.search(
        path,
        [&entries](QString &&text, int line) {
            entries.append(QString::number(line) + QLatin1Char('|') + text);
            return true;
        },
        stop);
    return entries;
}

// The same, the plain way: the lines as Python reads them ("\r\n", "\r" and "\n" each
// end one), each decoded (UTF-8, else Latin-1; no byte order mark at the start) and
// matched.
QStringList everyLineMatched(const QByteArray &content, const QString &path, const SearchOptions &options)
{
    ravo::LineMatcher matcher;
    matcher.setText(options.text, options.caseSensitivity);
    matcher.setRegularExpression(options.regularExpression);
    matcher.setWholeWord(options.wholeWord);
    // Only a mark at the very start of the file is dropped; one later in the file stays in its
    // line's bytes, as the "after the start" and "inside a line" rows require.
    QByteArray bytes = content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content;
    // CRLF is replaced first so it counts as one line end, not two; any lone CR left ends a line
    // too. For example "a\r\nb\rc" becomes "a\nb\nc", which is three lines.
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    // A final line end closes the last line instead of opening an empty one, so "x\n" and "x" both
    // give one line.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    QStringList entries;
    int number = 0;
    for (const QByteArray &lineBytes : bytes.split('\n')) {
        ++number;
        // The choice is made per line, not per file: a valid UTF-8 line is read as UTF-8, and any
        // other line falls back to Latin-1, which accepts every byte.
        const QString line = QUtf8StringView(lineBytes).isValidUtf8() ? QString::fromUtf8(lineBytes)
                                                                      : QString::fromLatin1(lineBytes);
        ravo::LineMatcher::Match match;
        // Each new search starts where the last match ended, so matches never overlap; "foo bar
        // foo" searched for "foo" gives positions 0 and 8.
        for (qsizetype at = 0; matcher.next(line, at, &match); at = match.position + match.length) {
            if (entries.isEmpty())
                entries.append("1|" + ravo::SearchInFilesEntries::header(path));
            // Goes through the same SearchInFilesEntries formatting the searcher uses, so entries
            // are compared as finished text and not as bare positions.
            entries.append(QString::number(number) + QLatin1Char('|')
                           + ravo::SearchInFilesEntries::match(number, line, match.position, match.length));
        }
    }
    return entries;
}
// Writes `content` to the file `relative` below `dir`, making its folders.
void writeFile(const QTemporaryDir &dir, const QString &relative, const QByteArray &content)
{
    // Makes any missing parent folders first, so a nested path such as "c/d/e.txt" can be written
    // in one call.
    QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
    QFile file(dir.filePath(relative));
    // On failure QVERIFY returns from this helper and records the failure for the running test;
    // the file closes when it goes out of scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The entries of a whole search the plain way: the folder walked one level after the
// other (a folder's files before its sub-folders, each in name order, hidden names left
// out), each file's lines matched one by one; as "file|line|text".
QStringList plainSearch(const QString &folder, const SearchOptions &options)
{
    QStringList entries;
    const QDir dir(folder);
    // QDir::Files without QDir::Hidden leaves out names that start with a dot. QDir::Name sorts by
    // character code, so the order does not depend on the file system.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // A file that cannot be opened gives no entries instead of ending the walk.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString &entry : everyLineMatched(file.readAll(), path, options))
            entries.append(path + QLatin1Char('|') + entry);
    }
    // Sub-folders come only after all of this folder's files, and each one is walked to its end
    // before the next; hidden folders such as ".git" are left out here too.
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        entries += plainSearch(dir.filePath(name), options);
    return entries;
}
// The entries of a search in files of every file below `folder`, through the dialog, as
// "file|line|text".
QStringList dialogSearch(const QString &folder, const QString &text, int options)
{
    // A real dialog that is never shown; its search runs within the button click.
    SearchInFiles dialog;
    dialog.comboDirectory->setEditText(folder);
    // An empty pattern searches every file.
    dialog.comboPattern->setEditText(QString());
    dialog.comboSearch->setEditText(text);
    dialog.checkCaseSensetive->setChecked(options & CaseSensitive);
    dialog.checkRegExp->setChecked(options & RegularExpression);
    // Whole word is always off here, whatever `options` holds.
    dialog.checkWholeWord->setChecked(false);
    QStringList entries;
    // Batches arrive while the search runs; they are flattened in arrival order, so the order
    // across batches is part of the comparison.
    QObject::connect(&dialog, &SearchInFiles::newEntries, [&entries](const ravo::MessageEntries &batch) {
        for (const ravo::MessageEntry &entry : batch)
            entries.append(entry.file + '|' + QString::number(entry.line) + '|' + entry.text);
    });
    // The entries are returned right after the click, so the search must have finished before the
    // click returns.
    dialog.buttonSearch->click();
    return entries;
}
} // namespace

// Each slot with a _data twin runs once for each row added there, and QFETCH reads that row's
// columns by name.
class TestFileSearcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The text looked for in the bytes: every match holds it, and it is no longer than
    // what can be told for sure.
    void requiredText_data()
    {
        // Every row gives a search text and its options, and the longest byte run that every match
        // must contain; an empty array means no such run can be told for sure.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        QTest::addColumn<QByteArray>("required");
        QTest::newRow("literal") << "import" << int(CaseSensitive) << QByteArray("import");
        // Without case the required bytes are in lower case, so "ImPort" needs "import".
        QTest::newRow("literal without case") << "ImPort" << int(NoOption) << QByteArray("import");
        // Only ASCII runs are kept: "Grüße aus" splits at its non-ASCII letters into "Gr" and "e
        // aus", and the longer run, "e aus", wins.
        QTest::newRow("literal, longest ASCII run") << "Grüße aus" << int(CaseSensitive) << QByteArray("e aus");
        QTest::newRow("literal, no ASCII") << "äöü" << int(CaseSensitive) << QByteArray();
        // The literal prefix stops at the character class; "def " (4 bytes) is longer than the "("
        // after the class.
        QTest::newRow("expression prefix") << "def [a-z_]+\\(" << int(CaseSensitive | RegularExpression)
                                           << QByteArray("def ");
        // Escaped punctuation counts as the literal character, so the escapes drop out and the
        // four bytes "a.b(" stay together.
        QTest::newRow("escaped punctuation") << "a\\.b\\(" << int(CaseSensitive | RegularExpression)
                                             << QByteArray("a.b(");
        // The optional "u" and everything after it are cut; "colo" is longer than the "r" left at
        // the end.
        QTest::newRow("optional letter") << "colou?r" << int(CaseSensitive | RegularExpression)
                                         << QByteArray("colo");
        // "y{2}" takes the letter it repeats out of the run, leaving "x" and "zz", and the longer
        // "zz" wins; the range form in the next row gives the same.
        QTest::newRow("counted repeat") << "xy{2}zz" << int(CaseSensitive | RegularExpression) << QByteArray("zz");
        QTest::newRow("counted repeat, range") << "xy{2,3}zz" << int(CaseSensitive | RegularExpression)
                                               << QByteArray("zz");
        // The group and the class are both skipped as unknown, so only "barr" is left.
        QTest::newRow("group and class skipped") << "(foo|x)[abc]barr" << int(CaseSensitive | RegularExpression)
                                                 << QByteArray("barr");
        // A "]" right after "[" belongs to the class, so the class ends at the second "]" and "bc"
        // follows it.
        QTest::newRow("class with bracket") << "[]a]bc" << int(CaseSensitive | RegularExpression) << QByteArray("bc");
        // Zero-width word boundaries add no bytes and do not break the run.
        QTest::newRow("word boundaries") << "\\bword\\b" << int(CaseSensitive | RegularExpression)
                                         << QByteArray("word");
        // The rows down to "invalid expression" expect no required text: alternation, inline
        // options, escapes and quoting that are not read, back references, and an expression that
        // can match nothing all leave no byte run sure to be in every match.
        QTest::newRow("alternation") << "foo|bar" << int(CaseSensitive | RegularExpression) << QByteArray();
        QTest::newRow("inline options") << "(?i)foo" << int(CaseSensitive | RegularExpression) << QByteArray();
        QTest::newRow("hex escape") << "\\x41BC" << int(CaseSensitive | RegularExpression) << QByteArray();
        QTest::newRow("quoted") << "\\Qa.b\\E" << int(CaseSensitive | RegularExpression) << QByteArray();
        QTest::newRow("back reference") << "(a)\\1bc" << int(CaseSensitive | RegularExpression) << QByteArray();
        QTest::newRow("all optional") << "x*" << int(CaseSensitive | RegularExpression) << QByteArray();
        // An expression without case is lowered as a whole, blank included.
        QTest::newRow("expression without case") << "Def X" << int(RegularExpression) << QByteArray("def x");
        QTest::newRow("invalid expression") << "a(b" << int(CaseSensitive | RegularExpression) << QByteArray();
    }

    void requiredText()
    {
        QFETCH(QString, text);
        QFETCH(int, options);
        QFETCH(QByteArray, required);
        // "::" reaches the namespace helper, since the QFETCH variable named `options` hides it
        // inside this method.
        QCOMPARE(FileSearcher(::options(text, options)).requiredText(), required);
    }

    // Looking in the bytes finds what matching every decoded line finds.
    void sameHitsAsEveryLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        // Lines with a CRLF end, a Latin-1 byte, UTF-8, non-ASCII letters that fold onto ASCII
        // ones without case, a tab, a lone CR in mid-line, and a last line without a line end.
        const QByteArray mixed = "plain import line\r\n"
                                 "caf\xe9 import, Latin-1\n"
                                 "caf\xc3\xa9 Import UTF-8\n"
                                 "Kelvin \xe2\x84\xaa and long \xc5\xbf\n"
                                 "\tdef foo_bar(x): pass\n"
                                 "a mid\rline return\r\n"
                                 "no line end import";
        QTest::newRow("literal") << mixed << "import" << int(CaseSensitive);
        QTest::newRow("literal without case") << mixed << "IMPORT" << int(NoOption);
        // A search for an ASCII letter without case must still find the non-ASCII characters that
        // fold onto it; these two rows check that the byte scan does not miss them.
        QTest::newRow("folded onto ASCII: kelvin") << mixed << "k" << int(NoOption);
        QTest::newRow("folded onto ASCII: long s") << mixed << "S" << int(NoOption);
        // The Latin-1 line holds "café" as a single byte for é, yet the decoded line matches the
        // text all the same.
        QTest::newRow("Latin-1 line") << mixed << QString::fromUtf8("café") << int(CaseSensitive);
        // A lone carriage return ends a line: nothing matches across it, or at a line's end.
        QTest::newRow("carriage return") << mixed << "d\rline" << int(CaseSensitive);
        QTest::newRow("carriage return at the line end") << mixed << "n\r" << int(RegularExpression);
        QTest::newRow("after a carriage return") << mixed << "line return" << int(CaseSensitive);
        QTest::newRow("whole word") << mixed << "import" << int(CaseSensitive | WholeWord);
        QTest::newRow("expression") << mixed << "def [a-z_]+\\(" << int(CaseSensitive | RegularExpression);
        QTest::newRow("expression without case") << mixed << "IMP.RT" << int(RegularExpression);
        // The "." takes the é whether it was stored as one Latin-1 byte or as two UTF-8 bytes.
        QTest::newRow("expression, Latin-1") << mixed << QString::fromUtf8("caf. ") << int(RegularExpression);
        QTest::newRow("expression, counted") << QByteArray("xyyzz\nxyzz\n") << "xy{2}zz"
                                             << int(CaseSensitive | RegularExpression);
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFimport x\nimport y\n") << "^import"
                                         << int(CaseSensitive | RegularExpression);
        QTest::newRow("byte order mark after the start") << QByteArray("x\n\xEF\xBB\xBFimport y\n") << "import"
                                                         << int(CaseSensitive);
        QTest::newRow("byte order mark inside a line") << QByteArray("x \xEF\xBB\xBFimport y\n") << "import"
                                                       << int(CaseSensitive);
        QByteArray large;
        for (int line = 0; line < 40000; ++line)
            large += line % 997 == 0 ? "x import \xe9\n" : "filler filler filler\n";
        QTest::newRow("across blocks") << large << "import" << int(CaseSensitive);
        QTest::newRow("across blocks, no case") << large << "Import" << int(NoOption);
    }

    void sameHitsAsEveryLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        QFETCH(int, options);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closed so that all the bytes are on disk before the searcher opens the file.
        file.close();
        // The reference is given the same path, so its header entry equals the searcher's.
        const QStringList expected = everyLineMatched(content, path, ::options(text, options));
        QCOMPARE(searched(path, ::options(text, options)), expected);
    }

    // The rows' line numbers are Python's (a traceback's, the editor's) in a file that
    // mixes line ends, a hit on each line that holds one, across the reader's blocks.
    void lineNumbersArePythons_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("CRLF, LF, a lone CR") << QByteArray("a\r\nb hit\nc\rhit d\r\nhit\n");
        // Lines "hit", "a", "b hit", an empty one, "hit": hits on 1, 3 and 5.
        QTest::newRow("CR only") << QByteArray("hit\ra\rb hit\r\rhit");
        QTest::newRow("CR before CRLF, CR after LF") << QByteArray("a\r\r\nhit\n\rhit\r\n");
        QTest::newRow("LF CR between lines") << QByteArray("a\n\rhit\n\n\rhit\n\r");
        QTest::newRow("byte order mark, then CR") << QByteArray("\xEF\xBB\xBFhit\rhit\xe9\r");
        QByteArray blocks;
        // All three kinds of line end mixed through one file big enough to span several reader
        // blocks.
        for (int line = 0; line < 40000; ++line)
            blocks += line % 997 == 0 ? "x hit\r" : line % 3 ? "filler filler\r\n" : "filler\n";
        QTest::newRow("across blocks") << blocks;
    }

    void lineNumbersArePythons()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("mixed.py");
        writeFile(dir, "mixed.py", content);
        // Prints the number of each line once for every "hit" on it, with universal newlines;
        // Latin-1 decodes any byte, so no content can make the script fail.
        static const char *const script =
            "import sys\n"
            "with open(sys.argv[1], encoding='latin-1', newline=None) as file:\n"
            "    print(' '.join(str(n) for n, line in enumerate(file, 1) for _ in range(line.count('hit'))))\n";
        const QByteArray python = NbTest::pythonOutput(script, {path}).trimmed();
        // Output that starts with "python3 failed" is taken as Python not having run, and that
        // output becomes the failure message.
        QVERIFY2(!python.startsWith("python3 failed"), python.constData());
        QStringList found;
        // mid(1) drops the header entry; a line with two hits gives two entries, just as the
        // script prints its number twice.
        for (const QString &entry : searched(path, ::options("hit", CaseSensitive)).mid(1))
            found.append(entry.section(QLatin1Char('|'), 0, 0));
        QCOMPARE(found.join(QLatin1Char(' ')), QString::fromLatin1(python));
    }

    // A whole search gives what the plain way gives, entry for entry and in the same
    // order, across the batches of the pane and the blocks of the reader.
    void searchGivesThePlainWalksEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        QTest::newRow("literal") << "hit" << int(CaseSensitive);
        QTest::newRow("without case") << "HIT" << int(NoOption);
        QTest::newRow("expression") << "h[i]t( \\d+)?" << int(CaseSensitive | RegularExpression);
    }

    void searchGivesThePlainWalksEntries()
    {
        QFETCH(QString, text);
        QFETCH(int, options);
        QTemporaryDir dir;
        const auto write = [&dir](const QString &relative, const QByteArray &content) {
            writeFile(dir, relative, content);
        };
        // a.txt: 20000 lines, one hit each, enough to fill many of the pane's batches.
        QByteArray many;
        for (int line = 0; line < 20000; ++line)
            many += "hit " + QByteArray::number(line) + "\n";
        write("a.txt", many);
        QByteArray blocks;
        for (int line = 0; line < 30000; ++line)
            blocks += line % 997 ? "filler filler\n" : "x hit\r\n";
        write("b.txt", blocks + "no line end hit");
        // Text that looks like markup or a traceback, a tab, a Latin-1 byte and a mark at the
        // start, so the entry texts themselves must agree.
        write("c/evil.txt", "\xEF\xBB\xBFhit #color{red}x\n  File \"a\", line 3 hit\n\thit\tHIT\ncaf\xe9 hit\n");
        // 600 lines with three hits each.
        write("c/d/e.txt", QByteArray("hit hit hit\n").repeated(600));
        // f00 to f29, three in four with a hit (file % 4 not zero), so 22 files match and 8 do
        // not.
        for (int file = 0; file < 30; ++file)
            write(QString("c/many/f%1.txt").arg(file, 2, 10, QChar('0')), file % 4 ? "a hit\n" : "none\n");
        // Neither the dialog nor the reference may list these two hidden files.
        write("c/.hidden.txt", "hit\n");
        write(".git/x.txt", "hit\n");

        const QStringList entries = dialogSearch(dir.path(), text, options);
        const QStringList expected = plainSearch(dir.path(), ::options(text, options));
        // Checks that the reference found at least a.txt's 20000 and e.txt's 1800 matches, so an
        // empty or broken walk cannot pass by agreeing with itself.
        QVERIFY(expected.size() > 20000 + 600 * 3);
        // Sizes are compared first, which gives a short message before the full list comparison.
        QCOMPARE(entries.size(), expected.size());
        QCOMPARE(entries, expected);
    }

    // A line the engine gives up on (the expression backtracks past its limit there,
    // where `grep -E` finds "y") is an entry of its own under its file's header, never
    // taken for a line without a match; the lines after it are searched.
    void engineLimitIsSaid()
    {
        QTemporaryDir dir;
        // Forty x's and then "!y": the alternation offers two ways through every x, and the test
        // needs this line to take the engine past its step limit.
        const QString hard = QString(40, 'x') + "!y";
        writeFile(dir, "a.txt", ("xy\n" + hard + "\nzz xy\n").toLatin1());
        writeFile(dir, "b/c.txt", hard.toLatin1() + "\n");
        // d.txt has nothing to match, so it gets neither a header nor any entries.
        writeFile(dir, "d.txt", "nothing\n");
        const QStringList entries = dialogSearch(dir.path(), "(x|x)*y", CaseSensitive | RegularExpression);
        using namespace ravo::SearchInFilesEntries;
        const QString a = dir.filePath("a.txt");
        const QString c = dir.filePath("b/c.txt");
        // A given-up line gets an entry at its own line number, and the following line is still
        // searched and matched.
        QCOMPARE(entries, QStringList({a + "|1|" + header(a), a + "|1|" + match(1, u"xy", 0, 2),
                                       a + "|2|" + gaveUp(2), a + "|3|" + match(3, u"zz xy", 3, 2),
                                       c + "|1|" + header(c), c + "|1|" + gaveUp(1)}));
        QVERIFY(gaveUp(2).contains("not searched: the regular expression takes more steps on this line than the "
                                   "search allows"));
    }

    // Many files searched at once, a large one first: the entries still come file after
    // file in the order of the walk, also when the threads have to wait for the pane.
    void entriesInWalkOrder()
    {
        QTemporaryDir dir;
        QStringList expected;
        const auto write = [&dir](const QString &relative, const QByteArray &content) {
            writeFile(dir, relative, content);
        };
        write("a0.txt", QByteArray("filler\n").repeated(300000) + "hit\n");
        expected.append("a0.txt");
        // a1.txt: two hits on each of 40000 lines, 80000 matches.
        write("a1.txt", QByteArray("hit hit\n").repeated(40000));
        expected.append("a1.txt");
        // Ten folders of twenty files; files whose number is a multiple of 3 miss, which leaves 13
        // hits in each folder.
        for (int folder = 0; folder < 10; ++folder) {
            for (int file = 0; file < 20; ++file) {
                const QString name = QString("d%1/f%2.txt").arg(folder).arg(file, 2, 10, QChar('0'));
                write(name, file % 3 ? QByteArray("hit\n") : QByteArray("miss\n"));
                if (file % 3)
                    expected.append(name);
            }
        }
        // z.txt: 30000 hits, in the root folder, so in name order it comes after a0 and a1.
        write("z.txt", QByteArray("hit\n").repeated(30000));
        expected.insert(2, "z.txt"); // a folder's files come before its sub-folders

        SearchInFiles dialog;
        dialog.comboDirectory->setEditText(dir.path());
        dialog.comboPattern->setEditText("*.txt");
        dialog.comboSearch->setEditText("hit");
        QStringList headers;
        int matches = 0;
        int lastLine = 0;
        bool ordered = true;
        connect(&dialog, &SearchInFiles::newEntries, this, [&](const ravo::MessageEntries &entries) {
            for (const ravo::MessageEntry &entry : entries) {
                // A header opens each file, and the line count starts again at 0 for that file's
                // matches.
                if (entry.text.startsWith("#bgcolor{")) {
                    headers.append(QDir(dir.path()).relativeFilePath(entry.file));
                    lastLine = 0;
                    continue;
                }
                // Within a file lines must never go back; equal is allowed, since a1.txt has two
                // hits on each line.
                ordered = ordered && entry.line >= lastLine;
                lastLine = entry.line;
                ++matches;
            }
        });
        dialog.buttonSearch->click();
        QCOMPARE(headers, expected);
        QVERIFY(ordered);
        // 1 from a0, 80000 from a1, 30000 from z and 13 in each of the 10 folders.
        QCOMPARE(matches, 1 + 80000 + 30000 + 10 * 13);
    }
};

NB_TEST_MAIN(TestFileSearcher)
#include "tst_filesearcher.moc"
