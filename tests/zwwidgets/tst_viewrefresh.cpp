// After an edit the view shows what a fresh view of the same text shows: every line's
// colours equal a fresh highlight of the whole text, the rows equal a fresh layout, and
// every row whose colours or content changed was repainted.

#include "tests/zwwidgets/viewfixture.h"

#include "tests/common/testmain.h"

#include "zwwidgets/highlightformat.h"
#include "zwwidgets/highlightoptions.h"
#include "zwwidgets/highlightpass.h"
#include "zwwidgets/texthighlight.h"

#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <limits>

#include <memory>
#include <vector>

using namespace zwwidgets;

namespace {

// The style numbers of every line, as a fresh highlight of the whole text gives them.
QList<QByteArray> freshColours(const QString &text)
{
    const TextHighlight python(QStringLiteral("python"), HighlightOptions());
    std::vector<std::unique_ptr<TextLine>> lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.push_back(std::make_unique<TextLine>(line));
    rehighlightLines({&python}, int(lines.size()), [&lines](int i) { return lines[size_t(i)].get(); },
                     0, int(lines.size()) - 1);
    QList<QByteArray> colours;
    for (const auto &line : lines) {
        python.highlightLine(line.get());
        QByteArray styles;
        for (int i = 0; i < line->length(); ++i)
            styles += char(line->attribute(i));
        colours << styles;
    }
    return colours;
}

// The style numbers of every line of the view's document, coloured as painting would.
QList<QByteArray> viewColours(ViewFixture &f)
{
    QList<QByteArray> colours;
    for (int i = 0; i <= f.document->lastLine(); ++i) {
        TextLine *line = f.document->line(i);
        if (!line->attributesValid())
            f.view->highlightLine(line);
        QByteArray styles;
        for (int c = 0; c < line->length(); ++c)
            styles += char(line->attribute(c));
        colours << styles;
    }
    return colours;
}

// What each visible row shows: the text position at its left edge, and its line's text
// from there.
QStringList visibleRows(ViewFixture &f)
{
    f.view->layoutRows();
    QStringList rows;
    const int lh = f.lh();
    for (int y = 0; y < f.view->height(); y += lh) {
        const QPoint p = f.view->positionAt(0, f.view->yOffset() + y + lh / 2);
        const QString text = p.y() >= 0 && p.y() <= f.document->lastLine()
            ? f.lineText(p.y()).mid(p.x(), 12) : QString();
        rows << QStringLiteral("%1:%2 %3").arg(p.y()).arg(p.x()).arg(text);
    }
    return rows;
}

// One edit through the document, as the keys would make it.
void applyEdit(ViewFixture &f, const QString &edit, int line, int column, const QString &text)
{
    f.view->setCursorPosition(line, column, false);
    if (edit == QLatin1String("insert")) {
        f.document->insertText(text, line, column);
    } else if (edit == QLatin1String("newline")) {
        f.document->newLine(line, column);
    } else if (edit == QLatin1String("backspace")) {
        f.document->backspace(line, column);
    } else if (edit == QLatin1String("delete")) {
        f.document->deleteChar(line, column);
    } else if (edit == QLatin1String("deletelines")) {
        f.view->setCursorPosition(line + text.toInt(), 0, true);
        f.view->del();
    } else if (edit == QLatin1String("undo")) {
        f.document->insertText(text, line, column);
        f.document->undo();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown edit ") + edit));
    }
}

const QString refreshedText = QStringLiteral(
    "import os\n"
    "\"\"\"A docstring\n"
    "still the docstring\n"
    "\"\"\"\n"
    "x = 1  # note\n"
    "s = '''a\n"
    "b'''\n"
    "y = \"#\" + 'x'\n"
    "def f(a):\n"
    "    return a\n"
    "z = 2");

} // namespace

class TestViewRefresh : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void wrappedRows_data();
    void wrappedRows();
    void topRowWhole_data();
    void topRowWhole();
    void hugeWidths();
    void farTextIsDrawn_data();
    void proportionalPositions();
    void farTextIsDrawn();
    void wrappedCursorVisible();
    void tallWrappedLines();
    void longLineColours();
    void longLastLineContext();
    void longLineWidths();
    void partedSurrogatePair();
};

