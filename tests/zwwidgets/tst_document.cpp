/*
 * Tests the text document layer: a line array that can borrow the characters of read text,
 * snapshots that outlive later edits, loading and saving with each line's own end, edits with undo
 * and redo, tab width limits, widest-line tracking, re-highlighting counts, dirty ranges,
 * modification notices, column and pixel mapping, wrapping and HTML export. Each test function
 * builds its own TextDocument on the shared manager field and usually fills it through loadText.
 * Many also attach a DocumentTestView, whose counters and fields (contextCalls, lastDirty,
 * changes, cursor) record or steer what passes between the document and its views. Data-driven
 * tests pair a _data function, which adds columns and named rows, with a function of the same name
 * that QFETCHes them, so QtTest runs each row on its own.
 */
#include "tests/common/fonts.h"
#include "tests/common/testmain.h"
#include "tests/zwwidgets/documenttestview.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textlinearray.h"
#include "zwwidgets/textsnapshot.h"

#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>

using namespace zwwidgets;

// QtTest runs each private slot as one test function; a slot whose name ends in _data supplies the
// rows for the slot of the same name without that suffix.
class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void lineArrayKeepsOrder();
    void readTextKeptWhileBorrowed();
    void lineIndexOutOfRange_data();
    void lineIndexOutOfRange();
    void snapshotKeepsTheLinesAsTaken_data();
    void snapshotKeepsTheLinesAsTaken();
    void snapshotsFollowEdits_data();
    void snapshotsFollowEdits();
    void lineOutOfRange();
    void newDocument();
    void loadAndSave_data();
    void loadAndSave();
    void lineEndsFollowEdits_data();
    void lineEndsFollowEdits();
    void loadClearsReadOnlyAndHistory();
    void saveRefusedWhenReadOnly();
    void saveReportsFailedWrite();
    void tabWidthLimits_data();
    void tabWidthLimits();
    void widestLineFollowsEdits();
    void rehighlightStopsWhenContextSettles();
    void bulkOperationRehighlightsOnce();
    void dirtyRange_data();
    void dirtyRange();
    void setModifiedNotifiesTwice();
    void columnsAndPixels();
    void wrapPositions();
    void lineAsHtml();
    void detachingCurrentViewForgetsIt();

private:
    // Every document here is built on this one manager, so whatever is set on it, such as the font
    // set in columnsAndPixels and wrapPositions, is still set in the slots that run after them.
    TextEditorManager manager;
};

// Inserts and removes at scattered positions, against a QStringList doing the same.
void TestDocument::lineArrayKeepsOrder()
{
    TextLineArray array;
    QStringList model;
    // qMin keeps every position within 0..size, where size means append; here 3 at the fourth
    // insert (size 3) and 8 at the ninth (size 8) both append.
    const int positions[] = {0, 0, 1, 3, 2, 5, 5, 0, 8, 4, 4, 4, 9, 1};
    int n = 0;
    for (int p : positions) {
        p = qMin(p, array.size());
        // The running counter makes every inserted text distinct, so a line put in the wrong place
        // shows up as a mismatch rather than passing by chance.
        const QString text = QString::number(n++);
        array.insert(p, text);
        model.insert(p, text);
    }
    for (int i = 0; i < 40; ++i) {
        // (i * 7) % (size + 1) spreads positions over 0..size inclusive; at i = 1 the size is 15,
        // giving 7 % 16 = 7.
        const int p = (i * 7) % (array.size() + 1);
        array.insert(p, QString::number(n));
        model.insert(p, QString::number(n++));
    }
    // Each index counts in the list as it stands after the removal before it, and
    // QStringList::removeAt counts the same way; the 54 lines become 48.
    for (int p : {3, 0, 10, 2, 2, 30}) {
        array.remove(p);
        model.removeAt(p);
    }
    // Removed lines' slots are taken again, then what a reserve left unused, then new chunks.
    array.reserve(array.size() + 10);
    // The 300 inserts go well past the 10 places reserved, so the array must grow beyond the
    // reserve while keeping order.
    for (int i = 0; i < 300; ++i) {
        const int p = (i * 13) % (array.size() + 1);
        array.insert(p, QString::number(n));
        model.insert(p, QString::number(n++));
    }
    // 48 + 300 = 348 lines; comparing every line's text checks the order as well as the count.
    QCOMPARE(array.size(), model.size());
    for (int i = 0; i < model.size(); ++i)
        QCOMPARE(array.at(i)->text(), model.at(i));
}

