// What needs a project or a form: the target run and its choice, the "NBKEYWORD:"
// request adding a file, and pyuic with its finished state.
#include "tests/common/mainwindow.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/codegenfixture.h"
#include "tests/part/partfixture.h"

#include "base/filewriting.h"
#include "base/settings.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "project/selecttargetdialog.h"
#include "project/project.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

using ravo::NBPart;
using ravo::Project;
using ravo::Settings;

using PartTest::writeFile;

// Runs go to scripts written for python and pyuic that record each start in m_record; runs() waits
// for the part's children and reads those records back, each a list beginning with the working
// folder as "cwd=" and followed by the arguments as "arg=" entries.
class TestProjectRuns : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Holds the boxes shown, with caption and text, in boxes; cleared in init so each test counts
    // only the boxes it caused.
    ModalAnswers m_answers;
    // Named to the scripts through NB_RECORD and removed before each test, so runs() returns only
    // that test's starts, in order.
    QString m_record;
    QString m_project;

    // Every fixture lives under the temporary directory, which QTemporaryDir removes with the test
    // object.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Runs "Inherit" or "Generate py with pyuic" on the current form; the dialog Inherit
    // shows once pyuic has ended, when it is `shown`, is cancelled.
    static void compile(bool inherit, bool shown = true)
    {
        if (!inherit) {
            NBPart::self()->openUiImplInternal();
            return;
        }
        // Registered before the call, so the answer is waiting when Inherit opens its dialog; with
        // shown false nothing is registered, as no dialog is expected then.
        if (shown)
            NbTest::answerNextModal([](QWidget *modal) { modal->close(); });
        NBPart::self()->openUiSubClass();
    }

    // Whether no process `pid` is left, not even one waiting to be reaped.
    static bool gone(int pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }


    QList<QStringList> runs()
    {
        // Waiting first means every started child has ended and written its record before the file
        // is read.
        PartTest::waitForChildren(NBPart::self());
        return PartTest::records(m_record);
    }

    // Opens the sample project; skips while the project cannot load one.
    bool openProject()
    {
        // The two files are listed in this order, and the target dialog lists them as "main.py"
        // then "sub/app.py".
        return NbTest::openProject(m_project + "/demo.pro",
                                   "        <folder name=\"sub\"><pyfile name=\"app.py\" type=\"file\"/></folder>\n"
                                   "        <pyfile name=\"main.py\" type=\"file\"/>\n",
                                   {{"main.py", "print('main')\n"}, {"sub/app.py", "print('app')\n"}});
    }

    // A stand-in interpreter that sends `request` on its standard error.
    void requestFromChild(const QString &request)
    {
        PartTest::writeScript(path("talker"), "echo '" + request + "' >&2\n");
        // init puts the usual interpreter path back before the next test.
        Settings::writeEntry(QStringLiteral("/paths/python"), path("talker"));
        writeFile(path("run.py"), "");
        ravo::Editors::self()->open(path("run.py"));
        // The empty run.py is opened and run through the talker, so the request arrives as the
        // child's output.
        NBPart::self()->runPyEditorFile();
        // Waiting for the child makes sure its request has been handled before the caller reads
        // the project.
        runs();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_record = path("record.txt");
        m_project = path("demo");
        // The forms pyuic is run on: only an existing regular file is given to it.
        for (const char *form : {"p/a.ui", "p/b.ui", "p/main.xml"})
            writeFile(path(form), "<ui/>");
        // Set before anything starts, so every child process inherits the record's path.
        qputenv("NB_RECORD", m_record.toLocal8Bit());
        PartTest::writeScript(path("python"));
        PartTest::writeScript(path("pyuic"));
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
        m_answers.install();
        NbTest::mainWindow();
        // The console's interpreter, the stand-in, ends at once: its box comes now, not
        // in a test that counts its own.
        QTRY_COMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.first().caption, QString("Restart Python"));
    }

    void init()
    {
        // Clears the record of the previous test; the python path is reset because
        // requestFromChild replaces it.
        QFile::remove(m_record);
        m_answers.clear();
        Settings::writeEntry(QStringLiteral("/paths/python"), path("python"));
    }

    void pyuicCommandLine()
    {
        const QString form = path("p/forms/main.ui");
        writeFile(form, "<ui/>");
        NBPart::self()->runPyuic(form, "/forms/main.ui");
        // The run is asynchronous: unfinished right after the start, finished once runs() has
        // waited for the child.
        QVERIFY(!NBPart::self()->isPyuicFinished());
        const QList<QStringList> all = runs();
        QVERIFY(NBPart::self()->isPyuicFinished());
        QCOMPARE(all.size(), 1);
        // The -p value is the editors' tab width when tabs are replaced by spaces, otherwise 0.
        const int indent = ravo::Editors::self()->replaceTabs() ? ravo::Editors::self()->tabWidth() : 0;
        // pyuic starts in the form's folder and writes beside it: "main.ui" gives "main.py"
        // through -o.
        QCOMPARE(all.at(0).mid(0, 6), QStringList({"cwd=" + path("p/forms"), "arg=-p", "arg=" + QString::number(indent),
                                                   "arg=" + form, "arg=-o", "arg=" + path("p/forms/main.py")}));

        // A form whose name does not end in ".ui" keeps it whole.
        NBPart::self()->runPyuic(path("p/main.xml"), "/main.xml");
        // The record is not cleared between the two runs, so this is the second one; index 5 is
        // the -o output, the whole name plus ".py".
        QCOMPARE(runs().value(1).value(5), "arg=" + path("p/main.xml.py"));
    }

    void finishedStateBelongsToTheLastPyuic()
    {
        // The first converter ends at once, the second waits until the test lets it
        // go: the first one's end does not end the wait for the second.
        const QString release = path("release");
        QFile::remove(release);
        // This converter loops until the release file appears, so it ends only when the test
        // writes that file.
        PartTest::writeScript(path("slowpyuic"), "while [ ! -e '" + release + "' ]; do sleep 0.05; done\n");
        NBPart::self()->runPyuic(path("p/a.ui"), "/a.ui");
        // Each runPyuic reads the configured path when it starts, so switching it between the
        // calls gives the two runs different converters.
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("slowpyuic"));
        NBPart::self()->runPyuic(path("p/b.ui"), "/b.ui");
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
        const QList<QProcess *> children = NBPart::self()->findChildren<QProcess *>();
        // The next-to-last QProcess child is taken as the first converter, which ends at once.
        QVERIFY(children.at(children.size() - 2)->waitForFinished(20000));
        QCoreApplication::processEvents();
        // With the first converter ended, the state still reports unfinished because the second
        // one runs.
        QVERIFY(!NBPart::self()->isPyuicFinished());
        writeFile(release, "");
        QTRY_VERIFY_WITH_TIMEOUT(NBPart::self()->isPyuicFinished(), 20000);
    }

    void pyuicThatCannotStartEndsTheWaitAndSaysSo()
    {
        // No such file exists, so the converter cannot start.
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("no-pyuic"));
        NBPart::self()->runPyuic(path("p/a.ui"), "/a.ui");
        // A failed start also ends the wait, then one Error box names the configured path.
        QTRY_VERIFY(NBPart::self()->isPyuicFinished());
        QTRY_COMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, QString("Error"));
        QCOMPARE(m_answers.boxes.at(0).text,
                 "Can't&nbsp;run&nbsp;<b>pyuic</b>&nbsp;converter<br><b>'" + path("no-pyuic") + "'</b>.");
        QVERIFY(PartTest::saysFailedStart(path("no-pyuic")));
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
    }

    void targetIsChosenWhenEmptyAndRun()
    {
        QVERIFY2(openProject(), "the project file did not open");
        // No target is set, so running the project asks for one first.
        QVERIFY(Project::self()->attribute("target").isEmpty());
        QStringList listed;
        NbTest::answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<SelectTargetDialog *>(modal);
            QVERIFY(dialog);
            for (int i = 0; i < dialog->targetListView->topLevelItemCount(); ++i)
                listed.append(dialog->targetListView->topLevelItem(i)->text(0));
            dialog->targetListView->setCurrentItem(dialog->targetListView->findItems("sub/app.py", Qt::MatchExactly).at(0));
            dialog->buttonOk->click();
        });
        NBPart::self()->runPyFileOrProject();
        QCOMPARE(listed, QStringList({"main.py", "sub/app.py"}));
        // The chosen target is stored project-relative with a leading slash, and the run follows
        // at once.
        QCOMPARE(Project::self()->attribute("target"), QString("/sub/app.py"));
        const QList<QStringList> all = runs();
        QCOMPARE(all.size(), 1);
        // Python starts in the target's folder, with -u before the script path.
        QCOMPARE(all.at(0).mid(0, 3), QStringList({"cwd=" + m_project + "/sub", "arg=-u", "arg=" + m_project + "/sub/app.py"}));
    }

    // A text that could not be written is not what would run: the box says why and
    // nothing starts, for the current file and for the project. Written, it runs.
    void failedSaveRunsNothing_data()
    {
        QTest::addColumn<bool>("project");
        QTest::newRow("file") << false;
        QTest::newRow("project") << true;
    }
    void failedSaveRunsNothing()
    {
        QFETCH(bool, project);
        ravo::Editors::self()->closeAllUnasked();
        QVERIFY2(openProject(), "the project file did not open");
        Project::self()->setAttribute("target", "/main.py");
        const QString script = m_project + "/main.py";
        ravo::Editors::self()->open(script);
        ravo::Editor *editor = ravo::Editors::self()->currentEditor();
        editor->setText("print('new')\n");
        // One check covers running the current editor file and running the project's target, here
        // the same main.py open in the editor.
        const auto run = [project] {
            if (project)
                NBPart::self()->runPyProject();
            else
                NBPart::self()->runPyEditorFile();
        };
        // The hook fails only the Write step, with ENOSPC; every other step gets 0 and goes on.
        ravo::FileWriteFault::setHook([](ravo::FileWriteFault::Step step) {
            return step == ravo::FileWriteFault::Write ? ENOSPC : 0;
        });
        run();
        // Removed right after the failing run so the second run below can save.
        ravo::FileWriteFault::setHook({});
        QCOMPARE(m_answers.boxes.size(), 1);
        QVERIFY2(m_answers.boxes.at(0).text.startsWith("The file\n" + script + "\ncould not be saved.\n"),
                 qPrintable(m_answers.boxes.at(0).text));
        // The editor stays modified, since its text was not written, and nothing is recorded as
        // started.
        QVERIFY(editor->isModified());
        QVERIFY(runs().isEmpty());

        // Without the hook the save succeeds, the editor is no longer modified, and the run's
        // third entry is the script.
        run();
        QVERIFY(!editor->isModified());
        QCOMPARE(runs().value(0).value(2), "arg=" + script);
        ravo::Editors::self()->closeAllUnasked();
    }

    void cancelledTargetChoiceRunsNothing()
    {
        QVERIFY2(openProject(), "the project file did not open");
        // Closing the dialog instead of pressing OK cancels: no target is stored and no run
        // starts.
        NbTest::answerNextModal([](QWidget *modal) { modal->close(); });
        NBPart::self()->runPyProject();
        QVERIFY(Project::self()->attribute("target").isEmpty());
        QVERIFY(runs().isEmpty());
    }

    void optionsDialogChoosesTheTargetThroughThePart()
    {
        QVERIFY2(openProject(), "the project file did not open");
        NbTest::answerNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<SelectTargetDialog *>(modal);
            QVERIFY(dialog);
            dialog->targetListView->setCurrentItem(dialog->targetListView->topLevelItem(0));
            dialog->buttonOk->click();
        });
        // Emitting the project's signal as the options dialog would; the part answers with the
        // target dialog, whose first entry is main.py.
        emit Project::self()->targetSelectionRequested();
        QCOMPARE(Project::self()->attribute("target"), QString("/main.py"));
        // Choosing a target only stores it: nothing runs.
        QVERIFY(runs().isEmpty());
    }

    // A target that cannot run is refused with the true reason: it leads outside the
    // project folder, or, inside it, the system cannot be given its name (the look-alike
    // of a name that is no UTF-8 beside it, a link to such a name).
    void targetThatCannotRunSaysWhy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("caption");
        // The box's text, the project folder written as %1.
        QTest::addColumn<QString>("box");
        // A dot-dot target leads out of the folder and is refused before any name check, with
        // caption "Error".
        QTest::newRow("outside") << "/../outside.py" << "Error"
                                 << "Can't&nbsp;run&nbsp;the&nbsp;target&nbsp;<b>'/../outside.py'</b>:&nbsp;it&nbsp;lies&nbsp;"
                                    "outside&nbsp;the&nbsp;project&nbsp;folder.";
        // The target names the file created below with the three-byte name; the box names the file
        // with the raw 0xFF byte, shown escaped as \xFF, as the look-alike beside it.
        QTest::newRow("a look-alike inside") << "/bad\uFFFD.py" << "Files"
                                             << "Can't&nbsp;use&nbsp;<b>'%1/bad\uFFFD.py'</b>:<br><b>'%1/bad\\xFF.py'</b>"
                                                "&nbsp;beside&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;it,&nbsp;as"
                                                "&nbsp;that&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8.<br>Rename&nbsp;that&nbsp;"
                                                "one&nbsp;with&nbsp;another&nbsp;program.";
        // link.py is made by the test to point to the 0xFF name, so the box names that file rather
        // than the link.
        QTest::newRow("a link inside to such a name")
            << "/link.py" << "Files"
            << "Can't&nbsp;use&nbsp;<b>'%1/bad\\xFF.py'</b>:<br>its&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8,&nbsp;so&nbsp;it"
               "&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;another&nbsp;name.<br>Rename&nbsp;it&nbsp;with&nbsp;another"
               "&nbsp;program.";
    }

    void targetThatCannotRunSaysWhy()
    {
        QFETCH(QString, target);
        QFETCH(QString, caption);
        QFETCH(QString, box);
        QVERIFY2(openProject(), "the project file did not open");
        writeFile(path("outside.py"), "print('outside')\n");
        // The folder is taken as bytes so the names below are joined as raw bytes and reach open()
        // unchanged.
        const QByteArray folder = QFile::encodeName(m_project);
        for (const QByteArray &name : {QByteArray("/bad\xff.py"), QByteArray("/bad\xef\xbf\xbd.py")}) {
            const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        // The names the toolkit's removal leaves.
        const auto removed = qScopeGuard([&folder] {
            for (const QByteArray &name : {QByteArray("/bad\xff.py"), QByteArray("/link.py")})
                ::unlink((folder + name).constData());
        });
        // The link's target is relative, so it resolves to the 0xFF file in the same folder.
        QCOMPARE(::symlink("bad\xff.py", (folder + "/link.py").constData()), 0);
        Project::self()->setAttribute("target", target);
        NBPart::self()->runPyProject();
        QVERIFY(runs().isEmpty());
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, caption);
        // The row's text holds %1 for the project folder, filled in here.
        QCOMPARE(m_answers.boxes.at(0).text, box.arg(m_project));
    }

    void requestAddsOnlyAnExistingFileInsideTheProject_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("added");
        QTest::newRow("inside") << "demo/sub/new.py" << true;
        // The dot-dot goes back into sub, so this resolves to the same new.py as the row above.
        QTest::newRow("inside through a dot-dot") << "demo/sub/../sub/new.py" << true;
        QTest::newRow("outside") << "other/new.py" << false;
        QTest::newRow("outside with a project file's name") << "other/main.py" << false;
        QTest::newRow("missing") << "demo/sub/none.py" << false;
        QTest::newRow("a folder") << "demo/sub" << false;
        // link.py is made in the test to point to other/new.py.
        QTest::newRow("link leading out") << "demo/link.py" << false;
        // The project file is the project: as an element, "Delete the file" would take it.
        QTest::newRow("the project's own file") << "demo/demo.pro" << false;
        // sub/project.pro is made in the test as a link to demo.pro.
        QTest::newRow("a link to the project's file") << "demo/sub/project.pro" << false;
    }

    void requestAddsOnlyAnExistingFileInsideTheProject()
    {
        QFETCH(QString, requested);
        QFETCH(bool, added);
        QVERIFY2(openProject(), "the project file did not open");
        writeFile(m_project + "/sub/new.py", "x = 1\n");
        writeFile(path("other/new.py"), "y = 1\n");
        writeFile(path("other/main.py"), "print('other')\n");
        QFile::remove(m_project + "/link.py");
        QVERIFY(QFile::link(path("other/new.py"), m_project + "/link.py"));
        // Removed first, since QFile::link fails when a link left by an earlier row is already in
        // place.
        QFile::remove(m_project + "/sub/project.pro");
        QVERIFY(QFile::link(m_project + "/demo.pro", m_project + "/sub/project.pro"));

        const QStringList before = Project::self()->files();
        // The request path is absolute: the row's path under the temporary directory.
        requestFromChild("NBKEYWORD:save:" + path(requested));
        const QStringList after = Project::self()->files();
        const QString addedPath = m_project + "/sub/new.py";
        // An accepted request adds exactly one file, and every accepted row resolves to
        // sub/new.py.
        QCOMPARE(after.size(), before.size() + (added ? 1 : 0));
        QCOMPARE(after.contains(addedPath), added);
        // Nothing is ever copied over a file of the project.
        QFile main(m_project + "/main.py");
        QVERIFY(main.open(QIODevice::ReadOnly));
        QCOMPARE(main.readAll(), QByteArray("print('main')\n"));
        // The request line is consumed rather than shown in the output pane.
        QVERIFY(!PartTest::paneLines().join('\n').contains("NBKEYWORD"));
    }

    // A form pyuic cannot read whole at once, or whose element leads out of the project
    // or to nothing, is refused with the reason before pyuic starts; a link to a form of
    // the project is the form.
    void pyuicIsGivenOnlyAFormItCanRead_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("inherit");
        QTest::addColumn<QString>("reason");
        // A FIFO is refused before pyuic starts, for Generate and for Inherit alike.
        QTest::newRow("FIFO") << "fifo.ui" << false << "It is not a regular file.";
        QTest::newRow("FIFO, Inherit") << "fifo.ui" << true << "It is not a regular file.";
        // For a folder, the reason is the system's text for EISDIR.
        QTest::newRow("folder") << "folder.ui" << false << qt_error_string(EISDIR);
        QTest::newRow("link to nothing") << "dangling.ui" << false
                                         << "This element's file is a link that leads nowhere: it is not opened, run, "
                                            "written or deleted.";
        QTest::newRow("link out of the project") << "passwd.ui" << false
                                                 << "This element's path leads outside the project folder: it is not "
                                                    "opened, run, written or deleted.";
        QTest::newRow("over the bound") << "big.ui" << false
                                        << "It holds 4,194,305 bytes; pyuic is given forms of 4,194,304 bytes at most.";
        // An empty reason means the form is accepted and pyuic runs.
        QTest::newRow("link to a form of the project") << "link.ui" << false << QString();
        QTest::newRow("link to a form of the project, Inherit") << "link.ui" << true << QString();
    }

    void pyuicIsGivenOnlyAFormItCanRead()
    {
        QFETCH(QString, form);
        QFETCH(bool, inherit);
        QFETCH(QString, reason);
        const QString folder = path("gate");
        QByteArray elements;
        // Every row's project lists all seven elements; only the selected one differs.
        for (const char *name : {"fifo.ui", "folder.ui", "dangling.ui", "passwd.ui", "big.ui", "link.ui", "form.ui"})
            elements += QByteArray("<uifile type=\"file\" name=\"") + name + "\"/>\n";
        // The files are made by the first row and reused by later ones, as the temporary folder
        // keeps them.
        if (!QFileInfo::exists(folder + "/form.ui")) {
            writeFile(folder + "/form.ui", "<ui/>");
            writeFile(folder + "/big.ui", QByteArray(4 * 1024 * 1024 + 1, ' '));
            QVERIFY(QDir().mkpath(folder + "/folder.ui"));
            QCOMPARE(::mkfifo(QFile::encodeName(folder + "/fifo.ui").constData(), 0644), 0);
            // Points to gone.ui, which is never created.
            QVERIFY(QFile::link(folder + "/gone.ui", folder + "/dangling.ui"));
            // An absolute link leading out of the project folder.
            QVERIFY(QFile::link("/etc/passwd", folder + "/passwd.ui"));
            // A relative link to form.ui in the same folder.
            QVERIFY(QFile::link("form.ui", folder + "/link.ui"));
        }
        QVERIFY(NbTest::openProject(folder + "/gate.pro", elements));
        CodegenTest::select("/" + form);
        // The Inherit dialog is answered only when the form is expected to run; a refused form
        // shows the Error box alone.
        compile(inherit, reason.isEmpty());
        const QList<QStringList> all = runs();
        if (reason.isEmpty()) {
            QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
            QCOMPARE(all.size(), 1);
            // Index 3 is the form argument after cwd, -p and the indent: pyuic gets the link's own
            // path.
            QCOMPARE(all.at(0).value(3), "arg=" + folder + "/" + form);
        } else {
            QVERIFY(all.isEmpty());
            QCOMPARE(m_answers.boxes.size(), 1);
            QCOMPARE(m_answers.boxes.at(0).caption, QString("Error"));
            // The reason is HTML-escaped inside the box's rich text.
            QCOMPARE(m_answers.boxes.at(0).text, "Can't&nbsp;run&nbsp;<b>pyuic</b>&nbsp;on&nbsp;the&nbsp;form&nbsp;<b>'"
                                                     + folder + "/" + form + "'</b>.<br>" + reason.toHtmlEscaped());
        }
        // Closed so the next row opens its own project.
        Project::self()->close();
    }

    // pyuic is the IDE's own helper: one that never ends is ended at its time limit,
    // for Generate and while Inherit waits for it, and the pane says so.
    void pyuicThatNeverEndsIsEndedAtItsLimit_data()
    {
        QTest::addColumn<bool>("inherit");
        QTest::newRow("Generate") << false;
        QTest::newRow("Inherit") << true;
    }

    void pyuicThatNeverEndsIsEndedAtItsLimit()
    {
        QFETCH(bool, inherit);
        const QString pid = path("never/pid");
        QFile::remove(pid);
        // The script writes its own pid, then exec keeps that pid for the sleep, so the recorded
        // pid is the process the limit must end.
        PartTest::writeScript(path("never/pyuic"), "echo $$ > '" + pid + "'\nexec sleep 120\n");
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("never/pyuic"));
        QVERIFY(NbTest::openProject(path("never/never.pro"), "<uifile type=\"file\" name=\"never.ui\"/>\n",
                                    {{"never.ui", "<ui/>"}}));
        ravo::MessageOutput::self()->clear();
        // The limit is lowered to 500 ms and restored right after the start; the pane still
        // reports 0.5 s, so the limit in force at the start is the one applied.
        const int limit = NBPart::pyuicTimeLimit();
        NBPart::setPyuicTimeLimit(500);
        CodegenTest::select("/never.ui");
        compile(inherit);
        NBPart::setPyuicTimeLimit(limit);
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));

        QTRY_VERIFY_WITH_TIMEOUT(NBPart::self()->isPyuicFinished(), 20000);
        QTRY_VERIFY(PartTest::paneLines().join('\n').contains(
            "pyuic on '" + path("never/never.ui") + "' was ended after 0.5 s without finishing."));
        const int process = PartTest::readFile(pid).trimmed().toInt();
        QVERIFY(process > 0);
        // The ended converter must be gone, reaped too, and no box is shown for it.
        QTRY_VERIFY(gone(process));
        QVERIFY(m_answers.boxes.isEmpty());
        Project::self()->close();
    }

    // The last test: it ends the IDE while pyuic runs, which ends pyuic as well, saying so.
    void pyuicStillRunningIsEndedAtQuit()
    {
        const QString pid = path("quit/pid");
        PartTest::writeScript(path("quit/pyuic"), "echo $$ > '" + pid + "'\nexec sleep 120\n");
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("quit/pyuic"));
        NBPart::self()->runPyuic(path("p/a.ui"), "/a.ui");
        // The pid file only has content once the script runs, so this waits for the start.
        QTRY_VERIFY_WITH_TIMEOUT(PartTest::readFile(pid).trimmed().toInt() > 0, 20000);
        const int process = PartTest::readFile(pid).trimmed().toInt();
        QVERIFY(!gone(process));

        // The pane outlives the part.
        ravo::MessageOutput::self()->clear();
        QStringList said;
        // The lines are read as the part is destroyed, while the pane still exists.
        connect(NBPart::self(), &QObject::destroyed, this, [&said] { said = PartTest::colouredLines(); });
        // Deleting the main window ends the IDE and takes the part with it.
        delete NbTest::mainWindow();
        QVERIFY(gone(process));
        // One line, coloured #800000, names the form whose converter was ended.
        QCOMPARE(said, QStringList("#800000 pyuic on '" + path("p/a.ui") + "' was ended as the IDE quit."));
    }
};

NB_TEST_MAIN(TestProjectRuns)
#include "tst_projectruns.moc"
