// A debugged program reports the lines of its files as the run started with them.
// After edits made while it runs (lines put in and taken out above and below, lines
// joined, the stop's own line changed), its stops, the frames chosen in the frame stack,
// its exception and its syntax error are marked where those lines stand in the text:
// on the text of the line where pdb, or Python's own report, says the program stands in
// the saved file.

#include "tests/common/python.h"
#include "tests/debugger/debugfixture.h"
#include "tests/debugger/pdbstops.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using namespace ravo;

namespace {

const QString editedPython = QStringLiteral("/usr/bin/python");

const char editedProgram[] = "def add(a, b):\n"       // 1
                             "    return a + b\n"     // 2
                             "\n"                     // 3
                             "\n"                     // 4
                             "def main():\n"          // 5
                             "    x = 3\n"            // 6
                             "    y = add(x, 3)\n"    // 7
                             "    z = y / (x - 3)\n"  // 8
                             "    print(z)\n"         // 9
                             "\n"                     // 10
                             "\n"                     // 11
                             "main()\n";              // 12

// The run stops at this line first (from 1): x = 3.
const int firstStop = 6;

} // namespace

class TestEditedStops : public QObject
{
    Q_OBJECT
private:
    DebugFixture f;

    QList<Utils::MessageBoxRequest> &boxes() { return f.fixture.modal.boxes; }

    static QStringList savedLines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    static void edit(Editor *editor, const QString &steps)
    {
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(DebugFixture::editStep(editor, step), qPrintable(step));
    }

    // The one marked line of `editor` and the cursor on it: its text, or why not.
    static QString markedText(Editor *editor)
    {
        const QList<QPair<int, QColor>> marked = DebugFixture::markedLines(editor);
        if (DebugFixture::markedLineCount() != 1 || marked.size() != 1)
            return QStringLiteral("%1 marked lines").arg(DebugFixture::markedLineCount());
        if (editor->cursorLine() != marked.at(0).first)
            return QStringLiteral("the cursor on line %1, the mark on %2").arg(editor->cursorLine()).arg(marked.at(0).first);
        return editor->textLine(marked.at(0).first);
    }

    // The line (from 1) where Python's own traceback says the program raised.
    static int raisedAt(const QString &path)
    {
        QProcess python;
        python.setWorkingDirectory(QFileInfo(path).path());
        python.start(editedPython, {path});
        if (!python.waitForFinished(20000))
            return -1;
        static const QRegularExpression place(QStringLiteral("line (\\d+), in main\\n"));
        const QRegularExpressionMatch match = place.match(QString::fromUtf8(python.readAllStandardError()));
        return match.hasMatch() ? match.captured(1).toInt() : -2;
    }

    // Starts the program and lets it go to its breakpoint on x = 3; its editor.
    Editor *stopAtFirstBreakpoint(const QString &path)
    {
        Editor *editor = f.open(path, {firstStop - 1});
        f.debug->continueExecution();
        if (!f.stopped())
            return nullptr;
        return markedText(editor) == QLatin1String("    x = 3") ? editor : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(editedPython, "PyQt6.QtCore");
        f.fixture.setUpOnce();
    }
    void init() { f.start(editedPython); }
    void cleanup() { f.tearDown(); }

    // Edits (DebugFixture::editStep) after the stop at x = 3, then commands: n steps
    // over, s steps into, a digit chooses that row of the frame stack.
    void stopsAndFrames_data()
    {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("commands");
        const QString top = QStringLiteral("@0,0 '#one' Return '#two' Return");
        QTest::newRow("lines typed at the top, step over") << top << "n";
        QTest::newRow("lines typed at the top, step into") << top << "s";
        QTest::newRow("lines typed at the top, a frame chosen") << top << "s 1";
        QTest::newRow("a line put in at the start of the next stop's line") << "@6,0 Return" << "n";
        QTest::newRow("a line put in at the start of the stop's line") << "@5,0 Return" << "n";
        QTest::newRow("blank lines taken out above") << "@2,0 Shift+Down Shift+Down Delete" << "n";
        QTest::newRow("a line joined to the blank line above") << "@4,0 Backspace" << "s 1";
        QTest::newRow("lines put in and taken out below") << "@8,$ Return '#later' @10,0 Shift+Down Delete" << "n";
        QTest::newRow("the stop's own line changed") << "@5,$ '#' @5,0 Delete" << "n";
        QTest::newRow("lines put in and taken out again") << top + " @0,0 Shift+Down Shift+Down Delete" << "n";
    }
    void stopsAndFrames()
    {
        QFETCH(QString, edits);
        QFETCH(QString, commands);
        const QString path = f.write(QStringLiteral("main.py"), editedProgram);
        const QStringList saved = savedLines(path);
        Editor *editor = stopAtFirstBreakpoint(path);
        QVERIFY(editor);
        edit(editor, edits);

        QString pdbCommands;
        int row = 0;
        for (const QString &command : commands.split(QLatin1Char(' '))) {
            if (command == QLatin1String("n") || command == QLatin1String("s")) {
                pdbCommands += command + QLatin1Char(',');
                if (command == QLatin1String("n"))
                    f.debug->stepOver();
                else
                    f.debug->singleStep();
                QVERIFY(f.stopped());
            } else {
                row = command.toInt();
                f.debug->frameStack()->setCurrentRow(row);
            }
        }
        // pdb's last stop: its frames, innermost first, as "file:line:function".
        const QStringList stops = PdbStops::underPdb(path, QString::number(firstStop), pdbCommands, QStringLiteral("c"));
        const QStringList frames = stops.value(stops.size() - 1).mid(5).section(QStringLiteral(" | "), 0, 0).split(QLatin1Char(' '));
        const int line = frames.value(row).section(QLatin1Char(':'), -2, -2).toInt();
        QVERIFY2(line > 0, qPrintable(stops.join(QLatin1Char('\n'))));
        // The frame stack names the program's line; the mark is on the text of that line.
        QVERIFY2(f.frameRows().value(row).endsWith(QStringLiteral(":%1").arg(line)), qPrintable(f.frameRows().join('|')));
        QCOMPARE(f.current(), editor);
        QCOMPARE(markedText(editor), saved.value(line - 1));
    }