// Lines read from a text borrow its characters; the text is given back when the last
// borrowing line changes or goes, and not before.
void TestDocument::readTextKeptWhileBorrowed()
{
    TextLineArray array;
    QString read = QStringLiteral("first\nsecond\n\nthird");
    // The whole read text is handed to the array before any line borrows a view into it.
    array.keep(read);
    // Offsets in "first\nsecond\n\nthird": "first" is 0..5, "second" starts at 6, the empty line
    // at 13 and "third" at 14, each "\n" skipped.
    const QStringView all(read);
    array.insertBorrowed(0, all.sliced(0, 5));
    array.insertBorrowed(1, all.sliced(6, 6));
    array.insertBorrowed(2, all.sliced(13, 0));
    array.insertBorrowed(3, all.sliced(14, 5));
    read = QString();
    QCOMPARE(array.at(1)->text(), QStringLiteral("second"));
    QVERIFY(array.at(0)->borrows());
    // An empty slice does not count as borrowing.
    QVERIFY(!array.at(2)->borrows());

    array.replace(0, 5, 0, QStringLiteral("!"));
    QCOMPARE(array.at(0)->text(), QStringLiteral("first!"));
    QVERIFY(!array.at(0)->borrows());
    QVERIFY(array.keepsText());
    array.replace(1, 6, 0, QString()); // nothing changed: still borrowed
    QVERIFY(array.at(1)->borrows());
    array.remove(1);
    QVERIFY(array.keepsText());
    QCOMPARE(array.at(2)->text(), QStringLiteral("third"));
    array.setText(2, array.at(2)->text().sliced(1));
    QVERIFY(!array.keepsText());
    QCOMPARE(array.at(2)->text(), QStringLiteral("hird"));
    QCOMPARE(array.at(0)->text(), QStringLiteral("first!"));
}

void TestDocument::lineIndexOutOfRange_data()
{
    QTest::addColumn<int>("line");
    QTest::newRow("past the end") << 7;
    QTest::newRow("negative") << -1;
}

// A line index out of range is the caller's fault. A release build warns and answers the
// first line; with asserts on (debug and sanitizer builds) the program stops, which a
// child process running just this row shows.
void TestDocument::lineIndexOutOfRange()
{
    QFETCH(int, line);
    TextDocument document(&manager);
    loadText(&document, QStringLiteral("first\nsecond"));
#ifdef QT_NO_DEBUG
    // ignoreMessage also makes the row fail if no matching warning is emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("out of range"));
    QCOMPARE(document.line(line)->text(), QStringLiteral("first"));
#else
    // The variable tells a re-launched copy of this executable that it is the child and must make
    // the bad call itself.
    const QString childKey = QStringLiteral("NB_TEST_LINE_INDEX_CHILD");
    if (qEnvironmentVariableIsSet(qPrintable(childKey))) {
        document.line(line);
        return; // not reached: the parent sees a normal exit and fails
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childKey, QStringLiteral("1"));
    // Turning off QtTest's stack and core dumps keeps the child's expected crash from writing a
    // stack trace or core file.
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Merged channels put the assertion text, written to stderr, into the one stream read below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // "lineIndexOutOfRange:" plus the current data tag makes the child run just this function and
    // this one row, as the QtTest command line accepts.
    child.start(QCoreApplication::applicationFilePath(),
                {NbTest::testName(), QStringLiteral("lineIndexOutOfRange:") + QString::fromLatin1(QTest::currentDataTag())});
    QVERIFY(child.waitForFinished(60000));
    // A failed assert aborts the child, which QProcess reports as CrashExit rather than as a
    // normal exit with a nonzero code.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(child.readAll().contains("index out of range"));
#endif
}

// A snapshot holds the lines as they were when taken, whichever of them still read the
// text of the file, while the document changes them all and lets that text go.
void TestDocument::snapshotKeepsTheLinesAsTaken_data()
{
    QTest::addColumn<QString>("text");
    // changed picks the edits made before the snapshot: 0 none, 1 one line changed and split, 2
    // every line changed, 3 lines removed and inserted.
    QTest::addColumn<int>("changed");
    // The text mixes LF, CRLF and lone CR ends over eight lines, so the lines sit at uneven
    // offsets in the read text.
    const QString lf = QStringLiteral("first\nsecond\n\n\nthird\r\n\n\rfourth\r\n");
    QTest::newRow("as read") << lf << 0;
    QTest::newRow("some lines changed") << lf << 1;
    QTest::newRow("every line changed") << lf << 2;
    QTest::newRow("lines removed and inserted between") << lf << 3;
    QTest::newRow("CRLF line ends") << "one\r\n\r\ntwo\r\n\r\n" << 0;
    QTest::newRow("CRLF, lines removed") << "one\r\n\r\ntwo\r\n\r\nthree" << 3;
    QTest::newRow("CR line ends") << "one\r\rtwo\rthree\r" << 0;
    QTest::newRow("CR, lines removed") << "one\r\rtwo\rthree\r\r" << 3;
    // Empty input still loads as one empty line, as newDocument and the "empty" row of loadAndSave
    // also expect.
    QTest::newRow("empty") << "" << 0;
}

