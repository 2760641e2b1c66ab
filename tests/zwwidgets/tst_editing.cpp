/*
 * Data-driven Qt tests of TextDocument editing. Every test function shares one TextEditorManager,
 * and a DocumentTestView supplies the cursor and selection that the edits read and move. Each
 * editing test loads a text, sets the manager's options and the cursor or selection, and makes one
 * edit. It then checks the text, the cursor and the undo history size, and checks that undo
 * restores the original text. The copy tests follow the selected text to the clipboard and into
 * MIME data that must keep giving it after the document is edited, reloaded or destroyed. The word
 * tests compare the document's completion words with words counted afresh by a regular expression,
 * both after random edits and while a count runs on a thread.
 */
#include "tests/common/fonts.h"
#include "tests/common/python.h"
#include "tests/common/testmain.h"
#include "tests/zwwidgets/documenttestview.h"

#include "zwwidgets/blockoverhangs.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"

#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <set>

using namespace zwwidgets;

// Each private slot is a QtTest test function; a slot ending in _data fills the row table for the
// slot of the same name without that suffix.
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void insertText_data();
    void insertText();
    void newLine_data();
    void newLine();
    void newLineAfterBlockOpenerCompiles_data();
    void newLineAfterBlockOpenerCompiles();
    void backspace_data();
    void backspace();
    void deleteChar_data();
    void deleteChar();
    void indentation_data();
    void indentation();
    void copy_data();
    void copy();
    void longSelectionReadWhenAsked_data();
    void longSelectionReadWhenAsked();
    void deleteSelection_data();
    void deleteSelection();
    void readOnlySelection();
    void readOnlyIgnoresEdits();
    void wordAt_data();
    void wordAt();
    void completeWord();
    void completionCandidates_data();
    void completionCandidates();
    void completionWordsFollowEdits_data();
    void completionWordsFollowEdits();
    void wordsCountedAsideFollowEdits_data();
    void wordsCountedAsideFollowEdits();

private:
    // One manager serves every test function, and tests change its options, so init() resets them
    // before each run.
    TextEditorManager manager;
};

// A block is measured on the screen: in a fixed pitch its columns are counted.
void TestEditing::initTestCase()
{
    const QFont font = NbTest::fixedPitchFont();
    NB_REQUIRE_FONT(font);
    manager.setFont(font);
}

// QtTest calls this before every test function and every data row, so an option that one row
// turned on is off again for the next; removeSpacer is reset here though applyOptions never sets
// it.
void TestEditing::init()
{
    manager.keepTabs = false;
    manager.autoIndent = true;
    manager.backspaceIndent = true;
    manager.verticalSelection = false;
    manager.overwriteMode = false;
    manager.removeSpacer = false;
}

namespace {

// Options of a table row, as "keepTabs overwrite block noAutoIndent noBackspaceIndent tab4".
void applyOptions(TextEditorManager &manager, TextDocument &document, const QString &options)
{
    // Each option is a substring test, so the words may come in any order; an empty string gives
    // the defaults: autoIndent and backspaceIndent on, the other flags off, tab width 8.
    manager.keepTabs = options.contains(QLatin1String("keepTabs"));
    manager.overwriteMode = options.contains(QLatin1String("overwrite"));
    manager.verticalSelection = options.contains(QLatin1String("block"));
    manager.autoIndent = !options.contains(QLatin1String("noAutoIndent"));
    manager.backspaceIndent = !options.contains(QLatin1String("noBackspaceIndent"));
    document.setTabWidth(options.contains(QLatin1String("tab4")) ? 4 : 8);
}

// A document and its view holding the row's "text", with the cursor at the row's
// "cursor" and the row's "options" in force.
struct CursorEdit
{
    // Only valid inside a data-driven test function whose table has text, cursor and options
    // columns, because QFETCH reads them from the current row; the options are applied before the
    // text is loaded, and the row's text and cursor are kept for the checks after undo.
    explicit CursorEdit(TextEditorManager &manager)
        : document(&manager)
        , view(&document)
    {
        QFETCH(QString, text);
        QFETCH(QPoint, cursor);
        QFETCH(QString, options);
        applyOptions(manager, document, options);
        loadText(&document, text);
        view.cursor = cursor;
        original = text;
        start = cursor;
    }

    // Declared before view, so the document exists when the view is built on it and outlives the
    // view's destruction.
    TextDocument document;
    DocumentTestView view;
    QString original;
    QPoint start;
};

} // namespace

