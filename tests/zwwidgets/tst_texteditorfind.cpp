/*
 * Tests the text editor's search and replace: plain find with case, whole-word, from-cursor,
 * in-selection and wrap flags, regular-expression and wildcard search, replacing a selection,
 * replacing all, and a step-by-step replace run built on findOccurrences and markOccurrence.
 * Before each test function, init builds a fresh editor over a new document holding the four-line
 * sample and clears its modified flag, and cleanup deletes it. The manager outlives every editor,
 * so the flags that tests change on it are reset there. Data rows pass their options as one
 * string, and each flag is on when its word appears in that string. Positions are QPoint(column,
 * line), a range is a QRect from a start to an end point, and none stands for no selection or no
 * match.
 */
#include "tests/common/fonts.h"
#include "tests/common/shownview.h"
#include "tests/common/testmain.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QSignalSpy>

using namespace zwwidgets;

namespace {

const QString sample = QStringLiteral("foobar foo foo_x foo1 foo-y foo.\n"
                                      "Foo FOO foo\n"
                                      "alpha beta\n"
                                      "beta gamma foo");

// A rect whose corners are both the origin; place() treats it as no selection, and the data rows
// use it for no expected match.
const QRect none(QPoint(0, 0), QPoint(0, 0));

// A range from position a to b (QPoint(column, line)).
QRect range(int columnA, int lineA, int columnB, int lineB)
{
    // QRect keeps the two corners as given and does not normalize them, so a range such as
    // (30,0)-(10,1) stays an invalid rect whose topLeft and bottomRight still return the start and
    // end unchanged.
    return QRect(QPoint(columnA, lineA), QPoint(columnB, lineB));
}

} // namespace

// Plain and regular-expression search, and replacing what they mark.
class TestTextEditorFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void find_data();
    void find();
    void findAgainFromCursor();
    void findRegexp_data();
    void findRegexp();
    void replaceSelection();
    void replaceUserSelection();
    void replaceWithNothingSelected();
    void replaceInOverwriteMode();
    void replaceAll_data();
    void replaceAll();
    void replaceAllLaysOutOnce();
    void blockLooksWhereItShows();
    void findReadsAroundTheSelection_data();
    void findReadsAroundTheSelection();
    void replaceRunWalksOnePass_data();
    void replaceRunWalksOnePass();
    void replaceRunKeepsPlacesInsideCharacters_data();
    void replaceRunKeepsPlacesInsideCharacters();
    void changeBetweenStretchesEndsTheRun();
    void selectionKeepsItsText_data();
    void selectionKeepsItsText();

private:
    // Places the cursor, then the user's selection from anchor to end.
    void place(QPoint cursor, const QRect &selection);

    // Shared by every editor the tests create; its font and selection flags persist between test
    // functions.
    TextEditorManager manager;
    // Recreated in init and deleted in cleanup, so each test function starts from the untouched
    // sample.
    TextEditor *editor = nullptr;
};

void TestTextEditorFind::initTestCase()
{
    // Every column expectation below assumes this fixed-pitch font, so the whole case depends on
    // it being available.
    NB_REQUIRE_FONT(NbTest::fixedPitchFont());
}

void TestTextEditorFind::init()
{
    // A block is measured on the screen: in a fixed pitch its columns are counted.
    manager.setFont(NbTest::fixedPitchFont());
    // Reset here because find and replaceAll rows set these flags on the shared manager.
    manager.verticalSelection = false;
    manager.overwriteMode = false;
    editor = new TextEditor(new TextDocument(&manager));
    editor->resize(500, 300);
    editor->setText(sample);
    // Clears the modified flag so that isModified checks see only the test's own edits.
    editor->setModified(false);
}

void TestTextEditorFind::cleanup()
{
    delete editor;
    // Resets the block mode that a data row may have turned on, keeping the shared manager neutral
    // for the next test.
    manager.verticalSelection = false;
}

void TestTextEditorFind::place(QPoint cursor, const QRect &selection)
{
    // The view takes the line before the column, hence y before x.
    editor->view()->setCursorPosition(cursor.y(), cursor.x(), false);
    // With none, no selection is set at all, so the fresh editor keeps having none.
    if (selection != none)
        editor->view()->setSelection(selection.topLeft(), selection.bottomRight());
}

