/*
 * Drives the message pane of a running Shell through its public calls and checks the rows it
 * holds, what they show and what pressing them does. One Shell with fake editors is made in
 * initTestCase and shared by every test, and init empties the pane before each one. The checks
 * follow the text from input to screen: how lines arrive (singly, as process output in chunks, or
 * in batches), how markup tags are parsed, escaped, painted and cut into excerpts, how a row gets
 * a file and line, and how pressing a row reports or opens that place. cleanupTestCase shows that
 * the pane goes away with the shell.
 */
#include "tests/common/testmain.h"
#include "tests/editors/fakeeditor.h"

#include "base/action.h"
#include "base/messageitem.h"
#include "base/messageitemdelegate.h"
#include "base/messageline.h"
#include "base/messagemarkup.h"
#include "base/messageoutput.h"
#include "shell/shell.h"
#include "base/traceback.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using ravo::Action;
using ravo::Editors;
using ravo::MessageItem;
using ravo::MessageOutput;
using ravo::Shell;

namespace {
// Returns null when the row is past the end or holds an item of a type other than MessageItem.
MessageItem *itemAt(int row)
{
    QListWidgetItem *item = MessageOutput::self()->item(row);
    return item && item->type() == MessageItem::Type ? static_cast<MessageItem *>(item) : nullptr;
}

// The shown text of every row in order, markup already stripped, which is what a user reads.
QStringList shownTexts()
{
    QStringList texts;
    for (int row = 0; row < MessageOutput::self()->count(); ++row)
        texts.append(itemAt(row)->text());
    return texts;
}

// How many pixels of `image` inside `area` have about the colour `colour`.
int pixelsLike(const QImage &image, const QRect &area, const QColor &colour)
{
    // Counts pixels in `area`, edges included, whose red, green and blue each lie within 39 of
    // `colour`. A pixel (250, 10, 5) counts for Qt::red but not for Qt::yellow, whose green of 255
    // is far from 10.
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                ++found;
        }
    }
    return found;
}
} // namespace