void TestEditing::insertText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QPoint>("after");
    // With tab width 8 and tabs replaced, a tab typed at column 3 of "abc" becomes five spaces
    // that reach column 8.
    QTest::newRow("tab at visual column 3") << "abc" << QPoint(3, 0) << "" << "\t" << "abc     " << QPoint(8, 0);
    QTest::newRow("tab between letters") << "" << QPoint(0, 0) << "" << "a\tb" << "a       b" << QPoint(9, 0);
    // "\tx" ends at visual column 9, so the tab becomes seven spaces reaching 16, while the
    // cursor, counted in characters, goes from 2 to 9.
    QTest::newRow("tab after a tab in the line") << "\tx" << QPoint(2, 0) << "" << "\t" << "\tx       " << QPoint(9, 0);
    // With width 4, the tab after "ab" is two spaces reaching column 4, and "c" puts the cursor at
    // 5.
    QTest::newRow("tab width 4") << "ab" << QPoint(2, 0) << "tab4" << "\tc" << "ab  c" << QPoint(5, 0);
    QTest::newRow("keep tabs") << "abc" << QPoint(3, 0) << "keepTabs" << "\t" << "abc\t" << QPoint(4, 0);
    QTest::newRow("beyond the end pads") << "ab" << QPoint(4, 0) << "" << "x" << "ab  x" << QPoint(5, 0);
    // In overwrite mode "XY" replaces "bc" instead of pushing it right.
    QTest::newRow("overwrite") << "abcdef" << QPoint(1, 0) << "overwrite" << "XY" << "aXYdef" << QPoint(3, 0);
    // Each line-end form, LF, CRLF, a lone CR or a mix of these, must come out as LF, and the
    // cursor must end at column 0 of the line that holds the rest of the original line.
    QTest::newRow("lines") << "ab" << QPoint(1, 0) << "" << "1\n2\n" << "a1\n2\nb" << QPoint(0, 2);
    QTest::newRow("CRLF line ends") << "ab" << QPoint(1, 0) << "" << "1\r\n2\r\n" << "a1\n2\nb" << QPoint(0, 2);
    QTest::newRow("CR line ends") << "ab" << QPoint(1, 0) << "" << "1\r2\r" << "a1\n2\nb" << QPoint(0, 2);
    QTest::newRow("a CR among LF lines") << "ab" << QPoint(1, 0) << "" << "1\r2\n" << "a1\n2\nb" << QPoint(0, 2);
    // In block mode each inserted line goes below the previous one at the same column; missing
    // lines are added and padded, so "b" and "c" follow two spaces at column 2.
    QTest::newRow("block paste") << "xy" << QPoint(2, 0) << "block" << "a\nb\nc" << "xya\n  b\n  c" << QPoint(3, 2);
    QTest::newRow("block paste over lines") << "xyz\nq\nrst" << QPoint(1, 0) << "block" << "1\n2" << "x1yz\nq2\nrst" << QPoint(2, 1);
}

void TestEditing::insertText()
{
    QFETCH(QString, inserted);
    QFETCH(QString, result);
    QFETCH(QPoint, after);
    CursorEdit edit(manager);
    // However many lines the insertion spans it is one undo group, and a single undo must restore
    // the exact original text.
    edit.document.insertText(inserted, 0, 0);
    QCOMPARE(edit.document.text(), result);
    QCOMPARE(edit.view.cursor, after);
    QCOMPARE(edit.document.historySize(), 1);
    edit.document.undo();
    QCOMPARE(edit.document.text(), edit.original);
}

void TestEditing::newLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QPoint>("after");
    // "    if x:" ends in a colon, so with tab width 4 the new line copies the four spaces and
    // adds a four-space step: eight spaces, cursor at 8.
    QTest::newRow("opens a block") << "    if x:" << QPoint(9, 0) << "tab4" << "    if x:\n        " << QPoint(8, 1);
    QTest::newRow("inside indented text") << "    abc" << QPoint(5, 0) << "tab4" << "    a\n    bc" << QPoint(4, 1);
    // This line ends in "y", not a colon, so no step is added; the rest of the line moves down
    // unchanged and the cursor goes to column 0, because the line has no indentation to copy.
    QTest::newRow("colon not at the cursor") << "if x: y" << QPoint(5, 0) << "" << "if x:\n y" << QPoint(0, 1);
    QTest::newRow("no auto indent") << "    if x:" << QPoint(9, 0) << "noAutoIndent tab4" << "    if x:\n" << QPoint(0, 1);
    // With keepTabs the added step is a tab, so "\tif x:" gives two tabs and the cursor goes to
    // character 2.
    QTest::newRow("copies tabs") << "\tif x:" << QPoint(6, 0) << "keepTabs tab4" << "\tif x:\n\t\t" << QPoint(2, 1);
    QTest::newRow("spaces, then a tab kept") << "  x:" << QPoint(4, 0) << "keepTabs tab4" << "  x:\n  \t" << QPoint(3, 1);
    // Without keepTabs only the added step becomes spaces: the copied tab stays, four spaces
    // follow, and the cursor is at character 5.
    QTest::newRow("a tab, then spaces") << "\tx:" << QPoint(3, 0) << "tab4" << "\tx:\n\t    " << QPoint(5, 1);
    QTest::newRow("short line with spaces") << "  x:" << QPoint(4, 0) << "tab4" << "  x:\n      " << QPoint(6, 1);
    QTest::newRow("blank line") << "    " << QPoint(4, 0) << "" << "    \n    " << QPoint(4, 1);
    // The cursor is at character 3 of a one-character line; the new line copies the tab and pads
    // with two spaces up to character 3.
    QTest::newRow("beyond a blank line's end") << "\t" << QPoint(3, 0) << "keepTabs" << "\t\n\t  " << QPoint(3, 1);
    // At column 0 the whole line moves down, indentation included, and the cursor stays at its
    // start.
    QTest::newRow("at column 0") << "  ab" << QPoint(0, 0) << "" << "\n  ab" << QPoint(0, 1);
}

