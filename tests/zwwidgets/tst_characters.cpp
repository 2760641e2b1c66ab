#include "tests/common/testmain.h"
#include "tests/zwwidgets/viewfixture.h"

#include "zwwidgets/textboundaries.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>

using namespace zwwidgets;

// Texts beyond ASCII: astral characters (surrogate pairs), combining marks, joiners,
// regional indicators and CJK. Every key and edit steps over a character as a whole.
class TestCharacters : public QObject
{
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void undoGivesBackTheBytes();
    void wideCharacters_data();
    void wideCharacters();
    void verticalMovesLandWhereAClickDoes_data();
    void verticalMovesLandWhereAClickDoes();
    void rowsHoldWholeCharacters_data();
    void rowsHoldWholeCharacters();
    void blockSelections_data();
    void blockSelections();
    void blockPastedBackIsTheTextItWas_data();
    void blockPastedBackIsTheTextItWas();
    void rightToLeftShownAsStored_data();
    void rightToLeftShownAsStored();
};

namespace {

// Keys as "End Shift+Left", "'text'" for one typed key press carrying the text
// (an emoji is one key press, not two), and "Undo".
void pressCharacterKeys(ViewFixture &f, const QString &keys)
{
    for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1Char('\''))) {
            QTest::sendKeyEvent(QTest::Click, f.view, Qt::Key_unknown, token.mid(1, token.length() - 2),
                                Qt::NoModifier);
            continue;
        }
        if (token == QLatin1String("Undo")) {
            f.document->undo();
            continue;
        }
        const QKeyCombination combination = QKeySequence::fromString(token)[0];
        QTest::keyClick(f.view, combination.key(), combination.keyboardModifiers());
    }
}

// What a save writes, in UTF-8.
QByteArray savedBytes(TextDocument *document)
{
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    document->save(stream);
    stream.flush();
    return bytes;
}

QString u(const char32_t *text)
{
    return QString::fromUcs4(text);
}

// A view of `text` in Unifont.
std::unique_ptr<ViewFixture> inUnifont(const QString &text)
{
    auto f = std::make_unique<ViewFixture>(text, QSize(900, 200));
    f->manager.setFont(NbTest::unifont());
    return f;
}

// The characters of a text but blanks and line ends, sorted: what a move, or a paste of
// a selection where it was, keeps.
QStringList characters(const QString &text)
{
    QStringList found;
    for (int i = 0; i < text.size();) {
        const int next = TextBoundaries::next(text, i);
        if (!text.at(i).isSpace())
            found << text.mid(i, next - i);
        i = next;
    }
    found.sort();
    return found;
}

// No half of a pair, no replacement character.
bool whole(const QString &text)
{
    return text.isValidUtf16() && !text.contains(QChar::ReplacementCharacter);
}

} // namespace