class TestMessageOutput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One Shell, built with fake editors, is shown once and shared by every test; its message pane
    // lives as long as the shell.
    void initTestCase()
    {
        useFakeEditors();
        m_shell = new Shell;
        m_shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shell));
    }

    void cleanupTestCase()
    {
        delete m_shell;
        // Deleting the shell must also remove the pane, so self() gives null afterwards.
        QVERIFY(!MessageOutput::self());
    }

    void init()
    {
        // Every test starts from an empty pane, while the shell and its open editors carry over
        // between tests.
        MessageOutput::self()->clear();
    }

    void paneIsTheRaisedBottomPage()
    {
        MessageOutput *pane = MessageOutput::self();
        QVERIFY(pane);
        // The pane is the first page of the bottom stack and the one raised at start. Its toggle
        // action reads Messages with Ctrl+M and is the only one checked among the bottom pages
        // tested.
        QCOMPARE(m_shell->bottomStack()->currentWidget(), pane);
        QCOMPARE(m_shell->bottomStack()->indexOf(pane), 0);
        Action *toggle = Action::find("bottomDock/messages");
        QCOMPARE(toggle->text(), QString("Messages"));
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        QVERIFY(toggle->isChecked());
        QVERIFY(!Action::find("bottomDock/frameStack")->isChecked());
        QVERIFY(!Action::find("bottomDock/pythonConsole")->isChecked());
        // With no focus policy, clicking the pane does not take the keyboard focus away from the
        // editor.
        QCOMPARE(pane->focusPolicy(), Qt::NoFocus);

        // Back from another page.
        Action::find("bottomDock/pythonConsole")->trigger();
        QVERIFY(m_shell->bottomStack()->currentWidget() != pane);
        // The action's first tool button brings the pane back, and the checked state moves from
        // the console's action to the pane's.
        toggle->toolButtons.first()->click();
        QCOMPARE(m_shell->bottomStack()->currentWidget(), pane);
        QVERIFY(toggle->isChecked());
        QVERIFY(!Action::find("bottomDock/pythonConsole")->isChecked());
    }

    // The pane keeps the newest 500 lines however they come (one by one, as a
    // program's output, in batches), and a row above them counts the lines dropped,
    // updated as more go; it names no place. Clearing starts the count again.
    void keepsTheNewest500AndCountsTheOthers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("lines");
        // Nine rows: three ways of adding lines times 500, 501 and 10000 lines, that is none
        // dropped, one dropped and 9500 dropped.
        for (const char *how : {"insertItem", "showMessage", "insertItems"}) {
            for (int lines : {500, 501, 10000})
                QTest::addRow("%s, %d lines", how, lines) << QString(how) << lines;
        }
    }

    void keepsTheNewest500AndCountsTheOthers()
    {
        QFETCH(QString, how);
        QFETCH(int, lines);
        MessageOutput *pane = MessageOutput::self();
        // The text is singular for exactly one dropped line. Otherwise the number is formatted for
        // the current locale, so 9500 reads "9,500" in an English locale.
        const auto counter = [](int dropped) {
            return dropped == 1 ? QString("1 earlier line is not shown: the pane keeps the last 500.")
                                : QLocale().toString(dropped) + " earlier lines are not shown: the pane keeps the last 500.";
        };
        ravo::MessageEntries batch;
        for (int i = 1; i <= lines; ++i) {
            const QString text = QString("line %1").arg(i);
            // showMessage gets a line end before every line but the first, so each call ends the
            // line before it and the last one stays open; batch entries carry line i and one file.
            if (how == "insertItem")
                pane->insertItem(text);
            else if (how == "showMessage")
                pane->showMessage(i == 1 ? text : "\n" + text);
            else
                batch.append({text, i, QString("/tmp/f.py")});
            // In batches, the count grows as each goes.
            if (how == "insertItems" && (i == lines / 3 || i == lines)) {
                pane->insertItems(batch);
                batch.clear();
                // The batch is sent at i == lines / 3 and at the end. For 10000 lines the first
                // send holds 3333 entries, so the counter already shows 2833 dropped; for 501
                // lines the first send of 167 drops nothing and is not checked.
                if (i < lines && i > 500)
                    QCOMPARE(itemAt(0)->text(), counter(i - 500));
            }
        }
        const int dropped = lines - 500;
        // Once any line is dropped, a counter row sits above the 500 kept lines, making 501 rows.
        QCOMPARE(pane->count(), dropped > 0 ? 501 : 500);
        const int first = dropped > 0 ? 1 : 0;
        for (int row = first; row < pane->count(); ++row)
            QCOMPARE(itemAt(row)->text(), QString("line %1").arg(dropped + row - first + 1));
        if (dropped > 0) {
            QCOMPARE(itemAt(0)->text(), counter(dropped));
            // The counter row has no line, and pressing it, here by emitting itemPressed directly,
            // must not emit clicked.
            QCOMPARE(itemAt(0)->line(), -1);
            QSignalSpy clicked(pane, &MessageOutput::clicked);
            Q_EMIT pane->itemPressed(pane->item(0));
            QVERIFY(clicked.isEmpty());
            // One more line: one more dropped.
            pane->insertItem("next");
            // The count stays at 501; the oldest kept line, line dropped + 1, moves into the
            // counter, so row 1 is now line dropped + 2.
            QCOMPARE(pane->count(), 501);
            QCOMPARE(itemAt(0)->text(), counter(dropped + 1));
            QCOMPARE(itemAt(1)->text(), QString("line %1").arg(dropped + 2));
        }
        // After clear() a single insert gives a single row, with no counter left from before.
        pane->clear();
        pane->insertItem("after clearing");
        QCOMPARE(shownTexts(), QStringList({"after clearing"}));
    }

    // A batch gives the rows one insertItem per entry gives: the same texts, order,
    // files and lines, the newest 500 kept; a traceback line before the batch gets
    // its location, entries keep theirs.
    void batchEqualsOneEntryAtATime_data()
    {
        // `before` is the number of plain rows ahead of the traceback line that fill() adds, and
        // `entries` is the batch size. The rows sit at, just past and far past the limit; for
        // example 20 + 1 + 1234 = 1255 rows must end as a counter and 500 lines.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("entries");
        QTest::newRow("empty pane, one entry") << 0 << 1;
        QTest::newRow("a few after a few") << 3 << 7;
        QTest::newRow("filling the pane exactly") << 100 << 400;
        QTest::newRow("one beyond the limit") << 100 << 401;
        QTest::newRow("full pane, one more") << 500 << 1;
        QTest::newRow("more than the limit") << 20 << 1234;
    }

    void batchEqualsOneEntryAtATime()
    {
        QFETCH(int, before);
        QFETCH(int, entries);
        MessageOutput *pane = MessageOutput::self();
        // The traceback line gets its location only when the next row starts, so the first entry,
        // whether inserted alone or in the batch, must complete it in the same way.
        const auto fill = [pane, before]() {
            pane->clear();
            for (int i = 0; i < before; ++i)
                pane->insertItem(QString("output %1").arg(i));
            pane->insertItem("  File \"/tmp/x.py\", line 12, in f");
        };
        // Raw text, file and line of every row, so a difference in any of them fails the
        // comparison.
        const auto rows = [pane]() {
            QStringList list;
            for (int row = 0; row < pane->count(); ++row)
                list.append(itemAt(row)->rawText() + " | " + itemAt(row)->file() + ":" + QString::number(itemAt(row)->line()));
            return list;
        };
        ravo::MessageEntries batch;
        for (int i = 0; i < entries; ++i)
            batch.append({QString("entry %1").arg(i), i + 1, QString("/tmp/f%1.py").arg(i % 7)});

        fill();
        for (const ravo::MessageEntry &entry : batch)
            pane->insertItem(entry.text, entry.line, entry.file);
        const QStringList oneByOne = rows();
        fill();
        pane->insertItems(batch);
        QCOMPARE(rows(), oneByOne);
        // The lines beyond the limit are counted in a row of their own.
        QCOMPARE(pane->count(), before + 1 + entries > 500 ? 501 : before + 1 + entries);
        QCOMPARE(itemAt(pane->count() - 1)->text(), batch.last().text);
        // The new rows are laid out together: the view ends on the last one.
        QTRY_COMPARE(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->maximum());
    }

    void markupIsNotShown_data()
    {
        // Only lower-case #color{...} and #bgcolor{...} with a closing brace are tags, and a tag
        // ends at its first "}". A misspelled word, capitals, an unclosed brace or a hash alone
        // are shown as written.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "plain text" << "plain text";
        QTest::newRow("both tags") << "#color{red}x#bgcolor{yellow}y" << "xy";
        QTest::newRow("tag ends at first brace") << "#color{red}a}b" << "a}b";
        QTest::newRow("hex colour") << "#color{#800000}Error" << "Error";
        QTest::newRow("empty colour") << "#color{}x" << "x";
        QTest::newRow("unclosed tag") << "#color{red x" << "#color{red x";
        QTest::newRow("other word") << "#colour{red}x" << "#colour{red}x";
        QTest::newRow("upper case") << "#COLOR{red}x" << "#COLOR{red}x";
        QTest::newRow("hash alone") << "# comment #1" << "# comment #1";
        // A byte of a program's output that is no UTF-8 (SystemName::OutputDecoder).
        const QString odd(QChar(char16_t(0xdcff)));
        QTest::newRow("a byte that is no UTF-8") << "#color{red}bad" + odd + "#bgcolor{blue}" << "bad" + odd;
    }

    void markupIsNotShown()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        MessageOutput::self()->insertItem(raw);
        QCOMPARE(itemAt(0)->text(), shown);
        QCOMPARE(itemAt(0)->rawText(), raw);
        // setText reads its argument as markup too, so the shown text drops the tag.
        itemAt(0)->setText("#color{blue}z");
        QCOMPARE(itemAt(0)->text(), QString("z"));
    }

    void tagsSetTheColoursOfWhatFollows()
    {
        // Each piece holds the text before a tag together with that tag and its colour, and the
        // last piece holds the text after the last tag with NoTag. So "x" sits in the piece of the
        // #bgcolor tag that follows it, and an unknown colour name gives an invalid colour.
        const QList<ravo::MessageMarkup::Piece> pieces =
            ravo::MessageMarkup::parse("#color{red}x#bgcolor{yellow}y#color{nosuchcolour}z");
        QCOMPARE(pieces.size(), 4);
        QCOMPARE(pieces.at(0).text, QString());
        QCOMPARE(pieces.at(0).colour, QColor(Qt::red));
        QCOMPARE(pieces.at(1).text, QString("x"));
        QCOMPARE(pieces.at(1).tag, ravo::MessageMarkup::Piece::BackgroundColor);
        QCOMPARE(pieces.at(1).colour, QColor(Qt::yellow));
        QCOMPARE(pieces.at(2).text, QString("y"));
        QVERIFY(!pieces.at(2).colour.isValid());
        QCOMPARE(pieces.at(3).text, QString("z"));
        QCOMPARE(pieces.at(3).tag, ravo::MessageMarkup::Piece::NoTag);
    }

    void literalTextStaysLiteral_data()
    {
        // Texts, each after a tag of its own; whether they need no joiner at all.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("tags") << QStringList({"#color{red}x#bgcolor{blue}y"}) << false;
        QTest::newRow("hash before a tag") << QStringList({"##color{red}x"}) << false;
        QTest::newRow("tag parts around a tag") << QStringList({"a #", "color{red}b"}) << true;
        QTest::newRow("traceback") << QStringList({"  File \"/etc/passwd\", line 1, in x"}) << false;
        QTest::newRow("traceback twice") << QStringList({"  File  File   File "}) << false;
        QTest::newRow("traceback across texts") << QStringList({"x ", " Fi", "le \"a\", line 2"}) << false;
        QTest::newRow("plain") << QStringList({"nothing special", "#include <x>", " File "}) << true;
    }

    void literalTextStaysLiteral()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, unchanged);
        ravo::MessageLine line;
        QString plain;
        for (const QString &text : std::as_const(texts)) {
            line.addTag(ravo::MessageMarkup::colorTag("green")).addText(text);
            plain += "#color{green}" + text;
        }
        const QString raw = line.markup();
        const QList<ravo::MessageMarkup::Piece> pieces = ravo::MessageMarkup::parse(raw);
        // One piece per added tag plus the closing piece shows that no text turned into an extra
        // tag.
        QCOMPARE(pieces.size(), texts.size() + 1);
        QString shown = ravo::MessageMarkup::plainText(raw);
        // The shown text, still holding the U+2060 characters the markup adds, must not read as a
        // traceback line; once they are removed it equals the texts as given.
        QVERIFY(!ravo::Traceback::isTracebackLine(shown));
        shown.remove(QChar(0x2060));
        QCOMPARE(shown, texts.join(QString()));
        QCOMPARE(raw == plain, unchanged);
    }

    void textsOneAfterTheOtherAreOneText()
    {
        // Two texts added one after the other that together spell a tag, "a #" then "color{red}b",
        // still show as literal text rather than colouring "b".
        const QString raw = ravo::MessageLine().addText(u"a #").addText(u"color{red}b").markup();
        QCOMPARE(ravo::MessageMarkup::plainText(raw).remove(QChar(0x2060)), QString("a #color{red}b"));
        // An empty tag between them changes nothing.
        const QString aroundEmpty = ravo::MessageLine()
                                      .addText(QStringLiteral("a #"))
                                      .addTag(QString())
                                      .addText(QStringLiteral("color{red}b"))
                                      .markup();
        QCOMPARE(ravo::MessageMarkup::plainText(aroundEmpty).remove(QChar(0x2060)), QString("a #color{red}b"));
    }

    void paintsRedTextAndThenOnYellow()
    {
        // The row is red text followed by the same text on yellow. Painting it through the
        // delegate into a white image shows the colour of the first tag carrying on past the
        // second.
        MessageOutput *pane = MessageOutput::self();
        pane->insertItem("#color{#ff0000}XXXXXXXXXX#bgcolor{#ffff00}XXXXXXXXXX");
        QFont font = pane->font();
        font.setPixelSize(20);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int half = metrics.horizontalAdvance("XXXXXXXXXX");
        // The image is two text halves wide plus 20 pixels, and one line high with 2 pixels to
        // spare.
        QImage image(2 * half + 20, metrics.lineSpacing() + 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.initFrom(pane);
        option.rect = image.rect();
        option.font = font;
        // Clearing the selected state keeps selection colours from covering the row's own colours.
        option.state &= ~QStyle::State_Selected;
        {
            QPainter painter(&image);
            pane->itemDelegate()->paint(&painter, option, pane->model()->index(0, 0));
        }
        // The sampled areas stay a few pixels off the image edge and the middle, so the left one
        // holds only the red text and the right one the yellow background with red text on it.
        const QRect left(3, 0, half - 2, image.height());
        const QRect right(3 + half + 2, 0, half - 4, image.height());
        QVERIFY(pixelsLike(image, left, Qt::red) > 0);
        QCOMPARE(pixelsLike(image, left, Qt::yellow), 0);
        QVERIFY(pixelsLike(image, right, Qt::yellow) > 0);
        QVERIFY(pixelsLike(image, right, Qt::red) > 0);
    }

    void locationOfALine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::newRow("python") << "  File \"/tmp/a.py\", line 12, in f" << "/tmp/a.py" << 12;
        QTest::newRow("module") << "  File \"/tmp/a.py\", line 3, in <module>" << "/tmp/a.py" << 3;
        QTest::newRow("no function") << "  File \"/tmp/a.py\", line 7" << "/tmp/a.py" << 7;
        QTest::newRow("relative") << "  File \"pkg/mod.py\", line 40, in run" << "pkg/mod.py" << 40;
        QTest::newRow("with colour") << "#color{#800000}  File \"/tmp/b.py\", line 4, in g" << "/tmp/b.py" << 4;
        // The path keeps a byte of the program's output that is no UTF-8, which the pane
        // then refuses to open.
        const QString odd(QChar(char16_t(0xdcff)));
        QTest::newRow("a byte that is no UTF-8") << "#color{#800000}  File \"/tmp/b" + odd + ".py\", line 4, in g"
                                                 << "/tmp/b" + odd + ".py" << 4;
        QTest::newRow("comma in file name") << "  File \"/tmp/a,b.py\", line 5, in f" << "/tmp/a,b.py" << 5;
        QTest::newRow("quotes in file name") << "  File \"/tmp/say \"hi\".py\", line 6, in f" << "/tmp/say \"hi\".py"
                                             << 6;
        QTest::newRow("reference in file name") << "  File \"/tmp/x\", line 2, y.py\", line 9, in <module>"
                                                << "/tmp/x\", line 2, y.py" << 9;
        QTest::newRow("one quote") << "  File \"/tmp/a.py" << "" << 0;
        QTest::newRow("no quote") << "  File /tmp/a.py, line 8, in f" << "" << 0;
        QTest::newRow("no line number") << "  File \"/tmp/a.py\", line x, in f" << "" << 0;
        QTest::newRow("compiler") << "main.c:42: error: expected ';'" << "" << 42;
        QTest::newRow("compiler with column") << "src/view.cpp:10:5: warning: unused" << "" << 10;
        QTest::newRow("one space before File") << " File \"/tmp/a.py\", line 9, in f" << "" << 9;
        QTest::newRow("lower case file") << "  file \"/tmp/a.py\", line 9, in f" << "" << 9;
        QTest::newRow("no digits") << "Traceback (most recent call last):" << "" << -1;
        QTest::newRow("empty") << "" << "" << -1;
    }

    void locationOfALine()
    {
        QFETCH(QString, text);
        QFETCH(QString, file);
        QFETCH(int, line);
        MessageOutput *pane = MessageOutput::self();
        // The line gets its location once the next line starts.
        pane->insertItem(text);
        pane->insertItem(QString());
        QCOMPARE(itemAt(0)->file(), file);
        QCOMPARE(itemAt(0)->line(), line);

        // Process output gives a complete traceback line its location at once.
        pane->clear();
        // A trailing line end gives the row its location in the same call.
        pane->showMessage(text + "\n");
        QCOMPARE(itemAt(0)->file(), file);
        QCOMPARE(itemAt(0)->line(), line);
    }

    void explicitLines()
    {
        MessageOutput *pane = MessageOutput::self();
        // An explicit -1 is kept even when the text holds numbers, and an explicit line and file
        // are kept as given. With neither, the first number of the text, 42, becomes the line and
        // the file stays empty.
        pane->insertItem("error 42 at 7", -1);
        QCOMPARE(itemAt(0)->line(), -1);
        pane->insertItem("error 42", 3, "/tmp/x.py");
        QCOMPARE(itemAt(1)->line(), 3);
        QCOMPARE(itemAt(1)->file(), QString("/tmp/x.py"));
        pane->insertItem("error 42");
        QCOMPARE(itemAt(2)->line(), 42);
        QCOMPARE(itemAt(2)->file(), QString());
    }

    void partialLinesAreContinued()
    {
        MessageOutput *pane = MessageOutput::self();
        // showMessage continues the last row until a line end. "def\n" finishes "abcdef" and opens
        // an empty row, "one\ntwo\nthr" then continues that row, and "ee" completes "three".
        pane->showMessage("abc");
        QCOMPARE(shownTexts(), QStringList({"abc"}));
        pane->showMessage("def\n");
        QCOMPARE(shownTexts(), QStringList({"abcdef", ""}));
        pane->showMessage("one\ntwo\nthr");
        pane->showMessage("ee");
        QCOMPARE(shownTexts(), QStringList({"abcdef", "one", "two", "three"}));

        // A tag split over two chunks works once both parts are there.
        pane->clear();
        pane->showMessage("#col");
        // The tag is read once both halves are joined in the row, so only "x" shows.
        pane->showMessage("or{red}x");
        QCOMPARE(shownTexts(), QStringList({"x"}));

        pane->clear();
        pane->addToLastItem("first");
        pane->addToLastItem(" more");
        pane->clear();
        // On an empty pane addToLastItem makes a row with the text, but the file passed with it is
        // not kept.
        pane->addToLastItem("only text", 5, "/tmp/a.py");
        QCOMPARE(shownTexts(), QStringList({"only text"}));
        QCOMPARE(itemAt(0)->file(), QString());
    }

    void onlyTheTracebackLineOfAChunkGetsALocation()
    {
        MessageOutput *pane = MessageOutput::self();
        // One chunk of three lines with the colour tag at its start. Only the frame line gets a
        // file and line, the lines around it keep none, and the final line end leaves an empty
        // open row.
        pane->showMessage("#color{#800000}Traceback (most recent call last):\n"
                          "  File \"/tmp/t.py\", line 3, in f\n"
                          "ValueError: bad\n");
        QCOMPARE(shownTexts(), QStringList({"Traceback (most recent call last):", "  File \"/tmp/t.py\", line 3, in f",
                                            "ValueError: bad", ""}));
        QCOMPARE(itemAt(0)->file(), QString());
        QCOMPARE(itemAt(0)->line(), -1);
        QCOMPARE(itemAt(1)->file(), QString("/tmp/t.py"));
        QCOMPARE(itemAt(1)->line(), 3);
        QCOMPARE(itemAt(2)->file(), QString());
    }

    void errorColourCoversEveryLineOfTheChunk()
    {
        MessageOutput *pane = MessageOutput::self();
        // The first chunk's colour is repeated at the start of each row it makes, so "two" begins
        // with its own #800000 tag. The second chunk's black tag then carries on the open row
        // "three" and the rows after it.
        pane->showMessage("#color{#800000}one\ntwo\nthree");
        pane->showMessage("#color{#000000}, out\nfour\n");
        QCOMPARE(shownTexts(), QStringList({"one", "two", "three, out", "four", ""}));
        // The colour in force at the end of a row is the colour of its last Color piece.
        const auto colourOfEnd = [](int row) {
            const QList<ravo::MessageMarkup::Piece> pieces = ravo::MessageMarkup::parse(itemAt(row)->rawText());
            QColor colour;
            for (const ravo::MessageMarkup::Piece &piece : pieces) {
                if (piece.tag == ravo::MessageMarkup::Piece::Color)
                    colour = piece.colour;
            }
            return colour;
        };
        QCOMPARE(colourOfEnd(0), QColor("#800000"));
        QCOMPARE(colourOfEnd(1), QColor("#800000"));
        QCOMPARE(colourOfEnd(2), QColor("#000000"));
        QCOMPARE(colourOfEnd(3), QColor("#000000"));
        QVERIFY(itemAt(1)->rawText().startsWith("#color{#800000}two"));
    }

    void excerptOfALongLine_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("excerpt");
        // excerpt cuts the raw text to `length` characters and adds "...", moving the cut back
        // before a tag or a surrogate pair it would split. "ab#color{red}cd" cut at 6 or 3 keeps
        // only "ab", while a cut at 14 keeps the whole tag and "c". A hash followed by U+2060 is
        // no tag and is cut like text, and text within the length comes back unchanged.
        QTest::newRow("short") << "abc" << 3 << "abc";
        QTest::newRow("long") << "abcdef" << 4 << "abcd...";
        QTest::newRow("inside a tag") << "ab#color{red}cd" << 6 << "ab...";
        QTest::newRow("at a tag's hash") << "ab#color{red}cd" << 3 << "ab...";
        QTest::newRow("after a tag") << "ab#color{red}cd" << 14 << "ab#color{red}c...";
        QTest::newRow("broken tag") << QString("ab#") + QChar(0x2060) + "color{red}cd" << 8
                                    << QString("ab#") + QChar(0x2060) + "colo...";
        QTest::newRow("hash of no tag") << "a #include x" << 6 << "a #inc...";
        QTest::newRow("surrogate pair") << QString("ab") + QString::fromUcs4(U"\U0001F600") + "cd" << 3 << "ab...";
    }

    void excerptOfALongLine()
    {
        QFETCH(QString, raw);
        QFETCH(int, length);
        QFETCH(QString, excerpt);
        QCOMPARE(ravo::MessageMarkup::excerpt(raw, length), excerpt);
    }

    // A program writing megabytes without a line end: the line keeps its start, the
    // lines after it come as usual.
    void longOutputLineKeepsItsStart()
    {
        MessageOutput *pane = MessageOutput::self();
        // One row is fed by 101 chunks without a line end, 101001 characters in all. It keeps its
        // start plus "...", at most 4003 characters in raw form, and the line end in the last
        // chunk still starts the next rows: the long row, "next" and an empty open row.
        pane->showMessage("#color{#000000}x");
        for (int chunk = 0; chunk < 100; ++chunk)
            pane->showMessage("#color{#000000}" + QString(1000, QLatin1Char('y')));
        pane->showMessage("#color{#800000}" + QString(1000, QLatin1Char('z')) + "\nnext\n");
        QCOMPARE(pane->count(), 3);
        const QString shown = itemAt(0)->text();
        QVERIFY(shown.size() > 3900 && shown.size() <= 4003);
        QVERIFY(shown.startsWith("xyyy"));
        QVERIFY(shown.endsWith("yyy..."));
        QVERIFY(itemAt(0)->rawText().size() <= 4003);
        QCOMPARE(itemAt(1)->text(), QString("next"));
        // The pane measures the excerpt only.
        const QSize hint = pane->itemDelegate()->sizeHint(QStyleOptionViewItem(), pane->model()->index(0, 0));
        QVERIFY(hint.width() < QFontMetrics(QFont()).horizontalAdvance(QString(5000, QLatin1Char('y'))));
    }

    void pressingALineReportsItsLocation()
    {
        // Three rows: a frame line, a line without digits, and a line whose first number is 9.
        // Pressing each emits clicked only for the two with a line, with an empty file for the
        // third.
        MessageOutput *pane = MessageOutput::self();
        pane->insertItem("  File \"/tmp/p.py\", line 6, in f");
        pane->insertItem("no location here");
        pane->insertItem("line 9 has a number");
        QSignalSpy clicked(pane, &MessageOutput::clicked);
        for (int row = 0; row < 3; ++row)
            QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(pane->item(row)).center());
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(0), QVariantList({"/tmp/p.py", 6}));
        QCOMPARE(clicked.at(1), QVariantList({"", 9}));
    }

    // A burst of lines is laid out once, when the events are handled, and the pane
    // then shows its last line.
    void burstOfLinesEndsOnTheLastLine()
    {
        MessageOutput *pane = MessageOutput::self();
        // The rows are added with explicit lines; the showMessage after them continues the last
        // row, as the last check shows.
        for (int i = 0; i < 300; ++i)
            pane->insertItem("line " + QString::number(i), i + 1, "f.py");
        pane->showMessage("tail\n");
        // QTRY waits until the deferred layout has brought the last row, the empty one after
        // "tail", into view.
        QTRY_VERIFY(pane->viewport()->rect().contains(pane->visualItemRect(pane->item(pane->count() - 1))));
        // Process output goes on from the last line.
        QCOMPARE(pane->item(pane->count() - 2)->text(), QString("line 299tail"));
    }

    void pressOnATracebackLineOpensTheFileThere()
    {
        QTemporaryDir dir;
        // A comma and quotes in the path are part of it.
        const QString path = dir.filePath("bro,ken \"x\".py");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("x = 1\n").repeated(10));
        file.close();
        MessageOutput *pane = MessageOutput::self();
        pane->showMessage("#color{#800000}Traceback (most recent call last):\n  File \"" + path
                          + "\", line 7, in f\nNameError: name 'y' is not defined\n");
        const auto press = [pane](int row) {
            // Scrolling first makes the row visible, so the press lands on it.
            pane->scrollToItem(pane->item(row));
            QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(pane->item(row)).center());
        };
        press(1);
        ravo::Editor *editor = Editors::self()->currentEditor();
        QCOMPARE(editor->fileName(), path);
        QCOMPARE(editor->cursorLine(), 6);
        QCOMPARE(editor->cursorColumn(), 0);

        // Relative to the IDE's current folder.
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        pane->insertItem("  File \"bro,ken \"x\".py\", line 2, in g");
        pane->insertItem(QString());
        // The relative path is resolved against the current folder at the press, so the folder is
        // restored only after it.
        press(pane->count() - 2);
        QDir::setCurrent(before);
        QCOMPARE(Editors::self()->currentEditor(), editor);
        QCOMPARE(editor->cursorLine(), 1);

        // A file that is not there, a folder, or no file at all: nothing happens.
        const int loads = fake(editor)->loads;
        const int editors = Editors::self()->editors().size();
        pane->insertItem("  File \"" + dir.filePath("gone.py") + "\", line 3, in h");
        pane->insertItem("  File \"" + dir.path() + "\", line 4, in h");
        pane->insertItem("error in line 5");
        pane->insertItem(QString());
        // Presses the three rows just added and leaves the empty open row at the end alone.
        for (int row = pane->count() - 4; row < pane->count() - 1; ++row)
            press(row);
        QCOMPARE(Editors::self()->currentEditor(), editor);
        QCOMPARE(Editors::self()->editors().size(), editors);
        QCOMPARE(fake(editor)->loads, loads);
        QCOMPARE(editor->cursorLine(), 1);
    }

    void clearButtonEmptiesThePane()
    {
        MessageOutput *pane = MessageOutput::self();
        pane->insertItem("one");
        pane->insertItem("two");
        // findChild takes the first tool button under the pane, the one checked and clicked below.
        auto *button = pane->findChild<QToolButton *>();
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QVERIFY(button->autoRaise());
        // In the bottom-right corner inside the frame, clear of the vertical scroll bar.
        QCOMPARE(pane->contentsRect().right() - button->geometry().right(), 16);
        QCOMPARE(pane->contentsRect().bottom() - button->geometry().bottom(), 1);
        button->click();
        QCOMPARE(pane->count(), 0);
        // Output after clearing starts the first row afresh instead of continuing an earlier one.
        pane->showMessage("again");
        QCOMPARE(shownTexts(), QStringList({"again"}));
    }

private:
    // The one shell of the run, made in initTestCase and deleted in cleanupTestCase.
    Shell *m_shell = nullptr;
};

NB_TEST_MAIN(TestMessageOutput)
#include "tst_messageoutput.moc"
