/*
 * Exercises the undo and redo history of TextDocument through a DocumentTestView, which holds the
 * cursor, selection and found range that the edit calls act on. Each test builds a fresh document
 * on the shared TextEditorManager, whose options init resets before every test function. It then
 * loads or types text, edits it, and checks the text, cursor, history size and position, the
 * modified flag and line markers after undo and redo. Table-driven tests cover joins, range
 * deletes, splits, padding and blank stripping. Seeded random sequences built by randomEdit check
 * that every recorded step replays exactly and that reported replaced lines account for where
 * markers went. Positions are QPoints with x as the column and y as the line.
 */
#include "tests/common/testmain.h"
#include "tests/zwwidgets/documenttestview.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"

#include <QPixmap>
#include <QRandomGenerator>

using namespace zwwidgets;

// QtTest fixture: each private slot runs as one test function, and QtTest calls init before each
// of them.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eachKeyPressIsOneGroup();
    void newEditClearsRedo();
    void historyLimit();
    void flagsJoinOperationsIntoOneGroup();
    void appendWithoutOpenGroupOpensOne();
    void joinRestoresExactText_data();
    void joinRestoresExactText();
    void rangeDeleteRoundTrips_data();
    void rangeDeleteRoundTrips();
    void undoOfSplitRestoresSpaces();
    void undoRemovesPadding();
    void undoingEverythingLeavesModified();
    void readOnlyRefusesUndo();
    void trailingBlanksStrippedOnCursorMove();
    void trailingBlanksStrippedWhileRedoPending();
    void randomEditsReplayExactly();
    void randomEditsWithBlankStripping();
    void markersGoWithTheCode_data();
    void markersGoWithTheCode();
    void undoAndRedoGiveBackTheMarkers();
    void randomEditsReportTheLinesReplaced();

private:
    // One manager is shared by every document the tests create; its editing options are the only
    // state kept between test functions.
    TextEditorManager manager;
};

// Tests change these options for their own needs, such as removeSpacer or autoIndent, so each one
// is set back here; without this a setting would leak into the following tests.
void TestUndo::init()
{
    manager.keepTabs = false;
    manager.autoIndent = true;
    manager.backspaceIndent = true;
    manager.removeSpacer = false;
    manager.verticalSelection = false;
    manager.overwriteMode = false;
}

// Three single-character insertions at the cursor make three history groups, and the cursor ends
// at column 3. Undo takes back only the last character and moves the cursor to column 2.
void TestUndo::eachKeyPressIsOneGroup()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    for (const char *c : {"a", "b", "c"})
        document.insertText(QString::fromLatin1(c), 0, 0);
    QCOMPARE(document.historySize(), 3);
    QCOMPARE(view.cursor, QPoint(3, 0));
    // Cleared so that the check after the undo sees only what the undo itself reports.
    view.changes.clear();
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("ab"));
    QCOMPARE(view.cursor, QPoint(2, 0));
    QVERIFY(view.changes.endsWith(2));
    document.redo();
    QCOMPARE(document.text(), QStringLiteral("abc"));
    QCOMPARE(view.cursor, QPoint(3, 0));
}

// After two undos the redo list holds the newline and the "b". The new edit must drop both,
// leaving two groups ("a" and "z"), so the later redo changes nothing.
void TestUndo::newEditClearsRedo()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    document.insertText(QStringLiteral("a"), 0, 0);
    document.newLine(0, 0);
    document.insertText(QStringLiteral("b"), 0, 0);
    document.undo();
    document.undo();
    QVERIFY(document.canRedo());
    document.insertText(QStringLiteral("z"), 0, 0);
    QVERIFY(!document.canRedo());
    QCOMPARE(document.historySize(), 2);
    document.redo();
    QCOMPARE(document.text(), QStringLiteral("az"));
}