void TestCharacters::edits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("saved");

    const QString emoji = u(U"EMOJI = \"a\U0001F600b\U0001F44D\U0001F3FDc\"");
    const QString none;
    // Astral characters.
    QTest::newRow("left over a skin tone, then backspace") << emoji << "End Left Left Left Backspace" << none
        << QByteArray("EMOJI = \"a\xf0\x9f\x98\x80\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "c\"");
    QTest::newRow("typed emoji, then backspace") << QString() << u(U"'#' '\U0001F389' Backspace") << none
        << QByteArray("#");
    QTest::newRow("right eleven times, then typed") << emoji << QString("Right ").repeated(11) + "'R'" << none
        << QByteArray("EMOJI = \"a\xf0\x9f\x98\x80Rb\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "c\"");
    QTest::newRow("shift+left twice, then typed") << u(U"x = \"\U0001F600\"") << "End Shift+Left Shift+Left 'Q'"
        << none << QByteArray("x = \"Q");
    QTest::newRow("delete before an emoji") << u(U"\U0001F600b") << "Home Delete" << none << QByteArray("b");
    QTest::newRow("shift+right, then delete") << u(U"a\U0001F600b") << "Home Right Shift+Right Delete" << none
        << QByteArray("ab");
    QTest::newRow("word moves") << u(U"ab \U0001F600\U0001F600 cd") << "Ctrl+Right Left Left 'x'" << none
        << QByteArray("ab \xf0\x9f\x98\x80x\xf0\x9f\x98\x80 cd");
    QTest::newRow("down into a pair") << u(U"ab\n\U0001F600\U0001F600") << "Right Down 'x'" << none
        << QByteArray("ab\nx\xf0\x9f\x98\x80\xf0\x9f\x98\x80");
    QTest::newRow("overwrite over an emoji") << u(U"a\U0001F600b") << "Home Right Insert 'x'" << none
        << QByteArray("axb");
    QTest::newRow("pasted lone half") << "ab" << "Home Right Ctrl+V" << QString(QChar(0xd83d)) + "z"
        << QByteArray("a\xef\xbf\xbdzb");
    QTest::newRow("pasted pair") << "ab" << "Home Right Ctrl+V" << u(U"\U0001F600") << QByteArray("a\xf0\x9f\x98\x80" "b");
    // Combining marks, joiners, regional indicators.
    QTest::newRow("left stays with an accent") << u(U"cafe\u0301") << "End Left Backspace" << none
        << QByteArray("cae\xcc\x81");
    QTest::newRow("backspace takes the accent with its letter") << u(U"cafe\u0301") << "End Backspace" << none
        << QByteArray("caf");
    QTest::newRow("delete takes stacked marks") << u(U"ae\u0301\u0323b") << "Home Right Delete" << none
        << QByteArray("ab");
    QTest::newRow("a family joined is one character") << u(U"x\U0001F468\u200D\U0001F469\u200D\U0001F467y")
        << "End Left Left Backspace" << none << QByteArray("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7y");
    QTest::newRow("a flag is one character") << u(U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA") << "Home Right Delete"
        << none << QByteArray("\xf0\x9f\x87\xab\xf0\x9f\x87\xb7");
    QTest::newRow("overwrite over an accent") << u(U"ae\u0301b") << "Home Right Insert 'x'" << none << QByteArray("axb");
    QTest::newRow("shift+right over an accent") << u(U"e\u0301x") << "Home Shift+Right 'E'" << none << QByteArray("Ex");
    // CJK.
    QTest::newRow("CJK") << u(U"\u6f22\u5b57") << "End Left Backspace" << none << QByteArray("\xe5\xad\x97");
}

void TestCharacters::edits()
{
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, saved);
    ViewFixture f(text);
    f.manager.overwriteMode = false;
    if (!clipboard.isEmpty())
        QGuiApplication::clipboard()->setText(clipboard);
    f.view->setFocus();
    pressCharacterKeys(f, keys);
    QVERIFY(f.text().isValidUtf16());
    QCOMPARE(savedBytes(f.document.get()), saved);
}

// Undo of an edit that took a whole character gives back the text as it was.
void TestCharacters::undoGivesBackTheBytes()
{
    const QString text = u(U"a\U0001F600e\u0301\U0001F44D\U0001F3FDb");
    ViewFixture f(text);
    f.view->setFocus();
    pressCharacterKeys(f, "End Left Backspace Backspace Backspace Home Delete");
    QCOMPARE(f.text(), QStringLiteral("b"));
    for (int i = 0; i < 4; ++i)
        f.document->undo();
    QCOMPARE(f.text(), text);
}

void TestCharacters::wideCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("CJK") << u(U"u = \"\u6f22\u5b57\u6f22\u5b57\" + x") << 5 << 9;
    QTest::newRow("emoji") << u(U"e = \"a\U0001F600b\U0001F44D\U0001F3FDc\" + x") << 5 << 13;
    QTest::newRow("a combining mark") << u(U"caf\u0065\u0301 = \u6f22 + x") << 3 << 10;
    QTest::newRow("a tab after CJK") << u(U"\u6f22\u5b57\tx\u6f22y") << 0 << 5;
}

