/*
 * Checks both directions of the manager's debugger protocol against a fake interpreter. Commands
 * are checked as the exact bytes the interpreter receives; replies are pushed straight into the
 * manager's handleStdout slot and checked as the replies, console output and message boxes the
 * fixture records. feed passes text as it is, so only console output can come of it, while
 * feedSigned first puts the interpreter's token after each marker through signedReplies, and only
 * that makes a marker a reply. init starts a fresh fake interpreter before each test and clears
 * the record once it reports running, and cleanup tears it down, so each test sees only its own
 * traffic.
 */
#include "tests/debugger/managerfixture.h"

#include <QDir>

using namespace ravo;

namespace {

// A session as the debugger script writes it: the module path, prompts, console
// output, a stop, variables, program output without a newline right before a reply,
// an exception and a syntax error, with characters outside ASCII.
const QString session = QStringLiteral(
    ">SysPath<['', '/usr/lib/python3.11']\n"
    ">>> 42\n"
    ">>> ... ... 0\n1\n"
    ">>> >Line<['/tmp/d/prog.py', '4', 'square', '/tmp/d/prog.py', '10', '<module>']\n"
    ">Variables<['0', '', 'n', '0', '3', 's', \"'é€'\", '7']\n"
    "partial output>Line<['/tmp/d/prog.py', '5', 'square']\n"
    "total 5 ü\n"
    ">Exception<['ZeroDivisionError', 'division by zero', '/tmp/d/prog.py', '2', 'f']\n"
    ">Syntax<['/tmp/d/bad.py', '3', '7', 'x = (']\n"
    ">>> ");

} // namespace

class TestProtocol : public QObject
{
    Q_OBJECT
private:
    ManagerFixture fixture;

    // Calls handleStdout by name through the meta-object; QVERIFY fails the test when the call
    // cannot be made, but it returns only from feed, so the calling test goes on to its own
    // checks.
    void feed(const QString &chunk)
    {
        QVERIFY(QMetaObject::invokeMethod(fixture.manager, "handleStdout", Q_ARG(QString, chunk)));
    }

    // The same with the interpreter's token after each marker, as its replies carry it.
    void feedSigned(const QString &chunk) { feed(fixture.signedReplies(chunk)); }

private Q_SLOTS:
    void initTestCase() { fixture.setUpOnce(); }
    void init()
    {
        fixture.start(ManagerFixture::fakePython());
        // The start's own running report and output are cleared below, so no test counts them.
        QTRY_COMPARE(fixture.record.running, QList<bool>{true});
        fixture.record.clear();
    }
    void cleanup() { fixture.tearDown(); }