// The history holds at most 501 groups: the 502nd insertion drops the oldest group, so size and
// position both stay at 501. Of the 502 characters typed, 501 can be undone, leaving one "x".
void TestUndo::historyLimit()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    for (int i = 0; i < 501; ++i)
        document.insertText(QStringLiteral("x"), 0, 0);
    QCOMPARE(document.historySize(), 501);
    QCOMPARE(document.historyPosition(), 501);
    document.insertText(QStringLiteral("y"), 0, 0);
    QCOMPARE(document.historySize(), 501);
    QCOMPARE(document.historyPosition(), 501);
    while (document.canUndo())
        document.undo();
    // The oldest character can no longer be undone.
    QCOMPARE(document.text(), QStringLiteral("x"));
}

// As the editor widget replaces the found text: removal and insertion are one step.
void TestUndo::flagsJoinOperationsIntoOneGroup()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("say hello there"));
    // The found range is the word "hello", which starts at column 4 and is 5 characters long.
    view.setFound(0, 4, 5);
    // The group is kept open before the removal, and append is switched on before the group is
    // closed, so the removal and the insertion land in one group. Both flags are cleared
    // afterwards so later edits start groups of their own.
    document.setKeepGroupOpen(true);
    document.selectionAction(2);
    document.setAppendToGroup(true);
    document.setKeepGroupOpen(false);
    document.insertText(QStringLiteral("goodbye"), 0, 0);
    document.setAppendToGroup(false);
    QCOMPARE(document.text(), QStringLiteral("say goodbye there"));
    QCOMPARE(document.historySize(), 1);
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("say hello there"));
    // Undo leaves the cursor at column 9, the end of the restored "hello" (4 + 5).
    QCOMPARE(view.cursor, QPoint(9, 0));
}

// With the append flag set but no group open, the insertion opens a group of its own, so one undo
// empties the document again.
void TestUndo::appendWithoutOpenGroupOpensOne()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    document.setAppendToGroup(true);
    document.insertText(QStringLiteral("abc"), 0, 0);
    document.setAppendToGroup(false);
    QCOMPARE(document.historySize(), 1);
    document.undo();
    QCOMPARE(document.text(), QString());
}

// Delete and Backspace joining two lines drop the second one's surrounding white space,
// and undo brings back every character.
void TestUndo::joinRestoresExactText_data()
{
    // text is loaded, key picks Delete or Backspace at cursor, and joined and after are the text
    // and the cursor expected after the join.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QPoint>("after");
    QTest::newRow("delete at end") << "if x:\n    pass  " << "delete" << QPoint(5, 0) << "if x:pass" << QPoint(5, 0);
    QTest::newRow("backspace at start") << "if x:\n    pass  " << "backspace" << QPoint(0, 1) << "if x:pass" << QPoint(5, 0);
    // A blank first line keeps its three blanks and also the second line's two, giving five before
    // "a".
    QTest::newRow("blank first line") << "   \n  a" << "delete" << QPoint(3, 0) << "     a" << QPoint(3, 0);
    QTest::newRow("blank second line") << "abc\n  \t " << "delete" << QPoint(3, 0) << "abc" << QPoint(3, 0);
    // Each tab is one column: after "\tx" the cursor is at column 2.
    QTest::newRow("tabs") << "\tx\n\t\ty\t" << "backspace" << QPoint(0, 1) << "\txy" << QPoint(2, 0);
}

// Each join must make exactly one history group. Undo must give back the loaded text character for
// character, dropped tabs and trailing blanks included.
void TestUndo::joinRestoresExactText()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QPoint, cursor);
    QFETCH(QString, joined);
    QFETCH(QPoint, after);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, text);
    view.cursor = cursor;
    if (key == QLatin1String("delete"))
        document.deleteChar(0, 0);
    else
        document.backspace(0, 0);
    QCOMPARE(document.text(), joined);
    QCOMPARE(view.cursor, after);
    QCOMPARE(document.historySize(), 1);
    document.undo();
    QCOMPARE(document.text(), text);
    document.redo();
    QCOMPARE(document.text(), joined);
}

namespace {

// The text as saved: every line with its own line end. Saving leaves it unmodified.
QString savedText(TextDocument &document, bool finalLineBreak)
{
    // save writes into the string through the stream; finalLineBreak decides whether the last line
    // also gets a line end.
    QString text;
    QTextStream stream(&text);
    document.save(stream, finalLineBreak);
    return text;
}

} // namespace

