/*
 * Tests how the editor cursor answers keys and direct calls: movement and selection, edit keys,
 * paging, the clipboard and overwrite keys, undo steps when typing over a selection, which key
 * events it declines, when it reports a move, and how the caret blinks and hides. Each test builds
 * a ViewFixture over a text, sets manager options or cursor positions through the view, then
 * drives keys with QTest or calls the cursor directly. Positions are compared as QPoint with x the
 * column and y the line, which is why setCursorPosition is always called with (y, x). Data-driven
 * tests pair a _data method that adds rows with a method that fetches them.
 */
#include "tests/common/testmain.h"
#include "tests/zwwidgets/viewfixture.h"

#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>

using namespace zwwidgets;

// The slots run in declaration order under the test main; each builds its own fixture, so none
// depends on the state another leaves, except for the shared clipboard and the application's flash
// time, which steadyCaretWithoutFlashTime restores.
class TestCursor : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void desiredColumnSurvivesShortLines();
    void pageMoves_data();
    void pageMoves();
    void insertKeyAndClipboard();
    void typingOverSelectionIsTwoSteps();
    void ignoredKeysTravelOn();
    void changePositionOnlyOnChange();
    void tabNeverLeavesTheView();
    void caretBlinks();
    void steadyCaretWithoutFlashTime();
    void caretHeld_data();
    void caretHeld();
};

namespace {

// Keys as "Left Ctrl+Right Shift+Home", and "'text'" for typed text.
void pressKeys(ViewFixture &f, const QString &keys)
{
    // Tokens are split on spaces, so typed text in quotes cannot itself hold a space; a token
    // starting with a single quote is typed with its first and last characters dropped, so "'xy'"
    // of length 4 types mid(1, 2), that is "xy".
    for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1Char('\''))) {
            QTest::keyClicks(f.view, token.mid(1, token.length() - 2));
            continue;
        }
        // Only the first key of the parsed sequence is used, so a token like "Shift+Ctrl+End"
        // yields the End key with both modifiers.
        const QKeyCombination combination = QKeySequence::fromString(token)[0];
        QTest::keyClick(f.view, combination.key(), combination.keyboardModifiers());
    }
}

} // namespace