void TestTextEditorFind::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QRect>("mark");
    QTest::addColumn<QPoint>("cursorAfter");

    // Without the cursor flag the search starts at the top, so this start position does not affect
    // where the first match is found.
    const QPoint start(5, 2);
    // Without whole words, the first foo is the one inside foobar, at columns 0 to 3.
    QTest::newRow("plain from the top") << "foo" << "case" << start << none << range(0, 0, 3, 0) << QPoint(3, 0);
    QTest::newRow("whole word skips foobar") << "foo" << "case words" << start << none << range(7, 0, 10, 0)
                                             << QPoint(10, 0);
    // Starting after the foo at column 7: foo_x and foo1 are not whole words, but the foo before
    // the hyphen at 22 is.
    QTest::newRow("underscore and digit join a word, hyphen does not")
        << "foo" << "case words cursor" << QPoint(10, 0) << none << range(22, 0, 25, 0) << QPoint(25, 0);
    QTest::newRow("full stop ends a word") << "foo" << "case words cursor" << QPoint(25, 0) << none
                                           << range(28, 0, 31, 0) << QPoint(31, 0);
    // Only the upper-case FOO at column 4 matches with case on; without case, the Foo at column 0
    // comes first.
    QTest::newRow("case-sensitive") << "FOO" << "case cursor" << QPoint(0, 1) << none << range(4, 1, 7, 1)
                                    << QPoint(7, 1);
    QTest::newRow("case-insensitive") << "FOO" << "cursor" << QPoint(0, 1) << none << range(0, 1, 3, 1)
                                      << QPoint(3, 1);
    QTest::newRow("nothing below the cursor") << "beta" << "case cursor" << QPoint(1, 3) << none << none
                                              << QPoint(1, 3);
    QTest::newRow("wrap to the top") << "beta" << "case cursor wrap" << QPoint(1, 3) << none << range(6, 2, 10, 2)
                                     << QPoint(10, 2);
    QTest::newRow("without fromCursor from the top")
        << "alpha" << "case wrap" << QPoint(0, 3) << none << range(0, 2, 5, 2) << QPoint(5, 2);
    QTest::newRow("not found keeps cursor and selection")
        << "zeta" << "case cursor wrap" << QPoint(5, 2) << range(0, 2, 5, 2) << none << QPoint(5, 2);
    // The foo at 7 starts before the selection start at column 8, so foo_x at 11 is the first one
    // inside.
    QTest::newRow("in a selection") << "foo" << "case selection" << QPoint(0, 0) << range(8, 0, 9, 1)
                                    << range(11, 0, 14, 0) << QPoint(14, 0);
    QTest::newRow("a match crossing the selection's end is skipped")
        << "foo" << "case selection" << QPoint(0, 0) << range(30, 0, 10, 1) << none << QPoint(0, 0);
    QTest::newRow("a match ending at the selection's end is taken")
        << "foo" << "selection" << QPoint(0, 0) << range(30, 0, 10, 1) << range(0, 1, 3, 1) << QPoint(3, 1);
    QTest::newRow("stream selection: later lines from column 0")
        << "foo" << "case selection" << QPoint(0, 0) << range(1, 1, 10, 3) << range(8, 1, 11, 1) << QPoint(11, 1);
    QTest::newRow("block selection: every line within its columns")
        << "foo" << "case selection block" << QPoint(0, 0) << range(1, 1, 10, 3) << none << QPoint(0, 0);
    QTest::newRow("block selection finds within its columns")
        << "gamma" << "case selection block" << QPoint(0, 0) << range(1, 1, 10, 3) << range(5, 3, 10, 3)
        << QPoint(10, 3);
    // Anchoring at the right edge gives the same block, so the same gamma is found.
    QTest::newRow("block selection drawn right to left")
        << "gamma" << "case selection block" << QPoint(0, 0) << range(10, 1, 1, 3) << range(5, 3, 10, 3)
        << QPoint(10, 3);
    // With no selection, a search limited to the selection finds nothing and leaves the cursor.
    QTest::newRow("empty selection searches line 0 only")
        << "foo" << "case selection" << QPoint(0, 1) << none << none << QPoint(0, 1);
    QTest::newRow("from a cursor inside the selection, left of its first column")
        << "foo" << "case selection cursor" << QPoint(4, 1) << range(10, 0, 5, 3) << range(8, 1, 11, 1)
        << QPoint(11, 1);
    // The cursor is before the selection, so the search starts at the selection's start (2,1) and
    // skips FOO on case.
    QTest::newRow("from a cursor above the selection") << "foo" << "case selection cursor" << QPoint(0, 0)
                                                       << range(2, 1, 14, 3) << range(8, 1, 11, 1) << QPoint(11, 1);
    // An empty search text finds nothing, even with wrap on.
    QTest::newRow("empty text") << "" << "case wrap cursor" << QPoint(2, 1) << none << none << QPoint(2, 1);
}