// With Unifont, whose CJK characters and emoji take two cells, the caret, a selection
// and a click stand where the font draws the characters.
void TestCharacters::wideCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    NB_REQUIRE_FONT(NbTest::unifont());
    const std::unique_ptr<ViewFixture> unifont = inUnifont(text);
    ViewFixture &f = *unifont;
    QVERIFY(f.manager.uniformCharWidth() > 0);
    const QFontMetrics &metrics = f.manager.fontMetrics(0);
    const int x0 = f.view->pointAt(0, 0).x();
    // The x of every column is the width the font gives the text before it (a tab
    // reaching the next stop).
    for (int column = 0; column <= text.size(); column = TextBoundaries::next(text, column)) {
        const QString before = text.left(column);
        const int tab = int(before.indexOf(QLatin1Char('\t')));
        int expected = metrics.horizontalAdvance(before);
        if (tab >= 0) {
            const int stop = (metrics.horizontalAdvance(before.left(tab)) / f.view->tabPixelWidth() + 1)
                * f.view->tabPixelWidth();
            expected = stop + metrics.horizontalAdvance(before.mid(tab + 1));
        }
        QCOMPARE(f.view->pointAt(column, 0).x() - x0, expected);
    }

    // Shift+Right over the characters from `from` selects up to `to`, and paints the
    // selection's colour over the last of them.
    f.view->setFocus();
    f.view->setCursorPosition(0, from, false);
    int steps = 0;
    for (int column = from; column < to; column = TextBoundaries::next(text, column))
        ++steps;
    for (int i = 0; i < steps; ++i)
        f.key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(f.view->selection(), QRect(QPoint(from, 0), QPoint(to, 0)));
    QCOMPARE(f.position(), QPoint(to, 0));
    const int lastStart = TextBoundaries::previous(text, to);
    const QPoint lastLeft = f.pixel(lastStart, 0);
    const QPoint lastRight = f.pixel(to, 0);
    const QImage shown = f.view->grab().toImage();
    const int top = lastLeft.y() - f.lh() / 2;
    const QRect last(lastLeft.x(), top, lastRight.x() - lastLeft.x(), f.lh());
    QVERIFY(selectedShare(shown, last, f.manager.selectionColor) > 0.3);
    QVERIFY(selectedShare(shown, last.translated(last.width(), 0), f.manager.selectionColor) < 0.05);

    // A click on the right half of the last character puts the cursor before it.
    QTest::mouseClick(f.view, Qt::LeftButton, Qt::NoModifier, QPoint(lastRight.x() - 2, lastLeft.y()));
    QCOMPARE(f.position(), QPoint(lastStart, 0));
}

// Up and Down keep the place the caret stands at as drawn: they land on the column a
// click there gives, over combining marks, wide CJK, emoji and a tab drawn to its stop.
void TestCharacters::verticalMovesLandWhereAClickDoes_data()
{
    QTest::addColumn<QString>("text");
    const QString ascii = QStringLiteral("abcdefghij");
    const QString marks = u(U"e\u0301e\u0301fg\u0301h");
    const QString wide = u(U"\u4e2d\u6587x\u5b57");
    const QString emoji = u(U"\U0001F600\U0001F44D\U0001F3FDx\U0001F600");
    QTest::newRow("combining marks below") << ascii + '\n' + marks;
    QTest::newRow("combining marks above") << marks + '\n' + ascii;
    QTest::newRow("wide CJK below") << ascii + '\n' + wide;
    QTest::newRow("wide CJK above") << wide + '\n' + ascii;
    QTest::newRow("emoji below") << ascii + '\n' + emoji;
    QTest::newRow("emoji above") << emoji + '\n' + ascii;
    QTest::newRow("CJK over combining marks") << wide + '\n' + marks;
    QTest::newRow("a tab in the line") << QStringLiteral("ab\tcd\n") + ascii;
}