void TestCursor::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QPoint>("anchor"); // start of a selection, (-1, -1) for none
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QString>("keys");
    // Where the cursor must end, as (column, line).
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QString>("result");
    // The expected selected text after the keys, empty when nothing stays selected.
    QTest::addColumn<QString>("selected");

    const QString lines = QStringLiteral("zero\none\ntwo\nthree\nfour");
    const QPoint none(-1, -1);
    // Movement kinds.
    QTest::newRow("CharLeft at column 0 with wrapCursor") << lines << "wrapCursor" << none << QPoint(0, 3) << "Left" << QPoint(3, 2) << lines << "";
    QTest::newRow("CharLeft at column 0 without wrapCursor") << lines << "" << none << QPoint(0, 3) << "Left" << QPoint(0, 3) << lines << "";
    QTest::newRow("CharLeft inside a line") << lines << "" << none << QPoint(2, 3) << "Left" << QPoint(1, 3) << lines << "";
    // Two Rights from column 3 of "two" go past its end to column 5; typing there fills the gap
    // with spaces, giving "two  x" with the cursor at 6.
    QTest::newRow("CharRight into virtual space") << lines << "" << none << QPoint(3, 2) << "Right Right 'x'" << QPoint(6, 2)
                                                  << "zero\none\ntwo  x\nthree\nfour" << "";
    QTest::newRow("CharRight at a line end with wrapCursor") << lines << "wrapCursor" << none << QPoint(3, 2) << "Right" << QPoint(0, 3) << lines << "";
    QTest::newRow("CharRight at the end of the text with wrapCursor") << lines << "wrapCursor" << none << QPoint(4, 4) << "Right" << QPoint(4, 4) << lines << "";
    QTest::newRow("WordLeft in a word") << "alpha beta" << "" << none << QPoint(8, 0) << "Ctrl+Left" << QPoint(6, 0) << "alpha beta" << "";
    QTest::newRow("WordLeft after spaces") << "alpha   beta" << "" << none << QPoint(8, 0) << "Ctrl+Left" << QPoint(0, 0) << "alpha   beta" << "";
    QTest::newRow("WordLeft over punctuation") << "call(x), y" << "" << none << QPoint(8, 0) << "Ctrl+Left" << QPoint(5, 0) << "call(x), y" << "";
    // From column 6 of "a b==c" the word start is column 2, so "=" is taken as part of the word
    // "b==c".
    QTest::newRow("WordLeft takes = as a word character") << "a b==c" << "" << none << QPoint(6, 0) << "Ctrl+Left" << QPoint(2, 0) << "a b==c" << "";
    QTest::newRow("WordLeft at column 0") << lines << "" << none << QPoint(0, 2) << "Ctrl+Left" << QPoint(3, 1) << lines << "";
    QTest::newRow("WordLeft at column 0 of line 0") << lines << "" << none << QPoint(0, 0) << "Ctrl+Left" << QPoint(0, 0) << lines << "";
    QTest::newRow("WordRight over a word and its gap") << "alpha, beta" << "" << none << QPoint(1, 0) << "Ctrl+Right" << QPoint(7, 0) << "alpha, beta" << "";
    QTest::newRow("WordRight from punctuation") << "a, b" << "" << none << QPoint(1, 0) << "Ctrl+Right" << QPoint(3, 0) << "a, b" << "";
    QTest::newRow("WordRight at a line end") << lines << "" << none << QPoint(3, 1) << "Ctrl+Right" << QPoint(0, 2) << lines << "";
    QTest::newRow("WordRight at the end of the text") << lines << "" << none << QPoint(4, 4) << "Ctrl+Right" << QPoint(4, 4) << lines << "";
    QTest::newRow("LineUp") << lines << "" << none << QPoint(3, 3) << "Up" << QPoint(3, 2) << lines << "";
    QTest::newRow("LineUp on line 0") << lines << "" << none << QPoint(2, 0) << "Up" << QPoint(2, 0) << lines << "";
    // Down from column 5 of "three" clamps to the end of "four", column 4.
    QTest::newRow("LineDown to a shorter line") << lines << "" << none << QPoint(5, 3) << "Down" << QPoint(4, 4) << lines << "";
    QTest::newRow("LineDown on the last line") << lines << "" << none << QPoint(2, 4) << "Down" << QPoint(2, 4) << lines << "";
    // With smart home the first Home goes to the first non-blank column 4, the second to column 0,
    // and a third back to 4.
    QTest::newRow("LineStart alternates") << "    foo" << "" << none << QPoint(6, 0) << "Home" << QPoint(4, 0) << "    foo" << "";
    QTest::newRow("LineStart twice") << "    foo" << "" << none << QPoint(6, 0) << "Home Home" << QPoint(0, 0) << "    foo" << "";
    QTest::newRow("LineStart three times") << "    foo" << "" << none << QPoint(6, 0) << "Home Home Home" << QPoint(4, 0) << "    foo" << "";
    QTest::newRow("LineStart without smartHome") << "    foo" << "noSmartHome" << none << QPoint(6, 0) << "Home" << QPoint(0, 0) << "    foo" << "";
    QTest::newRow("LineStart on a blank line") << "   " << "" << none << QPoint(2, 0) << "Home" << QPoint(0, 0) << "   " << "";
    QTest::newRow("LineEnd") << lines << "" << none << QPoint(1, 3) << "End" << QPoint(5, 3) << lines << "";
    QTest::newRow("DocumentStart") << lines << "" << none << QPoint(2, 3) << "Ctrl+Home" << QPoint(0, 0) << lines << "";
    QTest::newRow("DocumentEnd") << lines << "" << none << QPoint(2, 1) << "Ctrl+End" << QPoint(4, 4) << lines << "";
    QTest::newRow("Shift extends the selection") << lines << "" << none << QPoint(1, 1) << "Shift+Right Shift+Down" << QPoint(2, 2) << lines << "ne\ntw";
    QTest::newRow("a move without Shift clears it") << lines << "" << QPoint(0, 1) << QPoint(2, 1) << "Right" << QPoint(3, 1) << lines << "";
    QTest::newRow("Shift+Ctrl+End selects to the end") << lines << "" << none << QPoint(2, 3) << "Shift+Ctrl+End" << QPoint(4, 4) << lines << "ree\nfour";

    // Edit keys.
    QTest::newRow("Escape clears the selection") << lines << "" << QPoint(0, 1) << QPoint(2, 1) << "Esc" << QPoint(2, 1) << lines << "";
    // Both lines get 8 spaces at the default tab width, while the selection keeps its columns, 1
    // on each line, so it now covers "       ab\n ".
    QTest::newRow("Tab over two lines indents them") << "ab\ncd" << "" << QPoint(1, 0) << QPoint(1, 1) << "Tab" << QPoint(1, 1)
                                                      << "        ab\n        cd" << "       ab\n ";
    // With tab width 4 the selected "bc" is replaced by spaces from column 1 to the next tab stop
    // at 4, giving "a   d" with the cursor at 4.
    QTest::newRow("Tab in one line replaces the selection by spaces") << "abcd" << "tab4" << QPoint(1, 0) << QPoint(3, 0) << "Tab" << QPoint(4, 0)
                                                                      << "a   d" << "";
    QTest::newRow("Tab in one line with keepTabs") << "abcd" << "keepTabs" << QPoint(1, 0) << QPoint(3, 0) << "Tab" << QPoint(2, 0)
                                                   << "a\td" << "";
    // The cursor stays at column 5 though the line is now just "ab".
    QTest::newRow("Backtab unindents") << "    ab" << "tab4" << none << QPoint(5, 0) << "Shift+Backtab" << QPoint(5, 0) << "ab" << "";
    QTest::newRow("Backspace joins lines") << lines << "" << none << QPoint(0, 1) << "Backspace" << QPoint(4, 0)
                                           << "zeroone\ntwo\nthree\nfour" << "";
    QTest::newRow("Backspace deletes the selection") << lines << "" << QPoint(1, 0) << QPoint(1, 1) << "Backspace" << QPoint(1, 0)
                                                     << "zne\ntwo\nthree\nfour" << "";
    // The new line takes the 4 spaces of indentation, so the cursor lands at (4, 1).
    QTest::newRow("Return splits the line") << "    abcd" << "" << none << QPoint(6, 0) << "Return" << QPoint(4, 1) << "    ab\n    cd" << "";
    QTest::newRow("Enter splits the line") << "abcd" << "" << none << QPoint(2, 0) << "Enter" << QPoint(0, 1) << "ab\ncd" << "";
    QTest::newRow("Delete removes a character") << "abcd" << "" << none << QPoint(1, 0) << "Del" << QPoint(1, 0) << "acd" << "";
    QTest::newRow("Delete removes the selection") << "abcd" << "" << QPoint(1, 0) << QPoint(3, 0) << "Del" << QPoint(1, 0) << "ad" << "";
    QTest::newRow("typed text") << "abcd" << "" << none << QPoint(2, 0) << "'xy'" << QPoint(4, 0) << "abxycd" << "";
    QTest::newRow("typed text replaces the selection") << "abcd" << "" << QPoint(1, 0) << QPoint(3, 0) << "'x'" << QPoint(2, 0) << "axd" << "";
}