    // The exception's line, after edits above it, is marked while its box shows.
    void exception_data()
    {
        QTest::addColumn<QString>("edits");
        QTest::newRow("lines typed at the top") << "@0,0 '#one' Return '#two' Return";
        QTest::newRow("blank lines taken out above") << "@2,0 Shift+Down Shift+Down Delete";
    }
    void exception()
    {
        QFETCH(QString, edits);
        const QString path = f.write(QStringLiteral("main.py"), editedProgram);
        const QStringList saved = savedLines(path);
        const int line = raisedAt(path);
        QVERIFY2(line > 0, qPrintable(QString::number(line)));
        Editor *editor = stopAtFirstBreakpoint(path);
        QVERIFY(editor);
        edit(editor, edits);
        QString shown;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            boxes().append(request);
            shown = markedText(editor);
            return 0;
        });
        f.debug->continueExecution();
        const bool ended = QTest::qWaitFor([this] { return !boxes().isEmpty(); }, 20000);
        f.fixture.modal.install();
        QVERIFY(ended);
        QVERIFY2(boxes().at(0).text.contains(QStringLiteral(" at line %1.").arg(line)), qPrintable(boxes().at(0).text));
        QCOMPARE(shown, saved.value(line - 1));
    }

    // A syntax error reported after lines were typed above it is marked, with the
    // cursor at its column, where its line stands in the text.
    void syntaxError()
    {
        const QString path = f.write(QStringLiteral("bad.py"), "x = 1\n"
                                                              "y = (1,\n"
                                                              "z = 2\n");
        Editor *editor = f.open(path);
        // The run starts; the program is compiled with the first command.
        f.debug->startSession(path, QString(), QFileInfo(path).path(), false);
        QVERIFY(f.debug->isDebugging());
        edit(editor, QStringLiteral("@0,0 '#one' Return '#two' Return"));
        QString shown;
        int column = -1;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            boxes().append(request);
            shown = markedText(editor);
            column = editor->cursorColumn();
            return 0;
        });
        f.debug->singleStep();
        const bool reported = QTest::qWaitFor([this] { return !boxes().isEmpty(); }, 20000);
        f.fixture.modal.install();
        QVERIFY(reported);
        // Python's own report: the line and column of the error in the saved file.
        QProcess python;
        python.start(editedPython, {QStringLiteral("-c"),
                                    QStringLiteral("import sys\ntry:\n    compile(open(sys.argv[1]).read(), 'x', 'exec')\n"
                                                   "except SyntaxError as e:\n    print(e.lineno, e.offset)"),
                                    path});
        QVERIFY(python.waitForFinished(20000));
        const QStringList place = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        QCOMPARE(place.size(), 2);
        QVERIFY2(boxes().at(0).text.contains(QStringLiteral(" at line %1.").arg(place.at(0))), qPrintable(boxes().at(0).text));
        QCOMPARE(shown, savedLines(path).value(place.at(0).toInt() - 1));
        QCOMPARE(column, place.at(1).toInt());
    }

    // A file that a stop opens during the run is the file the run started with: edits
    // made to it after that move its next stop too.
    void fileOpenedByAStop()
    {
        const QString helper = f.write(QStringLiteral("helper.py"), "def g():\n"                 // 1
                                                                    "    breakpoint()\n"          // 2
                                                                    "    a = 1\n"                 // 3
                                                                    "    breakpoint()  # again\n" // 4
                                                                    "    b = 2\n");               // 5
        const QString path = f.write(QStringLiteral("main.py"), "import helper\n"
                                                                "helper.g()\n");
        f.open(path);
        f.debug->continueExecution();
        QVERIFY(f.stopped());
        Editor *editor = DebugFixture::editorOf(helper);
        QVERIFY(editor);
        QCOMPARE(markedText(editor), QStringLiteral("    breakpoint()"));
        edit(editor, QStringLiteral("@0,0 '#one' Return '#two' Return"));
        f.debug->continueExecution();
        QVERIFY(f.stopped());
        QCOMPARE(f.frameRows().value(0), QStringLiteral("#0 in g() at %1:4").arg(helper));
        QCOMPARE(markedText(editor), QStringLiteral("    breakpoint()  # again"));
    }
};

NB_TEST_MAIN(TestEditedStops)
#include "tst_editedstops.moc"