void TestViewRefresh::colours_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // A line that must show code, not a string, after the edit; -1 for none.
    QTest::addColumn<int>("codeLine");
    QTest::newRow("hash before an opening triple quote") << "insert" << 1 << 0 << "#" << 2;
    QTest::newRow("hash before a closing triple quote") << "insert" << 3 << 0 << "# " << -1;
    QTest::newRow("quote before an opening triple quote") << "insert" << 1 << 0 << "'" << 2;
    QTest::newRow("hash in a string is no comment") << "insert" << 7 << 5 << "'''" << -1;
    QTest::newRow("opening a string at the top") << "insert" << 0 << 0 << "\"\"\"" << -1;
    QTest::newRow("closing a string early") << "insert" << 2 << 5 << "\"\"\"" << -1;
    QTest::newRow("new line inside triple quotes") << "newline" << 1 << 1 << "" << -1;
    QTest::newRow("new line inside closing quotes") << "newline" << 3 << 2 << "" << -1;
    QTest::newRow("joining a line with the closing quotes") << "backspace" << 3 << 0 << "" << -1;
    QTest::newRow("deleting a quote of the opening") << "delete" << 1 << 2 << "" << 2;
    QTest::newRow("removing the opening line") << "deletelines" << 1 << 0 << "1" << -1;
    QTest::newRow("removing the whole string") << "deletelines" << 1 << 0 << "3" << -1;
    QTest::newRow("pasting lines that open a string") << "insert" << 4 << 0 << "a\n'''b\nc" << -1;
    QTest::newRow("undoing an opening") << "undo" << 0 << 0 << "'''" << -1;
    QTest::newRow("escaped quote ends no string") << "insert" << 7 << 5 << "\\\"" << -1;
}

// Every line's colours equal a fresh highlight, and every visible line whose colours
// changed was repainted.
void TestViewRefresh::colours()
{
    QFETCH(QString, edit);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, codeLine);
    ViewFixture f(refreshedText, QSize(500, 400));
    f.view->setHighlightingForFile(QStringLiteral("a.py"));
    QCoreApplication::processEvents();
    QCOMPARE(viewColours(f), freshColours(refreshedText));
    const QList<QByteArray> before = viewColours(f);
    const QStringList linesBefore = f.text().split(QLatin1Char('\n'));

    PaintRecorder recorder(f.view);
    applyEdit(f, edit, line, column, text);
    QCoreApplication::processEvents();
    const QRegion painted = recorder.painted;
    const QList<QByteArray> after = viewColours(f);
    QCOMPARE(after, freshColours(f.text()));
    if (codeLine >= 0) {
        const HighlightFormat *format = f.view->highlighting()->format(after.at(codeLine).at(0));
        QVERIFY(format);
        QCOMPARE(format->name, QStringLiteral("Text"));
    }

    // A line keeping its text but not its colours must have been painted anew.
    for (int i = 0; i < after.size(); ++i) {
        const int old = int(linesBefore.indexOf(f.lineText(i)));
        if (old < 0 || before.at(old) == after.at(i))
            continue;
        const QPoint p = f.pixel(0, i);
        if (p.y() < f.view->height())
            QVERIFY2(painted.contains(p), qPrintable(QStringLiteral("line %1").arg(i)));
    }
}

void TestViewRefresh::wrappedRows_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    const QString words = QStringLiteral("word ").repeated(12);
    QTest::newRow("a row more") << "insert" << 1 << 3 << words;
    QTest::newRow("a row less") << "insert" << 1 << 3 << QString();
    QTest::newRow("rows less by deleting") << "deletelines" << 1 << 0 << "1";
    QTest::newRow("splitting a wrapped line") << "newline" << 1 << 40 << "";
    QTest::newRow("joining into a wrapped line") << "backspace" << 2 << 0 << "";
}