void TestEditing::newLine()
{
    QFETCH(QString, result);
    QFETCH(QPoint, after);
    CursorEdit edit(manager);
    // Undo must also return the cursor to where the row put it.
    edit.document.newLine(0, 0);
    QCOMPARE(edit.document.text(), result);
    QCOMPARE(edit.view.cursor, after);
    QCOMPARE(edit.document.historySize(), 1);
    edit.document.undo();
    QCOMPARE(edit.document.text(), edit.original);
    QCOMPARE(edit.view.cursor, edit.start);
}

// Return after a block opener, and Return on the block's first line, over indentations
// of tabs, spaces and both, each tab width, tabs kept and replaced: the line's own
// indentation and one step more (a tab, or the tab width in spaces), which Python
// compiles, as it reads tabs to multiples of 8.
void TestEditing::newLineAfterBlockOpenerCompiles_data()
{
    // The loops make 36 rows: six indentations times three tab widths times tabs kept or replaced.
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<bool>("keepTabs");
    const QList<QPair<const char *, QStringList>> indentations = {
        {"no indentation", {}},
        {"spaces", {"    "}},
        {"a tab", {"\t"}},
        {"two tabs", {"\t", "\t"}},
        {"spaces, then a tab", {"  ", "\t"}},
        {"a tab, then spaces", {"\t", "  "}},
    };
    for (const auto &[name, levels] : indentations) {
        for (const int tabWidth : {2, 4, 8}) {
            for (const bool keepTabs : {true, false}) {
                QTest::addRow("%s, tab width %d, %s", name, tabWidth, keepTabs ? "tabs kept" : "tabs replaced")
                    << levels << tabWidth << keepTabs;
            }
        }
    }
}

void TestEditing::newLineAfterBlockOpenerCompiles()
{
    QFETCH(QStringList, levels);
    QFETCH(int, tabWidth);
    QFETCH(bool, keepTabs);
    // A block opener on each level, as written: "class A:", "\tdef f(self, x):", ...
    QString text = QStringLiteral("if x0:");
    // For levels {"  ", "\t"} the text becomes "if x0:\n  if x1:\n  \tif x2:" and lead ends as "
    // \t", the indentation of the last opener.
    QString lead;
    for (int k = 0; k < levels.size(); ++k) {
        lead += levels.at(k);
        text += QStringLiteral("\n%1if x%2:").arg(lead).arg(k + 1);
    }
    manager.keepTabs = keepTabs;
    TextDocument document(&manager);
    DocumentTestView view(&document);
    document.setTabWidth(tabWidth);
    loadText(&document, text);
    const int last = document.lastLine();
    // The cursor goes to the end of the last line, just after its colon.
    view.cursor = QPoint(document.lineLength(last), last);

    document.newLine(last, view.cursor.x());
    // The expected body is the last opener's indentation plus one step; with lead "  \t", width 4
    // and tabs replaced, that is "  \t    ".
    const QString body = lead + (keepTabs ? QStringLiteral("\t") : QString(tabWidth, QLatin1Char(' ')));
    QCOMPARE(document.line(last + 1)->text(), body);
    QCOMPARE(view.cursor, QPoint(int(body.size()), last + 1));
    // After a statement the line no longer ends in a colon, so the second Return must copy the
    // body's indentation unchanged.
    document.insertText(QStringLiteral("y = 1"), view.cursor.y(), view.cursor.x());
    document.newLine(view.cursor.y(), view.cursor.x());
    QCOMPARE(document.line(last + 2)->text(), body);
    document.insertText(QStringLiteral("z = 2"), view.cursor.y(), view.cursor.x());
    // An empty error from the Python helper means the whole built text compiled.
    QCOMPARE(NbTest::pythonCompileError(document.text().toUtf8()), QByteArray());
}

void TestEditing::backspace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QPoint>("after");
    // The nearest line above has indentation 4, so Backspace at column 8 of an eight-space
    // indentation jumps back to 4 in one step.
    QTest::newRow("to the indentation above") << "    a\n        b" << QPoint(8, 1) << "" << "    a\n    b" << QPoint(4, 1);
    // No line above is less indented, so all of the indentation goes at once.
    QTest::newRow("no less indented line above") << "        a\n        b" << QPoint(8, 1) << "" << "        a\nb" << QPoint(0, 1);
    // Empty and whitespace-only lines above are passed over, and "  a" sets the target column at
    // 2.
    QTest::newRow("blank lines are skipped") << "  a\n\n      \n      b" << QPoint(6, 3) << "" << "  a\n\n      \n  b" << QPoint(2, 3);
    // The cursor is inside the indentation at 2 with no line above, so both spaces before it go.
    QTest::newRow("inside the indentation") << "    x" << QPoint(2, 0) << "" << "  x" << QPoint(0, 0);
    QTest::newRow("without backspaceIndent") << "    a\n        b" << QPoint(8, 1) << "noBackspaceIndent" << "    a\n       b" << QPoint(7, 1);
    QTest::newRow("a character") << "abc" << QPoint(2, 0) << "" << "ac" << QPoint(1, 0);
    QTest::newRow("joins") << "x\ny\n  z" << QPoint(0, 2) << "" << "x\nyz" << QPoint(1, 1);
    // Past the end of "ab" the cursor only moves back one column and the text stays.
    QTest::newRow("beyond the end") << "ab" << QPoint(4, 0) << "" << "ab" << QPoint(3, 0);
}