void TestCursor::keys()
{
    QFETCH(QString, text);
    QFETCH(QString, options);
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, start);
    QFETCH(QString, keys);
    QFETCH(QPoint, end);
    QFETCH(QString, result);
    QFETCH(QString, selected);

    ViewFixture f(text);
    // The options string names which manager flags to turn on; tab4 picks a tab width of 4,
    // otherwise 8.
    f.manager.wrapCursor = options.contains(QLatin1String("wrapCursor"));
    f.manager.smartHome = !options.contains(QLatin1String("noSmartHome"));
    f.manager.keepTabs = options.contains(QLatin1String("keepTabs"));
    f.document->setTabWidth(options.contains(QLatin1String("tab4")) ? 4 : 8);
    // With an anchor the cursor is first placed there without selecting, then moved to start with
    // the selection extended, so the selection runs from anchor to start.
    if (anchor.x() >= 0) {
        f.view->setCursorPosition(anchor.y(), anchor.x(), false);
        f.view->setCursorPosition(start.y(), start.x(), true);
    } else {
        f.view->setCursorPosition(start.y(), start.x(), false);
    }

    pressKeys(f, keys);
    QCOMPARE(f.position(), end);
    QCOMPARE(f.text(), result);
    QCOMPARE(f.document->selectionAction(4), selected);
}

