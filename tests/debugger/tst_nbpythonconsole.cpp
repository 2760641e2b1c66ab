/*
 * Qt Test cases for the Python console widget, run against a ManagerFixture that starts an
 * interpreter and records the bytes each started process receives. Before each test, init builds a
 * fresh Shell, manager and console using the interpreter from ManagerFixture::fakePython, which
 * answers each statement with "got " and the statement, and cleanup deletes the shell afterwards.
 * Each test types keys into the console, emits manager signals or calls write directly, then
 * compares the plain text shown and the bytes sent. Output and sending are asynchronous, so
 * results are awaited with the QTRY macros rather than checked at once.
 */
#include "tests/common/python.h"
#include "tests/debugger/managerfixture.h"

#include "base/longline.h"
#include "debugger/nbpythonconsole.h"
#include "shell/shell.h"

#include <QLocale>
#include <QMimeData>
#include <QToolButton>

using namespace ravo;

// One test object serves every case; the shell and console pointers are replaced by startWith for
// each test.
class TestNBPythonConsole : public QObject
{
    Q_OBJECT
private:
    // Owns the interpreter process and the record of what it was sent and whether it was running;
    // setUpOnce is called on it once, in initTestCase.
    ManagerFixture fixture;
    Shell *shell = nullptr;
    NBPythonConsole *console = nullptr;

    // The main window makes the manager and then the console.
    void startWith(const QString &python)
    {
        // The factory creates the Shell before the manager is returned, so the console below can
        // only be fetched once start has run it.
        fixture.start(python, {}, [this] {
            shell = new Shell(nullptr, "ravo::Shell");
            return NBPythonManager::self();
        });
        console = NBPythonConsole::self();
        // Waits until exactly one running state, true, has been recorded; the 20 second limit
        // leaves room for a real interpreter to start.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.running, QList<bool>{true}, 20000);
    }

    QString text() const { return console->toPlainText(); }
    // Reads from the most recently started process, so after realInterpreter restarts, only the
    // new interpreter's input counts.
    QByteArray sent() const { return fixture.received(fixture.lastStartedPid()); }

    void type(const QString &keys) { QTest::keyClicks(console, keys); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(console, key, modifiers);
    }