// Deleting a range of many lines, its undo and its redo give back every character and
// every line end, whether the lines are still as read or were changed since.
void TestUndo::rangeDeleteRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("editedLine"); // a line typed into before the delete, or -1
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Line ends mix CRLF and LF, and the empty lines use both kinds, so a round trip that lost or
    // changed any of them shows in the saved text.
    const QString mixed = QStringLiteral("first\r\nsecond\n\r\n\nfifth\r\n  sixth\n\r\nlast");
    const QString longLine(70000, QLatin1Char('w'));
    const QString withLong = QStringLiteral("a\n") + longLine + QStringLiteral("\r\nb\n") + longLine + QStringLiteral("\nz\n");
    QTest::newRow("select all, mixed ends, as read") << mixed << -1 << QPoint(0, 0) << QPoint(0, 99);
    QTest::newRow("select all, one line changed") << mixed << 3 << QPoint(0, 0) << QPoint(0, 99);
    QTest::newRow("inside lines, as read") << mixed << -1 << QPoint(2, 0) << QPoint(3, 6);
    QTest::newRow("inside lines, a line changed") << mixed << 2 << QPoint(2, 0) << QPoint(3, 6);
    QTest::newRow("line starts, a line outside changed") << mixed << 0 << QPoint(0, 1) << QPoint(0, 5);
    QTest::newRow("long lines, as read") << withLong << -1 << QPoint(1, 0) << QPoint(0, 4);
    QTest::newRow("long lines, one changed") << withLong << 1 << QPoint(0, 0) << QPoint(0, 99);
    QTest::newRow("text ending with a line end") << withLong << 4 << QPoint(0, 1) << QPoint(0, 5);
}

// First checks that loading and then saving reproduces the text, so any later difference comes
// from the edits alone.
void TestUndo::rangeDeleteRoundTrips()
{
    QFETCH(QString, text);
    QFETCH(int, editedLine);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, text);
    // Whether the text ended with a line end is taken from the loaded text, so that saving can
    // reproduce it.
    const bool finalLineBreak = TextDocument::endsWithLineEnd(text);
    QCOMPARE(savedText(document, finalLineBreak), text);
    // Inserting "\tx" at column 1 makes that line differ from what was read; the delete's undo
    // must restore the changed line as well.
    if (editedLine >= 0) {
        view.cursor = QPoint(1, editedLine);
        document.insertText(QStringLiteral("\tx"), 0, 0);
    }
    const QString before = savedText(document, finalLineBreak);
    // The delete must add exactly one group on top of whatever the optional edit added.
    const int steps = document.historySize();
    view.setSelection(from, to);
    document.selectionAction(2);
    QVERIFY(document.isModified());
    QCOMPARE(document.historySize(), steps + 1);
    const QString after = savedText(document, finalLineBreak);
    QVERIFY(after.size() < before.size());
    // Two rounds show that undo and redo can be repeated on the same group without drift. After
    // undo the cursor sits at the selection end, or at the end of the last line when the end lies
    // beyond it; after redo it sits at the selection start.
    for (int round = 0; round < 2; ++round) {
        document.undo();
        QCOMPARE(savedText(document, finalLineBreak), before);
        QCOMPARE(view.cursor, to.y() > document.lastLine() ? QPoint(document.lineLength(document.lastLine()), document.lastLine()) : to);
        document.redo();
        QCOMPARE(savedText(document, finalLineBreak), after);
        QCOMPARE(view.cursor, from);
    }
    // Undoing the optional edit as well must reach the loaded text, line ends included.
    while (document.canUndo())
        document.undo();
    QCOMPARE(savedText(document, finalLineBreak), text);
}

void TestUndo::undoOfSplitRestoresSpaces()
{
    // Auto-indent is off, so the new line holds exactly the two blanks that followed the split
    // point, and undo must join them back.
    manager.autoIndent = false;
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("a  b"));
    view.cursor = QPoint(1, 0);
    document.newLine(0, 0);
    QCOMPARE(document.text(), QStringLiteral("a\n  b"));
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("a  b"));
}

