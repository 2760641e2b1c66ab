/*
 * Drives a text view through a ViewFixture with Qt Test. It covers how positions map to pixels,
 * wrapping and the scroll ranges, mouse selection, double clicks, drag moves and copies,
 * middle-button paste, partial repaints, painted colours, highlighting and selection modes. Each
 * slot builds its own fixture from a text and lays out rows or flushes events before it measures.
 * It then sends synthetic mouse and key events and checks the selection, the cursor, the text, the
 * undo history or pixels of a grabbed image. Slots with a _data partner run once per row, reading
 * the row's values through QFETCH.
 */
#include "tests/common/testmain.h"
#include "tests/zwwidgets/viewfixture.h"

#include "zwwidgets/highlightformat.h"
#include "zwwidgets/linenumbermargin.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texthighlight.h"

#include <QClipboard>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

using namespace zwwidgets;

// Qt Test runs every private slot as a test; a slot named X_data fills the table that QFETCH reads
// in X, and init runs before each slot.
class TestView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mappingRoundTrip_data();
    void mappingRoundTrip();
    void positionsOutsideTheText();
    void wrappedRows();
    void wrapKeepsTheViewUnscrolled();
    void horizontalScrolling();
    void verticalScrollRange();
    void mouseSelection();
    void pressBelowTheTextTakesTheLastLine();
    void doubleClick_data();
    void doubleClick();
    void clickInsideSelection();
    void dragMove_data();
    void dragMove();
    void dragReleasedInsideChangesNothing();
    void middleButtonPastes();
    void repaintTouchesOnlyChangedRows();
    void repaintFollowsMovedRows();
    void paintedColours();
    void unknownStylesPaintAsStyleZero();
    void highlightingForFile();
    void removeSpacerStripsTheLineLeft();
    void centerLine();
    void heldSelectionSurvivesMoves();
    void blockAndStreamSelections();
    void selectAllTakesTheWholeText_data();
    void selectAllTakesTheWholeText();
};