// Up from column 10 through a shorter line and back down returns to column 10; a
// horizontal move takes a new column.
void TestCursor::desiredColumnSurvivesShortLines()
{
    ViewFixture f(QStringLiteral("0123456789abc\nab\n0123456789abc"));
    f.view->setCursorPosition(2, 10, false);
    f.key(Qt::Key_Up);
    QCOMPARE(f.position(), QPoint(2, 1));
    f.key(Qt::Key_Up);
    QCOMPARE(f.position(), QPoint(10, 0));
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    QCOMPARE(f.position(), QPoint(10, 2));
    // A horizontal move resets the wanted column to the new one, 9.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Up);
    f.key(Qt::Key_Up);
    QCOMPARE(f.position(), QPoint(9, 0));

    // Tabs count as the tab width: column 10 lies after the tab on a tabbed line.
    f.document->setTabWidth(4);
    // With tab width 4 on "\tabcdefgh" the tab fills display columns 0 to 3 and 'a' to 'c' fill 4
    // to 6, so display column 7 is 'd', character 4.
    f.load(QStringLiteral("\tabcdefgh\n0123456789"));
    f.view->setCursorPosition(1, 7, false);
    f.key(Qt::Key_Up);
    QCOMPARE(f.position(), QPoint(4, 0));
}

void TestCursor::pageMoves_data()
{
    QTest::addColumn<int>("startLine");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("endLine");
    QTest::newRow("Page Down") << 0 << "PgDown" << 20;
    QTest::newRow("Ctrl+Down") << 0 << "Ctrl+Down" << 20;
    QTest::newRow("Page Down stops at the last line") << 15 << "PgDown PgDown" << 49;
    // From 45 one page up is 45 - 20 = 25.
    QTest::newRow("Page Up") << 45 << "PgUp" << 25;
    QTest::newRow("Ctrl+Up stops at line 0") << 5 << "Ctrl+Up" << 0;
}

// A view of 20 visible lines pages by 20 lines.
void TestCursor::pageMoves()
{
    QFETCH(int, startLine);
    QFETCH(QString, keys);
    QFETCH(int, endLine);
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("line %1").arg(i);
    ViewFixture f(lines.join(QLatin1Char('\n')));
    // Grows the editor by the difference between 20.5 line heights and the view's current height,
    // so the view shows 20 full lines and a partial one; the next check confirms 20.
    f.editor.resize(f.editor.width(), f.editor.height() + 20 * f.lh() + f.lh() / 2 - f.view->height());
    QCoreApplication::processEvents();
    QCOMPARE(f.view->height() / f.lh(), 20);
    f.view->setCursorPosition(startLine, 3, false);
    pressKeys(f, keys);
    // Paging keeps the column, 3, as well as moving by whole pages.
    QCOMPARE(f.position(), QPoint(3, endLine));
    // The cursor's row is in view.
    const QPoint p = f.pixel(3, endLine);
    QVERIFY(p.y() >= 0 && p.y() < f.view->height());
}

void TestCursor::insertKeyAndClipboard()
{
    ViewFixture f(QStringLiteral("hello world"));
    // Counts mode changes: Insert turns overwrite on and Ctrl+Shift+Insert turns it off, two
    // signals in all.
    QSignalSpy overwrite(&f.manager, &TextEditorManager::overwriteModeChanged);
    f.key(Qt::Key_Insert);
    QVERIFY(f.manager.overwriteMode);
    f.key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!f.manager.overwriteMode);
    QCOMPARE(overwrite.count(), 2);

    QClipboard *clipboard = QGuiApplication::clipboard();
    f.view->setCursorPosition(0, 0, false);
    f.view->setCursorPosition(0, 5, true);
    // Ctrl+Insert copies the selected "hello"; Shift+Insert at column 11 then pastes it at the
    // end.
    f.key(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("hello"));
    f.view->setCursorPosition(0, 11, false);
    f.key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.text(), QStringLiteral("hello worldhello"));

    f.view->setCursorPosition(0, 6, false);
    f.view->setCursorPosition(0, 11, true);
    // Ctrl+X cuts "world" from columns 6 to 11, leaving "hello hello".
    f.key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("world"));
    QCOMPARE(f.text(), QStringLiteral("hello hello"));
    f.view->setCursorPosition(0, 0, false);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.text(), QStringLiteral("worldhello hello"));
    f.view->setCursorPosition(0, 0, false);
    f.view->setCursorPosition(0, 2, true);
    f.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("wo"));
    // Copy and cut with nothing selected leave the clipboard alone.
    f.view->setCursorPosition(0, 0, false);
    f.key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("wo"));
    QCOMPARE(f.text(), QStringLiteral("worldhello hello"));

    // In overwrite mode typed text replaces as many characters.
    f.manager.overwriteMode = true;
    // Overwrite replaces one character per typed character, so "WO" covers "wo".
    QTest::keyClicks(f.view, QStringLiteral("WO"));
    QCOMPARE(f.text(), QStringLiteral("WOrldhello hello"));
}