void TestUndo::undoRemovesPadding()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("ab"));
    // Column 5 is three past the end of "ab", so the insertion first pads with three spaces. Undo
    // removes the padding together with the "x", and redo restores both.
    view.cursor = QPoint(5, 0);
    document.insertText(QStringLiteral("x"), 0, 0);
    QCOMPARE(document.text(), QStringLiteral("ab   x"));
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("ab"));
    document.redo();
    QCOMPARE(document.text(), QStringLiteral("ab   x"));
}

// Returning to the loaded text by undo does not clear the modified flag.
void TestUndo::undoingEverythingLeavesModified()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("text"));
    document.insertText(QStringLiteral("more "), 0, 0);
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("text"));
    QVERIFY(document.isModified());
}

// In read-only mode both undo and a new insertion are ignored, leaving the text and the single
// group as they were.
void TestUndo::readOnlyRefusesUndo()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    document.insertText(QStringLiteral("a"), 0, 0);
    document.setReadOnly(true);
    document.undo();
    document.insertText(QStringLiteral("b"), 0, 0);
    QCOMPARE(document.text(), QStringLiteral("a"));
    QCOMPARE(document.historySize(), 1);
}

// With removeSpacer the view strips the line the cursor leaves; the stripped blanks
// come back with the undo of the edit before them, and redo strips them again.
void TestUndo::trailingBlanksStrippedOnCursorMove()
{
    manager.removeSpacer = true;
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("a\nb"));
    view.cursor = QPoint(1, 0);
    document.insertText(QStringLiteral("  "), 0, 0);
    view.setCursorPosition(1, 0, false);
    QCOMPARE(document.text(), QStringLiteral("a\nb"));
    QCOMPARE(document.historySize(), 1);
    document.insertText(QStringLiteral("z"), 0, 0);
    QCOMPARE(document.text(), QStringLiteral("a\nzb"));
    // The first undo takes back "z". The second takes back the blanks' group, whose strip leaves
    // the text as it was loaded.
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("a\nb"));
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("a\nb"));
    QVERIFY(!document.canUndo());
    document.redo();
    QCOMPARE(document.text(), QStringLiteral("a\nb"));
    document.redo();
    QCOMPARE(document.text(), QStringLiteral("a\nzb"));

    // A Return at the end of a line with trailing blanks: the strip joins its group.
    loadText(&document, QStringLiteral("x = 1   "));
    // Reloading starts a new history: the single group checked below is the Return together with
    // its strip.
    view.cursor = QPoint(8, 0);
    document.newLine(0, 0);
    QCOMPARE(document.text(), QStringLiteral("x = 1\n"));
    QCOMPARE(document.historySize(), 1);
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("x = 1   "));
}

// A strip made while a redo is pending keeps the redo available. Redo then brings back the blanks
// with "z", and two undos pass through the stripped text to the loaded text, with nothing left to
// undo.
void TestUndo::trailingBlanksStrippedWhileRedoPending()
{
    manager.removeSpacer = true;
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("a  \nb"));
    view.cursor = QPoint(0, 1);
    document.insertText(QStringLiteral("z"), 0, 0);
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("a  \nb"));
    view.setCursorPosition(0, 0, false);
    view.setCursorPosition(1, 0, false);
    QCOMPARE(document.text(), QStringLiteral("a\nb"));
    QVERIFY(document.canRedo());
    document.redo();
    QCOMPARE(document.text(), QStringLiteral("a  \nzb"));
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("a\nb"));
    document.undo();
    QCOMPARE(document.text(), QStringLiteral("a  \nb"));
    QVERIFY(!document.canUndo());
}