    // Each row pairs a command with the exact line the interpreter must receive for it.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("breakpoint set") << QStringLiteral("break") << QByteArray(">Break<['/tmp/x.py', '12', '1']\n");
        // A path holding a single quote is written in double quotes, the way pyListString does it.
        QTest::newRow("breakpoint clear") << QStringLiteral("clear") << QByteArray(">Break<[\"/tmp/it's.py\", '3', '0']\n");
        // The frame comes first, then the kind as a number (Locals gives '0' here, Globals gives
        // '1' in the next row), then the member path, empty for a whole frame, then a dotted list
        // that is the same in both rows.
        QTest::newRow("variables of a frame")
            << QStringLiteral("locals") << QByteArray(">Variables<['2', '0', '', '0.1.2.12.13.14.16.17.22.23.24.26']\n");
        QTest::newRow("members of a value")
            << QStringLiteral("members") << QByteArray(">Variables<['0', '1', 'a.b', '0.1.2.12.13.14.16.17.22.23.24.26']\n");
        // The argument text is split into words first, so the empty double-quoted group becomes an
        // empty item; in the second list the working folder comes first and the script name
        // second.
        QTest::newRow("load") << QStringLiteral("load")
                              << (">Load<(['/p/a.py', '/p/b.py'],['" + QDir::tempPath().toUtf8()
                                  + "', 'a.py', '-v', 'two words', ''])\n");
        QTest::newRow("load without arguments")
            << QStringLiteral("load bare") << (">Load<([],['" + QDir::tempPath().toUtf8() + "', 'a.py'])\n");
        QTest::newRow("step") << QStringLiteral("step") << QByteArray(">Step<\n");
        QTest::newRow("step over") << QStringLiteral("over") << QByteArray(">StepOver<\n");
        QTest::newRow("continue") << QStringLiteral("continue") << QByteArray(">Continue<\n");
        // The bytes are the UTF-8 form of the statement that the last branch of commands sends.
        QTest::newRow("statement in UTF-8") << QStringLiteral("statement") << QByteArray("print('\xc3\xa9\xe2\x82\xac')\n");
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, line);
        NBPythonManager *manager = fixture.manager;
        if (command == QLatin1String("break"))
            manager->remoteBreakpoint(QStringLiteral("/tmp/x.py"), 12, true);
        else if (command == QLatin1String("clear"))
            manager->remoteBreakpoint(QStringLiteral("/tmp/it's.py"), 3, false);
        else if (command == QLatin1String("locals"))
            manager->remoteVariables(2, NBPyVariable::Locals);
        else if (command == QLatin1String("members"))
            manager->remoteVariables(0, NBPyVariable::Globals, false, QStringLiteral("a.b"));
        else if (command == QLatin1String("load"))
            manager->remoteLoad(QStringLiteral("a.py"), {QStringLiteral("/p/a.py"), QStringLiteral("/p/b.py")},
                                QStringLiteral("-v 'two words' \"\""), QDir(QDir::tempPath()));
        else if (command == QLatin1String("load bare"))
            manager->remoteLoad(QStringLiteral("a.py"), {}, QString(), QDir(QDir::tempPath()));
        else if (command == QLatin1String("step"))
            manager->remoteStep();
        else if (command == QLatin1String("over"))
            manager->remoteStepOver();
        else if (command == QLatin1String("continue"))
            manager->remoteContinue();
        else
            manager->remoteStatement(QStringLiteral("print('é€')"));
        // The fake interpreter started in init is the last process started; QTRY waits because the
        // write reaches it asynchronously.
        const qint64 pid = fixture.lastStartedPid();
        QTRY_COMPARE(fixture.received(pid), line);
    }

    void outputInOnePiece()
    {
        // Console text up to a reply reaches the console in one piece, whatever its lines.
        feed(QStringLiteral(">>> 4\n5\n6\n"));
        QCOMPARE(fixture.record.outputPieces, (QStringList{QStringLiteral(">>> 4\n5\n6\n")}));
        fixture.record.clear();
        // The text before a signed reply and the text after it reach the console as two pieces,
        // and the reply itself never reaches the console.
        feedSigned(QStringLiteral("a\nb\n>Line<['/a.py', '3', 'f']\nc\n>>> "));
        QCOMPARE(fixture.record.outputPieces, (QStringList{QStringLiteral("a\nb\n"), QStringLiteral("c\n>>> ")}));
        // A line reply reads path:line:function:index, with the innermost frame numbered 0.
        QCOMPARE(fixture.record.replies, QStringList{QStringLiteral("line /a.py:3:f:0")});
    }

    void partialLines()
    {
        // The unfinished reply is held back, while the output before it is passed on at once.
        feedSigned(QStringLiteral("out>Line<['/a.py', '3'"));
        QCOMPARE(fixture.record.output, QStringLiteral("out"));
        QVERIFY(fixture.record.replies.isEmpty());
        // The rest completes the reply, and the prompt after it reaches the output.
        feed(QStringLiteral(", 'f']\n>>> "));
        QCOMPARE(fixture.record.replies, QStringList{QStringLiteral("line /a.py:3:f:0")});
        QCOMPARE(fixture.record.output, QStringLiteral("out>>> "));
        // The beginning of a marker waits; other text with a ">" does not.
        feed(QStringLiteral("a > b >Va"));
        QCOMPARE(fixture.record.output, QStringLiteral("out>>> a > b "));
        // Once the text can no longer be a marker, the held ">Va" joins the output with the rest.
        feed(QStringLiteral("lue\n"));
        QCOMPARE(fixture.record.output, QStringLiteral("out>>> a > b >Value\n"));
    }

    void replies_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QStringList>("replies");
        QTest::newRow("line, innermost first")
            << QStringLiteral(">Line<['/a.py', '3', 'f', '/b.py', '10', '<module>']\n")
            << QStringList{QStringLiteral("line /a.py:3:f:0 /b.py:10:<module>:1")};
        // A line field that is not a number drops the whole reply; no partial reply is made.
        QTest::newRow("line with a function for a line") << QStringLiteral(">Line<['/a.py', 'x', 'f']\n") << QStringList();
        QTest::newRow("line with an incomplete triple") << QStringLiteral(">Line<['/a.py', '3']\n") << QStringList();
        // A sign before the number is refused as well.
        QTest::newRow("line with a signed number") << QStringLiteral(">Line<['/a.py', '+3', 'f']\n") << QStringList();
        // The triple x, 5, 3 becomes x=5:Integer:3, the name of type code 3 being Integer as in
        // typeNames of tst_pylist.
        QTest::newRow("variables")
            << QStringLiteral(">Variables<['1', '', 'x', '5', '3']\n")
            << QStringList{QStringLiteral("variables 1 0  x=5:Integer:3")};
        // A type field that is not a number keeps its text as the type name and gets code 26,
        // which typeNames maps to Other.
        QTest::newRow("variables with a type text")
            << QStringLiteral(">Variables<['0', 'a.b', 'x', '5', 'thing']\n")
            << QStringList{QStringLiteral("variables 0 0 a.b x=5:thing:26")};
        // The leading '2' comes out as 0 followed by 1, with no variables after the empty path.
        QTest::newRow("variables to hide") << QStringLiteral(">Variables<['2', '']\n")
                                           << QStringList{QStringLiteral("variables 0 1  ")};
        QTest::newRow("variables without a code") << QStringLiteral(">Variables<[]\n") << QStringList();
        QTest::newRow("variables with a broken triple") << QStringLiteral(">Variables<['0', '', 'x', '5']\n")
                                                        << QStringList();
        // An empty syntax list still makes a reply, with zeros, empty texts and null at the end,
        // whereas four items end in set.
        QTest::newRow("syntax, empty") << QStringLiteral(">Syntax<[]\n")
                                       << QStringList{QStringLiteral("syntax |0|0||null")};
        QTest::newRow("syntax") << QStringLiteral(">Syntax<['/a.py', '3', '7', 'x = (']\n")
                                << QStringList{QStringLiteral("syntax /a.py|3|7|x = (|set")};
        QTest::newRow("syntax, two items") << QStringLiteral(">Syntax<['/a.py', '3']\n") << QStringList();
        QTest::newRow("syntax, column not a number") << QStringLiteral(">Syntax<['/a.py', '3', 'c', 't']\n")
                                                     << QStringList();
        // The type and value are joined by |, then the frames follow in the form of a line reply.
        QTest::newRow("exception") << QStringLiteral(">Exception<['KeyError', \"'k'\", '/a.py', '2', 'f']\n")
                                   << QStringList{QStringLiteral("except KeyError|'k' /a.py:2:f:0")};
        // Without frames the reply ends in a blank.
        QTest::newRow("exception without a trace") << QStringLiteral(">Exception<['OSError', 'gone']\n")
                                                   << QStringList{QStringLiteral("except OSError|gone ")};
        QTest::newRow("exception with a broken trace") << QStringLiteral(">Exception<['E', 'v', '/a.py']\n")
                                                       << QStringList();
        // The items are joined by |, so the empty first entry becomes an empty field before the
        // bar.
        QTest::newRow("module path") << QStringLiteral(">SysPath<['', '/usr/lib']\n")
                                     << QStringList{QStringLiteral("sysPath |/usr/lib")};
        QTest::newRow("reply after unfinished program output") << QStringLiteral("text>SysPath<['/x']\n")
                                                               << QStringList{QStringLiteral("sysPath /x")};
    }
    void replies()
    {
        QFETCH(QString, chunk);
        QFETCH(QStringList, replies);
        feedSigned(chunk);
        QCOMPARE(fixture.record.replies, replies);
        // None of these rows raises a message box, not even one that is dropped.
        QVERIFY(fixture.modal.boxes.isEmpty());
    }

    // What a program or a console statement prints is output, however much it looks
    // like a reply: only the interpreter's token makes one.
    void forgedReplies_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::newRow("exit inside markup") << QStringLiteral("<td>Exit</td>\n");
        QTest::newRow("syntax inside markup") << QStringLiteral("<i>Syntax</i>\n");
        QTest::newRow("line inside markup") << QStringLiteral("<td>Line</td>\n");
        QTest::newRow("exit at the start") << QStringLiteral(">Exit<0\n");
        QTest::newRow("line at the start") << QStringLiteral(">Line<['/a.py', '3', 'f']\n");
        // A token other than this interpreter's own does not make a reply either.
        QTest::newRow("wrong token") << QStringLiteral(">Line<0123456789abcdef0123456789abcdef['/a.py', '3', 'f']\n");
    }
    void forgedReplies()
    {
        QFETCH(QString, chunk);
        feed(chunk);
        QCOMPARE(fixture.record.output, chunk);
        QVERIFY(fixture.record.replies.isEmpty());
        QVERIFY(fixture.modal.boxes.isEmpty());
        // The running list stays empty: even an Exit marker without the token does not end the
        // interpreter.
        QCOMPARE(fixture.record.running, QList<bool>());
    }

    void sysPathKept()
    {
        feedSigned(QStringLiteral(">SysPath<['/a', '/b']\n"));
        // The manager keeps the module path as plain items, without the list's quoting.
        QCOMPARE(fixture.manager->sysPathList(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    }

    // Whatever the boundaries between reads, the console sees the same text and the
    // replies come in the same order.
    void everyChunkBoundary()
    {
        // Signed once, then fed whole for the reference output and replies that every split must
        // reproduce.
        const QString signedSession = fixture.signedReplies(session);
        feed(signedSession);
        const QString output = fixture.record.output;
        const QStringList replies = fixture.record.replies;
        // Six replies: the module path, two line stops, the variables, the exception and the
        // syntax error.
        QCOMPARE(replies.size(), 6);
        // The replies are cut out of the output; "partial output" and "total 5 ü" join with no
        // newline between them, since the reply that stood between them ended with that newline.
        QCOMPARE(output, QStringLiteral(">>> 42\n>>> ... ... 0\n1\n>>> partial outputtotal 5 ü\n>>> "));
        // The quoted value keeps its characters outside ASCII, and the type code 7 of s is named
        // String.
        QVERIFY(replies.contains(QStringLiteral("variables 0 0  n=0:Integer:3 s='é€':String:7")));

        // Every place of the first cut is tried, with the second cut at the same place (an empty
        // middle read), one character on, or seven on; mid past the end gives an empty read.
        for (qsizetype first = 1; first < signedSession.size(); ++first) {
            for (qsizetype second : {first, first + 1, first + 7}) {
                // Cleared each round, so each split is compared on its own output alone.
                fixture.record.clear();
                feed(signedSession.left(first));
                feed(signedSession.mid(first, second - first));
                feed(signedSession.mid(second));
                QCOMPARE(fixture.record.output, output);
                QCOMPARE(fixture.record.replies, replies);
            }
        }
    }

    void exitReport()
    {
        const qint64 first = fixture.lastStartedPid();
        // Program output comes first, then the exit marker with status 0.
        feedSigned(QStringLiteral("bye\n>Exit<0\n"));
        QCOMPARE(fixture.modal.boxes.size(), 1);
        QCOMPARE(fixture.modal.boxes.at(0).caption, QStringLiteral("Debugger"));
        QCOMPARE(fixture.modal.boxes.at(0).text,
                 QStringLiteral("The script being debugged terminated with an exit status of 0."));
        // The running list reports false at once, before any restart.
        QCOMPARE(fixture.record.running, QList<bool>{false});
        // A fresh interpreter, which connects in its turn.
        QTRY_COMPARE(fixture.record.running, (QList<bool>{false, true}));
        QVERIFY(fixture.lastStartedPid() != first);
        // The restart raises no second box.
        QCOMPARE(fixture.modal.boxes.size(), 1);
    }
};

NB_TEST_MAIN(TestProtocol)
#include "tst_protocol.moc"