void TestCharacters::verticalMovesLandWhereAClickDoes()
{
    QFETCH(QString, text);
    NB_REQUIRE_FONT(NbTest::unifont());
    const std::unique_ptr<ViewFixture> unifont = inUnifont(text);
    ViewFixture &f = *unifont;
    f.document->setTabWidth(4);
    const auto clicked = [&f](QPoint pixel) {
        mouseAt(f.view, QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
        mouseAt(f.view, QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
        return f.position();
    };
    for (const int from : {0, 1}) {
        const int to = 1 - from;
        const QString line = f.lineText(from);
        for (int column = 0; column <= line.size(); column = TextBoundaries::next(line, column)) {
            const QString where = QStringLiteral("line %1, column %2").arg(from).arg(column);
            const QPoint click(f.pixel(column, from).x(), f.pixel(0, to).y());
            const QPoint expected = clicked(click);
            f.view->setCursorPosition(from, column, false);
            f.key(to > from ? Qt::Key_Down : Qt::Key_Up);
            QVERIFY2(f.position() == expected, qPrintable(where));
        }
    }
    // Right once, then Down: after the first é, where the caret stood, not before it.
    if (text.startsWith(QLatin1String("abcdefghij\ne"))) {
        f.view->setCursorPosition(0, 0, false);
        f.key(Qt::Key_Right);
        f.key(Qt::Key_Down);
        QCOMPARE(f.position(), QPoint(2, 1));
    }
}

void TestCharacters::rowsHoldWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji") << u(U"\U0001F600").repeated(80);
    QTest::newRow("accents") << u(U"e\u0301\u0323").repeated(80);
    QTest::newRow("joined") << u(U"a\U0001F468\u200D\U0001F469\u200D\U0001F467").repeated(30);
}

// A wrapped line breaks between characters, never inside one, and each row holds one
// at least.
void TestCharacters::rowsHoldWholeCharacters()
{
    QFETCH(QString, text);
    ViewFixture f(text);
    for (const int width : {0, 40, 100, 333}) {
        int start = 0;
        while (start < text.size()) {
            const int end = f.document->wrapPosition(0, width, start);
            QVERIFY2(end > start, qPrintable(QStringLiteral("width %1, column %2").arg(width).arg(start)));
            QCOMPARE(TextBoundaries::snap(text, end), end);
            start = end;
        }
    }
}

void TestCharacters::blockSelections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("remaining");

    // In Unifont a letter takes one cell, 😀 a little over two, 👍🏽, a flag four, the
    // family six and a CJK character two.
    const QString emoji = u(U"abc\n\U0001F600\U0001F600\nabc");
    QTest::newRow("an emoji under both edges") << emoji << "Ctrl+Home Right Shift+Down Shift+Down Shift+Right"
        << u(U"b\n\U0001F600\nb") << u(U"ac\n\U0001F600\nac");
    QTest::newRow("an emoji under the right edge") << emoji << "Ctrl+Home Shift+Down Shift+Down Shift+Right"
        << u(U"a\n\U0001F600\na") << u(U"bc\n\U0001F600\nbc");
    const QString skinTone = u(U"abcdef\na\U0001F44D\U0001F3FDb\nabcdef");
    QTest::newRow("a skin tone") << skinTone << "Ctrl+Home Right Right Right Shift+Down Shift+Down Shift+Right"
        << u(U"d\n\U0001F44D\U0001F3FD\nd") << "abcef\nab\nabcef";
    QTest::newRow("the columns of a skin tone") << skinTone
        << "Ctrl+Home Right Right Right Shift+Down Shift+Down Shift+Right Shift+Right"
        << u(U"de\n\U0001F44D\U0001F3FD\nde") << "abcf\nab\nabcf";
    QTest::newRow("a flag") << u(U"abcdef\na\U0001F1EB\U0001F1F7b\nabcdef")
        << "Ctrl+Home Right Right Right Shift+Down Shift+Down Shift+Right Shift+Right"
        << u(U"de\n\U0001F1EB\U0001F1F7\nde") << "abcf\nab\nabcf";
    QTest::newRow("a joined family") << u(U"abcdefgh\na\U0001F468\u200D\U0001F469\u200D\U0001F467b\nabcdefgh")
        << "Ctrl+Home Right Right Right Shift+Down Shift+Down Shift+Right"
        << u(U"d\n\U0001F468\u200D\U0001F469\u200D\U0001F467\nd") << "abcefgh\nab\nabcefgh";
    const QString accent = u(U"abc\nae\u0301x\nabc");
    QTest::newRow("a letter with its mark") << accent << "Ctrl+Home Right Shift+Down Shift+Down Shift+Right"
        << u(U"b\ne\u0301\nb") << "ac\nax\nac";
    QTest::newRow("beside a letter with its mark") << accent
        << "Ctrl+Home Right Right Shift+Down Shift+Down Shift+Right" << "c\nx\nc" << u(U"ab\nae\u0301\nab");
    QTest::newRow("CJK") << u(U"abcd\n\u6f22\u5b57\nabcd")
        << "Ctrl+Home Right Shift+Down Shift+Down Shift+Right Shift+Right" << u(U"bc\n\u6f22\u5b57\nbc")
        << "ad\n\nad";
}