void TestCursor::typingOverSelectionIsTwoSteps()
{
    ViewFixture f(QStringLiteral("abcdef"));
    f.view->setCursorPosition(0, 1, false);
    f.view->setCursorPosition(0, 4, true);
    // Typing over a selection records the removal and the insertion as two undo steps: the first
    // undo takes out "x" and leaves "aef", the second brings back "bcd".
    const int before = f.document->historySize();
    QTest::keyClicks(f.view, QStringLiteral("x"));
    QCOMPARE(f.text(), QStringLiteral("axef"));
    QCOMPARE(f.document->historySize(), before + 2);
    f.document->undo();
    QCOMPARE(f.text(), QStringLiteral("aef"));
    f.document->undo();
    QCOMPARE(f.text(), QStringLiteral("abcdef"));
}

// Control characters, keys without text and Ctrl+Tab are left to the parents.
void TestCursor::ignoredKeysTravelOn()
{
    ViewFixture f(QStringLiteral("abc"));
    // Sends the event straight to the cursor's keyPress and reports whether it was accepted; an
    // event not accepted goes on to the parent widgets.
    const auto accepted = [&f](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        f.cursor()->keyPress(&event);
        return event.isAccepted();
    };
    QVERIFY(!accepted(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")));
    QVERIFY(!accepted(Qt::Key_F5, Qt::NoModifier, QString()));
    QVERIFY(!accepted(Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t")));
    // A bare Shift has no text yet is accepted, unlike F5.
    QVERIFY(accepted(Qt::Key_Shift, Qt::ShiftModifier, QString()));
    QVERIFY(accepted(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    // Of all the events only the plain 'a' changed the text.
    QCOMPARE(f.text(), QStringLiteral("aabc"));
}

void TestCursor::changePositionOnlyOnChange()
{
    ViewFixture f(QStringLiteral("abc\ndef"));
    // Spies on changePosition, which carries the new line and column.
    QSignalSpy moved(f.cursor(), &EditorCursor::changePosition);
    f.view->setCursorPosition(1, 2, false);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.last(), (QList<QVariant>{1, 2}));
    // Setting the same position again and pressing Down on the last line move nothing, so no
    // second signal comes.
    f.view->setCursorPosition(1, 2, false);
    f.key(Qt::Key_Down);
    QCOMPARE(moved.count(), 1);
    // Positions are clamped to the text: lines into it, columns at 0.
    f.view->setCursorPosition(9, -4, false);
    QCOMPARE(f.position(), QPoint(0, 1));
    QCOMPARE(moved.count(), 2);
}

void TestCursor::tabNeverLeavesTheView()
{
    ViewFixture f(QStringLiteral("ab"));
    // A second focusable widget, so a Tab that moved the focus would land there instead of in the
    // view.
    auto *other = new QLineEdit(&f.editor);
    other->show();
    f.editor.activateWindow();
    f.view->setFocus();
    QTRY_VERIFY(f.view->hasFocus());
    f.view->setCursorPosition(0, 1, false);
    f.key(Qt::Key_Tab);
    QVERIFY(f.view->hasFocus());
    // Tab inserts spaces from column 1 to the next stop at 8 rather than moving the focus.
    QCOMPARE(f.text(), QStringLiteral("a       b"));
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(f.view->hasFocus());
}

void TestCursor::caretBlinks()
{
    ViewFixture f(QStringLiteral("abc"));
    EditorCursor *cursor = f.cursor();
    // Out of focus the caret is hidden; focusing in shows it at once.
    cursor->focusOut();
    QVERIFY(!cursor->isCaretDrawn());
    cursor->focusIn();
    QVERIFY(cursor->isCaretDrawn());
    // It turns off and on again at half the flash time.
    QTRY_VERIFY_WITH_TIMEOUT(!cursor->isCaretDrawn(), QApplication::cursorFlashTime() * 2);
    QTRY_VERIFY_WITH_TIMEOUT(cursor->isCaretDrawn(), QApplication::cursorFlashTime() * 2);
    // Hiding nests.
    cursor->showCaret(false);
    cursor->showCaret(false);
    QVERIFY(!cursor->isCaretDrawn());
    cursor->showCaret(true);
    QVERIFY(!cursor->isCaretDrawn());
    cursor->showCaret(true);
    QVERIFY(cursor->isCaretDrawn());
    cursor->focusOut();
    QVERIFY(!cursor->isCaretDrawn());
    // After focusing out, no blink brings the caret back.
    QTest::qWait(QApplication::cursorFlashTime());
    QVERIFY(!cursor->isCaretDrawn());
}

// A flash time of 0 or less leaves the caret shown without a timer.
void TestCursor::steadyCaretWithoutFlashTime()
{
    // The application flash time is global, so it is saved here and restored at the end.
    const int flashTime = QApplication::cursorFlashTime();
    // Each value is set before the fixture is built; the caret is then checked ten times over
    // about 50 milliseconds and must stay drawn every time.
    for (const int time : {0, 1, -1}) {
        QApplication::setCursorFlashTime(time);
        ViewFixture f(QStringLiteral("abc"));
        f.cursor()->focusIn();
        QVERIFY(f.cursor()->isCaretDrawn());
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(5);
            QVERIFY(f.cursor()->isCaretDrawn());
        }
    }
    QApplication::setCursorFlashTime(flashTime);
}

// While the view's updates are held (a run of replacements), the caret stays away
// whatever the focus, the moves and the hiding do meanwhile; released, it shows where
// the view has the focus and nothing else hides it.
void TestCursor::caretHeld_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("with the focus") << QStringList{"hold", "move", "release"} << true;
    QTest::newRow("focus given meanwhile") << QStringList{"out", "hold", "in", "move", "release"} << true;
    QTest::newRow("focus taken meanwhile") << QStringList{"hold", "move", "out", "release"} << false;
    QTest::newRow("without the focus") << QStringList{"out", "hold", "move", "release"} << false;
    QTest::newRow("hidden meanwhile") << QStringList{"hold", "hide", "release"} << false;
    QTest::newRow("shown after the release") << QStringList{"hold", "hide", "release", "show"} << true;
    QTest::newRow("focus given and taken") << QStringList{"hold", "out", "in", "release"} << true;
}

void TestCursor::caretHeld()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, drawn);
    ViewFixture f(QStringLiteral("abc\ndef"));
    EditorCursor *cursor = f.cursor();
    cursor->focusIn();
    // Tracks whether updates are held, so the caret can be checked to be hidden after each step
    // taken while held.
    bool held = false;
    for (const QString &step : steps) {
        if (step == QLatin1String("hold") || step == QLatin1String("release")) {
            held = step == QLatin1String("hold");
            // Holding and releasing go through the view, not the cursor.
            f.view->holdUpdates(held);
        } else if (step == QLatin1String("in")) {
            cursor->focusIn();
        } else if (step == QLatin1String("out")) {
            cursor->focusOut();
        } else if (step == QLatin1String("move")) {
            f.view->setCursorPosition(1, 2, false);
        } else {
            // The remaining steps are "hide" and "show", which map to showCaret(false) and
            // showCaret(true).
            cursor->showCaret(step == QLatin1String("show"));
        }
        if (held)
            QVERIFY2(!cursor->isCaretDrawn(), qPrintable(step));
    }
    // After release the caret state depends only on focus and hiding, as each row expects.
    QCOMPARE(cursor->isCaretDrawn(), drawn);
}

NB_TEST_MAIN(TestCursor)
#include "tst_cursor.moc"