namespace {

// One random editing operation at a random place, with a random selection for the
// selection operations.
void randomEdit(TextDocument &document, DocumentTestView &view, QRandomGenerator &random)
{
    // bounded excludes its bound, so columns reach two past the line's end, and edits also land
    // beyond the text and need padding.
    const auto randomPosition = [&]() {
        const int line = random.bounded(document.lastLine() + 1);
        return QPoint(random.bounded(document.lineLength(line) + 3), line);
    };
    // The snippets mix blanks, tabs, text with trailing blanks and multi-line text, so inserts
    // also split lines and leave blanks behind.
    static const QStringList snippets = {"x", " ", "\t", "if y:", "a\nb", "\n", "  c  \n\n  d", "e\tf\ng"};
    // The line and the column come from separate draws, so the column is bounded by the length of
    // another random line.
    view.setCursorPosition(randomPosition().y(), randomPosition().x(), false);
    // Plain insertion has two of the eight cases, so it happens twice as often as each other
    // operation.
    switch (random.bounded(8)) {
    case 0:
    case 1:
        document.insertText(snippets.at(random.bounded(snippets.size())), 0, 0);
        break;
    case 2:
        document.newLine(0, 0);
        break;
    case 3:
        document.backspace(0, 0);
        break;
    case 4:
        document.deleteChar(0, 0);
        break;
    case 5:
        view.setSelection(randomPosition(), randomPosition());
        // One of two selection actions, picked at random.
        document.selectionAction(random.bounded(2) ? 2 : 3);
        break;
    case 6:
        view.setSelection(randomPosition(), randomPosition());
        if (random.bounded(2))
            document.indent();
        else
            document.unindent();
        break;
    // The replace sequence of flagsJoinOperationsIntoOneGroup: removal and insertion kept in one
    // group.
    default:
        view.setSelection(randomPosition(), randomPosition());
        document.setKeepGroupOpen(true);
        document.selectionAction(2);
        document.setAppendToGroup(true);
        document.setKeepGroupOpen(false);
        document.insertText(snippets.at(random.bounded(snippets.size())), 0, 0);
        document.setAppendToGroup(false);
        break;
    }
}

// Drops trailing white space from every line while keeping the line count; for example "a  \n b "
// becomes "a\n b", and an empty text stays empty.
QString stripped(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TestUndo::randomEditsReplayExactly()
{
    // Both selection modes run, each with a fixed seed, so a failure repeats on every run.
    for (bool block : {false, true}) {
        manager.verticalSelection = block;
        QRandomGenerator random(block ? 11 : 7);
        TextDocument document(&manager);
        DocumentTestView view(&document);
        loadText(&document, QStringLiteral("def f(x):\n    return x  \n\n\tpass\nend"));
        QStringList before;
        // An edit that leaves the history position unchanged made no group, so its text is not
        // recorded. before thus holds, in order, the text preceding each group.
        for (int i = 0; i < 300; ++i) {
            const int groups = document.historyPosition();
            const QString text = document.text();
            randomEdit(document, view, random);
            if (document.historyPosition() > groups)
                before.append(text);
        }
        const QString last = document.text();
        // Undo walks the groups newest first. 300 edits stay below the 501 groups the history
        // holds, so the oldest group is still there and canUndo ends false.
        for (int i = before.size() - 1; i >= 0; --i) {
            document.undo();
            QCOMPARE(document.text(), before.at(i));
        }
        QVERIFY(!document.canUndo());
        // With everything undone the text equals before[0]. The redo in round i leads to
        // before[i], and the final redo leads to the last text.
        for (int i = 1; i < before.size(); ++i) {
            document.redo();
            QCOMPARE(document.text(), before.at(i));
        }
        document.redo();
        QCOMPARE(document.text(), last);
    }
}

// Cursor moves strip blanks as they go, undo and redo included, so texts can be
// compared only without trailing blanks; no other character may be lost or gained.
void TestUndo::randomEditsWithBlankStripping()
{
    manager.removeSpacer = true;
    QRandomGenerator random(3);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    const QString original = QStringLiteral("a = 1   \n  b  \n\n\tc\t\nend ");
    loadText(&document, original);
    // The text last seen at each history position.
    QMap<int, QString> seen{{0, original}};
    for (int i = 0; i < 300; ++i) {
        randomEdit(document, view, random);
        // A later text at the same position overwrites an earlier one, so the map keeps the text
        // after the last step that left the history there.
        seen[document.historyPosition()] = document.text();
    }
    const QString last = document.text();
    while (document.canUndo()) {
        document.undo();
        // A strip before the first edit makes a step of its own, never seen after an edit.
        if (seen.contains(document.historyPosition()))
            QCOMPARE(stripped(document.text()), stripped(seen.value(document.historyPosition())));
    }
    // After undoing everything, only trailing blanks may differ from the loaded text.
    QCOMPARE(stripped(document.text()), stripped(original));
    while (document.canRedo())
        document.redo();
    QCOMPARE(stripped(document.text()), stripped(last));
}

namespace {

// Returns the line numbers, in ascending order, of lines whose indicator is set; tests compare
// these lists before and after each step.
QList<int> markedLines(const TextDocument &document)
{
    QList<int> lines;
    for (int i = 0; i <= document.lastLine(); ++i) {
        if (document.line(i)->indicator())
            lines.append(i);
    }
    return lines;
}

} // namespace

// A split or a join that leaves only white space before a line's text gives the line
// the marker of that text's line, a line taken out takes its marker along; undo and
// redo turn it back and forth.
void TestUndo::markersGoWithTheCode_data()
{
    // marker is the line given the indicator; from and to place the cursor, forming a selection
    // when they differ; marked lists the lines expected to be marked afterwards.
    QTest::addColumn<int>("marker");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<int>>("marked");
    // Line 1 is "  b = 2", line 3 is blank.
    QTest::newRow("Return before the indentation") << 1 << QPoint(0, 1) << QPoint(0, 1) << "newLine" << QList<int>{2};
    QTest::newRow("Return after the indentation") << 1 << QPoint(2, 1) << QPoint(2, 1) << "newLine" << QList<int>{2};
    QTest::newRow("Return inside the code") << 1 << QPoint(4, 1) << QPoint(4, 1) << "newLine" << QList<int>{1};
    QTest::newRow("Return at the end") << 1 << QPoint(7, 1) << QPoint(7, 1) << "newLine" << QList<int>{1};
    QTest::newRow("line above taken out") << 1 << QPoint(0, 0) << QPoint(0, 1) << "delete" << QList<int>{0};
    QTest::newRow("marked line taken out") << 1 << QPoint(0, 1) << QPoint(0, 2) << "delete" << QList<int>{};
    QTest::newRow("Backspace at its start") << 1 << QPoint(0, 1) << QPoint(0, 1) << "backspace" << QList<int>{};
    QTest::newRow("next line joined") << 1 << QPoint(7, 1) << QPoint(7, 1) << "deleteChar" << QList<int>{1};
    QTest::newRow("joined to the blank line above") << 4 << QPoint(0, 3) << QPoint(0, 3) << "deleteChar"
                                                     << QList<int>{3};
    // Lines 1 and 2 whole, in one action of their own between the two ends.
    QTest::newRow("lines taken out across it") << 1 << QPoint(0, 0) << QPoint(0, 4) << "delete" << QList<int>{};
    QTest::newRow("lines taken out from it") << 2 << QPoint(1, 1) << QPoint(0, 4) << "delete" << QList<int>{};
}

void TestUndo::markersGoWithTheCode()
{
    QFETCH(int, marker);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, operation);
    QFETCH(QList<int>, marked);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("a = 1\n  b = 2\nc = 3\n\nd = 4"));
    // A null QPixmap serves as the indicator, since markedLines only tests whether a line's
    // indicator is set.
    const QPixmap picture;
    document.line(marker)->setIndicator(&picture);
    view.setCursorPosition(from.y(), from.x(), false);
    // The second move selects from the first position when the two differ, and otherwise just
    // places the cursor.
    view.setCursorPosition(to.y(), to.x(), from != to);
    if (operation == QLatin1String("newLine"))
        document.newLine(0, 0);
    else if (operation == QLatin1String("delete"))
        document.selectionAction(2);
    else if (operation == QLatin1String("backspace"))
        document.backspace(0, 0);
    else
        document.deleteChar(0, 0);
    QCOMPARE(markedLines(document), marked);
    // Undo gives back a marker that went with its line, and redo takes it again.
    document.undo();
    // Undo must put the single marker back on its original line, whatever the operation did to it.
    QCOMPARE(markedLines(document), QList<int>{marker});
    document.redo();
    QCOMPARE(markedLines(document), marked);
}