void TestTextEditorFind::find()
{
    QFETCH(QString, text);
    QFETCH(QString, options);
    QFETCH(QPoint, cursor);
    QFETCH(QRect, selection);
    QFETCH(QRect, mark);
    QFETCH(QPoint, cursorAfter);

    // Set before place() so that the selection is made in block or stream mode as the row asks.
    manager.verticalSelection = options.contains(QLatin1String("block"));
    place(cursor, selection);
    // Recorded so that the check below can prove that find leaves the user's selection as it was;
    // the match is held separately as the found selection.
    const QRect userSelection = editor->view()->selection();
    // The flags are, in order, case-sensitive, whole words, from the cursor, within the selection
    // and wrap.
    editor->find(text, options.contains(QLatin1String("case")), options.contains(QLatin1String("words")),
                 options.contains(QLatin1String("cursor")), options.contains(QLatin1String("selection")),
                 options.contains(QLatin1String("wrap")));

    // hasSelection follows the found mark only: a row with a user selection but no match expects
    // false.
    QCOMPARE(editor->hasSelection(), mark != none);
    QCOMPARE(editor->view()->foundSelection(), mark);
    // On a match the cursor moves to the match's end; otherwise it stays where place() put it.
    QCOMPARE(editor->view()->cursorPosition(), cursorAfter);
    QCOMPARE(editor->view()->selection(), userSelection);
    // Searching never changes the text.
    QCOMPARE(editor->text(), sample);
}

void TestTextEditorFind::findAgainFromCursor()
{
    QStringList found;
    // Each search starts from the cursor, which the previous match left at its end, so the loop
    // steps through the whole-word foo occurrences one after another.
    for (int i = 0; i < 4; ++i) {
        editor->find(QStringLiteral("foo"), true, true, true, false, true);
        const QRect mark = editor->view()->foundSelection();
        // Written as line then column.
        found << QStringLiteral("%1,%2").arg(mark.top()).arg(mark.left());
    }
    // The cursor starts at the end of the text: the first search wraps.
    QCOMPARE(found, QStringList({"0,7", "0,22", "0,28", "1,8"}));
}

void TestTextEditorFind::findRegexp_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wildcard");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("mark");
    QTest::addColumn<QPoint>("cursorAfter");

    QTest::newRow("expression") << "b[a-z]+a" << true << false << QPoint(0, 0) << range(6, 2, 10, 2) << QPoint(10, 2);
    QTest::newRow("from the cursor") << "b[a-z]+a" << true << false << QPoint(7, 2) << range(0, 3, 4, 3)
                                     << QPoint(4, 3);
    QTest::newRow("case-insensitive anchor") << "^foo" << false << false << QPoint(1, 0) << range(0, 1, 3, 1)
                                             << QPoint(3, 1);
    // With case, no later line starts with foo, and with no wrap nothing is found.
    QTest::newRow("anchor does not match at the cursor") << "^foo" << true << false << QPoint(1, 0) << none
                                                         << QPoint(1, 0);
    QTest::newRow("wildcard star") << "g*a" << true << true << QPoint(0, 0) << range(5, 3, 10, 3) << QPoint(10, 3);
    // The set matches the hyphen after foo at 22 but not the letters after the earlier foos.
    QTest::newRow("wildcard set") << "foo[-.]" << true << true << QPoint(0, 0) << range(22, 0, 26, 0)
                                  << QPoint(26, 0);
    // F*O spans from Foo's F at column 0 to the last O of FOO at column 7, as no earlier line
    // holds an F.
    QTest::newRow("wildcard is case-sensitive") << "F*O" << true << true << QPoint(0, 0) << range(0, 1, 7, 1)
                                                << QPoint(7, 1);
    // An unbalanced group gives no match and leaves cursor and selection untouched.
    QTest::newRow("invalid pattern") << "(foo" << true << false << QPoint(2, 1) << none << QPoint(2, 1);
    // x* matches the empty string everywhere; an empty match is not reported as found.
    QTest::newRow("empty match") << "x*" << true << false << QPoint(2, 1) << none << QPoint(2, 1);
    QTest::newRow("no match") << "z+" << true << false << QPoint(2, 1) << none << QPoint(2, 1);
}