// A block's edges stand where its corners show; on each line it takes every character
// that shows between them, whole. The highlight, the selection clipboard, a copy, a
// delete, a middle click and a move all take those characters, and none ever writes
// half of one.
void TestCharacters::blockSelections()
{
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    QFETCH(QString, remaining);
    NB_REQUIRE_FONT(NbTest::unifont());
    const auto selectBlock = [&] {
        std::unique_ptr<ViewFixture> f = inUnifont(text);
        f->manager.verticalSelection = true;
        f->manager.currentLineColor = QColor();
        f->view->setFocus();
        pressCharacterKeys(*f, keys);
        return f;
    };
    QGuiApplication::clipboard()->clear();

    // The highlight and the selection clipboard; a copy, pasted at the end and saved.
    std::unique_ptr<ViewFixture> f = selectBlock();
    const QRect block = f->view->selection();
    QCOMPARE(shownSelection(*f, block.top(), block.bottom()), selected);
    QCOMPARE(f->manager.lastCopiedText(), selected);
    pressCharacterKeys(*f, "Ctrl+C");
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
    pressCharacterKeys(*f, "Ctrl+End Return Ctrl+V");
    QVERIFY(whole(QString::fromUtf8(savedBytes(f->document.get()))));
    QCOMPARE(characters(f->text()), characters(text + selected));

    // Delete takes what the highlight shows.
    f = selectBlock();
    pressCharacterKeys(*f, "Delete");
    QCOMPARE(f->text(), remaining);
    f->document->undo();
    QCOMPARE(f->text(), text);

    // A middle click replaces the block by the selection clipboard: by itself.
    f = selectBlock();
    mouseAt(f->view, QEvent::MouseButtonPress, f->pixel(0, 0), Qt::MiddleButton, Qt::MiddleButton);
    mouseAt(f->view, QEvent::MouseButtonRelease, f->pixel(0, 0), Qt::MiddleButton, Qt::NoButton);
    QVERIFY(whole(QString::fromUtf8(savedBytes(f->document.get()))));
    QCOMPARE(characters(f->text()), characters(text));

    // Dragged from its first line to the end of that line, it is moved whole.
    f = selectBlock();
    const QPoint start = f->view->selection().topLeft();
    const int history = f->document->historySize();
    const QPoint drop = f->pixel(f->document->lineLength(0), 0) + QPoint(1, 0);
    mouseAt(f->view, QEvent::MouseButtonPress, f->pixel(start.x(), start.y()) + QPoint(1, 0), Qt::LeftButton,
            Qt::LeftButton);
    mouseAt(f->view, QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
    mouseAt(f->view, QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f->document->historySize(), history + 1);
    QVERIFY(whole(QString::fromUtf8(savedBytes(f->document.get()))));
    QCOMPARE(characters(f->text()), characters(text));
    f->document->undo();
    QCOMPARE(f->text(), text);
}

void TestCharacters::blockPastedBackIsTheTextItWas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("keepTabs");
    QTest::addColumn<QString>("expected");

    // Lines whose characters the block's left edge, at column 2 of the lines around
    // them, cuts in one font or another: each is taken whole, so the cut piece's left
    // side is ragged.
    const QList<std::pair<const char *, QString>> lines = {
        {"ASCII", QStringLiteral("abcdefg")},
        {"emoji", u(U"a😀bcdefg")},
        {"skin tone", u(U"a👍🏽bcdef")},
        {"CJK", u(U"a日本bcdef")},
        {"tab", QStringLiteral("a\tbcdef")},
        {"Hebrew", u(U"aשלוםbcd")},
    };
    QStringList all;
    for (const char *font : {"fixed pitch", "proportional", "Unifont"}) {
        for (const auto &[name, line] : lines) {
            const QString text = QStringLiteral("abcdefg\n%1\nabcdefg").arg(line);
            QTest::addRow("%s, %s", font, name) << text << font << true << text;
        }
        all.clear();
        for (const auto &line : lines)
            all << line.second;
        const QString text = QStringLiteral("abcdefg\n%1\nabcdefg").arg(all.join(QLatin1Char('\n')));
        QTest::addRow("%s, all at once", font) << text << font << true << text;
    }
    // Tabs replaced by blanks as they are pasted: the blanks reach the stop the tab did.
    QTest::newRow("tab replaced") << "abcdefg\na\tbcdef\nabcdefg" << "fixed pitch" << false
                                  << "abcdefg\na   bcdef\nabcdefg";
}