// Whatever a step did to the lines, undoing it gives back the text and the markers it
// had before, and redoing it those it had after.
void TestUndo::undoAndRedoGiveBackTheMarkers()
{
    for (bool block : {false, true}) {
        manager.verticalSelection = block;
        QRandomGenerator random(block ? 13 : 9);
        TextDocument document(&manager);
        DocumentTestView view(&document);
        loadText(&document, QStringLiteral("def f(x):\n    return x  \n\n\tpass\nend\n  a\nb\n\nc"));
        const QPixmap picture;
        const int steps = NbTest::loopSize(400, 100, 4000);
        for (int i = 0; i < steps; ++i) {
            // Markers are set and cleared outside the history before each step. A step must
            // therefore restore the markers present when it ran, not those from loading.
            for (int n = random.bounded(3); n > 0; --n)
                document.line(random.bounded(document.lastLine() + 1))->setIndicator(&picture);
            if (random.bounded(8) == 0)
                document.line(random.bounded(document.lastLine() + 1))->setIndicator(nullptr);
            const QString text = document.text();
            const QList<int> marked = markedLines(document);
            const int position = document.historyPosition();
            randomEdit(document, view, random);
            // Steps that made no group are skipped, since undo would then take back an earlier
            // step.
            if (document.historyPosition() == position)
                continue;
            const QString editedText = document.text();
            const QList<int> edited = markedLines(document);
            document.undo();
            // The message names the step index, which the fixed seed makes reproducible.
            QVERIFY2(document.text() == text && markedLines(document) == marked, qPrintable(QString::number(i)));
            document.redo();
            QVERIFY2(document.text() == editedText && markedLines(document) == edited,
                     qPrintable(QString::number(i)));
        }
    }
}