namespace {

// Presses at from, moves through the midpoint and then to the target with the left button held,
// and releases there. The modifiers go only to the moves and the release, so a Ctrl copy is
// decided after the press. For example, from (10,0) to (30,0) moves through (20,0).
void drag(ViewFixture &f, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouseAt(f.view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    mouseAt(f.view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    mouseAt(f.view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

} // namespace

void TestView::init()
{
    // Clearing the clipboard before each slot keeps one test's copies out of the next test's
    // clipboard checks.
    QApplication::clipboard()->clear();
}

void TestView::mappingRoundTrip_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("without wrapping") << false;
    QTest::newRow("with wrapping") << true;
}

// Every position maps to a pixel inside its character and back, with and without
// wrapping; a wrapped line pushes the lines below it down by its extra rows.
void TestView::mappingRoundTrip()
{
    QFETCH(bool, wrap);
    // The four leading spaces and the tab inside each repeat exercise indentation and tab widths,
    // and eight repeats make the line long enough to wrap.
    const QString longLine = QStringLiteral("    ") + QStringLiteral("word\tand more words, ").repeated(8);
    ViewFixture f(QStringLiteral("first\n\n") + longLine + QStringLiteral("\n\tlast line"));
    f.document->setWrap(wrap);
    // Rows are laid out again after the wrap change, so pointAt and positionAt see the current
    // mode.
    f.view->layoutRows();
    for (int line = 0; line <= f.document->lastLine(); ++line) {
        // The column runs up to lineLength inclusive, so the position after the last character is
        // also checked.
        for (int column = 0; column <= f.document->lineLength(line); ++column) {
            const QPoint p = f.view->pointAt(column, line);
            // The probe lies one pixel right of the point and halfway down f.lh(), which puts it
            // inside the character rather than on its left edge.
            const QPoint back = f.view->positionAt(p.x() + 1, p.y() + f.lh() / 2);
            QVERIFY2(back == QPoint(column, line),
                     qPrintable(QStringLiteral("%1,%2 -> %3,%4 -> %5,%6").arg(column).arg(line)
                                    .arg(p.x()).arg(p.y()).arg(back.x()).arg(back.y())));
        }
    }
    const int lastLineY = f.view->pointAt(0, 3).y();
    if (wrap)
        QVERIFY(lastLineY >= 5 * f.lh());
    else
        QCOMPARE(lastLineY, 3 * f.lh());
    // An empty line is one row.
    QCOMPARE(f.view->pointAt(0, 1), QPoint(0, f.lh()));
}

void TestView::positionsOutsideTheText()
{
    ViewFixture f(QStringLiteral("abc\nde"));
    f.view->layoutRows();
    QCOMPARE(f.view->positionAt(10, -3), QPoint(0, -1));
    // A point far below the text is clamped to the last line.
    QCOMPARE(f.view->positionAt(10, 40 * f.lh()), QPoint(2, 1));
    // positionAt clamps x to the line's end, column 3 of "abc"; virtual space is only produced by
    // pointAt.
    QCOMPARE(f.view->positionAt(10000, 0), QPoint(3, 0));
    // pointAt accepts negative lines and places them at whole multiples of f.lh() above the top.
    QCOMPARE(f.view->pointAt(0, -2), QPoint(0, -2 * f.lh()));
    // Virtual space lies a space width per column beyond the end.
    QCOMPARE(f.view->pointAt(5, 1).x(), f.view->pointAt(2, 1).x() + 3 * f.view->spaceWidth());
}

// Continuation rows are indented to the first non-space character, or by 16 pixels
// when too little width would remain.
void TestView::wrappedRows()
{
    const QString words = QStringLiteral("alpha beta gamma delta ").repeated(10);
    ViewFixture f(QStringLiteral("  ") + words + QStringLiteral("\n") + QString(60, QLatin1Char(' ')) + words);
    f.document->setWrap(true);
    f.view->layoutRows();
    // sw holds the width of one space in pixels, the unit of the indentation checks.
    const int sw = f.view->spaceWidth();
    // The first column of line 0's second row.
    int column = 1;
    // Steps through the columns until one lands below row 0; that column starts the second row.
    while (f.view->pointAt(column, 0).y() == 0)
        ++column;
    // The continuation row is indented by the two leading spaces and lies one row down.
    QCOMPARE(f.view->pointAt(column, 0), QPoint(2 * sw, f.lh()));
    // Sixty spaces leave less than a quarter of the width.
    QVERIFY(60 * sw > f.view->width() * 3 / 4);
    const int secondRowY = f.view->pointAt(0, 1).y() + f.lh();
    column = 1;
    while (f.view->pointAt(column, 1).y() < secondRowY)
        ++column;
    QCOMPARE(f.view->pointAt(column, 1).x(), 16);
    // No row is wider than the view, also once a larger font has changed the widths.
    // The registry holds editor widgets; one stands in for the fixture's plain one.
    zwwidgets::TextEditor registered(new zwwidgets::TextDocument(&f.manager));
    f.manager.registerEditor(&registered, f.document.get());
    for (const int size : {10, 16}) {
        QFont font = f.manager.font(0);
        font.setPointSize(size);
        f.manager.setFont(font);
        f.view->layoutRows();
        for (int c = 0; c <= f.document->lineLength(0); ++c)
            QVERIFY2(f.view->pointAt(c, 0).x() < f.view->width(), qPrintable(QString::number(size)));
    }
}

void TestView::wrapKeepsTheViewUnscrolled()
{
    ViewFixture f(QStringLiteral("x").repeated(400) + QStringLiteral("\nshort"));
    // Moving the caret to the end of the 400-character line scrolls horizontally and enables the
    // bar.
    f.view->setCursorPosition(0, 400, false);
    QVERIFY(f.view->xOffset() > 0);
    QVERIFY(f.view->horizontalScrollBar()->isEnabled());
    // Once wrapping is on, the next cursor move resets the offset to 0 and disables and hides the
    // horizontal bar.
    f.document->setWrap(true);
    f.view->setCursorPosition(0, 390, false);
    QCOMPARE(f.view->xOffset(), 0);
    QVERIFY(!f.view->horizontalScrollBar()->isEnabled());
    QVERIFY(f.view->horizontalScrollBar()->isHidden());
}

void TestView::horizontalScrolling()
{
    ViewFixture f(QStringLiteral("y").repeated(300) + QStringLiteral("\nshort"));
    QScrollBar *bar = f.view->horizontalScrollBar();
    QVERIFY(bar->isVisible());
    // There is room for the caret after the widest line.
    QCOMPARE(bar->maximum(), f.document->widestLineWidth() + f.view->spaceWidth() - f.view->width());
    f.key(Qt::Key_End);
    const QPoint end = f.view->pointAt(300, 0);
    // End scrolls just far enough that the caret after column 300, plus one space width, ends at
    // the right edge.
    QCOMPARE(f.view->xOffset(), end.x() + f.view->spaceWidth() - f.view->width());
    QCOMPARE(bar->value(), f.view->xOffset());
    f.key(Qt::Key_Home);
    QCOMPARE(f.view->xOffset(), 0);
    // The scroll bar also drives the view: setting its value sets xOffset.
    bar->setValue(50);
    QCOMPARE(f.view->xOffset(), 50);
}

// The text scrolls up until about half of the view lies below the last line.
void TestView::verticalScrollRange()
{
    ViewFixture f(numberedLines(100));
    QScrollBar *bar = f.view->verticalScrollBar();
    const int lh = f.lh();
    // The bar counts rows, not pixels. For example, f.lh() of 20 and a height of 400 give (2000 -
    // 200) / 20 + 1 = 91.
    QCOMPARE(bar->maximum(), (100 * lh - f.view->height() / 2) / lh + 1);
    bar->setValue(bar->maximum());
    // Scrolling moves in whole rows, so the offset in pixels is the bar value times f.lh().
    QCOMPARE(f.view->yOffset(), bar->maximum() * lh);
    QCOMPARE(f.view->lineAt(f.view->yOffset()), bar->maximum());
    // A short text has nothing to scroll.
    f.load(QStringLiteral("one\ntwo"));
    QVERIFY(!bar->isEnabled());
    QVERIFY(bar->isHidden());
}

void TestView::mouseSelection()
{
    ViewFixture f(numberedLines(6));
    // Records every changed emission so the argument of one of them can be checked after the drag.
    QSignalSpy changed(f.view, &TextView::changed);
    drag(f, f.pixel(2, 1), f.pixel(3, 3));
    // The selection is stored as a QRect whose corners are the start and end positions, and the
    // caret stays where the drag ended.
    QCOMPARE(f.view->selection(), QRect(QPoint(2, 1), QPoint(3, 3)));
    QCOMPARE(f.position(), QPoint(3, 3));
    // At least one emission during the drag carried the argument 3.
    QVERIFY(changed.contains(QList<QVariant>{3}));
    // A Shift press extends it; a plain press empties it.
    mouseAt(f.view, QEvent::MouseButtonPress, f.pixel(1, 4), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouseAt(f.view, QEvent::MouseButtonRelease, f.pixel(1, 4), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QCOMPARE(f.view->selection(), QRect(QPoint(2, 1), QPoint(1, 4)));
    mouseAt(f.view, QEvent::MouseButtonPress, f.pixel(5, 5), Qt::LeftButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseButtonRelease, f.pixel(5, 5), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!f.view->selectionExists(true, true));
    QCOMPARE(f.position(), QPoint(5, 5));
    // Dragging upwards stores the positions in text order.
    drag(f, f.pixel(4, 2), f.pixel(1, 0));
    QCOMPARE(f.view->selection(), QRect(QPoint(1, 0), QPoint(4, 2)));
    QCOMPARE(f.position(), QPoint(1, 0));
}

void TestView::pressBelowTheTextTakesTheLastLine()
{
    // The caret goes to the last line under the pointer; other buttons change nothing.
    ViewFixture f(QStringLiteral("abc\ndef"));
    f.view->setCursorPosition(0, 1, false);
    // x is that of column 2, and y is five rows down, below both lines of text.
    const QPoint below(f.pixel(2, 1).x(), 5 * f.lh());
    mouseAt(f.view, QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.position(), QPoint(2, 1));
    // A right-button press leaves the caret where the left press put it.
    mouseAt(f.view, QEvent::MouseButtonPress, f.pixel(0, 0), Qt::RightButton, Qt::RightButton);
    QCOMPARE(f.position(), QPoint(2, 1));
}

void TestView::doubleClick_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("selected");
    // Column 8 lies inside value_1, which runs from index 6 to 12; the bracket and the parenthesis
    // bound the word.
    QTest::newRow("word") << "print(value_1)" << 8 << "value_1";
    // Column 6 is the '>' of "->", and the run of punctuation is taken without the letters around
    // it.
    QTest::newRow("run of punctuation") << "a = b->c" << 6 << "->";
    QTest::newRow("white space") << "a    b" << 2 << "";
    // Column 2 is the end of "ab", so the click lands in empty space past the text.
    QTest::newRow("beyond the end of the line") << "ab" << 2 << "";
}

void TestView::doubleClick()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(QString, selected);
    ViewFixture f(text);
    // The probe goes one pixel into the character, or 20 pixels past the end for the
    // beyond-the-end row.
    const QPoint pixel = f.pixel(column, 0) + QPoint(column < text.length() ? 1 : 20, 0);
    mouseAt(f.view, QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    // A press and release followed by a double click and release matches the event order of a real
    // double click.
    mouseAt(f.view, QEvent::MouseButtonDblClick, pixel, Qt::LeftButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.document->selectionAction(4), selected);
    // The caret ends after the selected text. For example, value_1 starts at 6 and has 7
    // characters, so the caret ends at 13.
    if (!selected.isEmpty())
        QCOMPARE(f.position().x(), text.indexOf(selected) + selected.length());
}

// A click inside the selection without moving places the cursor there; with Shift it
// extends the selection.
void TestView::clickInsideSelection()
{
    ViewFixture f(QStringLiteral("abcdefgh"));
    f.view->setCursorPosition(0, 1, false);
    f.view->setCursorPosition(0, 6, true);
    // A Shift press inside the selection keeps anchor 1 and moves the end back from 6 to 3.
    mouseAt(f.view, QEvent::MouseButtonPress, f.pixel(3, 0) + QPoint(1, 0), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouseAt(f.view, QEvent::MouseButtonRelease, f.pixel(3, 0) + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.view->selection(), QRect(QPoint(1, 0), QPoint(3, 0)));
    // A plain press and release without moving, inside the selection, collapses it and moves the
    // caret there.
    mouseAt(f.view, QEvent::MouseButtonPress, f.pixel(2, 0) + QPoint(1, 0), Qt::LeftButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseButtonRelease, f.pixel(2, 0) + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!f.view->selectionExists(true, false));
    QCOMPARE(f.position(), QPoint(2, 0));
}

void TestView::dragMove_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("result");
    // "abc " is taken, and the drop at column 8 becomes column 4 once the text is removed, which
    // gives "def abc ghi".
    QTest::newRow("forward on the same line") << "abc def ghi" << QPoint(0, 0) << QPoint(4, 0) << QPoint(8, 0) << false << "def abc ghi";
    // "def" goes to column 0, which lies before the removed text, so the drop position stays the
    // same.
    QTest::newRow("backward") << "abc def" << QPoint(4, 0) << QPoint(7, 0) << QPoint(0, 0) << false << "defabc ";
    QTest::newRow("to a later line") << "one\ntwo\nthree" << QPoint(0, 1) << QPoint(3, 1) << QPoint(2, 2) << false << "one\n\nthtworee";
    QTest::newRow("lines to a later line") << "aa\nbb\ncc\ndd" << QPoint(1, 0) << QPoint(1, 1) << QPoint(1, 3) << false << "ab\ncc\nda\nbd";
    QTest::newRow("lines to the end of their last line") << "aa\nbb cc" << QPoint(1, 0) << QPoint(2, 1) << QPoint(5, 1) << false << "a cca\nbb";
    // With Ctrl the text is copied, not moved: "abc" is added at the end and the original stays.
    QTest::newRow("copy with Ctrl") << "abc def" << QPoint(0, 0) << QPoint(3, 0) << QPoint(7, 0) << true << "abc defabc";
}

// Dragged text is taken before it is removed and dropped where the drop position lies
// after the removal, in one undo step.
void TestView::dragMove()
{
    QFETCH(QString, text);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, drop);
    QFETCH(bool, copy);
    QFETCH(QString, result);
    ViewFixture f(text);
    f.view->setCursorPosition(from.y(), from.x(), false);
    // The first call places the anchor and the second extends the selection to the end.
    f.view->setCursorPosition(to.y(), to.x(), true);
    // Something else on the selection clipboard must not be what is dropped.
    f.manager.setLastCopiedText(QStringLiteral("unrelated"));
    if (QClipboard *clipboard = QApplication::clipboard(); clipboard->supportsSelection())
        clipboard->setText(QStringLiteral("unrelated"), QClipboard::Selection);
    QSignalSpy changed(f.view, &TextView::changed);
    const int history = f.document->historySize();

    // The press falls one pixel inside the first selected character, so it starts a drag of the
    // selection rather than a new selection.
    const QPoint inside = f.pixel(from.x(), from.y()) + QPoint(1, 0);
    drag(f, inside, f.pixel(drop.x(), drop.y()) + QPoint(1, 0), copy ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(f.text(), result);
    // The drop emits changed with the argument 1 at least once.
    QVERIFY(changed.contains(QList<QVariant>{1}));
    QVERIFY(!f.view->selectionExists(true, true));
    // The move or copy adds exactly one history entry, so a single undo brings back the original
    // text.
    QCOMPARE(f.document->historySize(), history + 1);
    f.document->undo();
    QCOMPARE(f.text(), text);
}

void TestView::dragReleasedInsideChangesNothing()
{
    ViewFixture f(QStringLiteral("abcdefgh"));
    f.view->setCursorPosition(0, 1, false);
    f.view->setCursorPosition(0, 6, true);
    const int history = f.document->historySize();
    // Out of the selection and back in before the release.
    mouseAt(f.view, QEvent::MouseButtonPress, f.pixel(2, 0) + QPoint(1, 0), Qt::LeftButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseMove, f.pixel(7, 0) + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    mouseAt(f.view, QEvent::MouseMove, f.pixel(4, 0) + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    // The release at column 4 falls inside the original selection 1..6, so the drag is dropped
    // without any edit.
    mouseAt(f.view, QEvent::MouseButtonRelease, f.pixel(4, 0) + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.text(), QStringLiteral("abcdefgh"));
    QCOMPARE(f.document->historySize(), history);
    QCOMPARE(f.view->selection(), QRect(QPoint(1, 0), QPoint(6, 0)));
}

// The middle button replaces the selection by the platform's selection, or by the
// last selected text where the platform has none.
void TestView::middleButtonPastes()
{
    ViewFixture f(QStringLiteral("abc def ghi"));
    QClipboard *clipboard = QApplication::clipboard();
    // Selecting "abc" publishes it, to the platform selection where one exists and to
    // lastCopiedText otherwise.
    f.view->setCursorPosition(0, 0, false);
    f.view->setCursorPosition(0, 3, true);
    if (clipboard->supportsSelection())
        QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("abc"));
    else
        QCOMPARE(f.manager.lastCopiedText(), QStringLiteral("abc"));
    f.view->setCursorPosition(0, 4, false);
    f.view->setCursorPosition(0, 7, true);
    // Selecting "def" published that text, so both sources are set back to "abc" before the paste.
    f.manager.setLastCopiedText(QStringLiteral("abc"));
    if (clipboard->supportsSelection())
        clipboard->setText(QStringLiteral("abc"), QClipboard::Selection);
    // The middle press at column 1 lies outside the "def" selection. The result shows that the
    // selection is replaced rather than text inserted at the pointer.
    mouseAt(f.view, QEvent::MouseButtonPress, f.pixel(1, 0), Qt::MiddleButton, Qt::MiddleButton);
    mouseAt(f.view, QEvent::MouseButtonRelease, f.pixel(1, 0), Qt::MiddleButton, Qt::NoButton);
    QCOMPARE(f.text(), QStringLiteral("abc abc ghi"));
    // The caret ends after the pasted text: column 4 plus three characters.
    QCOMPARE(f.position(), QPoint(7, 0));
}

// Typing repaints the row typed in and nothing else; moving to another line repaints
// the two rows whose current-line colour changes.
void TestView::repaintTouchesOnlyChangedRows()
{
    ViewFixture f(numberedLines(30));
    // A current-line colour makes a change of line visible in the painted rows.
    f.manager.currentLineColor = QColor(QStringLiteral("#efefff"));
    f.view->setCursorPosition(5, 3, false);
    // Flushing pending paints first keeps the cursor setup out of the recorded regions.
    QCoreApplication::processEvents();
    PaintRecorder view(f.view);
    PaintRecorder numbers(f.view->lineNumberMargin());
    const int lh = f.lh();
    const QRect row5(0, 5 * lh, f.view->width(), lh);

    QTest::keyClicks(f.view, QStringLiteral("x"));
    QCOMPARE(f.lineText(5), QStringLiteral("linxe 5"));
    QCoreApplication::processEvents();
    QVERIFY(!view.painted.isEmpty());
    QVERIFY2(row5.contains(view.painted.boundingRect()), qPrintable(QDebug::toString(view.painted)));
    QVERIFY(numbers.painted.boundingRect().top() >= 5 * lh);
    QVERIFY(numbers.painted.boundingRect().bottom() < 6 * lh);

    view.painted = QRegion();
    f.key(Qt::Key_Down);
    QCoreApplication::processEvents();
    QVERIFY(QRect(0, 5 * lh, f.view->width(), 2 * lh).contains(view.painted.boundingRect()));
    // A height above one row shows that both the row being left and the row entered were
    // repainted.
    QVERIFY(view.painted.boundingRect().height() > lh);
}

// A line that gains a wrapped row pushes the rows below it down: those are repainted,
// the rows above are not.
void TestView::repaintFollowsMovedRows()
{
    ViewFixture f(numberedLines(8));
    f.document->setWrap(true);
    f.view->setCursorPosition(3, 6, false);
    QCoreApplication::processEvents();
    PaintRecorder view(f.view);
    QTest::keyClicks(f.view, QStringLiteral(" and a long tail").repeated(6));
    QCoreApplication::processEvents();
    QVERIFY(f.view->pointAt(0, 4).y() > 4 * f.lh());
    const QRect painted = view.painted.boundingRect();
    QCOMPARE(painted.top(), 3 * f.lh());
    QVERIFY(painted.bottom() >= f.view->pointAt(0, 7).y() + f.lh() - 1);
}

void TestView::paintedColours()
{
    ViewFixture f(QStringLiteral("plain\n        indented\nthree\nfour\n   found here\nsix"));
    f.document->setTabWidth(4);
    f.manager.currentLineColor = QColor(QStringLiteral("#efefff"));
    f.view->setCursorPosition(2, 0, false);
    f.view->setCursorPosition(3, 2, true);
    f.view->setFoundSelection(4, 0, 3);
    f.view->cursor()->focusOut();
    const QImage image = f.view->grab().toImage();
    const int lh = f.lh();
    // Four pixels in from the right edge lies past the end of every line's text.
    const int right = f.view->width() - 4;
    const auto colourAt = [&image](int x, int y) { return QColor(image.pixel(x, y)); };

    QCOMPARE(colourAt(right, lh / 2), f.manager.backgroundColor);
    // The selection runs to the right edge on its first line; the cursor's line has
    // the current-line colour beyond the selection's end.
    QCOMPARE(colourAt(right, 2 * lh + lh / 2), f.manager.selectionColor);
    QCOMPARE(colourAt(right, 3 * lh + lh / 2), f.manager.currentLineColor);
    QCOMPARE(colourAt(1, 3 * lh + lh / 2), f.manager.selectionColor);
    // The mark covers the three spaces of line 4.
    QCOMPARE(colourAt(f.pixel(1, 4).x() + 1, 4 * lh + lh / 2), f.manager.foundColor);
    // The found mark ends with its last column, unlike a selection that runs on across lines.
    QCOMPARE(colourAt(right, 4 * lh + lh / 2), f.manager.backgroundColor);
    // A guide at column 4 of the indented line, none at column 0 or 8.
    const auto guideIn = [&](int column) {
        const int x = f.pixel(column, 1).x();
        for (int y = lh; y < 2 * lh; ++y) {
            // Every y of row 1 at the column's x is scanned for this exact guide colour.
            if (colourAt(x, y) == QColor(0xf0, 0xc0, 0xc0))
                return true;
        }
        return false;
    };
    QVERIFY(guideIn(4));
    QVERIFY(!guideIn(0));
    QVERIFY(!guideIn(8));
    f.manager.indentationGuides = false;
    // The rows are marked dirty, so the next grab paints them again without guides.
    f.document->markAllDirty();
    const QImage plain = f.view->grab().toImage();
    QCOMPARE(QColor(plain.pixel(f.pixel(4, 1).x(), lh + lh / 2)), f.manager.backgroundColor);

    // A current-line colour equal to the background is not painted over a line's own.
    f.manager.currentLineColor = f.manager.backgroundColor;
    f.document->line(3)->setBackgroundColor(Qt::yellow);
    const QImage own = f.view->grab().toImage();
    QCOMPARE(QColor(own.pixel(right, 3 * lh + lh / 2)), QColor(Qt::yellow));
}

void TestView::unknownStylesPaintAsStyleZero()
{
    ViewFixture f(QStringLiteral("def f():\n    return 1"));
    f.view->setHighlightingForFile(QStringLiteral("x.py"));
    // Style 99 has no format in the Python highlighting, so the view must fall back to style 0.
    const TextHighlight *highlight = f.view->highlighting();
    QVERIFY(!highlight->format(99));
    QCOMPARE(f.view->styleColor(99), f.view->styleColor(0));
    QCOMPARE(f.view->styleFontVariant(99), f.view->styleFontVariant(0));
    TextLine *line = f.document->line(1);
    f.view->highlightLine(line);
    // The line is highlighted first, and then every character is given style 99, which painting
    // must handle.
    line->setAttributes(99, 0, line->length());
    QVERIFY(!f.view->grab().isNull());
}

void TestView::highlightingForFile()
{
    ViewFixture f(QStringLiteral("def f():\n    return 1"));
    // Before a file is set, format 0 of the highlighting is named "Text".
    QCOMPARE(f.view->highlighting()->format(0)->name, QStringLiteral("Text"));
    f.view->setHighlightingForFile(QStringLiteral("x.py"));
    f.view->grab();
    const TextLine *line = f.document->line(0);
    QVERIFY(line->attributesValid());
    // The first character, the start of "def", has the Keyword format and its colour.
    QCOMPARE(f.view->highlighting()->format(line->attribute(0))->name, QStringLiteral("Keyword"));
    QCOMPARE(f.view->styleColor(line->attribute(0)), QColor(QStringLiteral("#0f0ff0")));
    // An unknown definition name leaves a highlighting with no format 1.
    f.view->setHighlightingByName(QStringLiteral("no such definition"));
    QVERIFY(!f.view->highlighting()->format(1));
}

void TestView::removeSpacerStripsTheLineLeft()
{
    ViewFixture f(QStringLiteral("abc   \ndef  "));
    f.manager.removeSpacer = true;
    // The caret starts at column 6, the end of "abc   ", with its trailing spaces.
    f.view->setCursorPosition(0, 6, false);
    f.key(Qt::Key_Down);
    QCOMPARE(f.lineText(0), QStringLiteral("abc"));
    QCOMPARE(f.lineText(1), QStringLiteral("def  "));
    // Stripping does not mark the document as modified.
    QVERIFY(!f.document->isModified());
    f.manager.removeSpacer = false;
    f.key(Qt::Key_Up);
    QCOMPARE(f.lineText(1), QStringLiteral("def  "));
}

void TestView::centerLine()
{
    ViewFixture f(numberedLines(300));
    f.view->centerLine(150, 2);
    QCOMPARE(f.position(), QPoint(2, 150));
    const int y = f.pixel(2, 150).y();
    // The target line must end up within two rows of the view's vertical middle.
    QVERIFY2(qAbs(y - f.view->height() / 2) <= 2 * f.lh(), qPrintable(QString::number(y)));
    f.view->centerLine(1, 0);
    QCOMPARE(f.view->yOffset(), 0);
}

void TestView::heldSelectionSurvivesMoves()
{
    ViewFixture f(numberedLines(5));
    f.view->setCursorPosition(1, 0, false);
    f.view->setCursorPosition(2, 3, true);
    const QRect selection = f.view->selection();
    // While held, cursor moves, a found mark and clearSelections all leave the selection as it is.
    f.view->holdSelection();
    f.view->setCursorPosition(4, 1, false);
    f.view->setFoundSelection(4, 0, 4);
    QCOMPARE(f.view->selection(), selection);
    f.view->clearSelections();
    QCOMPARE(f.view->selection(), selection);
    // clearSelections still removes what this call reports, while the held selection stays.
    QVERIFY(!f.view->selectionExists(false, true));
    f.view->releaseSelection();
    // After the release, a plain cursor move clears the selection as usual.
    f.view->setCursorPosition(0, 0, false);
    QVERIFY(!f.view->selectionExists(true, true));
}

void TestView::blockAndStreamSelections()
{
    ViewFixture f(numberedLines(5));
    // The end is given before the start, and the stored rectangle is put in text order.
    f.view->setSelection(QPoint(4, 3), QPoint(2, 1));
    QCOMPARE(f.view->selection(), QRect(QPoint(2, 1), QPoint(4, 3)));
    QVERIFY(f.view->isInSelection(2, 0));
    QVERIFY(f.view->isInSelection(1, 2));
    QVERIFY(!f.view->isInSelection(1, 1));
    // The end column on the last line is excluded, so (3,4) is out.
    QVERIFY(!f.view->isInSelection(3, 4));
    f.manager.verticalSelection = true;
    QVERIFY(!f.view->isInSelection(2, 0));
    QVERIFY(f.view->isInSelection(2, 3));
    // The found-text mark is always a stream.
    f.view->setFoundSelection(4, 1, 2);
    QVERIFY(f.view->isInSelection(4, 2));
    QVERIFY(!f.view->isInSelection(4, 3));
}

void TestView::selectAllTakesTheWholeText_data()
{
    QTest::addColumn<bool>("block");
    QTest::newRow("stream mode") << false;
    QTest::newRow("block mode") << true;
}

// Select All highlights every character, a copy takes the whole text and a cut leaves
// none, in block mode too; the next selection made is a block again there.
void TestView::selectAllTakesTheWholeText()
{
    QFETCH(bool, block);
    const QString text = QString::fromUtf8("first line\n\xf0\x9f\x98\x80 wide\n\tindented\n\nlast");
    ViewFixture f(text);
    f.manager.verticalSelection = block;
    // Keeping tabs lets the tab of the third line come back from the clipboard unchanged.
    f.manager.keepTabs = true;
    f.manager.currentLineColor = QColor();
    f.view->setFocus();
    QApplication::clipboard()->clear();
    // Select All also publishes the text to lastCopiedText, as any selection does.
    f.view->selectAll();
    QCOMPARE(shownSelection(f, 0, f.document->lastLine()), text);
    QCOMPARE(f.manager.lastCopiedText(), text);
    f.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);
    f.key(Qt::Key_X, Qt::ControlModifier);
    // Cutting the whole text leaves an empty document, and pasting it back restores it.
    QCOMPARE(f.text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), text);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.text(), text);

    f.view->selectAll();
    f.key(Qt::Key_Home, Qt::ControlModifier);
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    f.key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(f.view->isInSelection(0, 4), !block);
}

NB_TEST_MAIN(TestView)
#include "tst_view.moc"