// A wrapped line that changes its number of rows moves every row below it: they
// equal a fresh layout and were all repainted.
void TestViewRefresh::wrappedRows()
{
    QFETCH(QString, edit);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, text);
    const QString long1 = QStringLiteral("alpha beta gamma delta ").repeated(6);
    QString source = QStringLiteral("short\n") + long1 + QLatin1Char('\n') + long1
        + QStringLiteral("\nlast ") + long1 + QStringLiteral("\nend");
    ViewFixture f(source, QSize(300, 400));
    f.document->setWrap(true);
    QCoreApplication::processEvents();
    if (edit == QLatin1String("insert") && text.isEmpty()) {
        // Shrink a line that wraps over several rows to one row.
        f.view->setCursorPosition(1, 10, false);
        f.view->setCursorPosition(1, f.document->lineLength(1), true);
        QCoreApplication::processEvents();
        edit = QStringLiteral("delselection");
    }
    const QStringList rowsBefore = visibleRows(f);
    PaintRecorder recorder(f.view);
    if (edit == QLatin1String("delselection"))
        f.view->del();
    else
        applyEdit(f, edit, line, column, text);
    QCoreApplication::processEvents();
    const QStringList rowsAfter = visibleRows(f);
    const QRegion painted = recorder.painted;

    ViewFixture fresh(f.text(), QSize(300, 400));
    fresh.document->setWrap(true);
    QCoreApplication::processEvents();
    // The two views may differ in height by a scroll bar.
    const QStringList freshRows = visibleRows(fresh);
    const qsizetype n = qMin(freshRows.size(), rowsAfter.size());
    QCOMPARE(rowsAfter.mid(0, n), freshRows.mid(0, n));
    QVERIFY(rowsBefore != rowsAfter);
    const int lh = f.lh();
    for (int k = 0; k < rowsAfter.size(); ++k) {
        if (k < rowsBefore.size() && rowsBefore.at(k) == rowsAfter.at(k))
            continue;
        const QPoint middle(f.view->width() / 2, k * lh + lh / 2);
        if (middle.y() >= f.view->height())
            break;
        QVERIFY2(painted.contains(middle),
                 qPrintable(QStringLiteral("row %1: %2").arg(k).arg(rowsAfter.at(k))));
        const QPoint bottom(middle.x(), qMin(k * lh + lh, f.view->height()) - 1);
        QVERIFY2(painted.contains(bottom), qPrintable(QStringLiteral("bottom of row %1").arg(k)));
    }
}

void TestViewRefresh::topRowWhole_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("wrap");
    QTest::newRow("10 pt") << 10 << false;
    QTest::newRow("16 pt") << 16 << false;
    QTest::newRow("16 pt wrapped") << 16 << true;
    QTest::newRow("23 pt") << 23 << false;
}

// The top row is whole after opening a file, after Page Down and after moving down past
// the bottom: content y of the view's top is a whole number of rows.
void TestViewRefresh::topRowWhole()
{
    QFETCH(int, pointSize);
    QFETCH(bool, wrap);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1 ").arg(i) + QStringLiteral("text ").repeated(i % 3 * 10);
    ViewFixture f(lines.join(QLatin1Char('\n')), QSize(400, 333));
    QFont font = f.manager.font(0);
    font.setPointSize(pointSize);
    f.manager.setFont(font);
    f.document->setWrap(wrap);
    f.document->relayout();
    f.load(lines.join(QLatin1Char('\n')));
    QCoreApplication::processEvents();
    const auto check = [&f](const char *when) {
        QVERIFY2(f.view->yOffset() % f.lh() == 0,
                 qPrintable(QStringLiteral("%1: y offset %2, row height %3")
                                .arg(QLatin1String(when)).arg(f.view->yOffset()).arg(f.lh())));
    };
    check("opened");
    for (int i = 0; i < 3; ++i) {
        f.key(Qt::Key_PageDown);
        check("page down");
    }
    for (int i = 0; i < 40; ++i) {
        f.key(Qt::Key_Down);
        check("down");
    }
    f.key(Qt::Key_End, Qt::ControlModifier);
    check("end of text");
    f.key(Qt::Key_PageUp);
    check("page up");
}

// A line whose width passes an int's range (hundreds of megabytes in an ordinary font)
// reproduced with a huge font: widths and x positions stay positive and ordered, and the
// view still scrolls to the line's end.
void TestViewRefresh::hugeWidths()
{
    ViewFixture f(QString(), QSize(400, 300));
    QFont font = f.manager.font(0);
    font.setPixelSize(4000);
    f.manager.setFont(font);
    f.document->relayout();
    const int charWidth = f.manager.charWidth(3, QLatin1Char('W'));
    QVERIFY(charWidth > 0);
    // Enough characters for twice INT_MAX pixels, with a tab for the tab-stop code.
    const int count = int(2 * qint64(std::numeric_limits<int>::max()) / charWidth);
    f.load(QStringLiteral("\t") + QString(count, QLatin1Char('W')));
    QCoreApplication::processEvents();
    const int widest = f.document->widestLineWidth();
    QVERIFY(widest > 0);
    QVERIFY(f.document->xOfColumn(0, count / 16) > 0);
    QVERIFY(f.document->xOfColumn(0, count) > f.document->xOfColumn(0, count / 16));
    QVERIFY(f.document->xOfColumn(0, count + 100) >= f.document->xOfColumn(0, count));
    QVERIFY(f.document->columnAtX(0, widest) > 0);
    f.key(Qt::Key_End);
    QCOMPARE(f.position(), QPoint(count + 1, 0));
    QVERIFY(f.view->xOffset() > 0);
    QVERIFY(f.view->horizontalScrollBar()->maximum() > 0);
    f.view->repaint();
}