void TestDocument::snapshotKeepsTheLinesAsTaken()
{
    QFETCH(QString, text);
    QFETCH(int, changed);
    TextDocument document(&manager);
    loadText(&document, text);
    if (changed == 1) {
        document.insertText(QStringLiteral("!"), 0, 1);
        document.newLine(0, 2);
    }
    // Putting "x" before every line leaves no line as it was read.
    for (int i = 0; changed == 2 && i <= document.lastLine(); ++i)
        document.insertText(QStringLiteral("x"), i, 0);
    if (changed == 3) {
        // The lines around keep reading the text, no longer one after the other there.
        document.removeLine(1);
        document.removeLine(2);
        document.newLine(0, int(document.line(0)->length()));
        document.newLine(document.lastLine(), 0);
    }
    // The expected lines are read from the document just before the snapshot is taken.
    QStringList expected;
    for (int i = 0; i <= document.lastLine(); ++i)
        expected.append(document.line(i)->text().toString());
    const std::shared_ptr<const TextSnapshot> snapshot = document.snapshot();
    // After the snapshot every line gets "later" and the whole document is reloaded, so the
    // snapshot may rely neither on the current lines nor on the text the document read.
    for (int i = 0; i <= document.lastLine(); ++i)
        document.insertText(QStringLiteral("later"), i, 0);
    loadText(&document, QStringLiteral("another text"));
    QStringList taken;
    snapshot->readLines([&taken](QStringView line) { taken.append(line.toString()); });
    QCOMPARE(taken, expected);
    // characters() counts line text without line ends: for the "as read" row that is 5 + 6 + 5 + 6
    // = 22.
    QCOMPARE(snapshot->lineCount(), expected.size());
    QCOMPARE(snapshot->characters(), expected.join(QString()).size());
}

// The stretches of lines `first` to `last` of `snapshot` joined by "\n", with a mark
// where one does not follow the one before or holds another count of lines.
QString joinedStretches(const TextSnapshot &snapshot, int first, int last)
{
    QString joined;
    // next is the line index the following stretch has to start at.
    int next = first;
    snapshot.readStretches(first, last, [&](QStringView text, int from, int to) {
        if (from != next || text.count(u'\n') != to - from)
            joined += QStringLiteral("<misplaced>");
        // "\n" goes between stretches but not before the first, so a well-formed result equals the
        // lines joined by "\n".
        if (from > first)
            joined += u'\n';
        joined += text;
        next = to + 1;
    });
    return joined;
}

// Each snapshot, made from the one before while that is held, holds the lines as they
// stand, through edits anywhere: in runs of lines as read, empty lines, line ends of
// every kind; an older snapshot still holds its own lines.
void TestDocument::snapshotsFollowEdits_data()
{
    QTest::addColumn<QString>("text");
    QString lines;
    // Forty lines, where indices 3, 10, 17, 24, 31 and 38 (i % 7 == 3) are empty and the rest read
    // "line i".
    for (int i = 0; i < 40; ++i)
        lines += i % 7 == 3 ? QStringLiteral("\n") : QStringLiteral("line %1\n").arg(i);
    QTest::newRow("LF") << lines;
    // QString(lines) copies first, since QString::replace changes the string it is called on.
    QTest::newRow("CRLF") << QString(lines).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QTest::newRow("CR") << QString(lines).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QTest::newRow("LF and CRLF") << QString(lines).replace(QStringLiteral("5\n"), QStringLiteral("5\r\n"));
    // lines already ends with "\n", so "last" becomes a forty-first line with no end.
    QTest::newRow("no final line end") << lines + QStringLiteral("last");
}