void TestTextEditorFind::findRegexp()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wildcard);
    QFETCH(QPoint, cursor);
    QFETCH(QRect, mark);
    QFETCH(QPoint, cursorAfter);

    // Every row starts with the same user selection, (0,2) to (3,2), so that the last check can
    // tell whether it survives.
    place(cursor, range(0, 2, 3, 2));
    const QRect userSelection = editor->view()->selection();
    // The last argument turns on the from-cursor search for every row whose cursor is off the
    // origin.
    editor->findRegexp(pattern, caseSensitive, wildcard, cursor != QPoint(0, 0));
    QCOMPARE(editor->view()->foundSelection(), mark);
    QCOMPARE(editor->hasSelection(), mark != none);
    QCOMPARE(editor->view()->cursorPosition(), cursorAfter);
    // A match moves the cursor without holding the selection; no match touches nothing.
    QCOMPARE(editor->view()->selection(), mark == none ? userSelection : none);
}

void TestTextEditorFind::replaceSelection()
{
    editor->find(QStringLiteral("beta"), true, false, false, false, false);
    // Counts undo groups, so that the replacement can be shown to add exactly one.
    const int groups = editor->document()->historySize();
    editor->replaceSelection(QStringLiteral("BETA\nB"));
    QCOMPARE(editor->text(), QString(sample).replace(QLatin1String("alpha beta"), QLatin1String("alpha BETA\nB")));
    QVERIFY(!editor->hasSelection());
    QCOMPARE(editor->view()->cursorPosition(), QPoint(1, 3));
    QCOMPARE(editor->document()->historySize(), groups + 1);
    QVERIFY(editor->isModified());
    editor->undo();
    QCOMPARE(editor->text(), sample);
    editor->redo();
    QCOMPARE(editor->document()->line(2)->text(), QStringLiteral("alpha BETA"));
}

void TestTextEditorFind::replaceUserSelection()
{
    place(QPoint(0, 0), range(4, 1, 7, 1));
    editor->replaceSelection(QStringLiteral("bar"));
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("Foo bar foo"));
    editor->undo();
    QCOMPARE(editor->text(), sample);
}

void TestTextEditorFind::replaceWithNothingSelected()
{
    // Neither a found mark nor a user selection exists, so the replacement must do nothing.
    place(QPoint(3, 2), none);
    const int groups = editor->document()->historySize();
    editor->replaceSelection(QStringLiteral("inserted"));
    QCOMPARE(editor->text(), sample);
    // A replacement that does nothing adds no undo group and leaves the editor unmodified.
    QCOMPARE(editor->document()->historySize(), groups);
    QVERIFY(!editor->isModified());
}

void TestTextEditorFind::replaceInOverwriteMode()
{
    manager.overwriteMode = true;
    editor->find(QStringLiteral("alpha"), true, false, false, false, false);
    editor->replaceSelection(QStringLiteral("gammadelta"));
    manager.overwriteMode = false;
    // In overwrite mode the longer replacement still only takes the place of alpha: the following
    // " beta" is not overwritten.
    QCOMPARE(editor->document()->line(2)->text(), QStringLiteral("gammadelta beta"));
}