void TestViewRefresh::farTextIsDrawn_data()
{
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("fixed pitch") << true;
    QTest::newRow("proportional") << false;
}

// Text tens of millions of pixels into a line, beyond where a painter can place glyphs
// itself, is still drawn once the view is scrolled there.
void TestViewRefresh::farTextIsDrawn()
{
    QFETCH(bool, fixedPitch);
    ViewFixture f(QString(), QSize(400, 200));
    QFont font = fixedPitch ? NbTest::fixedPitchFont() : NbTest::proportionalFont();
    NB_REQUIRE_FONT(font);
    font.setPixelSize(100);
    f.manager.setFont(font);
    f.document->relayout();
    const int width = f.manager.charWidth(0, QLatin1Char('x'));
    QCOMPARE(f.manager.uniformCharWidth() > 0, fixedPitch);
    const int count = 40000000 / width + 1;
    f.load(QString(count, QLatin1Char('x')));
    f.key(Qt::Key_End);
    QVERIFY(f.view->xOffset() > 33554432);
    f.view->repaint();
    const QImage image = f.view->grab().toImage();
    const QPoint caret = f.pixel(count, 0);
    // Ink of the last characters, left of the caret on its row.
    int ink = 0;
    for (int x = qMax(0, caret.x() - 3 * width); x < caret.x() - 2 && x < image.width(); ++x) {
        for (int y = caret.y() - f.lh() / 2; y < caret.y() + f.lh() / 2 && y < image.height(); ++y) {
            if (y >= 0 && qGray(image.pixel(x, y)) < 100)
                ++ink;
        }
    }
    QVERIFY2(ink > 0, qPrintable(QStringLiteral("caret at %1,%2").arg(caret.x()).arg(caret.y())));
}

// With characters of differing widths, x positions far into a long line are the sum of
// the widths before them, asked in any order and after edits before and after the
// places asked before.
void TestViewRefresh::proportionalPositions()
{
    ViewFixture f(QString(), QSize(400, 200));
    QFont font = NbTest::proportionalFont();
    NB_REQUIRE_FONT(font);
    font.setPixelSize(13);
    f.manager.setFont(font);
    f.document->relayout();
    QCOMPARE(f.manager.uniformCharWidth(), -1);
    QString text;
    for (int i = 0; text.size() < 100000; ++i)
        text += QStringLiteral("iWm%1 ").arg(i);
    f.load(text);
    const auto expectedX = [&f](int column) {
        const QStringView line = f.document->line(0)->text();
        int x = 0;
        for (int i = 0; i < column; ++i)
            x += f.manager.charWidth(0, line.at(i));
        return x;
    };
    const auto check = [&](const char *step) {
        const int length = f.document->lineLength(0);
        for (const int column : {length, length / 2, 3 * length / 4, 17, length - 1, 40000, 16384, 16383, 0}) {
            const int x = expectedX(column);
            QVERIFY2(f.document->xOfColumn(0, column) == x, step);
            QVERIFY2(f.document->columnAtX(0, x + 1) == column, step);
        }
    };
    check("loaded");
    applyEdit(f, QLatin1String("insert"), 0, 60000, QStringLiteral("WWW"));
    check("typed far in");
    applyEdit(f, QLatin1String("insert"), 0, 5, QStringLiteral("iii"));
    check("typed near the start");
    f.document->undo();
    check("undone");
}