void TestDocument::snapshotsFollowEdits()
{
    QFETCH(QString, text);
    TextDocument document(&manager);
    loadText(&document, text);
    const auto linesOf = [](const TextSnapshot &snapshot) {
        QStringList taken;
        snapshot.readLines([&taken](QStringView line) { taken.append(line.toString()); });
        return taken;
    };
    const auto documentLines = [&document] {
        QStringList lines;
        for (int i = 0; i <= document.lastLine(); ++i)
            lines.append(document.line(i)->text().toString());
        return lines;
    };
    // Seeding with the text's hash gives each row a fixed, repeatable sequence of edits.
    QRandomGenerator random(qHash(text));
    // held keeps the latest snapshot alive while the next is made; first is kept until the end to
    // check that it never changes.
    std::shared_ptr<const TextSnapshot> held = document.snapshot();
    const std::shared_ptr<const TextSnapshot> first = held;
    const QStringList firstLines = documentLines();
    for (int step = 0; step < 60; ++step) {
        // bounded(1, 4) excludes 4, so each step makes one to three edits.
        for (int edits = random.bounded(1, 4); edits > 0; --edits) {
            const int line = random.bounded(document.lastLine() + 1);
            // The line is in 0..lastLine and the column in 0..length, so every edit lands inside
            // the document.
            const int column = random.bounded(document.line(line)->length() + 1);
            // bounded(5) yields 0..4, and 4 falls to the default branch.
            switch (random.bounded(5)) {
            case 0:
                document.insertText(QStringLiteral("ab"), line, column);
                break;
            case 1:
                document.newLine(line, column);
                break;
            case 2:
                // Backspace at column 0 is the case the dirtyRange rows call a join.
                document.backspace(line, 0);
                break;
            case 3:
                document.removeLine(line);
                break;
            default:
                document.insertLine(line);
                break;
            }
        }
        // Now and then nobody holds the last one: the next is made from the lines.
        if (step % 17 == 16)
            held.reset();
        held = document.snapshot();
        const QStringList expected = documentLines();
        QCOMPARE(linesOf(*held), expected);
        QCOMPARE(held->lineCount(), expected.size());
        QCOMPARE(held->characters(), expected.join(QString()).size());
        // Some lines of it alone, a range running past its end too.
        const int from = random.bounded(expected.size());
        // to may pass the last line by up to 3; QStringList::mid clips the expected list the same
        // way, so readLines has to stop at the snapshot's end.
        const int to = from + random.bounded(4);
        QStringList part;
        held->readLines(from, to, [&part](QStringView line) { part.append(line.toString()); });
        QCOMPARE(part, expected.mid(from, to - from + 1));
        // The same range read as stretches must give those lines joined by "\n" with no
        // "<misplaced>" mark.
        QCOMPARE(joinedStretches(*held, from, to), expected.mid(from, to - from + 1).join(u'\n'));
    }
    // After 60 steps of edits and newer snapshots, the first snapshot still reads the lines as
    // loaded.
    QCOMPARE(linesOf(*first), firstLines);
    QCOMPARE(joinedStretches(*first, 0, first->lineCount() - 1), firstLines.join(u'\n'));
    // Lines as read with "\n" between come at once.
    int stretches = 0;
    first->readStretches(0, first->lineCount() - 1, [&stretches](QStringView, int, int) { ++stretches; });
    // Only the "LF" and "no final line end" rows have no "\r"; for them all 40 or 41 lines of the
    // first snapshot must arrive as one stretch.
    if (!text.contains(u'\r'))
        QCOMPARE(stretches, 1);
}

// Edits and questions about lines that do not exist change nothing.
void TestDocument::lineOutOfRange()
{
    TextDocument document(&manager);
    loadText(&document, QStringLiteral("first\nsecond"));
    QCOMPARE(document.lineLength(9), 0);
    QCOMPARE(document.xOfColumn(9, 3), 0);
    QCOMPARE(document.lineAsHtml(-4), QString());
    document.insertText(QStringLiteral("x"), 9, 0);
    document.newLine(-3, 0);
    document.backspace(5, 2);
    document.deleteChar(5, 0);
    document.perform(EditorAction::removeLineAction(12));
    document.perform(EditorAction::joinAction(1));
    QCOMPARE(document.text(), QStringLiteral("first\nsecond"));
    // A history size of 0 shows that none of these edits recorded an undo step, not just that the
    // text came out the same.
    QCOMPARE(document.historySize(), 0);
}

void TestDocument::newDocument()
{
    TextDocument document(&manager);
    // A new document has one empty line, not zero lines.
    QCOMPARE(document.lastLine(), 0);
    QCOMPARE(document.line(0)->text(), QString());
    QVERIFY(!document.isModified());
    QVERIFY(!document.canUndo());
    QCOMPARE(document.historySize(), 0);
    // The default of 8 lies within the 1..16 range that tabWidthLimits checks.
    QCOMPARE(document.tabWidth(), 8);
}

