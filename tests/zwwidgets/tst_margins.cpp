/*
 * Tests the editor view's three margins through a ViewFixture. It covers selecting whole lines by
 * pressing and dragging in the selection margin, the presses that margin ignores, the line-number
 * margin's width as the line count grows, how a wrapped line appears in the indicator and
 * line-number margins, and the manager's visibility switches. Mouse events go straight to a margin
 * at the middle of a line's row, reckoned from the fixture's line height. Drawing is checked by
 * grabbing a margin's picture and scanning its pixel rows with rowHas.
 */
#include "tests/common/testmain.h"
#include "tests/zwwidgets/viewfixture.h"

#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/linenumbermargin.h"
#include "zwwidgets/selectionmargin.h"
#include "zwwidgets/texteditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace zwwidgets;

class TestMargins : public QObject
{
    Q_OBJECT

private slots:
    void selectionMarginDrag_data();
    void selectionMarginDrag();
    void selectionMarginIgnores();
    void lineNumberWidth_data();
    void lineNumberWidth();
    void wrappedLineRows();
    void visibilityFlags();
};

namespace {

// x is fixed at 4 pixels, so only y picks the line; sendEvent delivers at once, so the selection
// is updated when this returns.
void mouseAtRow(QWidget *widget, QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPoint pixel(4, y);
    QMouseEvent event(type, pixel, widget->mapToGlobal(pixel), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Whether a row of a margin's picture holds any pixel of that colour, or, with
// `other`, any pixel different from it.
bool rowHas(const QImage &image, int top, int height, QRect columns, QColor colour, bool other)
{
    // Scans rows top to top + height - 1 and the columns' left to right inclusive, ignoring the
    // rectangle's height; e.g. QRect(0, 0, 2, 1) checks x = 0 and x = 1 of each row.
    for (int y = top; y < top + height; ++y) {
        for (int x = columns.left(); x <= columns.right(); ++x) {
            if ((QColor(image.pixel(x, y)) == colour) != other)
                return true;
        }
    }
    return false;
}

} // namespace

void TestMargins::selectionMarginDrag_data()
{
    // The selection is a rectangle from (column, line) to (column, line). A line that is not the
    // last ends at column 0 of the next line, taking its break, and the last line ends at its own
    // end, column 6.
    QTest::addColumn<QList<int>>("lines"); // pressed line, then the lines moved over
    QTest::addColumn<QRect>("selection");
    QTest::newRow("press selects the line and its break") << QList<int>{5} << QRect(QPoint(0, 5), QPoint(0, 6));
    QTest::newRow("press on the last line") << QList<int>{9} << QRect(QPoint(0, 9), QPoint(6, 9));
    QTest::newRow("drag down") << QList<int>{2, 3, 4} << QRect(QPoint(0, 2), QPoint(0, 5));
    QTest::newRow("drag down to the last line") << QList<int>{7, 9} << QRect(QPoint(0, 7), QPoint(6, 9));
    // A drag keeps the pressed line selected: dragging up from 5 to 2 still ends at (0, 6).
    QTest::newRow("drag up keeps the pressed line") << QList<int>{5, 2} << QRect(QPoint(0, 2), QPoint(0, 6));
    QTest::newRow("up and back down") << QList<int>{5, 2, 7} << QRect(QPoint(0, 5), QPoint(0, 8));
    QTest::newRow("up from the last line") << QList<int>{9, 8} << QRect(QPoint(0, 8), QPoint(6, 9));
    QTest::newRow("above the first line") << QList<int>{3, -4} << QRect(QPoint(0, 0), QPoint(0, 4));
    QTest::newRow("below the last line changes nothing") << QList<int>{3, 40} << QRect(QPoint(0, 3), QPoint(0, 4));
}

void TestMargins::selectionMarginDrag()
{
    QFETCH(QList<int>, lines);
    QFETCH(QRect, selection);
    ViewFixture f(numberedLines(10));
    SelectionMargin *margin = f.view->selectionMargin();
    QVERIFY(margin->isVisible());
    const int lh = f.lh();
    mouseAtRow(margin, QEvent::MouseButtonPress, lines.first() * lh + lh / 2, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i < lines.size(); ++i)
        mouseAtRow(margin, QEvent::MouseMove, lines.at(i) * lh + lh / 2, Qt::NoButton, Qt::LeftButton);
    mouseAtRow(margin, QEvent::MouseButtonRelease, lines.last() * lh + lh / 2, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.view->selection(), selection);
    // Moves after the release select nothing more.
    mouseAtRow(margin, QEvent::MouseMove, 0, Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.view->selection(), selection);
}

void TestMargins::selectionMarginIgnores()
{
    ViewFixture f(numberedLines(3));
    SelectionMargin *margin = f.view->selectionMargin();
    f.view->setCursorPosition(1, 2, false);
    mouseAtRow(margin, QEvent::MouseButtonPress, 10 * f.lh(), Qt::LeftButton, Qt::LeftButton);
    mouseAtRow(margin, QEvent::MouseButtonRelease, 10 * f.lh(), Qt::LeftButton, Qt::NoButton);
    mouseAtRow(margin, QEvent::MouseButtonPress, f.lh() / 2, Qt::RightButton, Qt::RightButton);
    mouseAtRow(margin, QEvent::MouseButtonPress, f.lh() / 2, Qt::MiddleButton, Qt::MiddleButton);
    QVERIFY(!f.view->selectionExists(true, true));
    QCOMPARE(f.position(), QPoint(2, 1));
}

void TestMargins::lineNumberWidth_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("ten lines") << 10;
    QTest::newRow("9999 lines") << 9999;
    QTest::newRow("10,000 lines") << 10000;
    QTest::newRow("100,000 lines") << 100000;
}

// As wide as "10000", and wider where the largest number needs it, so that no number
// is cut.
void TestMargins::lineNumberWidth()
{
    QFETCH(int, lines);
    ViewFixture f(QStringLiteral("x"));
    LineNumberMargin *margin = f.view->lineNumberMargin();
    const QFontMetrics metrics(f.manager.baseFont());
    const int base = metrics.horizontalAdvance(QStringLiteral("10000"));
    // Before any load the width is that of "10000" in the base font, the margin's minimum.
    QCOMPARE(margin->width(), base);
    f.load(QStringLiteral("x\n").repeated(lines - 1) + QStringLiteral("x"));
    QCOMPARE(f.document->lastLine() + 1, lines);
    // Lets the margin's width follow the new line count before it is read.
    QCoreApplication::processEvents();
    const int needed = metrics.horizontalAdvance(QString::number(lines)) + 6;
    // Only counts whose number plus 6 pixels is wider than "10000" widen the margin.
    if (needed <= base)
        QCOMPARE(margin->width(), base);
    else
        QVERIFY(margin->width() >= needed);
    QCOMPARE(margin->sizeHint().width(), margin->width());
    // The largest number is drawn whole: its first digit's left edge lies inside.
    f.view->verticalScrollBar()->setValue(f.view->verticalScrollBar()->maximum());
    const QImage image = margin->grab().toImage();
    // The two leftmost pixel columns must be all background, which shows the first digit starts
    // inside the margin.
    QVERIFY(!rowHas(image, 0, image.height(), QRect(0, 0, 2, 1), f.manager.backgroundColor, true));
}

// A line broken into three rows shows its number once and its picture three times.
void TestMargins::wrappedLineRows()
{
    ViewFixture f(QStringLiteral("word ").repeated(60) + QStringLiteral("\nshort"));
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    f.document->line(0)->setIndicator(&picture);
    f.document->setWrap(true);
    const int lh = f.lh();
    const int rows = f.view->pointAt(0, 1).y() / lh;
    // The rows of both lines plus three more must fit in the view, so every row checked below is
    // drawn.
    QVERIFY(rows >= 3 && rows + 3 < f.view->height() / lh);

    const QImage indicators = f.view->indicatorMargin()->grab().toImage();
    // Covers the margin's width except its two rightmost pixels.
    const QRect whole(0, 0, indicators.width() - 2, 1);
    for (int row = 0; row < rows; ++row)
        QVERIFY2(rowHas(indicators, row * lh, lh, whole, Qt::red, false), qPrintable(QString::number(row)));
    QVERIFY(!rowHas(indicators, rows * lh, lh, whole, Qt::red, false));

    LineNumberMargin *numbers = f.view->lineNumberMargin();
    const QImage image = numbers->grab().toImage();
    // Leaves 3 pixels out on each side so only the digits' area is scanned.
    const QRect digits(3, 0, numbers->width() - 6, 1);
    const QColor background = f.manager.backgroundColor;
    QVERIFY(rowHas(image, 0, lh, digits, background, true));
    for (int row = 1; row < rows; ++row)
        QVERIFY2(!rowHas(image, row * lh, lh, digits, background, true), qPrintable(QString::number(row)));
    QVERIFY(rowHas(image, rows * lh, lh, digits, background, true));
    QVERIFY(!rowHas(image, (rows + 1) * lh, lh, digits, background, true));
    // The dotted edge runs on below the text.
    QVERIFY(rowHas(image, (rows + 2) * lh, lh, QRect(numbers->width() - 1, 0, 1, 1), QColor(0, 128, 128), false));
}

void TestMargins::visibilityFlags()
{
    ViewFixture f(QStringLiteral("x"));
    // The registry holds editor widgets; one stands in for the fixture's plain one.
    zwwidgets::TextEditor registered(new zwwidgets::TextDocument(&f.manager));
    f.manager.registerEditor(&registered, f.document.get());
    // Each switch reaches the fixture's view; hiding one margin leaves the others as they were.
    f.manager.setIndicatorMarginVisible(false);
    QVERIFY(f.view->indicatorMargin()->isHidden());
    QVERIFY(f.view->lineNumberMargin()->isVisible());
    f.manager.setLineNumberMarginVisible(false);
    f.manager.setSelectionMarginVisible(false);
    QVERIFY(f.view->lineNumberMargin()->isHidden());
    QVERIFY(f.view->selectionMargin()->isHidden());
    f.manager.setSelectionMarginVisible(true);
    QVERIFY(f.view->selectionMargin()->isVisible());
}

NB_TEST_MAIN(TestMargins)
#include "tst_margins.moc"