// In a word-wrapped view, moving the cursor anywhere (as go to line, a search result or
// End do) shows the cursor's row inside the view.
void TestViewRefresh::wrappedCursorVisible()
{
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("line %1 ").arg(i) + QStringLiteral("wrapped words ").repeated(i % 5 * 5);
    ViewFixture f(lines.join(QLatin1Char('\n')), QSize(300, 300));
    f.document->setWrap(true);
    QCoreApplication::processEvents();
    const auto check = [&f](const QString &when) {
        f.view->layoutRows();
        const int y = f.view->pointAt(f.position()).y() - f.view->yOffset();
        QVERIFY2(y >= 0 && y + f.lh() <= f.view->height(),
                 qPrintable(QStringLiteral("%1: row at %2 of %3").arg(when).arg(y).arg(f.view->height())));
        QVERIFY(f.view->lineAt(f.view->yOffset()) <= f.position().y());
    };
    for (const int line : {119, 4, 114, 60, 0, 99}) {
        f.view->setCursorPosition(line, f.document->lineLength(line), false);
        check(QStringLiteral("line %1, end").arg(line));
        f.key(Qt::Key_Home);
        check(QStringLiteral("line %1, home").arg(line));
        f.key(Qt::Key_End);
        check(QStringLiteral("line %1, End key").arg(line));
    }
    f.key(Qt::Key_End, Qt::ControlModifier);
    check(QStringLiteral("Ctrl+End"));

    // The scroll bar at its end shows the last row of the text.
    f.view->setCursorPosition(0, 0, false);
    QScrollBar *bar = f.view->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    f.view->layoutRows();
    const int last = f.document->lastLine();
    const int y = f.view->pointAt(f.document->lineLength(last), last).y() - f.view->yOffset();
    QVERIFY2(y >= 0 && y + f.lh() <= f.view->height(), qPrintable(QString::number(y)));
    f.view->setCursorPosition(last, f.document->lineLength(last), false);
    for (int i = 0; i < 30; ++i) {
        f.key(Qt::Key_Up);
        check(QStringLiteral("up"));
    }
}

namespace {

// Where each row of a wrapped line starts, broken afresh from its start.
QList<int> rowStarts(ViewFixture &f, int line)
{
    const int width = f.view->width();
    QList<int> starts{0};
    for (int start = 0; start < f.document->lineLength(line);) {
        const int end = f.document->wrapPosition(line, width - 8, start);
        start = qMax(end, start + 1);
        if (start < f.document->lineLength(line))
            starts << start;
    }
    return starts;
}

// The line and first column of each row shown, from the view's top.
QList<QPoint> rowsShown(ViewFixture &f)
{
    f.view->layoutRows();
    QList<QPoint> rows;
    for (int y = 0; y + f.lh() <= f.view->height(); y += f.lh()) {
        const int line = f.view->lineAt(f.view->yOffset() + y);
        if (line > f.document->lastLine())
            break;
        rows << QPoint(f.view->positionAt(0, f.view->yOffset() + y).x(), line);
    }
    return rows;
}

} // namespace