namespace {
// Returns what save writes, or "(not saved)" so that a failed save shows up as a mismatch in the
// comparison.
QString saved(TextDocument *document, bool finalLineBreak)
{
    QString out;
    QTextStream stream(&out);
    // The flag is set first so that loadAndSave can check save clears it.
    document->setModifiedFlag(true);
    return document->save(stream, finalLineBreak) ? out : QStringLiteral("(not saved)");
}
} // namespace

// Every line keeps the end it was read with; "\n", "\r\n" and a lone "\r" each end a
// line, wherever they stand, as Python reads them.
void TestDocument::loadAndSave_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QStringList{QString()} << QString();
    // A final line end starts no further line: "a\nb\n" has two lines, and text() joins the lines
    // with "\n" whatever their ends.
    QTest::newRow("two lines with breaks") << "a\nb\n" << QStringList{"a", "b"} << "a\nb";
    QTest::newRow("no final break") << "a\nb" << QStringList{"a", "b"} << "a\nb";
    // The last "\n" ends the empty fourth line; no fifth line follows it.
    QTest::newRow("empty lines kept") << "\n\nx\n\n" << QStringList{"", "", "x", ""} << "\n\nx\n";
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"} << "a\nb";
    QTest::newRow("only a crlf") << "\r\n" << QStringList{""} << "";
    // Each "\r" ends a line: "a", "b" and an empty third line.
    QTest::newRow("lone cr") << "a\rb\r\r" << QStringList{"a", "b", ""} << "a\nb\n";
    QTest::newRow("mixed") << "a\r\nb\nc\rd\r\n" << QStringList{"a", "b", "c", "d"} << "a\nb\nc\nd";
    // The "\r" inside the quotes ends a line too, splitting "s = 'a\rb'" in two.
    QTest::newRow("cr inside a crlf line") << "s = 'a\rb'\r\nt\r\n" << QStringList{"s = 'a", "b'", "t"}
                                           << "s = 'a\nb'\nt";
    QTest::newRow("cr at the end of lf lines") << "a\n\r" << QStringList{"a", ""} << "a\n";
    // The first "\r" ends "a", then "\r\n" ends one empty line.
    QTest::newRow("crs before crlf") << "a\r\r\n" << QStringList{"a", ""} << "a\n";
    // "\n\r" is two ends, unlike "\r\n", which is one, so an empty line stands between "a" and
    // "b".
    QTest::newRow("lf cr") << "a\n\rb" << QStringList{"a", "", "b"} << "a\n\nb";
}

void TestDocument::loadAndSave()
{
    QFETCH(QString, input);
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    TextDocument document(&manager);
    loadText(&document, input);
    QCOMPARE(document.lastLine(), lines.size() - 1);
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(document.line(i)->text(), lines.at(i));
    QCOMPARE(document.text(), text);

    // Byte for byte, with the final line end as read, and without it.
    const bool finalLineBreak = TextDocument::endsWithLineEnd(input);
    QCOMPARE(saved(&document, finalLineBreak), input);
    QVERIFY(!document.isModified());
    if (finalLineBreak)
        QCOMPARE(saved(&document, false), input.chopped(input.endsWith(QLatin1String("\r\n")) ? 2 : 1));
}

// A new line ends as the line it was split from (or the line before it); a joined line
// ends as its second part did; undo gives every line its end back.
void TestDocument::lineEndsFollowEdits_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("result");
    const QString mixed = QStringLiteral("ab\r\ncd\nef");
    const int split = EditorAction::SplitLine;
    const int join = EditorAction::JoinLines;
    // Splitting "ab" at column 1 gives "a" and "b", both ending in CRLF.
    QTest::newRow("split a crlf line") << mixed << split << 0 << 1 << "a\r\nb\r\ncd\nef";
    QTest::newRow("split a lf line") << mixed << split << 1 << 1 << "ab\r\nc\nd\nef";
    QTest::newRow("split at the end") << mixed << split << 1 << 2 << "ab\r\ncd\n\nef";
    // The last line has no end, so "e" takes the LF of the line before and "f" stays without one.
    QTest::newRow("split the last line") << mixed << split << 2 << 1 << "ab\r\ncd\ne\nf";
    QTest::newRow("split the last crlf line") << "ab\r\ncd" << split << 1 << 1 << "ab\r\nc\r\nd";
    QTest::newRow("split a cr line") << "ab\rcd" << split << 0 << 1 << "a\rb\rcd";
    QTest::newRow("join crlf and lf") << mixed << join << 0 << 0 << "abcd\nef";
    QTest::newRow("join into the last line") << mixed << join << 1 << 0 << "ab\r\ncdef";
    // Removing takes no text along: undo gives back an empty line with its end.
    QTest::newRow("remove a line") << "ab\r\n\ncd" << int(EditorAction::RemoveLine) << 1 << 0 << "ab\r\ncd";
    QTest::newRow("insert a line") << mixed << int(EditorAction::InsertLine) << 1 << 0 << "ab\r\n\r\ncd\nef";
    // With no line before it, the new top line takes CRLF, the end of "ab".
    QTest::newRow("insert at the top") << mixed << int(EditorAction::InsertLine) << 0 << 0 << "\r\nab\r\ncd\nef";
}