void TestEditing::backspace()
{
    QFETCH(QString, result);
    QFETCH(QPoint, after);
    CursorEdit edit(manager);
    edit.document.backspace(0, 0);
    QCOMPARE(edit.document.text(), result);
    QCOMPARE(edit.view.cursor, after);
    edit.document.undo();
    QCOMPARE(edit.document.text(), edit.original);
}

void TestEditing::deleteChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("groups");
    QTest::newRow("a character") << "abc" << QPoint(1, 0) << "ac" << 1;
    // Deleting at the end of "ab  " joins the next line without its leading spaces, giving "ab  "
    // followed by "cd".
    QTest::newRow("line end joins") << "ab  \n  cd" << QPoint(4, 0) << "ab  cd" << 1;
    // Past a line's end the join adds no padding.
    QTest::newRow("beyond the line end joins") << "ab\ncd" << QPoint(6, 0) << "abcd" << 1;
    // groups is the expected history size: 0 where nothing follows the cursor to delete, including
    // an empty document.
    QTest::newRow("end of the last line") << "ab\ncd" << QPoint(2, 1) << "ab\ncd" << 0;
    QTest::newRow("beyond the start of the document") << "" << QPoint(0, 0) << "" << 0;
}

void TestEditing::deleteChar()
{
    QFETCH(QString, text);
    QFETCH(QPoint, cursor);
    QFETCH(QString, result);
    QFETCH(int, groups);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, text);
    view.cursor = cursor;
    document.deleteChar(0, 0);
    QCOMPARE(document.text(), result);
    QCOMPARE(document.historySize(), groups);
    // In every row the cursor stays where it was after deleteChar.
    QCOMPARE(view.cursor, cursor);
    // Backspace at the start of the document does nothing either.
    view.cursor = QPoint(0, 0);
    document.backspace(0, 0);
    QCOMPARE(document.historySize(), groups);
}

void TestEditing::indentation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("indent");
    QTest::addColumn<QString>("result");
    const QString five = QStringLiteral("a\nb\nc\n\nd\ne");
    QTest::newRow("selection ends at column 0")
        << five << QPoint(3, 2) << QPoint(0, 5) << "tab4" << true << "a\nb\n    c\n    \n    d\ne";
    QTest::newRow("selection ends inside its last line")
        << five << QPoint(0, 4) << QPoint(1, 5) << "tab4" << true << "a\nb\nc\n\n    d\n    e";
    // With no selection only the cursor line is indented, by one tab width of spaces, here 8.
    QTest::newRow("cursor line only") << five << QPoint(0, 1) << QPoint(0, 1) << "" << true << "a\n        b\nc\n\nd\ne";
    QTest::newRow("keep tabs") << five << QPoint(0, 0) << QPoint(0, 1) << "keepTabs" << true << "\ta\nb\nc\n\nd\ne";
    // With tab width 4, unindent removes up to one step per line: the tab of "\t  a", both spaces
    // of "  b", four of the six of "      c"; the whitespace-only "   " and the unindented "d"
    // stay as they are.
    QTest::newRow("unindent") << "\t  a\n  b\n      c\n   \nd" << QPoint(0, 0) << QPoint(1, 4) << "tab4" << false
                              << "  a\nb\n  c\n   \nd";
}

void TestEditing::indentation()
{
    QFETCH(QString, text);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, options);
    QFETCH(bool, indent);
    QFETCH(QString, result);
    TextDocument document(&manager);
    DocumentTestView view(&document);
    applyOptions(manager, document, options);
    loadText(&document, text);
    view.cursor = to;
    // A selection is made only when the two ends differ; otherwise the cursor alone picks the
    // line.
    if (from != to)
        view.setSelection(from, to);
    // Cleared here so that last() is a change made by indent or unindent, and it must equal 2.
    view.changes.clear();
    if (indent)
        document.indent();
    else
        document.unindent();
    QCOMPARE(document.text(), result);
    QCOMPARE(view.cursor, to);
    QCOMPARE(view.changes.last(), 2);
    QCOMPARE(document.historySize(), 1);
    document.undo();
    QCOMPARE(document.text(), text);
}

void TestEditing::copy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QString>("copied");
    QTest::newRow("one line") << "abcdef" << QPoint(1, 0) << QPoint(4, 0) << false << "bcd";
    QTest::newRow("lines") << "ab\ncd\nef" << QPoint(1, 0) << QPoint(1, 2) << false << "b\ncd\ne";
    // From column 0 of an empty line to column 0 of the next line, the copy is just one line end.
    QTest::newRow("empty line selected whole") << "a\n\nb" << QPoint(0, 1) << QPoint(0, 2) << false << "\n";
    // Starting past the end of "ab" adds no padding, only the line end and then "c".
    QTest::newRow("starts beyond its first line") << "ab\ncd" << QPoint(5, 0) << QPoint(1, 1) << false << "\nc";
    QTest::newRow("ends at column 0") << "ab\ncd" << QPoint(0, 0) << QPoint(0, 1) << false << "ab\n";
    // Ending on the line below the text adds no trailing line end.
    QTest::newRow("ends below the text") << "ab\ncd" << QPoint(0, 0) << QPoint(0, 2) << false << "ab\ncd";
    QTest::newRow("last line to below the text") << "ab\ncd" << QPoint(1, 1) << QPoint(0, 2) << false << "d";
    QTest::newRow("block") << "abcd\nefgh\nijkl" << QPoint(1, 0) << QPoint(3, 2) << true << "bc\nfg\njk";
    // In a block, a row shorter than the block's columns copies as an empty row.
    QTest::newRow("block with a short row") << "abcd\na\nabcd" << QPoint(1, 0) << QPoint(3, 2) << true << "bc\n\nbc";
    // A block drawn right to left copies the same columns, 1 to 3, as one drawn left to right.
    QTest::newRow("block drawn leftwards") << "abcd\nefgh" << QPoint(3, 0) << QPoint(1, 1) << true << "bc\nfg";
    QTest::newRow("all of one line") << "abc" << QPoint(0, 0) << QPoint(0, 1) << false << "abc";
    // A selection wholly past a line's end copies nothing, and selectionData must then return
    // null.
    QTest::newRow("beyond the end of a line") << "abc\nd" << QPoint(4, 0) << QPoint(6, 0) << false << "";
}