    // Sends `statement` and waits for the stand-in interpreter's echo.
    void send(const QString &statement)
    {
        type(statement);
        press(Qt::Key_Return);
        // The echo marks that the statement has been both sent and answered, so later checks can
        // rely on a settled text.
        QTRY_VERIFY(text().endsWith(QStringLiteral("got ") + statement + QLatin1Char('\n')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture.setUpOnce();
    }
    void init() { startWith(ManagerFixture::fakePython()); }
    // Only the shell is deleted here, and the fixture's manager pointer is cleared with it;
    // realInterpreter also calls this directly before starting a second interpreter.
    void cleanup()
    {
        delete shell;
        fixture.manager = nullptr;
    }

    // The first comparison shows that typed keys appear with no prompt in front, because the fake
    // interpreter writes no prompt.
    void typedStatementIsSent()
    {
        QCOMPARE(console->windowTitle(), QStringLiteral("Python Interpreter"));
        type(QStringLiteral("6*7"));
        QCOMPARE(text(), QStringLiteral("6*7"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("6*7\n"));
        QTRY_COMPARE(text(), QStringLiteral("6*7\ngot 6*7\n"));
    }

    void browsingTheHistory()
    {
        // Nothing to recall yet.
        press(Qt::Key_Up);
        // Down and Up with no history must leave the line empty rather than recall anything.
        press(Qt::Key_Down);
        QCOMPARE(text(), QString());
        send(QStringLiteral("a"));
        send(QStringLiteral("b"));
        const QString shown = text();
        press(Qt::Key_Down); // not browsing
        QCOMPARE(text(), shown);
        press(Qt::Key_Up);
        QCOMPARE(text(), shown + QStringLiteral("b"));
        press(Qt::Key_Up);
        QCOMPARE(text(), shown + QStringLiteral("a"));
        press(Qt::Key_Up); // the oldest stays
        QCOMPARE(text(), shown + QStringLiteral("a"));
        press(Qt::Key_Down);
        QCOMPARE(text(), shown + QStringLiteral("b"));
        press(Qt::Key_Down); // past the newest: an empty line
        QCOMPARE(text(), shown);
        press(Qt::Key_Down);
        QCOMPARE(text(), shown);
        // A recalled statement is sent, and kept again.
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        press(Qt::Key_Return);
        // The recalled "a" is sent as the third statement, after "a" and "b".
        QTRY_COMPARE(sent(), QByteArray("a\nb\na\n"));
        QTRY_VERIFY(text().endsWith(QStringLiteral("a\ngot a\n")));
        const QString after = text();
        press(Qt::Key_Up);
        // The resent "a" is now the newest entry, so a single Up brings it back.
        QCOMPARE(text(), after + QStringLiteral("a"));
    }

    // An empty statement is sent always, and kept in the history only once something
    // has been typed since the console was made.
    void emptyStatements()
    {
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("\n"));
        send(QStringLiteral("a"));
        QString shown = text();
        press(Qt::Key_Up);
        // The Return at the start sent "\n", yet the only entry is "a", because nothing had been
        // typed yet.
        QCOMPARE(text(), shown + QStringLiteral("a")); // the first Return left no entry
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        // Down past the newest gives an empty line, and its Return sends "\n" after "\na\n".
        QTRY_COMPARE(sent(), QByteArray("\na\n\n"));
        QTRY_VERIFY(text().endsWith(QStringLiteral("got \n")));
        shown = text();
        press(Qt::Key_Up);
        // This time the empty line becomes an entry, so the first Up shows nothing and the second
        // shows "a".
        QCOMPARE(text(), shown); // the empty entry
        press(Qt::Key_Up);
        QCOMPARE(text(), shown + QStringLiteral("a"));
    }

    void modifiedKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        // Keys that the console does not accept leave "ab" unchanged, for example Control+C,
        // Shift+Return, Shift+Up and Escape; Shift+a and Tab are accepted and inserted.
        QTest::newRow("Control+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << QStringLiteral("\x03") << false
                                   << QStringLiteral("ab");
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QStringLiteral("\r")
                                      << false << QStringLiteral("ab");
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QString() << false
                                  << QStringLiteral("ab");
        QTest::newRow("Shift+a") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QStringLiteral("A") << true
                                 << QStringLiteral("abA");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QStringLiteral("\x1b") << false << QStringLiteral("ab");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QStringLiteral("\t") << true << QStringLiteral("ab\t");
    }
    void modifiedKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, keyText);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        type(QStringLiteral("ab"));
        // The event is built directly so that its text can be set and its acceptance read back,
        // which QTest::keyClick does not expose.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), keyText);
        QCoreApplication::sendEvent(console, &event);
        QCOMPARE(event.isAccepted(), accepted);
        QCOMPARE(text(), shown);
        press(Qt::Key_Return);
        // Whatever the line shows is what Return sends, for example "ab\t\n" in the Tab row.
        QTRY_COMPARE(sent(), shown.toUtf8() + '\n');
    }