void TestDocument::lineEndsFollowEdits()
{
    QFETCH(QString, original);
    QFETCH(int, kind);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, result);
    TextDocument document(&manager);
    loadText(&document, original);
    // The action is filled from the row, so one slot covers splits, joins, removals and
    // insertions.
    EditorAction action;
    action.kind = kind;
    action.line = line;
    action.column = column;
    document.perform(action);
    // None of the original texts ends with a line end, so saving without one compares byte for
    // byte.
    QCOMPARE(saved(&document, false), result);
    // Undo and redo must restore both texts, line ends included.
    document.undo();
    QCOMPARE(saved(&document, false), original);
    document.redo();
    QCOMPARE(saved(&document, false), result);
}

void TestDocument::loadClearsReadOnlyAndHistory()
{
    TextDocument document(&manager);
    document.insertText(QStringLiteral("abc"), 0, 0);
    QVERIFY(document.canUndo());
    document.setReadOnly(true);
    // Loading resets the read-only flag, the undo history and the modified flag together.
    loadText(&document, QStringLiteral("x"));
    QVERIFY(!document.isReadOnly());
    QVERIFY(!document.canUndo());
    QVERIFY(!document.isModified());
}

void TestDocument::saveRefusedWhenReadOnly()
{
    TextDocument document(&manager);
    loadText(&document, QStringLiteral("keep"));
    document.setReadOnly(true);
    document.setModifiedFlag(true);
    QString out;
    QTextStream stream(&out);
    // A read-only document writes nothing and stays modified, so the unsaved state is still shown.
    QVERIFY(!document.save(stream));
    QCOMPARE(out, QString());
    QVERIFY(document.isModified());
}

void TestDocument::saveReportsFailedWrite()
{
    TextDocument document(&manager);
    loadText(&document, QStringLiteral("text"));
    document.setModifiedFlag(true);
    QBuffer closed; // never opened: every write fails
    QTextStream stream(&closed);
    // Writing to the unopened QBuffer emits this warning; listing it makes the row expect it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device not open"));
    QVERIFY(!document.save(stream));
    // The failed write leaves the document modified.
    QVERIFY(document.isModified());
}

void TestDocument::tabWidthLimits_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("stored");
    // Widths below 1 are stored as 1, widths above 16 as 16, and 4 and 16 stay as given.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("-3") << -3 << 1;
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("20") << 20 << 16;
}

void TestDocument::tabWidthLimits()
{
    QFETCH(int, given);
    QFETCH(int, stored);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    document.setTabWidth(given);
    QCOMPARE(document.tabWidth(), stored);
    // The view's tab in pixels is the stored width in spaces: with 4, four space widths.
    QCOMPARE(view.tabPixelWidth(), stored * view.spaceWidth());
}

void TestDocument::widestLineFollowsEdits()
{
    TextDocument document(&manager);
    loadText(&document, QStringLiteral("aaaa\naaaaaa\naaaaaa\nbb"));
    // Every expected width is a whole number of w, so the test expects the widest line measured as
    // its character count times w.
    const int w = manager.charWidth(3, QLatin1Char('W'));
    QCOMPARE(document.widestLineWidth(), 6 * w);
    document.insertText(QStringLiteral("cccc"), 3, 2);
    QCOMPARE(document.widestLineWidth(), 6 * w);
    document.insertText(QStringLiteral("c"), 3, 6);
    QCOMPARE(document.widestLineWidth(), 7 * w);
    // The widest line shrinks: the next widest takes over.
    document.backspace(3, 7);
    document.backspace(3, 6);
    QCOMPARE(document.widestLineWidth(), 6 * w);
    document.perform(EditorAction::removeAction(1, 0, 6));
    QCOMPARE(document.widestLineWidth(), 6 * w);
    document.perform(EditorAction::removeAction(2, 0, 6));
    QCOMPARE(document.widestLineWidth(), 5 * w);
    document.perform(EditorAction::removeAction(3, 0, 5));
    QCOMPARE(document.widestLineWidth(), 4 * w);
    document.undo();
    QCOMPARE(document.widestLineWidth(), 5 * w);
    document.undo();
    QCOMPARE(document.widestLineWidth(), 6 * w);
    // Replacing the text starts the measure afresh.
    document.clear();
    document.append(QStringLiteral("ab"));
    // After clear and append, "ab" alone sets the width.
    QCOMPARE(document.widestLineWidth(), 2 * w);
}