void TestEditing::copy()
{
    QFETCH(QString, text);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, block);
    QFETCH(QString, copied);
    manager.verticalSelection = block;
    // The clipboard and the manager's last copied text are cleared first, so the checks below can
    // only pass through the calls made here.
    QGuiApplication::clipboard()->clear();
    manager.setLastCopiedText(QString());
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, text);
    view.selectionRect = QRect(from, to);
    // selectionAction(4) must return the selection and selectionAction(1) an empty string;
    // afterwards the clipboard and lastCopiedText hold the selection, while the text and the
    // history stay untouched.
    QCOMPARE(document.selectionAction(4), copied);
    QCOMPARE(document.selectionAction(1), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(manager.lastCopiedText(), copied);
    QCOMPARE(document.text(), text);
    QCOMPARE(document.historySize(), 0);
    // The found-text mark, when there is one, is taken instead, and always as a stream.
    view.setFound(0, 0, 1);
    // After setFound(0, 0, 1) the result must be exactly text.left(1), whatever the selection rect
    // or block mode.
    QCOMPARE(document.selectionAction(4), text.left(1));

    // What the selection clipboard gets: the same text, put together when read from the
    // lines as they stood, whatever happened to them since; none when it is empty.
    view.setFound(0, 0, 0);
    // After setFound(0, 0, 0) the selection is used again, since the data is checked against the
    // selection's text and is null only when that text is empty.
    const std::unique_ptr<QMimeData> data = document.selectionData();
    QCOMPARE(bool(data), !copied.isEmpty());
    // The selection is then removed, the text edited and finally replaced, all before the data is
    // read.
    document.selectionAction(2);
    document.insertText(QStringLiteral("later"), 0, 0);
    loadText(&document, QStringLiteral("another\ntext"));
    if (data) {
        QVERIFY(data->hasText());
        QCOMPARE(data->text(), copied);
        // The text/plain bytes must decode from UTF-8 to the same string.
        QCOMPARE(QString::fromUtf8(data->data(QStringLiteral("text/plain"))), copied);
    }
}

// A selection too long to copy at once is read from the lines as they stood when it was
// made: through edits, a reload and the document's end.
void TestEditing::longSelectionReadWhenAsked_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QString>("wide");
    // Each selection covers hundreds of lines of 600 to 799 characters and must come out longer
    // than TextDocument::CopiedSelection, as checked below.
    QTest::newRow("stream") << 2000 << "\n" << QPoint(3, 1) << QPoint(5, 1900) << false << "";
    QTest::newRow("to below the text") << 2000 << "\n" << QPoint(0, 0) << QPoint(0, 2000) << false << "";
    QTest::newRow("CRLF line ends") << 2000 << "\r\n" << QPoint(7, 10) << QPoint(0, 1999) << false << "";
    QTest::newRow("CR line ends") << 2000 << "\r" << QPoint(0, 0) << QPoint(2, 1998) << false << "";
    QTest::newRow("block") << 2000 << "\n" << QPoint(100, 0) << QPoint(700, 1999) << true << "";
    // The added characters take two, three and four bytes in UTF-8, and the last takes two UTF-16
    // units, so character counts, UTF-16 lengths and byte counts all differ.
    QTest::newRow("wide characters") << 2000 << "\n" << QPoint(1, 0) << QPoint(2, 1999) << false << "é中😀";
    QTest::newRow("wide characters, block") << 2000 << "\n" << QPoint(1, 3) << QPoint(650, 1800) << true << "é中😀";
    // Put together when the document goes.
    QTest::newRow("less than half the lines") << 4000 << "\n" << QPoint(0, 2000) << QPoint(0, 3700) << false << "";
}

