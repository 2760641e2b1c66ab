// Running the current file and the project's target, the form designer, pyuic and the
// documentation browser through stand-in scripts, with the output in the message pane.
#include "tests/common/mainwindow.h"
#include "tests/common/python.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"

#include "base/action.h"
#include "base/filetypemanager.h"
#include "base/installpaths.h"
#include "base/messagemarkup.h"
#include "base/settings.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "project/project.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

using ravo::Action;
using ravo::Editors;
using ravo::NBPart;
using ravo::Settings;

using PartTest::writeFile;

// Points the IDE's tool paths at shell scripts under a temporary folder. Each run of a script
// appends a record to the file named by NB_RECORD, holding lines such as cwd=, arg= and ld=, and
// runs() reads these back. Settings outlive each function, so any test that changes /paths/python
// sets it back.
class TestRunning : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Takes every message box and file dialog the IDE opens, keeping each box's caption and text
    // so tests can count and check them; it is cleared in init.
    ModalAnswers m_answers;
    // The file every script run appends to, named to the children through NB_RECORD.
    QString m_record;
    // Ends with '/', so m_data + "bin/designer.app" matches the path the IDE builds from
    // NIMBREL_DATA_DIR.
    QString m_data;

    QString path(const QString &name) const { return m_dir.filePath(name); }


    // Waits until every process the part started has ended before reading the record, so the count
    // of runs is complete; each list holds one run's record lines.
    QList<QStringList> runs()
    {
        PartTest::waitForChildren(NBPart::self());
        return PartTest::records(m_record);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_record = path("record.txt");
        qputenv("NB_RECORD", m_record.toLocal8Bit());
        // The IDE's own library folder and an empty entry never reach a child.
        qputenv("LD_LIBRARY_PATH", (ravo::InstallPaths::prefix() + "/lib::/opt/lib").toLocal8Bit());
        m_data = path("data") + QLatin1Char('/');
        // Set before the main window is made, so the designer, documentation and debugger paths
        // all resolve into this folder.
        qputenv("NIMBREL_DATA_DIR", m_data.toLocal8Bit());
        // The last line tells whether standard input ends at once (status 0) or stays
        // open until the time limit (124).
        PartTest::writeScript(path("python"), "echo a; echo b; echo oops >&2; timeout 2 cat >/dev/null; echo stdin=$?\n");
        // Every run of a .py file now starts this script, whatever the file holds.
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
        m_answers.install();
        NbTest::mainWindow();
    }

    void init()
    {
        // The record file is removed so runs() sees only this function's runs, and the pane is
        // cleared so its lines come from this function alone.
        QFile::remove(m_record);
        m_answers.clear();
        ravo::MessageOutput::self()->clear();
    }

    void toolPathsComeFromTheSettings()
    {
        // pythonPath reads /paths/python. With no /paths/pyuic entry, pyuicPath gives
        // /usr/bin/pyuic, and the designer and documentation paths are m_data followed by bin/.
        QCOMPARE(NBPart::pythonPath(), path("python"));
        QCOMPARE(NBPart::pyuicPath(), QString("/usr/bin/pyuic"));
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), QStringLiteral("/opt/pyuic"));
        QCOMPARE(NBPart::pyuicPath(), QString("/opt/pyuic"));
        // Removed so later tests see the default again.
        Settings::removeEntry(QStringLiteral("/paths/pyuic"));
        QCOMPARE(NBPart::designerPath(), m_data + "bin/designer.app");
        QCOMPARE(NBPart::folianPath(), m_data + "bin/Folian.app");
    }

    void missingDebuggerScriptWarnsAndStillGivesThePath()
    {
        const QString script = m_data + "debugger/NBDebugger.py";
        // The first lookup finds no file. It still returns the path and shows exactly one Warning
        // box.
        QCOMPARE(NBPart::debuggerScript(), script);
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, QString("Warning"));
        QCOMPARE(m_answers.boxes.at(0).text, "Debugger file:\n" + script + "\nwas not found.");
        writeFile(script, "# debugger\n");
        // Once the file exists, the same call returns the path without a new box, so the count
        // stays at one.
        QCOMPARE(NBPart::debuggerScript(), script);
        QCOMPARE(m_answers.boxes.size(), 1);
        QFile::remove(script);
    }

    void runningTheFileSavesItAndRunsItInItsFolder()
    {
        const QString script = path("prog/hello.py");
        writeFile(script, "print('old')\n");
        Editors::self()->open(script);
        // Changed text makes the editor modified, so the run must save it first for the file on
        // disk to hold print('new').
        Editors::self()->currentEditor()->setText("print('new')\n");
        QVERIFY(Editors::self()->currentEditor()->isModified());

        NBPart::self()->runPyEditorFile();
        const QList<QStringList> all = runs();
        QCOMPARE(all.size(), 1);
        // The run happens in the script's folder, with -u before the script. LD_LIBRARY_PATH went
        // in as <prefix>/lib::/opt/lib and reaches the child as /opt/lib.
        QCOMPARE(all.at(0), QStringList({"cwd=" + path("prog"), "arg=-u", "arg=" + script, "ld=/opt/lib"}));
        QFile saved(script);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("print('new')"));

        // The two streams reach the pane in their colours.
        const QStringList lines = PartTest::colouredLines();
        // A program run from the IDE has no standard input: input() fails at once.
        for (const char *line : {"#000000 a", "#000000 b", "#800000 oops", "#000000 stdin=0"})
            QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
    }

    void f5RunsTheCurrentFileWithoutAProject()
    {
        const QString script = path("prog/hello.py");
        Editors::self()->open(script);
        Action *run = Action::find(QStringLiteral("NBPart/runFileProject"));
        // With no project open, F5 runs the current file.
        QCOMPARE(run->shortcut(), QKeySequence(Qt::Key_F5));
        run->trigger();
        QCOMPARE(runs().size(), 1);
        // The third record line is the script, after cwd= and -u.
        QCOMPARE(runs().at(0).value(2), "arg=" + script);
    }

    void untitledFileIsNotRun()
    {
        Editors::self()->newEditor();
        Editors::self()->currentEditor()->setText("print(1)\n");
        NBPart::self()->runPyEditorFile();
        // The file has no name, so running it first asks for one; the dialog is cancelled.
        QCOMPARE(m_answers.dialogs.size(), 1); // the save-as dialog, cancelled
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, QString("Warning"));
        // The text is HTML with &nbsp; between words, and is compared exactly as the IDE writes
        // it.
        QCOMPARE(m_answers.boxes.at(0).text,
                 QString("Can't&nbsp;run&nbsp;the&nbsp;<b>Untitled</b>&nbsp;file.<br>Save&nbsp;the&nbsp;file&nbsp;"
                         "before&nbsp;start."));
        QVERIFY(runs().isEmpty());
        Editors::self()->currentEditor()->setText(QString());
    }

    void twoRunsBothRunToTheEnd()
    {
        Editors::self()->open(path("prog/hello.py"));
        NBPart::self()->runPyEditorFile();
        NBPart::self()->runPyEditorFile();
        // Two runs started back to back both finish: there are two records and two stderr lines in
        // the pane.
        QCOMPARE(runs().size(), 2);
        QCOMPARE(PartTest::paneLines().filter("oops").size(), 2);
    }

    void formDesignerCommandLines_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("arguments");
        // -client always comes first; any given items follow it in order.
        QTest::newRow("no form") << QStringList() << QStringList{"arg=-client"};
        QTest::newRow("a form") << QStringList{"/p/main.ui"} << QStringList{"arg=-client", "arg=/p/main.ui"};
        QTest::newRow("wizard") << QStringList{"-DialogWizard", "/p/dialog.ui"}
                                << QStringList{"arg=-client", "arg=-DialogWizard", "arg=/p/dialog.ui"};
    }

    void formDesignerCommandLines()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, arguments);
        PartTest::writeScript(m_data + "bin/designer.app");
        // Two items go to the list overload of runDesigner, and none or one to the string
        // overload. With none, value(0) gives an empty string, which adds no argument, as the "no
        // form" row expects.
        if (given.size() == 2)
            NBPart::self()->runDesigner(given);
        else
            NBPart::self()->runDesigner(given.value(0));
        const QList<QStringList> all = runs();
        QCOMPARE(all.size(), 1);
        // The designer runs in the IDE's current folder, not the form's folder.
        const QStringList expected = QStringList{"cwd=" + QDir::currentPath()} + arguments + QStringList{"ld=/opt/lib"};
        QCOMPARE(all.at(0), expected);
        QVERIFY(m_answers.boxes.isEmpty());
    }

    void formOpenedAnywhereGoesToTheDesigner()
    {
        PartTest::writeScript(m_data + "bin/designer.app");
        const int editors = Editors::self()->editors().size();
        // Opening a .ui file starts the designer with the form right after -client, and opens no
        // editor.
        ravo::FileTypeManager::open(path("prog/form.ui"));
        QCOMPARE(runs().value(0).value(2), "arg=" + path("prog/form.ui"));
        QCOMPARE(Editors::self()->editors().size(), editors);
    }

    void documentationBrowserStartsOnEveryClick()
    {
        PartTest::writeScript(m_data + "bin/Folian.app");
        Action::find(QStringLiteral("NBPart/toolbar/runFolian"))->trigger();
        Action::find(QStringLiteral("NBPart/runFolian"))->trigger();
        const QList<QStringList> all = runs();
        // Each trigger starts a new process, whichever of the two actions is used.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0), QStringList({"cwd=" + QDir::currentPath(), "ld=/opt/lib"}));
        QFile::remove(m_data + "bin/Folian.app");
    }

    void toolsThatCannotStartSaySo_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("text");
        QTest::newRow("designer") << "bin/designer.app" << "Can't&nbsp;run&nbsp;form&nbsp;editor&nbsp;<br><b>'%1'</b>.";
        QTest::newRow("folian") << "bin/Folian.app" << "Can't&nbsp;run&nbsp;documentation&nbsp;system<br><b>'%1'</b>.";
    }

    void toolsThatCannotStartSaySo()
    {
        QFETCH(QString, program);
        QFETCH(QString, text);
        // With the program gone its start fails, which must show an Error box naming the path and
        // also a line in the pane.
        QFile::remove(m_data + program);
        if (program.contains("designer"))
            NBPart::self()->runDesigner();
        else
            NBPart::self()->runFolian();
        // Polled, since the box comes only once the start has failed.
        QTRY_COMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, QString("Error"));
        QCOMPARE(m_answers.boxes.at(0).text, text.arg(m_data + program));
        QVERIFY(PartTest::saysFailedStart(m_data + program));
    }

    void missingInterpreterIsSaidInThePane()
    {
        // A missing interpreter is reported only in the pane, with no box.
        Settings::writeEntry(QStringLiteral("/paths/python"), path("no-python"));
        Editors::self()->open(path("prog/hello.py"));
        NBPart::self()->runPyEditorFile();
        QTRY_VERIFY(PartTest::saysFailedStart(path("no-python")));
        QVERIFY(m_answers.boxes.isEmpty());
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
    }

    // A program's text never acts as markup: tags show as written and set no colour.
    void outputIsShownAsWritten()
    {
        // Writes lines that look like the pane's own colour markup, on both streams.
        PartTest::writeScript(path("marker"), "printf '#color{red}x#bgcolor{yellow}y\\n#bgcolor{blue}z\\nplain\\n'\n"
                                              "printf '#color{white}e\\n' >&2\n");
        Settings::writeEntry(QStringLiteral("/paths/python"), path("marker"));
        Editors::self()->open(path("prog/hello.py"));
        NBPart::self()->runPyEditorFile();
        runs();
        QStringList shown;
        for (int row = 0; row < ravo::MessageOutput::self()->count(); ++row) {
            const QString raw = PartTest::paneLines().at(row);
            const QList<ravo::MessageMarkup::Piece> pieces = ravo::MessageMarkup::parse(raw);
            for (const ravo::MessageMarkup::Piece &piece : pieces) {
                // No piece may set a background, and any colour must be one of the two the IDE
                // gives stdout and stderr, so the program's tags were not read as markup.
                QVERIFY2(piece.tag != ravo::MessageMarkup::Piece::BackgroundColor, qPrintable(raw));
                if (piece.tag == ravo::MessageMarkup::Piece::Color)
                    QVERIFY2(piece.colour == QColor("#000000") || piece.colour == QColor("#800000"), qPrintable(raw));
            }
            // U+2060 is stripped from the shown text before it is compared with what the script
            // printed.
            shown.append(ravo::MessageOutput::self()->item(row)->text().remove(QChar(0x2060)));
        }
        for (const char *line : {"#color{red}x#bgcolor{yellow}y", "#bgcolor{blue}z", "plain", "#color{white}e"})
            QVERIFY2(shown.contains(line), qPrintable(shown.join('|')));
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
    }

    // A line a run leaves open is never continued by the next run, nor by the other
    // stream of the same run.
    void eachRunAndStreamStartsItsOwnLine()
    {
        // Neither stream ends its line, so each run leaves two lines open.
        PartTest::writeScript(path("partial"), "printf 'out'; printf 'err' >&2\n");
        Settings::writeEntry(QStringLiteral("/paths/python"), path("partial"));
        Editors::self()->open(path("prog/hello.py"));
        // A line already in the pane must not be continued by a run either.
        ravo::MessageOutput::self()->insertItem("IDE message");
        NBPart::self()->runPyEditorFile();
        runs();
        NBPart::self()->runPyEditorFile();
        runs();
        QStringList shown;
        for (int row = 0; row < ravo::MessageOutput::self()->count(); ++row)
            shown.append(ravo::MessageOutput::self()->item(row)->text());
        // Five rows: the IDE message, then "out" and "err" on rows of their own for each of the
        // two runs.
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first(), QString("IDE message"));
        QCOMPARE(shown.count("out"), 2);
        QCOMPARE(shown.count("err"), 2);
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
    }

    // Every process object goes once its program has ended and its output is shown,
    // and also when the program could not start.
    void processObjectsAreFreed()
    {
        Editors::self()->open(path("prog/hello.py"));
        for (int run = 0; run < 3; ++run)
            NBPart::self()->runPyEditorFile();
        Settings::writeEntry(QStringLiteral("/paths/python"), path("no-python"));
        NBPart::self()->runPyEditorFile();
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
        // Polled until the part has no process objects, counting the failed start.
        QTRY_COMPARE(NBPart::self()->findChildren<QProcess *>().size(), 0);
        // Three "oops" lines: one from each run that started.
        QCOMPARE(PartTest::paneLines().filter("oops").size(), 3);
    }

    // A program that forks and ends: its child, still running, writes after the
    // parent's end, on both streams; its prints succeed and reach the pane in order.
    void aChildLeftRunningIsHeardAfterItsParentEnded()
    {
        // Needs a real interpreter for os.fork.
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "os");
        const QString go = path("forked/go");
        const QString outcome = path("forked/outcome");
        QFile::remove(go);
        QFile::remove(outcome);
        const QString script = path("forked/daemon.py");
        // The child waits for the go file for at most 3000 × 0.01 s, thirty seconds, then writes
        // on both streams and records "ok" or the error it got.
        writeFile(script, QStringLiteral("import os, sys, time\n"
                                         "print('parent')\n"
                                         "if os.fork() == 0:\n"
                                         "    # The test says when the parent has ended.\n"
                                         "    for _ in range(3000):\n"
                                         "        if os.path.exists('%1'):\n"
                                         "            break\n"
                                         "        time.sleep(0.01)\n"
                                         "    try:\n"
                                         "        print('late out')\n"
                                         "        print('late err', file=sys.stderr)\n"
                                         "        for i in range(3):\n"
                                         "            print('late %d' % i)\n"
                                         "        said = 'ok'\n"
                                         "    except OSError as error:\n"
                                         "        said = repr(error)\n"
                                         "    with open('%2', 'w') as record:\n"
                                         "        record.write(said)\n"
                                         "    os._exit(0)\n")
                              .arg(go, outcome)
                              .toUtf8());
        // Set just for this start and restored right after, since the interpreter path is read
        // when the run starts.
        Settings::writeEntry(QStringLiteral("/paths/python"), QStringLiteral("/usr/bin/python3"));
        Editors::self()->open(script);
        NBPart::self()->runPyEditorFile();
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));

        const QList<QProcess *> started = NBPart::self()->findChildren<QProcess *>();
        // Exactly one process object, the parent's; the forked child has none of its own.
        QCOMPARE(started.size(), 1);
        QPointer<QProcess> parent = started.first();
        QVERIFY(parent->state() == QProcess::NotRunning || parent->waitForFinished(20000));
        // Written only after the parent has ended, so all that the child writes comes later.
        writeFile(go, "");

        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(outcome), 20000);
        // "ok" means the child's writes raised no OSError after its parent ended.
        QTRY_COMPARE(PartTest::readFile(outcome), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(PartTest::colouredLines().contains("#000000 late 2"), 20000);
        QTRY_VERIFY(PartTest::colouredLines().contains("#800000 late err"));
        const QStringList lines = PartTest::colouredLines();
        // Only stdout lines from this script are kept, to check they arrived in the order they
        // were printed.
        QStringList output = lines.filter(QRegularExpression("^#000000 (parent|late)"));
        QCOMPARE(output, QStringList({"#000000 parent", "#000000 late out", "#000000 late 0", "#000000 late 1",
                                      "#000000 late 2"}));
        // Its process object goes once every writer has closed the pipes.
        QTRY_VERIFY(parent.isNull());
    }

    void requestsAreNeverShownAndOtherLinesAre()
    {
        // No project is open: the request is dropped, the rest shown as it came.
        PartTest::writeScript(path("talker"), "printf 'NBKEYWORD:save:%s\\nreal error\\nsee NBKEYWORD:save:/x\\n' \"$0\" >&2\n");
        Settings::writeEntry(QStringLiteral("/paths/python"), path("talker"));
        Editors::self()->open(path("prog/hello.py"));
        NBPart::self()->runPyEditorFile();
        runs();
        const QString shown = PartTest::paneLines().join('\n');
        // The script passes its own path as "$0", so the request line is NBKEYWORD:save:<script
        // path>. That line is dropped, while a line that holds the prefix elsewhere is shown.
        QVERIFY2(!shown.contains("NBKEYWORD:save:" + path("talker")), qPrintable(shown));
        QVERIFY(shown.contains("real error"));
        QVERIFY(shown.contains("see NBKEYWORD:save:/x"));
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
    }

    void pyuicIsFinishedBeforeAnyRun()
    {
        // isPyuicFinished is true when nothing has started pyuic.
        QVERIFY(NBPart::self()->isPyuicFinished());
        // No form is current without a project: nothing starts.
        NBPart::self()->openUiImplInternal();
        QVERIFY(NBPart::self()->isPyuicFinished());
        // Either no process object exists, or it recorded no run.
        QVERIFY(NBPart::self()->findChildren<QProcess *>().isEmpty() || runs().isEmpty());
    }
};

NB_TEST_MAIN(TestRunning)
#include "tst_running.moc"