// Lines many times taller than the view, one short enough for the breaks of equal lines
// to be shared and one long enough to be broken from its start only as far as needed:
// the cursor's row is shown at their start, middle and end, after typing there, and the
// rows shown are those a fresh break of the line gives, after edits before them too.
void TestViewRefresh::tallWrappedLines()
{
    const QString shortTall = QStringLiteral("a = '") + QStringLiteral("wrapped words ").repeated(250) + QLatin1Char('\'');
    const QString longTall = QStringLiteral("b = '") + QStringLiteral("lorem ipsum ").repeated(2000) + QLatin1Char('\'');
    QVERIFY(shortTall.size() < 4096 && longTall.size() > 4096);
    ViewFixture f(QStringList{QStringLiteral("x = 1"), shortTall, QStringLiteral("y = 2"), longTall,
                              QStringLiteral("z = 3"), longTall}
                      .join(QLatin1Char('\n')),
                  QSize(300, 300));
    f.document->setWrap(true);
    QCoreApplication::processEvents();
    const int viewRows = f.view->height() / f.lh();
    QVERIFY(rowStarts(f, 1).size() > 5 * viewRows);
    QVERIFY(rowStarts(f, 3).size() > 50 * viewRows);

    const auto shown = [&f](int column, int line) {
        f.view->layoutRows();
        const int y = f.view->pointAt(column, line).y() - f.view->yOffset();
        return y >= 0 && y + f.lh() <= f.view->height();
    };
    // The rows shown follow one another as a fresh break of each line gives them.
    const auto rowsRight = [&f]() {
        const QList<QPoint> rows = rowsShown(f);
        for (int i = 0; i < rows.size(); ++i) {
            const QList<int> starts = rowStarts(f, rows.at(i).y());
            const int k = int(starts.indexOf(rows.at(i).x()));
            if (k < 0)
                return false;
            if (i + 1 < rows.size() && rows.at(i + 1).y() == rows.at(i).y() && (k + 1 >= starts.size() || starts.at(k + 1) != rows.at(i + 1).x()))
                return false;
        }
        return true;
    };
    const auto check = [&](const QString &when) {
        QVERIFY2(shown(f.position().x(), f.position().y()), qPrintable(when));
        QVERIFY2(rowsRight(), qPrintable(when));
    };

    for (const int line : {1, 3, 5}) {
        const int length = f.document->lineLength(line);
        for (const int column : {0, 7, length / 2, length - 3, length}) {
            const QString where = QStringLiteral("line %1, column %2").arg(line).arg(column);
            f.view->setCursorPosition(line, column, false);
            QCoreApplication::processEvents();
            check(where);
            QTest::keyClicks(f.view, QStringLiteral("typed "));
            check(where + QStringLiteral(", typed"));
            QVERIFY(shown(f.position().x() - 6, f.position().y()));
        }
    }
    f.key(Qt::Key_End, Qt::ControlModifier);
    check(QStringLiteral("Ctrl+End"));
    f.key(Qt::Key_Home, Qt::ControlModifier);
    check(QStringLiteral("Ctrl+Home"));

    // Up, Down, Page Up and Page Down move through the rows of a tall line at the same
    // x, and by lines at its first and last row.
    for (const int line : {1, 3}) {
        const QList<int> starts = rowStarts(f, line);
        f.view->setCursorPosition(line, 3, false);
        f.key(Qt::Key_Down);
        QCOMPARE(f.position(), QPoint(starts.at(1) + 3, line));
        f.key(Qt::Key_PageDown);
        QCOMPARE(f.position(), QPoint(starts.at(1 + f.view->height() / f.lh()) + 3, line));
        check(QStringLiteral("page down"));
        f.key(Qt::Key_PageUp);
        f.key(Qt::Key_Up);
        QCOMPARE(f.position(), QPoint(3, line));
        check(QStringLiteral("up"));
        f.key(Qt::Key_Up);
        QCOMPARE(f.position().y(), line - 1);
        f.view->setCursorPosition(line, f.document->lineLength(line), false);
        f.key(Qt::Key_Up);
        QCOMPARE(f.position().y(), line);
        QVERIFY(f.position().x() >= starts.at(starts.size() - 2) && f.position().x() < starts.last());
        check(QStringLiteral("up from the end"));
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        QCOMPARE(f.position().y(), line + 1);
        // Up from the line below lands in the last row at the same x; Down goes back.
        f.view->setCursorPosition(line + 1, 3, false);
        f.key(Qt::Key_Up);
        QCOMPARE(f.position(), QPoint(starts.last() + 3, line));
        check(QStringLiteral("up into the last row"));
        f.key(Qt::Key_Down);
        QCOMPARE(f.position(), QPoint(3, line + 1));
    }

    // The last rows of the long line shown, then edits before them: the rows shown
    // still break as the changed line does.
    f.view->setCursorPosition(3, f.document->lineLength(3), false);
    const QList<QPoint> atEnd = rowsShown(f);
    QCOMPARE(atEnd.first().y(), 3);
    QVERIFY(atEnd.first().x() > 0);
    // The row above the top is the line's own: its number is not shown on a later row.
    QCOMPARE(f.view->lineAt(f.view->yOffset() - f.lh()), 3);
    // A point just above the view, as a selecting drag past the top edge reaches, is on
    // the row above the top one, not on the line before.
    {
        const QList<int> starts = rowStarts(f, 3);
        const int top = int(starts.indexOf(atEnd.first().x()));
        QCOMPARE(f.view->positionAt(1, f.view->yOffset() - f.lh()), QPoint(starts.at(top - 1), 3));
    }
    f.document->insertText(QStringLiteral("inserted words "), 3, 100);
    QVERIFY(rowsRight());
    f.document->insertText(QStringLiteral("more "), 3, f.document->lineLength(3) - 40);
    QVERIFY(rowsRight());
    f.document->insertText(QStringLiteral("\n"), 3, f.document->lineLength(3) - 2000);
    QVERIFY(rowsRight());
    f.document->undo();
    QVERIFY(rowsRight());

    // The scroll bar and the wheel step through the rows of a tall line at the top, and
    // the bar's end shows the last row of the text.
    f.view->setCursorPosition(3, 0, false);
    QScrollBar *bar = f.view->verticalScrollBar();
    QCOMPARE(rowsShown(f).first(), QPoint(0, 3));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(rowsShown(f).first(), QPoint(rowStarts(f, 3).at(1), 3));
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(rowsShown(f).first().y(), 3);
    QWheelEvent wheel(QPointF(50, 50), f.view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const int before = int(rowStarts(f, 3).indexOf(rowsShown(f).first().x()));
    QCoreApplication::sendEvent(f.view, &wheel);
    QVERIFY(rowStarts(f, 3).indexOf(rowsShown(f).first().x()) > before);
    // The bar's end puts the last line at the top; with the rows of that line counted
    // then, its end shows the line's last row.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(rowsShown(f).first(), QPoint(0, 5));
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(rowsShown(f).first(), QPoint(rowStarts(f, 5).last(), 5));
    QVERIFY(shown(f.document->lineLength(5), 5));
    QVERIFY(rowsRight());
    // One step up from the line after a tall one shows that line's last row.
    f.view->setCursorPosition(4, 0, false);
    bar->setValue(bar->maximum());
    while (rowsShown(f).first() != QPoint(0, 4))
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(rowsShown(f).first(), QPoint(rowStarts(f, 3).last(), 3));
}

// A long line is coloured only as far as it is shown; what is shown later, after End
// and after an edit, has the colours of a fresh highlight of the whole text.
void TestViewRefresh::longLineColours()
{
    QString line = QStringLiteral("values = [");
    for (int i = 0; i < 400; ++i)
        line += i % 7 == 3 ? QStringLiteral("'it''s', ") : i % 11 == 5 ? QStringLiteral("\"#\", ")
                                                          : QString::number(i) + QStringLiteral(", ");
    line += QStringLiteral("]  # end \"\"\"");
    const QString text = QStringLiteral("import os\n") + line + QStringLiteral("\nx = 1");
    ViewFixture f(text, QSize(300, 200));
    f.view->setHighlightingForFile(QStringLiteral("a.py"));
    QCoreApplication::processEvents();
    QVERIFY(!f.document->line(1)->attributesValid());
    f.view->setCursorPosition(1, 0, false);
    f.key(Qt::Key_End);
    QCoreApplication::processEvents();
    f.view->setCursorPosition(1, 200, false);
    f.document->insertText(QStringLiteral("'"), 1, 200);
    QCoreApplication::processEvents();
    QCOMPARE(viewColours(f), freshColours(f.text()));
}

// A long last line that leaves a string open: the lines that come after it later
// (typed, pasted, joined back, after undo) start inside the string or not as a fresh
// highlight of the whole text has it.
void TestViewRefresh::longLastLineContext()
{
    const QString body = QStringLiteral("word ").repeated(5000);
    ViewFixture f(QStringLiteral("x = 1\ns = '''") + body, QSize(400, 200));
    f.view->setHighlightingForFile(QStringLiteral("a.py"));
    const auto check = [&f](const char *step) {
        QCoreApplication::processEvents();
        QVERIFY2(viewColours(f) == freshColours(f.text()), step);
    };
    check("opened");
    // A block pasted below the end of the text puts lines in after it.
    f.manager.verticalSelection = true;
    applyEdit(f, QStringLiteral("insert"), 1, 3, QStringLiteral("\nf\ng"));
    f.manager.verticalSelection = false;
    check("a block pasted below it");
    QCOMPARE(f.document->lastLine(), 3);
    f.document->undo();
    check("the block undone");
    const int end = f.document->lineLength(1);
    applyEdit(f, QStringLiteral("newline"), 1, end, QString());
    applyEdit(f, QStringLiteral("insert"), 2, 0, QStringLiteral("b = 2"));
    check("a line typed after it");
    QCOMPARE(f.view->highlighting()->format(f.document->line(2)->attribute(0))->name,
             QStringLiteral("String"));
    f.document->undo();
    f.document->undo();
    check("undone");
    applyEdit(f, QStringLiteral("insert"), 1, 7, QStringLiteral("'''"));
    check("the string closed in it");
    applyEdit(f, QStringLiteral("insert"), 1, f.document->lineLength(1), QStringLiteral("\nc = '''\nd"));
    check("lines pasted after it");
    applyEdit(f, QStringLiteral("backspace"), 2, 0, QString());
    applyEdit(f, QStringLiteral("backspace"), 2, 0, QString());
    check("the lines after it joined back");
    applyEdit(f, QStringLiteral("delete"), 1, 7, QString());
    check("the string opened again");
    applyEdit(f, QStringLiteral("insert"), 1, f.document->lineLength(1), QStringLiteral("\ne"));
    check("a line pasted after it");
    applyEdit(f, QStringLiteral("newline"), 0, 0, QString());
    check("a line put in before it");
}

// Edits in a long line keep the line widths, the widest width, the horizontal scroll
// range and the x positions of columns what a fresh view of the same text gives, as
// tabs come and go in it and lines come and go around it.
void TestViewRefresh::longLineWidths()
{
    const QSize size(400, 200);
    ViewFixture f(QStringLiteral("s\thort\n") + QStringLiteral("abc ").repeated(6000)
                      + QStringLiteral("\ne\tnd"),
                  size);
    f.manager.keepTabs = true;
    const auto check = [&f, size](const char *step) {
        QCoreApplication::processEvents();
        ViewFixture fresh(f.text(), size);
        QCOMPARE(f.document->lastLine(), fresh.document->lastLine());
        QVERIFY2(f.document->widestLineWidth() == fresh.document->widestLineWidth(), step);
        QVERIFY2(f.view->horizontalScrollBar()->maximum()
                     == fresh.view->horizontalScrollBar()->maximum(),
                 step);
        for (int i = 0; i <= f.document->lastLine(); ++i) {
            const int length = f.document->lineLength(i);
            QVERIFY2(f.document->line(i)->width() == fresh.document->line(i)->width(), step);
            for (const int column : {0, 3, 12, 100, length / 2, length - 1, length}) {
                const int x = fresh.document->xOfColumn(i, column);
                QVERIFY2(f.document->xOfColumn(i, column) == x, step);
                QVERIFY2(f.document->columnAtX(i, x + 3) == fresh.document->columnAtX(i, x + 3),
                         step);
                // A row's width from its start, with and without tabs between.
                for (const int from : {0, 3, length / 2}) {
                    if (from <= column)
                        QVERIFY2(f.document->widthBetween(i, from, column)
                                     == x - fresh.document->xOfColumn(i, from),
                                 step);
                }
            }
        }
    };
    const auto edit = [&f](const char *kind, int line, int column, const QString &text = {}) {
        applyEdit(f, QLatin1String(kind), line, column, text);
    };
    edit("insert", 1, 0, QStringLiteral("x"));
    check("a character typed");
    edit("insert", 1, 10, QStringLiteral("\t"));
    check("a tab typed");
    edit("insert", 1, 2, QStringLiteral("y"));
    check("a character typed before the tab");
    f.document->undo();
    f.document->undo();
    check("the tab undone");
    edit("newline", 0, 0);
    check("a line put in before it");
    edit("backspace", 2, 0);
    check("joined to the line before");
    f.document->undo();
    edit("insert", 2, 3, QStringLiteral("z"));
    check("typed in again");
    edit("deletelines", 0, 0, QStringLiteral("1"));
    check("a line before it removed");
    edit("backspace", 2, 0);
    check("the line after joined to it");
    edit("newline", 1, 9);
    check("split");
}

// An edit aimed between the halves of a surrogate pair in a line checked to be valid
// UTF-16 takes the whole character: the line stays valid, and its colours stay those of
// a fresh highlight.
void TestViewRefresh::partedSurrogatePair()
{
    const QString smiley = QString::fromUcs4(U"\U0001F600");
    ViewFixture f(QStringLiteral("s = '") + smiley + QStringLiteral("' # ") + smiley);
    f.view->setHighlightingForFile(QStringLiteral("a.py"));
    QCoreApplication::processEvents();
    QCOMPARE(f.document->line(0)->utf16(), TextLine::Utf16::Valid);
    const auto check = [&f](const char *step, const QString &expected) {
        QCoreApplication::processEvents();
        QVERIFY2(viewColours(f) == freshColours(f.text()), step);
        QVERIFY2(f.document->line(0)->utf16() == TextLine::Utf16::Valid, step);
        QCOMPARE(f.text(), expected);
    };
    applyEdit(f, QStringLiteral("insert"), 0, 6, QStringLiteral("a"));
    check("a character between the halves", QStringLiteral("s = 'a") + smiley + QStringLiteral("' # ") + smiley);
    f.document->undo();
    check("undone", QStringLiteral("s = '") + smiley + QStringLiteral("' # ") + smiley);
    applyEdit(f, QStringLiteral("delete"), 0, 5, QString());
    check("the high half deleted", QStringLiteral("s = '' # ") + smiley);
    f.document->undo();
    applyEdit(f, QStringLiteral("insert"), 0, 0, QStringLiteral("x") + smiley.at(0));
    check("a lone half typed", QStringLiteral("x\uFFFDs = '") + smiley + QStringLiteral("' # ") + smiley);
}

NB_TEST_MAIN(TestViewRefresh)

#include "tst_viewrefresh.moc"