void TestEditing::longSelectionReadWhenAsked()
{
    QFETCH(int, lineCount);
    QFETCH(QString, lineEnd);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, block);
    QFETCH(QString, wide);
    manager.verticalSelection = block;
    // Lines of 600 to 799 characters and more, some lines empty.
    QString text;
    for (int i = 0; i < lineCount; ++i)
        text += (i % 50 == 7 ? QString() : wide + QString(600 + i % 200, QChar(u'a' + i % 26)) + wide) + lineEnd;
    auto document = std::make_unique<TextDocument>(&manager);
    auto view = std::make_unique<DocumentTestView>(document.get());
    loadText(document.get(), text);
    // Lines typed into stand apart from the text read.
    document->insertText(QStringLiteral("typed"), 5, 2);
    document->newLine(1500, 3);
    view->selectionRect = QRect(from, to);
    const QString selected = document->selectionAction(4);
    QVERIFY(selected.size() > TextDocument::CopiedSelection);

    const std::unique_ptr<QMimeData> data = document->selectionData();
    QVERIFY(data && data->hasText());
    // A block's overhangs come along, one for each of its lines.
    QCOMPARE(BlockOverhangs::read(data.get()), document->selectionOverhangs());
    // A stream selection has no overhangs; a block has one per copied row, that is, its line ends
    // plus one.
    QCOMPARE(document->selectionOverhangs().size(), block ? selected.count(QLatin1Char('\n')) + 1 : 0);
    // A second data object, read only after the view and document are gone.
    const std::unique_ptr<QMimeData> outlived = document->selectionData();
    document->selectionAction(2);
    document->insertText(QStringLiteral("later"), 1, 0);
    QCOMPARE(data->text(), selected);
    // In UTF-8, as another program is sent it: put together once, sent as it is again.
    const QByteArray bytes = data->data(QStringLiteral("text/plain"));
    QCOMPARE(bytes, selected.toUtf8());
    // The same constData pointer on the second read shows the UTF-8 bytes are made once and then
    // handed out unchanged.
    QVERIFY(data->data(QStringLiteral("text/plain")).constData() == bytes.constData());
    loadText(document.get(), QStringLiteral("another text"));
    // The view is dropped before the document it was built on; outlived must still give the
    // selected text and the same bytes afterwards.
    view.reset();
    document.reset();
    QCOMPARE(outlived->text(), selected);
    QCOMPARE(outlived->data(QStringLiteral("text/plain")), bytes);
}

void TestEditing::deleteSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QPoint>("after");
    // From column 2 of "alpha" to column 1 of "   gamma  ": "al" stays, one of the three leading
    // spaces goes, leaving "al  gamma  ".
    QTest::newRow("joins plainly") << "alpha\nbeta\n   gamma  " << QPoint(2, 0) << QPoint(1, 2) << false << "al  gamma  " << QPoint(2, 0);
    // The trailing spaces of "x  " before the selection stay and join "  z", giving "x    z".
    QTest::newRow("blank remainder kept") << "x  \ny\n  z" << QPoint(3, 0) << QPoint(0, 2) << false << "x    z" << QPoint(3, 0);
    QTest::newRow("whole lines") << "a\nb\nc" << QPoint(0, 0) << QPoint(0, 2) << false << "c" << QPoint(0, 0);
    QTest::newRow("everything") << "a\nb\nc" << QPoint(0, 0) << QPoint(1, 2) << false << "" << QPoint(0, 0);
    QTest::newRow("one line") << "abcdef" << QPoint(1, 0) << QPoint(4, 0) << false << "aef" << QPoint(1, 0);
    // In a block, columns 1 to 3 go from each row; the short row "a" has nothing in them and
    // stays.
    QTest::newRow("block") << "abcd\na\nabcd" << QPoint(1, 0) << QPoint(3, 2) << true << "ad\na\nad" << QPoint(1, 0);
}

void TestEditing::deleteSelection()
{
    QFETCH(QString, text);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, block);
    QFETCH(QString, result);
    QFETCH(QPoint, after);
    manager.verticalSelection = block;
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, text);
    view.selectionRect = QRect(from, to);
    // selectionAction(2) returns an empty string and removes the selection as one undo group,
    // leaving the cursor at the selection's start.
    QCOMPARE(document.selectionAction(2), QString());
    QCOMPARE(document.text(), result);
    QCOMPARE(view.cursor, after);
    QCOMPARE(document.historySize(), 1);
    document.undo();
    QCOMPARE(document.text(), text);
    // After undo the cursor is at the selection's end; for a block that is its right column on its
    // last row.
    QCOMPARE(view.cursor, block ? QPoint(qMax(from.x(), to.x()), to.y()) : to);
    document.redo();
    QCOMPARE(document.text(), result);
}

void TestEditing::readOnlySelection()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("abc"));
    document.setReadOnly(true);
    view.selectionRect = QRect(QPoint(0, 0), QPoint(2, 0));
    // In read-only mode selectionAction(6) still returns the selected text, selectionAction(2)
    // changes nothing, and selectionAction(3) still sets lastCopiedText.
    QCOMPARE(document.selectionAction(6), QStringLiteral("ab"));
    QCOMPARE(document.selectionAction(2), QString());
    manager.setLastCopiedText(QString());
    document.selectionAction(3);
    QCOMPARE(manager.lastCopiedText(), QStringLiteral("ab"));
    QCOMPARE(document.text(), QStringLiteral("abc"));
    QCOMPARE(document.historySize(), 0);
}

void TestEditing::readOnlyIgnoresEdits()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("    abc\n    def:"));
    document.setReadOnly(true);
    // The cursor sits after "def:", yet every edit below, including completion and append, must
    // leave the text, the history and the modified flag as loaded.
    view.cursor = QPoint(5, 1);
    document.insertText(QStringLiteral("x"), 0, 0);
    document.newLine(0, 0);
    document.backspace(0, 0);
    document.deleteChar(0, 0);
    document.indent();
    document.unindent();
    document.completeWord(QStringLiteral("abcdef"));
    document.append(QStringLiteral("more"));
    QCOMPARE(document.text(), QStringLiteral("    abc\n    def:"));
    QCOMPARE(document.historySize(), 0);
    QVERIFY(!document.isModified());
}