void TestTextEditorFind::replaceAll_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");

    // All eight case-sensitive foo, including those inside foobar, foo_x and foo1.
    QTest::newRow("every occurrence") << "foo" << "x" << "case" << none << 8
                                      << "xbar x x_x x1 x-y x.\nFoo FOO x\nalpha beta\nbeta gamma x";
    QTest::newRow("whole words") << "foo" << "x" << "case words" << none << 5
                                 << "foobar x foo_x foo1 x-y x.\nFoo FOO x\nalpha beta\nbeta gamma x";
    // Text inserted by the replacement is not searched again, so the count stays at five.
    QTest::newRow("replacement holding the text") << "foo" << "foofoo" << "case words" << none << 5
        << "foobar foofoo foo_x foo1 foofoo-y foofoo.\nFoo FOO foofoo\nalpha beta\nbeta gamma foofoo";
    QTest::newRow("stream selection follows the shorter text") << "foo" << "<>" << "selection" << range(0, 0, 10, 1)
        << 8 << "<>bar <> <>_x <>1 <>-y <>.\n<> <> foo\nalpha beta\nbeta gamma foo";
    // The o at 29 starts before column 30, so the one at 30 is taken, plus the two o of Foo, which
    // end at column 3. Each becomes a line break.
    QTest::newRow("lines added inside the selection") << "o" << "\n" << "selection" << range(30, 0, 3, 1) << 3
        << "foobar foo foo_x foo1 foo-y fo\n.\nF\n\n FOO foo\nalpha beta\nbeta gamma foo";
    QTest::newRow("block selection follows the longer text") << "a" << "AA" << "case selection block"
        << range(1, 1, 10, 3) << 5 << "foobar foo foo_x foo1 foo-y foo.\nFoo FOO foo\nalphAA betAA\nbetAA gAAmmAA foo";
    QTest::newRow("nothing found") << "zeta" << "x" << "case" << none << 0 << sample;
}

void TestTextEditorFind::replaceAll()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, options);
    QFETCH(QRect, selection);
    QFETCH(int, count);
    QFETCH(QString, result);

    manager.verticalSelection = options.contains(QLatin1String("block"));
    place(QPoint(0, 0), selection);
    // Watches the changed signal, so that the test can tell whether a run of replacements reported
    // a change.
    QSignalSpy changed(editor, &TextEditor::changed);
    const int groups = editor->document()->historySize();
    // The flags are case-sensitive, whole words and within the selection; the return value is the
    // number of replacements.
    QCOMPARE(editor->replaceAll(find, replacement, options.contains(QLatin1String("case")),
                                options.contains(QLatin1String("words")),
                                options.contains(QLatin1String("selection"))),
             count);
    QCOMPARE(editor->text(), result);
    // A whole run is one undo group, and a run that replaces nothing adds none.
    QCOMPARE(editor->document()->historySize(), groups + (count > 0 ? 1 : 0));
    QCOMPARE(editor->isModified(), count > 0);
    // Passes when some emission of changed carried the single argument 2, and only when something
    // was replaced.
    QCOMPARE(changed.contains(QVariantList{2}), count > 0);
    if (count > 0) {
        editor->undo();
        // One undo reverts every replacement of the run together.
        QCOMPARE(editor->text(), sample);
    }
}

// In a word-wrapped view with the focus, the rows are laid out a few times for the run,
// not at each replacement (each one moved the cursor, which scrolled to it and placed
// the caret); the screen then shows what a fresh paint does.
void TestTextEditorFind::replaceAllLaysOutOnce()
{
    editor->setWrap(true);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->view()->setFocus();
    QTRY_VERIFY(editor->view()->hasFocus());
    // Builds a text of that many identical lines, each holding two foo. It returns how many row
    // layouts the run caused, or -1 if the count of replacements was not two per line.
    const auto layoutsOfRun = [&](int matches) {
        editor->setText(QStringList(matches, QStringLiteral("foo = bar(foo) + a wrapped line of some length")).join(QLatin1Char('\n')));
        NbTest::settle();
        const quint64 before = editor->view()->rowLayouts();
        const int count = editor->replaceAll(QStringLiteral("foo"), QStringLiteral("foobar"), true, false, false);
        NbTest::settle();
        return count == 2 * matches ? qint64(editor->view()->rowLayouts() - before) : -1;
    };
    const qint64 few = layoutsOfRun(50);
    const qint64 many = layoutsOfRun(1000);
    QVERIFY(few >= 0 && many >= 0);
    // Twenty times as many matches may add fewer than twenty layouts, so the number of layouts
    // must not grow with the number of replacements.
    QVERIFY2(many < few + 20,
             qPrintable(QStringLiteral("rows laid out %1 times for 100 matches, %2 for 2000").arg(few).arg(many)));
    QVERIFY(editor->view()->hasFocus());
    QCOMPARE(editor->view()->cursorPosition(), QPoint(19, 999));
    // Expects no difference reported between the widget's pixels and a fresh paint.
    QCOMPARE(NbTest::pixelsFault(editor, editor->view()), QString());
}