void TestDocument::rehighlightStopsWhenContextSettles()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("x = %1").arg(i);
    lines[10] = QStringLiteral("s = \"\"\"open");
    lines[20] = QStringLiteral("close\"\"\"");
    loadText(&document, lines.join('\n'));
    // Lines inside the string start in context 1 and lines after it in 0.
    QCOMPARE(document.line(15)->startContext(), 1);
    QCOMPARE(document.line(21)->startContext(), 0);

    // Typing in code: one line, and the next one to see its context unchanged.
    view.cursor = QPoint(0, 5);
    // contextCalls is zeroed so that only the calls caused by the next edit are counted.
    view.contextCalls = 0;
    document.insertText(QStringLiteral("y"), 0, 0);
    QCOMPARE(view.contextCalls, 2);

    // Closing the string early changes every line up to the old closing quotes.
    view.cursor = QPoint(11, 10);
    view.contextCalls = 0;
    document.updateViews();
    document.insertText(QStringLiteral("\"\"\""), 0, 0);
    QCOMPARE(document.line(15)->startContext(), 0);
    QCOMPARE(document.line(20)->endContext(), 1);
    QCOMPARE(document.line(21)->startContext(), 1);
    QCOMPARE(document.line(49)->endContext(), 1);
    QCOMPARE(view.contextCalls, 40);
    QCOMPARE(view.lastDirty.first, 10);
    QCOMPARE(view.lastDirty.last, 49);
}

// Deleting and restoring many lines that open and close strings re-highlights each
// line once per operation, not once per removed line.
void TestDocument::bulkOperationRehighlightsOnce()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << (i % 4 == 1 ? QStringLiteral("\"\"\"doc") : i % 4 == 2 ? QStringLiteral("end\"\"\"") : QStringLiteral("code"));
    loadText(&document, lines.join('\n'));
    view.setSelection(QPoint(0, 0), QPoint(0, 200));
    view.contextCalls = 0;
    document.selectionAction(2);
    QCOMPARE(document.lastLine(), 199);
    // The bound allows two calls per remaining line after the removal and per restored line after
    // the undo: 400, then 800.
    QVERIFY2(view.contextCalls <= 2 * 200, qPrintable(QString::number(view.contextCalls)));
    view.contextCalls = 0;
    document.undo();
    QCOMPARE(document.text(), lines.join('\n'));
    QVERIFY2(view.contextCalls <= 2 * 400, qPrintable(QString::number(view.contextCalls)));
    for (int i = 0; i < 400; ++i)
        QCOMPARE(document.line(i)->startContext(), i % 4 == 2 ? 1 : 0);
}

// The stale range an operation leaves for the views.
void TestDocument::dirtyRange_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("type on line 3") << "type" << 3 << 3;
    QTest::newRow("return on line 3") << "return" << 3 << 10;
    QTest::newRow("backspace at start of line 3") << "join" << 2 << 9;
    QTest::newRow("undo of return") << "undoReturn" << 3 << 10;
}

void TestDocument::dirtyRange()
{
    QFETCH(QString, operation);
    QFETCH(int, first);
    QFETCH(int, last);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("0\n1\n2\n3\n4\n5\n6\n7\n8\n9"));
    view.cursor = QPoint(1, 3);
    if (operation == QLatin1String("type")) {
        document.insertText(QStringLiteral("x"), 0, 0);
    } else if (operation == QLatin1String("return")) {
        document.newLine(0, 0);
    } else if (operation == QLatin1String("join")) {
        view.cursor = QPoint(0, 3);
        document.backspace(0, 0);
    } else {
        document.newLine(0, 0);
        document.undo();
    }
    QCOMPARE(view.lastDirty.first, first);
    QCOMPARE(view.lastDirty.last, last);
    // Once the views have been told, the document's own dirty range is empty again.
    QVERIFY(document.dirtyRange().isEmpty());
}