void TestEditing::wordAt_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // "foo_bar($x1) += 12"
    QTest::newRow("word") << 2 << "foo_bar" << 0 << 7;
    // The dollar sign belongs to the word, so "$x1" spans 8 to 11.
    QTest::newRow("word with dollar") << 9 << "$x1" << 8 << 11;
    // Column 11 holds ")", a run of one, because the space after it ends the run.
    QTest::newRow("punctuation run") << 11 << ")" << 11 << 12;
    QTest::newRow("operator") << 13 << "+=" << 13 << 15;
    // On a space the word is empty and both ends equal the column.
    QTest::newRow("space") << 12 << "" << 12 << 12;
    // Outside the line, including a negative column, the word is also empty, with both ends at the
    // column.
    QTest::newRow("beyond the end") << 40 << "" << 40 << 40;
    QTest::newRow("negative") << -1 << "" << -1 << -1;
}

void TestEditing::wordAt()
{
    QFETCH(int, column);
    QFETCH(QString, word);
    QFETCH(int, start);
    QFETCH(int, end);
    TextDocument document(&manager);
    loadText(&document, QStringLiteral("foo_bar($x1) += 12"));
    int s = 0;
    int e = 0;
    QCOMPARE(document.wordAt(0, column, &s, &e), word);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
}

void TestEditing::completeWord()
{
    TextDocument document(&manager);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("x = pri_v + 1\nprint private"));
    // The cursor at 7 sits inside "pri_v" after "pri"; the whole word, up to its end, becomes
    // "private", and the cursor moves to 4 + 7 = 11.
    view.cursor = QPoint(7, 0);
    document.completeWord(QStringLiteral("private"));
    QCOMPARE(document.line(0)->text(), QStringLiteral("x = private + 1"));
    QCOMPARE(view.cursor, QPoint(11, 0));
    QCOMPARE(document.historySize(), 1);
    document.undo();
    QCOMPARE(document.line(0)->text(), QStringLiteral("x = pri_v + 1"));
    QCOMPARE(view.cursor, QPoint(7, 0));
    // No word before the cursor: nothing happens.
    view.cursor = QPoint(4, 0);
    document.completeWord(QStringLiteral("private"));
    QCOMPARE(document.line(0)->text(), QStringLiteral("x = pri_v + 1"));
}

void TestEditing::completionCandidates_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("candidates");
    QTest::newRow("word before the cursor") << "" << QStringList{"pri", "print", "private", "printf", "prisoner", "printable"};
    // "pr" takes "printf" from the first added list but neither word of the second.
    QTest::newRow("prefix of two") << "pr" << QStringList{"pri", "print", "private", "printf"};
    // "print" takes "printable" but never "print_all".
    QTest::newRow("long prefix reaches the second list") << "print" << QStringList{"print", "printf", "printable"};
    QTest::newRow("nothing") << "zz" << QStringList{};
}

void TestEditing::completionCandidates()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, candidates);
    TextEditorManager lists;
    // A separate manager keeps these added lists out of the shared manager used by the other
    // tests.
    lists.addCompletionWords({"printf", "print", "pi"}, 2);
    lists.addCompletionWords({"prisoner", "printable"}, 3);
    lists.addCompletionWords({"print_all"}, 6);
    TextDocument document(&lists);
    DocumentTestView view(&document);
    loadText(&document, QStringLiteral("print(private)\npri\nprint $print"));
    view.cursor = QPoint(3, 1);
    QCOMPARE(document.completionCandidates(prefix), candidates);
}

namespace {
// The distinct words of the document's lines as they stand, sorted: what the index of
// words must give, counted afresh.
QStringList wordsCounted(const TextDocument &document, const QString &prefix)
{
    // \w with Unicode properties already covers letters, digits, underscore and accented letters
    // such as those in "été"; characters like "$" and "(" split words.
    static const QRegularExpression word(QStringLiteral("[\\w_]+"), QRegularExpression::UseUnicodePropertiesOption);
    // A std::set drops repeats and sorts, giving the order that words() is compared in.
    std::set<QString> words;
    for (int i = 0; i <= document.lastLine(); ++i) {
        const QString text = document.line(i)->text().toString();
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString w = it.next().captured();
            if (w.startsWith(prefix))
                words.insert(w);
        }
    }
    return QStringList(words.cbegin(), words.cend());
}