// In Unifont 😀 takes a little over two cells: a block over the second column of the
// letters takes the first one whole, and a search in it finds that one, not the next.
void TestTextEditorFind::blockLooksWhereItShows()
{
    NB_REQUIRE_FONT(NbTest::unifont());
    manager.setFont(NbTest::unifont());
    manager.verticalSelection = true;
    const QString text = QString::fromUcs4(U"abc\n\U0001F600\U0001F600\nabc");
    editor->setText(text);
    // A block over columns 1 to 2 of all three lines.
    place(QPoint(0, 0), range(1, 0, 2, 2));
    editor->find(QString::fromUcs4(U"\U0001F600"), true, false, false, true, false);
    QCOMPARE(editor->view()->foundSelection(), range(0, 1, 2, 1));
    // Cleared so that the replaceAll calls below work on the user's block, not on the found mark.
    editor->view()->clearFoundSelection();
    QCOMPARE(editor->replaceAll(QStringLiteral("b"), QStringLiteral("B"), true, false, true), 2);
    QCOMPARE(editor->replaceAll(QString::fromUcs4(U"\U0001F600"), QStringLiteral("x"), true, false, true), 1);
    QCOMPARE(editor->text(), QString::fromUcs4(U"aBc\nx\U0001F600\naBc"));
}

// A search in a selection reads the whole line: whole words, anchors, \b and look-arounds
// see the characters around the selection, but a match lies within it, the pattern
// finding the one within where the first one it finds runs past the selection's end.
void TestTextEditorFind::findReadsAroundTheSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QRect>("mark");
    // Three lines of ten o, so every match test depends only on the block's columns 3 to 5.
    const QString os3 = QStringLiteral("oooooooooo\noooooooooo\noooooooooo");
    // The line ends at column 10, outside the block, so $ never matches inside it.
    QTest::newRow("$ is no edge of a block") << os3 << "o$" << "regexp block" << range(3, 0, 5, 2) << none;
    QTest::newRow("a match past a block's edge gives way") << os3 << "o+" << "regexp block" << range(3, 0, 5, 2)
                                                           << range(3, 0, 5, 0);
    // Asked again within the block, the pattern is written out with more after it.
    QTest::newRow("an option item opening the pattern") << os3 << "(*UCP)o+" << "regexp block" << range(3, 0, 5, 2)
                                                        << range(3, 0, 5, 0);
    QTest::newRow("a comment ending it") << os3 << "(?x)o+  # any" << "regexp block" << range(3, 0, 5, 2)
                                         << range(3, 0, 5, 0);
    QTest::newRow("a quote left open") << os3 << "o+\\Qo" << "regexp block" << range(3, 0, 5, 2)
                                       << range(3, 0, 5, 0);
    // The look-ahead sees the bar just past the selection's end, so the foo at 0 to 3 matches.
    QTest::newRow("look-ahead past the end") << "foobar foo" << "foo(?=bar)" << "regexp" << range(0, 0, 3, 0)
                                             << range(0, 0, 3, 0);
    // The foo at column 1 follows an x, so \b fails there even though the selection starts at that
    // foo; the foo at 5 matches.
    QTest::newRow("\\b before the start") << "xfoo foo" << "\\bfoo" << "regexp" << range(1, 0, 8, 0)
                                         << range(5, 0, 8, 0);
    QTest::newRow("^ is no start") << "xfoo" << "^foo" << "regexp" << range(1, 0, 4, 0) << none;
    // Whole words also see the x before the selection's start, so only the second foo counts.
    QTest::newRow("whole words before the start") << "xfoo foo" << "foo" << "words" << range(1, 0, 8, 0)
                                                  << range(5, 0, 8, 0);
    // At column 1, "a a" begins inside xa and is no whole word; the next start, at 3, gives
    // columns 3 to 6.
    QTest::newRow("whole words overlapping a word") << "xa a a" << "a a" << "words" << range(0, 0, 6, 0)
                                                    << range(3, 0, 6, 0);
}