// After every step the lines reported replaced tell where the markers went: those after
// them moved by the difference, those among them are among the new lines.
void TestUndo::randomEditsReportTheLinesReplaced()
{
    QRandomGenerator random(5);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("def f(x):\n    return x  \n\n\tpass\nend\n  a\nb\n\nc"));
    const QPixmap picture;
    QList<QList<int>> reports;
    // Each emission is recorded as first, oldEnd, newEnd. reports is cleared before every step, so
    // only that step's emissions are checked.
    connect(&document, &TextDocument::linesReplaced, this,
            [&reports](int first, int oldEnd, int newEnd) { reports.append({first, oldEnd, newEnd}); });
    const int steps = NbTest::loopSize(600, 150, 5000);
    for (int i = 0; i < steps; ++i) {
        // New markers now and then, as the breakpoint command sets them.
        if (random.bounded(4) == 0)
            document.line(random.bounded(document.lastLine() + 1))->setIndicator(&picture);
        QList<int> expected = markedLines(document);
        reports.clear();
        // Undo and redo each take one step in ten, so their reports are checked too, including
        // calls with nothing to undo or redo.
        const int choice = random.bounded(10);
        if (choice == 0)
            document.undo();
        else if (choice == 1)
            document.redo();
        else
            randomEdit(document, view, random);
        // A step may report at most one replaced range.
        QVERIFY2(reports.size() <= 1, qPrintable(QString::number(i)));
        if (!reports.isEmpty()) {
            const int first = reports.at(0).at(0);
            const int oldEnd = reports.at(0).at(1);
            const int newEnd = reports.at(0).at(2);
            // The range must start at a valid line, and its new end may reach one past the last
            // line.
            QVERIFY(first >= 0 && first <= oldEnd && first <= newEnd && newEnd <= document.lastLine() + 1);
            QList<int> moved;
            for (int line : std::as_const(expected)) {
                if (line < first)
                    moved.append(line);
                else if (line >= oldEnd)
                    moved.append(line + newEnd - oldEnd);
            }
            // Markers on the new lines are taken as the document has them, so the check covers
            // only markers outside the range.
            for (int line = first; line < newEnd; ++line) {
                if (document.line(line)->indicator())
                    moved.append(line);
            }
            // Sorting is needed because the new lines' markers were appended after those past the
            // range.
            std::sort(moved.begin(), moved.end());
            expected = moved;
        }
        QCOMPARE(markedLines(document), expected);
    }
}

// The moc output is included below because TestUndo, a Q_OBJECT class, is declared in this source
// file.
NB_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