// One edit of a random kind at a random place: typing into and between words,
// splitting and joining lines, removing, padding past a line's end, undo and redo.
void editAtRandom(TextDocument &document, QRandomGenerator &random)
{
    // The pieces bring spaces, a parenthesis, line breaks inside and at the end, underscores and a
    // non-ASCII word, so words get split, joined and merged.
    static const QStringList pieces{"a", "b_", "x1 y2", " ", "(", "\n", "alpha\nbe", "ta_1 ", "\u00e9t\u00e9", "__"};
    const int line = int(random.bounded(document.lastLine() + 1));
    const int length = int(document.line(line)->length());
    // bounded(n) gives 0 to n - 1, so the column runs from 0 to length + 2: with length 4, up to
    // 6. Only insertText gets such a column; the other edits are clamped to the line's length.
    const int column = int(random.bounded(length + 3)); // now and then past the end
    // Seven equally likely cases; insertion takes two of them, so about two edits in seven insert.
    switch (random.bounded(7)) {
    case 0:
    case 1:
        document.insertText(pieces.at(int(random.bounded(int(pieces.size())))), line, column);
        break;
    case 2:
        document.deleteChar(line, qMin(column, length));
        break;
    case 3:
        document.backspace(line, qMin(column, length));
        break;
    case 4:
        document.newLine(line, qMin(column, length));
        break;
    case 5:
        document.undo();
        break;
    default:
        document.redo();
        break;
    }
}
} // namespace

// Random edits of every kind (typing into and between words, splitting and joining
// lines, removing, padding past a line's end, undo and redo): after each one the words
// offered are those of the text.
void TestEditing::completionWordsFollowEdits_data()
{
    QTest::addColumn<quint32>("seed");
    // Four fixed seeds keep each row's edit sequence repeatable.
    for (quint32 seed : {1u, 2u, 3u, 4u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestEditing::completionWordsFollowEdits()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    TextDocument document(&manager);
    loadText(&document, QStringLiteral("alpha beta_1 gamma\n\tdelta(alpha)\n\nomega_x = beta_1 + 2\n"));
    // Compared once before any edit, then after each of 400 edits, both with no prefix and with
    // "b".
    QCOMPARE(document.words(QString()), wordsCounted(document, QString()));
    for (int step = 0; step < 400; ++step) {
        editAtRandom(document, random);
        QCOMPARE(document.words(QString()), wordsCounted(document, QString()));
        QCOMPARE(document.words(QStringLiteral("b")), wordsCounted(document, QStringLiteral("b")));
    }
    // A new text makes a new index.
    loadText(&document, QStringLiteral("fresh words only"));
    QCOMPARE(document.words(QString()), (QStringList{"fresh", "only", "words"}));
    // Removing most of a long text costs the index more than making it anew: it goes,
    // and the next request makes it again from what is left.
    loadText(&document, QStringLiteral("word_%1 common\n").repeated(20000).arg(seed));
    // arg fills every %1 of the repeated text, so all 20000 lines hold the same word_<seed>, and
    // "w" matches only that word.
    QCOMPARE(document.words(QStringLiteral("w")), QStringList{QStringLiteral("word_%1").arg(seed)});
    // Lines are removed from the top until one is left, and "left" is then typed into it.
    while (document.lastLine() > 0)
        document.removeLine(0);
    document.insertText(QStringLiteral("left"), 0, 0);
    QCOMPARE(document.words(QString()), wordsCounted(document, QString()));
}

// A long text's words are counted on a thread from a snapshot; the edits made meanwhile
// are counted apart and added: once ready, the words are those of the text as it is,
// whether the index was waited for or came by itself, and also after edits that drop
// the count under way (most of the text removed, a new text).
void TestEditing::wordsCountedAsideFollowEdits_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("waited");
    QTest::newRow("edits, ready by itself") << "edits" << false;
    QTest::newRow("edits, waited for") << "edits" << true;
    QTest::newRow("most removed") << "most removed" << false;
    QTest::newRow("new text") << "new text" << false;
}

void TestEditing::wordsCountedAsideFollowEdits()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, waited);
    QRandomGenerator random(7);
    TextDocument document(&manager);
    // Well beyond what is counted on the spot.
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("alpha_%1 beta gamma(delta_%2)\n").arg(i % 3000).arg(i % 7);
    loadText(&document, text);
    // The spy is set up before prepareWords, so the signal from this count cannot be missed.
    QSignalSpy ready(&document, &TextDocument::wordsReady);
    // Right after loading so long a text the index is not ready, so prepareWords must return
    // false.
    QVERIFY(!document.prepareWords());
    // The count's result is taken from the event loop, so all of this comes before it.
    if (meanwhile == QLatin1String("edits")) {
        for (int step = 0; step < 300; ++step)
            editAtRandom(document, random);
    } else if (meanwhile == QLatin1String("most removed")) {
        document.removeLine(0);
        while (document.lastLine() > 10)
            document.removeLine(document.lastLine() / 2);
        document.insertText(QStringLiteral("left"), 0, 0);
    } else {
        // The new text has 60001 lines, more than the one being counted.
        loadText(&document, QStringLiteral("fresh words\n").repeated(60000) + QStringLiteral("only"));
    }
    // Unless the row says waited, the test waits up to 20 seconds for wordsReady, after which
    // prepareWords must return true; otherwise words() is asked for at once.
    if (!waited) {
        QTRY_VERIFY_WITH_TIMEOUT(ready.count() > 0, 20000);
        QVERIFY(document.prepareWords());
    }
    QCOMPARE(document.words(QString()), wordsCounted(document, QString()));
    QCOMPARE(document.words(QStringLiteral("alpha_2")), wordsCounted(document, QStringLiteral("alpha_2")));
    // Kept in step from then on.
    for (int step = 0; step < 50; ++step)
        editAtRandom(document, random);
    QCOMPARE(document.words(QString()), wordsCounted(document, QString()));
}

NB_TEST_MAIN(TestEditing)
#include "tst_editing.moc"