void TestTextEditorFind::findReadsAroundTheSelection()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, options);
    QFETCH(QRect, selection);
    QFETCH(QRect, mark);
    manager.verticalSelection = options.contains(QLatin1String("block"));
    editor->setText(text);
    place(QPoint(0, 0), selection);
    // The fifth argument, not given in findRegexp above, limits the search to the selection.
    if (options.contains(QLatin1String("regexp")))
        editor->findRegexp(find, true, false, false, true);
    else
        editor->find(find, true, options.contains(QLatin1String("words")), false, true, false);
    QCOMPARE(editor->view()->foundSelection(), mark);
}

// A replace run walks the occurrences of one pass over the text as it stood: each marked
// where it stands after the replacements before it, however many lines they added; All
// replaces the rest from the last backwards; each replacement is one undo step, and the
// cursor ends at the end of the last one. The results are Python's (re.sub, re.M).
void TestTextEditorFind::replaceRunWalksOnePass_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<QPoint>("cursor");
    QTest::newRow("line breaks") << "\\d+" << "<\n>" << "ynya" << QStringList{"1", "22", "333", "4444"}
                                 << "<\n> 22\n<\n> <\n> <\n>" << 4 << QPoint(1, 5);
    QTest::newRow("empty matches") << "\\d*" << "-" << "nyna" << QStringList{"1", "", "22", ""}
                                   << "1- 22-\n-- -- --" << 8 << QPoint(8, 1);
    // The first match is the second digit of 22. Replacing all from there removes 1 + 2 + 3 + 4
    // digits, ten in all, and the look-behind sees the text as it stood.
    QTest::newRow("look-behind, all") << "(?<=\\d)\\d" << "" << "a" << QStringList{"2"} << "1 2\n3 4 5" << 10
                                      << QPoint(5, 1);
}

void TestTextEditorFind::replaceRunWalksOnePass()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, answers);
    QFETCH(QStringList, marked);
    QFETCH(QString, result);
    QFETCH(int, replaced);
    QFETCH(QPoint, cursor);
    // The digits are 1, 22, 333, 4444 and 55555; the rows below trace their matches through it.
    const QString text = QStringLiteral("1 22\n333 4444 55555");
    editor->setText(text);
    const int steps = editor->document()->historySize();
    // The fourth flag is set for these regular-expression runs; in selectionKeepsItsText it is off
    // and the sixth is set for a run within a selection.
    editor->findOccurrences(find, true, false, true, false, false, false);
    QStringList marks;
    int made = 0;
    // Each answer handles the marked occurrence: y replaces it, n skips it, any other letter
    // replaces it and all the rest.
    for (const QChar answer : answers) {
        QVERIFY(editor->markOccurrence());
        marks << editor->selectedText();
        if (answer == u'y')
            made += editor->replaceOccurrence(replacement) ? 1 : 0;
        else if (answer == u'n')
            editor->skipOccurrence();
        else
            made += editor->replaceLaterOccurrences(replacement);
    }
    QVERIFY(!editor->markOccurrence());
    // The run's own replacements do not count as a change that outdates the occurrences.
    QVERIFY(!editor->occurrencesOutdated());
    QCOMPARE(marks, marked);
    QCOMPARE(editor->text(), result);
    QCOMPARE(made, replaced);
    // Each replacement made in the run is its own undo step, so undoing that many restores the
    // text.
    QCOMPARE(editor->document()->historySize() - steps, replaced);
    QCOMPARE(editor->view()->cursorPosition(), cursor);
    for (int i = 0; i < replaced; ++i)
        editor->undo();
    QCOMPARE(editor->text(), text);
}