    void editingTheLine()
    {
        // On an empty line, Left, Backspace and Delete all do nothing.
        press(Qt::Key_Left);
        press(Qt::Key_Backspace);
        press(Qt::Key_Delete);
        QCOMPARE(text(), QString());
        type(QStringLiteral("ac"));
        press(Qt::Key_Right); // at the end already
        press(Qt::Key_Left);
        type(QStringLiteral("b"));
        press(Qt::Key_Home);
        press(Qt::Key_Left); // at the start already
        press(Qt::Key_Backspace);
        press(Qt::Key_Delete);
        type(QStringLiteral("x"));
        press(Qt::Key_End);
        type(QStringLiteral("d"));
        press(Qt::Key_Left);
        press(Qt::Key_Backspace);
        // Traced: "ac", then Left and "b" gives "abc"; Home and Delete gives "bc"; "x" gives
        // "xbc"; End and "d" gives "xbcd"; Left and Backspace removes "c", giving "xbd".
        QCOMPARE(text(), QStringLiteral("xbd"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("xbd\n"));
    }

    // What the console shows as input is what Return sends, whatever happens meanwhile:
    // output comes after the characters typed, and the input line goes on after it.
    void outputWhileTyping()
    {
        type(QStringLiteral("pri"));
        emit fixture.manager->clientOutput(QStringLiteral("out\n>>> "));
        // The output lands after "pri", and "pri" is shown again after the new prompt as the live
        // input.
        QCOMPARE(text(), QStringLiteral("priout\n>>> pri"));
        type(QStringLiteral("nt"));
        QCOMPARE(text(), QStringLiteral("priout\n>>> print"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("print\n"));
    }

    void clearKeepsTheInput()
    {
        send(QStringLiteral("a"));
        type(QStringLiteral("half"));
        // The clear control is found as the console's only QToolButton child, or the first one if
        // there are several.
        QToolButton *clear = console->findChild<QToolButton *>();
        QVERIFY(clear);
        clear->click();
        // The clear removes both the earlier output and the sent "a", but keeps the prompt and the
        // half-typed "half".
        QCOMPARE(text(), QStringLiteral(">>> half"));
        type(QStringLiteral("way"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("a\nhalfway\n"));
    }

    void clickElsewhereThenType()
    {
        emit fixture.manager->clientOutput(QStringLiteral("line one\n>>> "));
        type(QStringLiteral("ab"));
        QTextCursor cursor = console->textCursor();
        // Position 2 falls inside "line one", well before the input line.
        cursor.setPosition(2);
        console->setTextCursor(cursor);
        // A click near the top left would also move the caret into the output; typing must still
        // extend the input.
        QTest::mouseClick(console->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        type(QStringLiteral("c"));
        QCOMPARE(text(), QStringLiteral("line one\n>>> abc"));
    }

    void pasteIsTyped()
    {
        type(QStringLiteral("x"));
        QMimeData data;
        // The pasted text holds two complete lines, one ending in "\r\n", and a trailing "z" with
        // no line end.
        data.setText(QStringLiteral("=1\r\ny = 2\nz"));
        pasteThroughTheWidget(&data);
        // Each complete line is sent at once as if typed and followed by Return, with "\r\n"
        // reaching the process as "\n"; the "x" typed before the paste becomes the start of the
        // first line.
        QTRY_COMPARE(sent(), QByteArray("x=1\ny = 2\n"));
        QVERIFY(text().endsWith(QLatin1Char('z')));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("x=1\ny = 2\nz\n"));
    }

    void runningChangeStartsANewInput()
    {
        type(QStringLiteral("abc"));
        emit fixture.manager->remoteRunning(false);
        // The text shown stays the same, but "abc" no longer counts as input, so only "x" is sent.
        QCOMPARE(text(), QStringLiteral("abc"));
        type(QStringLiteral("x"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("x\n"));
    }

    // Output past the console's limit drops the oldest lines; the statement being
    // typed stays whole and is the one sent.
    void oldestLinesDropped()
    {
        type(QStringLiteral("6*"));
        QString lines;
        for (int i = 0; i < 12000; ++i)
            lines += QStringLiteral("line %1\n").arg(i);
        console->write(lines);
        console->write(QStringLiteral("last\n"));
        // Fast output waits for the end of a short interval.
        QTRY_VERIFY(text().contains(QStringLiteral("last\n")));
        QCOMPARE(console->document()->blockCount(), 10001);
        QVERIFY(text().startsWith(QStringLiteral("\u2026 2,002 earlier lines are not kept\nline 2002\n")));
        QVERIFY(text().endsWith(QStringLiteral("line 11999\n6*last\n6*")));
        type(QStringLiteral("7"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), QByteArray("6*7\n"));
        QTRY_VERIFY(text().endsWith(QStringLiteral("last\n6*7\ngot 6*7\n")));
    }

    // Output over the limit in batches that each wait for an interval: the console
    // ends with the last lines in order, the statement being typed after them, below a
    // line that says how many earlier lines are not kept.
    void lastLinesKeptAcrossBatches_data()
    {
        QTest::addColumn<QList<int>>("batches");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a hundred thousand lines") << QList<int>{100000} << QString();
        QTest::newRow("one batch twice the limit") << QList<int>{20000} << QString();
        QTest::newRow("one line over the limit") << QList<int>{10000} << QString();
        QTest::newRow("batches under the limit adding up over it") << QList<int>{4000, 4000, 4000, 4000} << QString();
        QTest::newRow("a batch over the limit, then small ones") << QList<int>{15000, 10, 1, 9999} << QString();
        QTest::newRow("while a statement is typed") << QList<int>{9000, 3000, 500} << QStringLiteral("half");
    }
    void lastLinesKeptAcrossBatches()
    {
        QFETCH(QList<int>, batches);
        QFETCH(QString, typed);
        // After clearText the console shows the prompt ">>> ", which the first entry of all below
        // starts with.
        console->clearText();
        type(typed);
        // After each batch the statement being typed is shown again.
        QStringList all = {QStringLiteral(">>> ") + typed};
        int number = 0;
        for (int size : batches) {
            QString batch;
            for (int i = 0; i < size; ++i) {
                const QString line = QStringLiteral("line %1").arg(number++);
                batch += line + QLatin1Char('\n');
                all.last() += line;
                all.append(QString());
            }
            all.last() = typed;
            console->write(batch);
            // Waiting for the end of this batch makes each batch arrive in its own interval.
            QTRY_VERIFY(text().contains(batch.right(30)));
        }
        QCOMPARE(console->document()->blockCount(), 10001);
        // For example, the {10000} row with nothing typed gives 10001 entries, so one is dropped
        // and the notice takes its singular form.
        const qsizetype dropped = all.size() - 10000;
        const QString notice = dropped == 1 ? QStringLiteral("\u2026 1 earlier line is not kept")
                                            : QStringLiteral("\u2026 %1 earlier lines are not kept")
                                                  .arg(QLocale(QLocale::English).toString(dropped));
        QCOMPARE(text(), notice + QLatin1Char('\n') + all.mid(dropped).join(QLatin1Char('\n')));
        type(QStringLiteral("!"));
        press(Qt::Key_Return);
        QTRY_COMPARE(sent(), (typed + QStringLiteral("!\n")).toUtf8());
    }

    // Output lines longer than the message pane shows end as its lines end, however
    // the output comes in pieces; the lines after them, and a statement being typed,
    // come as usual.
    void longLinesShowTheirStart_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const qsizetype length = LongLine::shownLength;
        const QString million(1000000, QLatin1Char('x'));
        // A long line is cut to LongLine::shownLength characters, followed by "...".
        const QString kept = QString(length, QLatin1Char('x')) + QStringLiteral("...");
        QStringList pieces;
        // A million characters in 65536-character pieces makes 15 full pieces and one of 16960
        // characters.
        for (qsizetype at = 0; at < million.size(); at += 65536)
            pieces << million.mid(at, 65536);
        pieces << QStringLiteral("\n>>> ");
        QTest::newRow("one piece") << QStringList{million + QStringLiteral("\n>>> ")} << QString() << kept + "\n>>> ";
        QTest::newRow("in pieces") << pieces << QString() << kept + "\n>>> ";
        QTest::newRow("as long as shown") << QStringList{QString(length, QLatin1Char('x')) + QStringLiteral("\n")}
                                          << QString() << QString(length, QLatin1Char('x')) + "\n";
        QTest::newRow("one longer, the piece ending where the line is cut")
            << QStringList{QString(length, QLatin1Char('x')), QStringLiteral("y\nz\n")} << QString() << kept + "\nz\n";
        QTest::newRow("lines between long ones")
            << QStringList{QStringLiteral("a\n") + million + QStringLiteral("\nb\n") + million.left(5000) + "\nc"}
            << QString() << "a\n" + kept + "\nb\n" + kept + "\nc";
        // The emoji takes two UTF-16 units, starting at the cut position; the whole pair is left
        // out rather than split, and the "z" after it is lost with the rest of the line.
        QTest::newRow("a surrogate pair where the line is cut")
            << QStringList{QString(length - 1, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600") + "z\n"} << QString()
            << QString(length - 1, QLatin1Char('x')) + "...\n";
        QTest::newRow("while a statement is typed") << QStringList{million + QStringLiteral("\n")} << QStringLiteral("6*")
                                                    << kept + "\n";
    }
    void longLinesShowTheirStart()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        console->clearText();
        type(typed);
        for (const QString &piece : std::as_const(pieces))
            console->write(piece);
        // The typed text appears twice: after the prompt, where it was typed before the output,
        // and again after the output as the live input.
        const QString expected = QStringLiteral(">>> ") + typed + shown + typed;
        QTRY_COMPARE(text(), expected);
        type(QStringLiteral("7"));
        press(Qt::Key_Return);
        // Only the typed text and "7" are sent, never the output between them.
        QTRY_COMPARE(sent(), (typed + QStringLiteral("7\n")).toUtf8());
    }

    void closeEmitsHidden()
    {
        int hidden = 0;
        connect(console, &NBPythonConsole::hidden, this, [&hidden]() { ++hidden; });
        QCloseEvent event;
        QCoreApplication::sendEvent(console, &event);
        QCOMPARE(hidden, 1);
        // The close event is accepted, so the close goes ahead, and hidden is emitted exactly
        // once.
        QVERIFY(event.isAccepted());
    }

    // The real interpreter answers, and Up recalls the statement.
    void realInterpreter()
    {
        // The test needs /usr/bin/python with PyQt6.QtCore available.
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python"), "PyQt6.QtCore");
        // The console from init is torn down and a second one is started with the real
        // interpreter; Qt Test runs cleanup again after this test, which removes that second one.
        cleanup();
        startWith(QStringLiteral("/usr/bin/python"));
        QTRY_VERIFY(text().endsWith(QStringLiteral(">>> ")));
        type(QStringLiteral("6*7"));
        press(Qt::Key_Return);
        // The real interpreter writes its own ">>> " prompts, unlike the fake one.
        QTRY_VERIFY(text().endsWith(QStringLiteral(">>> 6*7\n42\n>>> ")));
        press(Qt::Key_Up);
        // Up recalls "6*7" onto the line after the current prompt, without sending it.
        QVERIFY(text().endsWith(QStringLiteral("42\n>>> 6*7")));
        press(Qt::Key_Return);
        QTRY_VERIFY(text().endsWith(QStringLiteral("42\n>>> ")));
        // A line of a megabyte shows its start, as the message pane shows it.
        type(QStringLiteral("print('x' * 1000000)"));
        press(Qt::Key_Return);
        // The printed line is cut to the same LongLine::shownLength characters and "..." as in
        // longLinesShowTheirStart.
        QTRY_VERIFY(text().endsWith(QStringLiteral(">>> print('x' * 1000000)\n") + QString(LongLine::shownLength, 'x')
                                    + QStringLiteral("...\n>>> ")));
    }

private:
    // Feeds a QMimeData through the widget's protected paste entry point. The local subclass only
    // makes that member nameable, and the call through the member pointer is virtual, so it
    // reaches whatever override the console has.
    void pasteThroughTheWidget(const QMimeData *data)
    {
        // insertFromMimeData is what QPlainTextEdit calls for pastes and drops.
        struct Opener : QPlainTextEdit
        {
            using QPlainTextEdit::insertFromMimeData;
        };
        (console->*static_cast<void (QPlainTextEdit::*)(const QMimeData *)>(&Opener::insertFromMimeData))(data);
    }
};

NB_TEST_MAIN(TestNBPythonConsole)
#include "tst_nbpythonconsole.moc"