void TestDocument::setModifiedNotifiesTwice()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    view.changes.clear();
    document.setModified(true);
    // Turning the flag on is reported twice with 1; doing so again while already set is reported
    // once.
    QCOMPARE(view.changes, (QList<int>{1, 1}));
    view.changes.clear();
    document.setModified(true);
    QCOMPARE(view.changes, (QList<int>{1}));
    view.changes.clear();
    document.insertText(QStringLiteral("a"), 0, 0);
    QCOMPARE(view.changes, (QList<int>{1, 2}));
}

void TestDocument::columnsAndPixels()
{
    manager.setFont(NbTest::fixedPitchFont());
    TextDocument document(&manager);
    DocumentTestView view(&document);
    view.stringVariant = 2;
    loadText(&document, QStringLiteral("ab\tc\nx\"\"\"yy"));
    const int a = manager.charWidth(0, QLatin1Char('a'));
    const int space = manager.charWidth(0, QLatin1Char(' '));
    QCOMPARE(document.xOfColumn(0, 0), 0);
    QCOMPARE(document.xOfColumn(0, 2), 2 * a);
    QCOMPARE(document.xOfColumn(0, 3), 64);
    QCOMPARE(document.xOfColumn(0, 4), 64 + a);
    QCOMPARE(document.xOfColumn(0, 6), 64 + a + 2 * space);
    // Characters in style 1 measure in the bold variant.
    const int bold = manager.charWidth(2, QLatin1Char('y'));
    QCOMPARE(document.xOfColumn(1, 6), 4 * a + 2 * bold);
    QCOMPARE(document.columnAtX(0, 0), 0);
    // a + 1 lies inside "b", so it maps to column 1; 3 * a falls in the tab, column 2.
    QCOMPARE(document.columnAtX(0, a + 1), 1);
    QCOMPARE(document.columnAtX(0, 3 * a), 2);
    QCOMPARE(document.columnAtX(0, 64 + a + 1), 4);
    // An x far past the end maps to column 4, the line's length.
    QCOMPARE(document.columnAtX(0, 5000), 4);
    QCOMPARE(document.height(), 2 * 16);
}

void TestDocument::wrapPositions()
{
    manager.setFont(NbTest::fixedPitchFont());
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("aaaa bbbb cccc dddd"));
    const int a = manager.charWidth(0, QLatin1Char('a'));
    // Exactly 7 * a fits seven characters, and one pixel less fits six.
    QCOMPARE(document.wrapPosition(0, 7 * a, 0), 7);
    QCOMPARE(document.wrapPosition(0, 7 * a - 1, 0), 6);
    // From column 5 with room to spare, the wrap point is 19, the line's end.
    QCOMPARE(document.wrapPosition(0, 1000 * a, 5), 19);
    QCOMPARE(document.wrapPosition(0, 1, 0), document.wrapPosition(0, 30, 0));
    document.setWrapMode(1);
    // After setWrapMode(1) the break moves back from 12 to 9, the space after "bbbb".
    QCOMPARE(document.wrapPosition(0, 12 * a, 0), 9);
    QCOMPARE(document.wrapPosition(0, 1000 * a, 0), 19);
}

void TestDocument::lineAsHtml()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    document.setTabWidth(4);
    loadText(&document, QStringLiteral("a<b&\"\"\"\tz"));
    // "<" and "&" are escaped, and the tab at column 7 becomes a single space, reaching the next
    // stop at 8 with width 4.
    QCOMPARE(document.lineAsHtml(0),
             QStringLiteral("<font color=\"#000000\">a&lt;b&amp;\"\"\"</font>"
                            "<font color=\"#ff0000\"><i><b> z</b></i></font>"));
}

void TestDocument::detachingCurrentViewForgetsIt()
{
    TextDocument document(&manager);
    {
        DocumentTestView view(&document);
        // The view attaches itself while it is built and becomes the document's current view.
        QCOMPARE(document.currentView(), &view);
    }
    // Once the view is destroyed at the end of the block, the document has no current view and an
    // empty view list.
    QVERIFY(!document.currentView());
    QVERIFY(document.views().isEmpty());
    // Editing with no view attached still changes the text.
    document.insertText(QStringLiteral("still works"), 0, 0);
    QCOMPARE(document.text(), QStringLiteral("still works"));
}

NB_TEST_MAIN(TestDocument)
#include "tst_document.moc"