// A block cut and pasted where it was, or replaced by itself with a middle click, gives
// back the text it took, in any font; pasted elsewhere it parts no character.
void TestCharacters::blockPastedBackIsTheTextItWas()
{
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(bool, keepTabs);
    QFETCH(QString, expected);
    QFont shown = font == QLatin1String("Unifont") ? NbTest::unifont()
        : font == QLatin1String("proportional")    ? NbTest::proportionalFont()
                                                   : NbTest::fixedPitchFont();
    if (font != QLatin1String("Unifont"))
        shown.setPointSize(10);
    NB_REQUIRE_FONT(shown);
    const int lastLine = int(text.count(QLatin1Char('\n')));
    const auto selectBlock = [&] {
        auto f = std::make_unique<ViewFixture>(text, QSize(900, 300));
        f->manager.setFont(shown);
        f->document->setTabWidth(4);
        f->manager.keepTabs = keepTabs;
        f->manager.verticalSelection = true;
        f->view->setFocus();
        pressCharacterKeys(*f, "Ctrl+Home Right Right" + QString(" Shift+Down").repeated(lastLine) + " Shift+Right");
        return f;
    };

    std::unique_ptr<ViewFixture> f = selectBlock();
    pressCharacterKeys(*f, "Ctrl+X");
    QVERIFY(f->text() != text);
    pressCharacterKeys(*f, "Ctrl+V");
    QCOMPARE(f->text(), expected);

    f = selectBlock();
    mouseAt(f->view, QEvent::MouseButtonPress, f->pixel(0, 0), Qt::MiddleButton, Qt::MiddleButton);
    mouseAt(f->view, QEvent::MouseButtonRelease, f->pixel(0, 0), Qt::MiddleButton, Qt::NoButton);
    QCOMPARE(f->text(), expected);

    for (const char *elsewhere : {"Ctrl+Home", "Ctrl+Home Right", "Ctrl+Home Right Right Right", "Ctrl+Home Down End"}) {
        f = selectBlock();
        pressCharacterKeys(*f, QStringLiteral("Ctrl+X %1 Ctrl+V").arg(QLatin1String(elsewhere)));
        QVERIFY2(whole(f->text()), elsewhere);
        QCOMPARE(characters(f->text()), characters(text));
    }
}

void TestCharacters::rightToLeftShownAsStored_data()
{
    QTest::addColumn<QString>("font");
    QTest::newRow("Unifont") << "Unifont";
    QTest::newRow("proportional") << "proportional";
}

// Right-to-left letters show in the order the line holds them, where the cursor counts
// them: each at its own column, as it shows there alone among blanks (but for what the
// glyphs beside it draw over the edges of its cell).
void TestCharacters::rightToLeftShownAsStored()
{
    QFETCH(QString, font);
    const QFont shown = font == QLatin1String("Unifont") ? NbTest::unifont() : NbTest::proportionalFont();
    NB_REQUIRE_FONT(shown);
    const QString text = u(U"a\u05e9\u05dc\u05d5\u05dd b");
    const auto cellImage = [&](const QString &line, int column) {
        ViewFixture f(line, QSize(900, 200));
        f.manager.setFont(shown);
        f.manager.currentLineColor = QColor();
        f.view->cursor()->focusOut();
        const QPoint left = f.pixel(column, 0);
        const QRect cell(left.x() + 1, left.y() - f.lh() / 2, f.pixel(column + 1, 0).x() - left.x() - 2, f.lh());
        return f.view->grab().toImage().copy(cell);
    };
    for (int column = 1; column <= 4; ++column) {
        const QString alone = QString(text).replace(1, 4, QString(4, QLatin1Char(' '))).replace(column, 1, text.at(column));
        QVERIFY2(cellImage(text, column) == cellImage(alone, column), qPrintable(QString::number(column)));
    }
}

NB_TEST_MAIN(TestCharacters)
#include "tst_characters.moc"