// A match may start or end inside a character (a letter and its marks): the run
// replaces at the match's own columns, never where the cursor, which stays out of a
// character, stands. Texts from bytes as a file gives them; the results are re.sub's.
void TestTextEditorFind::replaceRunKeepsPlacesInsideCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("result");
    const QString undecodable = QString::fromUtf8("o\xcc\x90\xf5\x90\x82\x90\x90\x90ooo");
    const QString undecodableReplaced = QStringLiteral("X\u0310") + QString(6, QChar::ReplacementCharacter) + u'X';
    QTest::newRow("after a mark, asked") << undecodable << "o+" << "X" << "yy" << undecodableReplaced;
    QTest::newRow("after a mark, all") << undecodable << "o+" << "X" << "a" << undecodableReplaced;
    // The empty look-ahead matches between each o and its combining mark, so the dash goes inside
    // the character.
    QTest::newRow("empty, before a mark") << QStringLiteral("o\u0310o\u0310") << "(?=\\x{310})" << "-" << "ya"
                                          << QStringLiteral("o-\u0310o-\u0310");
    // Only the first mark of each character is replaced; the letter and the second mark stay.
    QTest::newRow("a mark alone") << QStringLiteral("a\u0310\u0311 a\u0310\u0311") << "\\x{310}" << "X" << "ya"
                                  << QStringLiteral("aX\u0311 aX\u0311");
}

void TestTextEditorFind::replaceRunKeepsPlacesInsideCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, answers);
    QFETCH(QString, result);
    editor->setText(text);
    editor->findOccurrences(find, true, false, true, false, false, false);
    int made = 0;
    for (const QChar answer : answers) {
        QVERIFY(editor->markOccurrence());
        // Any answer other than y replaces the marked occurrence and all the later ones.
        made += answer == u'y' ? (editor->replaceOccurrence(replacement) ? 1 : 0)
                               : editor->replaceLaterOccurrences(replacement);
    }
    QVERIFY(!editor->markOccurrence());
    QCOMPARE(editor->text(), result);
    for (int i = 0; i < made; ++i)
        editor->undo();
    QCOMPARE(editor->text(), text);
}

// A pass walks a long text in stretches; a change of the text between two of them, which
// the pass did not make, ends the run: nothing is marked or replaced.
void TestTextEditorFind::changeBetweenStretchesEndsTheRun()
{
    editor->findOccurrences(QStringLiteral("foo"), true, false, false, false, false, false);
    // With an expired deadline the pass is still under way, so the insertion below happens between
    // two stretches.
    QVERIFY(editor->findingOccurrences(QDeadlineTimer(0)));
    editor->document()->insertText(QStringLiteral("foo "), 3, 0);
    const QString changed = editor->text();
    // Asked again without a deadline, the pass reports that it is no longer running.
    QVERIFY(!editor->findingOccurrences());
    QVERIFY(editor->occurrencesOutdated());
    QVERIFY(!editor->markOccurrence());
    // With the occurrences outdated, replacing all later occurrences makes no replacement and
    // leaves the changed text alone.
    QCOMPARE(editor->replaceLaterOccurrences(QStringLiteral("x")), 0);
    QCOMPARE(editor->text(), changed);
}

// A stream replaced in goes on holding what it held, replaced: its end moves with the
// text, whether the run asks (a replacement at a time) or not.
void TestTextEditorFind::selectionKeepsItsText_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("selected");
    // Columns 4 to 17 cover "foo + foo + f": the third foo runs past the end and stays, so after
    // the first two become f the selection still ends after that f.
    QTest::newRow("shorter") << "f" << false << "f + f + f";
    QTest::newRow("shorter, asked") << "f" << true << "f + f + f";
    QTest::newRow("over lines") << "a\nb" << false << "a\nb + a\nb + f";
}

void TestTextEditorFind::selectionKeepsItsText()
{
    QFETCH(QString, replacement);
    QFETCH(bool, asked);
    QFETCH(QString, selected);
    editor->setText(QStringLiteral("x = foo + foo + foo  # foo"));
    // A stream from column 4 to column 17 of the only line.
    place(QPoint(0, 0), range(4, 0, 17, 0));
    editor->findOccurrences(QStringLiteral("foo"), true, false, false, false, true, false);
    // Runs until no occurrence is left: asked, one replacement per mark; otherwise the first mark
    // replaces them all.
    while (editor->markOccurrence()) {
        if (asked)
            editor->replaceOccurrence(replacement);
        else
            editor->replaceLaterOccurrences(replacement);
    }
    QCOMPARE(editor->selectedText(), selected);
}

NB_TEST_MAIN(TestTextEditorFind)
#include "tst_texteditorfind.moc"
