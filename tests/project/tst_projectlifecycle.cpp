// Creating, loading, saving and closing projects, with their messages and signals.
#include "tests/common/peakmemory.h"
#include "tests/project/projectfixture.h"

#include "project/newprojectwizard.h"
#include "project/projectoptions.h"
#include "base/action.h"
#include "base/filewriting.h"
#include "base/filetypemanager.h"
#include "base/recentfiles.h"
#include "base/wholefileread.h"

#include <QCryptographicHash>
#include <QMenu>
#include <cerrno>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>

using ravo::Project;

namespace {
// Box texts as they are shown, with each space written as &nbsp;. Each %1 is filled with the file
// path through arg(). The tests compare them with f.boxTexts(), which puts the caption and a "|"
// in front, as in "Error|" + text. A reason may follow the text after "<br>".
const QString missingText = "Can't&nbsp;open&nbsp;project&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;reading.";
const QString brokenText = "Project&nbsp;file&nbsp;<b>'%1'</b>&nbsp;have&nbsp;wrong&nbsp;contents.";
const QString structureText = "XML&nbsp;file&nbsp;<b>'%1'</b>&nbsp;have&nbsp;wrong&nbsp;contents.";
const QString versionText =
    "The&nbsp;project&nbsp;<b>'%1'</b>&nbsp;was&nbsp;created&nbsp;by&nbsp;highter&nbsp;version&nbsp;of&nbsp;<b>Ravo</b>.";
const QString writeText = "Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;writing.";

// The attributes are pasted in raw, so callers write their own quotes and escapes. For example,
// projectText("name=\"o\"") gives the DOCTYPE line, then <ravoproject>, then <project
// name="o"></project> on one line, then the closing root. An empty argument leaves a bare
// "<project >" element with no attributes.
QByteArray projectText(const QByteArray &projectAttributes, const QByteArray &body = QByteArray())
{
    return "<!DOCTYPE ravoproject>\n<ravoproject>\n<project " + projectAttributes + ">" + body
        + "</project>\n</ravoproject>\n";
}

// Fills the wizard when it shows and presses OK.
void answerWizard(const QString &name, const QString &type, const QString &directory = QString())
{
    // The callback runs later, when the wizard shows inside create(), after this function has
    // returned. The [=] capture copies the three strings for that reason; captured references
    // would dangle by then.
    NbTest::answerNextModal([=](QWidget *modal) {
        auto *wizard = qobject_cast<NewProjectWizard *>(modal);
        QVERIFY(wizard);
        // The object name checks that the modal is the creation wizard and not some other dialog.
        QCOMPARE(wizard->objectName(), QString("Project::create"));
        wizard->lineName->setText(name);
        // An empty directory leaves the wizard's own folder in place. createWritesANewProject sets
        // that folder through /project/projectsDir.
        if (!directory.isEmpty())
            wizard->lineDirectory->setText(directory);
        // The type must match exactly one row of the list, or the QCOMPARE below stops the
        // callback before OK is pressed.
        const QList<QTreeWidgetItem *> items = wizard->typesListView->findItems(type, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        wizard->typesListView->setCurrentItem(items.first());
        wizard->buttonOk->click();
    });
}
} // namespace

// f is shared by every test function. The slots below call its setUpOnce, setUp and tearDown so
// that each test function, and each data row, starts from a fresh project state.
class TestProjectLifecycle : public QObject
{
    Q_OBJECT
    ProjectFixture f;

private Q_SLOTS:
    void initTestCase() { f.setUpOnce(); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // Save, close and options are enabled only while a project is open; create and open are
    // enabled either way. The test walks from no project, to an open one, and back to none.
    void commandsFollowTheProject()
    {
        for (const char *key : {"Project/save", "Project/close", "Project/options"})
            QVERIFY(!ravo::Action::find(key)->isEnabled());
        for (const char *key : {"Project/create", "Project/toolbar/create", "Project/open"})
            QVERIFY(ravo::Action::find(key)->isEnabled());
        f.loadProject("");
        for (const char *key : {"Project/save", "Project/close", "Project/options"})
            QVERIFY(ravo::Action::find(key)->isEnabled());
        QVERIFY(f.project->close());
        QVERIFY(!ravo::Action::find("Project/save")->isEnabled());
    }

    // Each row names a project type as it appears in the wizard. The designer column holds the
    // expected designer arguments: the wizard flag and the .ui file name. An empty list means the
    // designer must not be asked to run.
    void createWritesANewProject_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("designer");
        QTest::newRow("empty") << "Empty" << QStringList();
        QTest::newRow("console") << "Console App" << QStringList();
        QTest::newRow("dialog") << "Qt Dialog App" << QStringList({"-DialogWizard", "dialog.ui"});
        QTest::newRow("application") << "Qt Application" << QStringList({"-MainWindowWizard", "mainwindow.ui"});
    }

    void createWritesANewProject()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, designer);
        // The configured folder holds the new project's folder.
        ravo::Settings::writeEntry("/project/projectsDir", f.dir->path());
        // The spies are made before create() so that they count the whole create, including the
        // load that ends it.
        QSignalSpy designerRuns(f.project, &Project::runDesignerRequested);
        QSignalSpy closed(f.project, &Project::closed);
        QSignalSpy changed(f.project, &Project::projectChanged);
        answerWizard("My App", type);
        f.project->create();

        // The name "My App" turns into "my_app" for both the folder and the file, inside the
        // configured projects folder.
        const QString file = f.path("my_app/my_app.pro");
        QCOMPARE(f.project->projectFile(), file);
        // Every row compares with the same reference file, so the written .pro does not depend on
        // the chosen type.
        QCOMPARE(f.read(file), f.read(NbTest::sourceDir() + "/tests/project/data/newproject.pro"));
        // The load at the end closes the project it has just written.
        QCOMPARE(closed.size(), 1);
        // projectChanged fires twice during one create.
        QCOMPARE(changed.size(), 2);
        if (designer.isEmpty()) {
            QCOMPARE(designerRuns.size(), 0);
        } else {
            QCOMPARE(designerRuns.size(), 1);
            // The first argument of the one emission is a string list. It holds the wizard flag,
            // then the .ui path inside the new project's folder, for example {"-DialogWizard",
            // "<dir>/my_app/dialog.ui"}.
            QCOMPARE(designerRuns.first().first().toStringList(),
                     QStringList({designer.first(), f.path("my_app/") + designer.last()}));
        }
        // value(0) gives an empty string on an empty list, so a missing entry fails the compare
        // instead of reading out of range.
        QCOMPARE(ravo::RecentFiles::self()->recentProjects().value(0), file);
        QCOMPARE(f.project->view()->topLevelItem(0)->text(0), QString("My App"));
        // No message box may appear on the way.
        QVERIFY(f.modal.boxes.isEmpty());
    }

    void createJoinsFolderAndFileWithOneSeparator()
    {
        // The folder is given without a trailing "/". createAsksBeforeReplacingAFile passes "old/"
        // with one. Both must end up as folder + "/" + name + ".pro".
        answerWizard("x", "Empty", f.path("no/slash"));
        f.project->create();
        QCOMPARE(f.project->projectFile(), f.path("no/slash/x.pro"));
    }

    void createAsksBeforeReplacingAFile_data()
    {
        // answer is the index of the button pressed in the warning box, and -1 means the box was
        // closed without a button. Only 0 goes on to replace the file.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("closed") << -1 << false;
        QTest::newRow("cancel") << 1 << false;
        QTest::newRow("replace") << 0 << true;
    }

    void createAsksBeforeReplacingAFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        const QString file = f.write("old/x.pro", "keep me");
        // The first box that shows gets answer. The one expected box is the warning about the
        // existing file.
        f.modal.boxAnswers = {answer};
        answerWizard("x", "Empty", f.path("old/"));
        f.project->create();
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().caption, QString("Warning"));
        QVERIFY(f.modal.boxes.first().text.contains(file));
        QCOMPARE(f.project->isOpen(), replaced);
        // The old bytes stay exactly when nothing was replaced.
        QCOMPARE(f.read(file) == "keep me", !replaced);
    }

    void cancelledWizardLeavesNoTrace()
    {
        // A project is loaded first, so the test can show that a rejected wizard neither closes
        // nor replaces it.
        f.loadProject("");
        QSignalSpy closed(f.project, &Project::closed);
        // Reject ends the wizard as Cancel does. create() must then leave the open project and
        // emit no closed.
        NbTest::answerNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        f.project->create();
        QVERIFY(f.project->isOpen());
        QCOMPARE(closed.size(), 0);
    }

    // Only the missing file keeps the open project. Each parse failure closes it, after it has
    // been written, and shows the text given for its row.
    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepsOpenProject");
        QTest::newRow("missing file") << QByteArray() << missingText << true;
        QTest::newRow("broken XML") << QByteArray("<ravoproject><project>") << brokenText << false;
        QTest::newRow("empty root") << QByteArray("<ravoproject/>") << structureText << false;
        QTest::newRow("another root") << QByteArray("<html><project name=\"x\"/></html>") << structureText << false;
        QTest::newRow("another first element")
            << QByteArray("<ravoproject><folder name=\"x\"/></ravoproject>") << structureText << false;
    }

    void loadFailures()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, text);
        QFETCH(bool, keepsOpenProject);
        // The open project holds one pyfile, so the test can later find "a.py" in its file and
        // tell that the project was written.
        const QString open = f.loadProject("<pyfile name=\"a.py\" type=\"file\"/>");
        QSignalSpy closed(f.project, &Project::closed);
        // The spy on closed is made after the first load, so it counts only closes caused by the
        // bad file.
        const QString bad = contents.isEmpty() ? f.path("none.pro") : f.write("bad.pro", contents);
        f.project->load(bad);

        // Each failure shows exactly one box, with the path filled into the expected text.
        QCOMPARE(f.boxTexts(), "Error|" + text.arg(bad));
        QCOMPARE(f.project->isOpen(), keepsOpenProject);
        QCOMPARE(closed.size(), keepsOpenProject ? 0 : 1);
        if (keepsOpenProject) {
            QCOMPARE(f.project->projectFile(), open);
        } else {
            // A closed project has no project node left in memory.
            QVERIFY(f.project->projectNode().isNull());
            // The open project was written before it went.
            QVERIFY(f.read(open).contains("a.py"));
        }
    }

    // Project files a user may be sent, each read in a bound of memory or refused with
    // the reason; a refused file stays as it was and leaves no trace in the settings.
    // The file is `head`, `count` times `piece`, and `tail`.
    void hostileFilesAreBounded_data()
    {
        // The pieces are written one by one to the file, so even the 200 MiB row never exists as
        // one array in the test.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("reason");
        // name leaves the project's name attribute open. The repeated pieces fill its value, and
        // end closes it along with the document.
        const QByteArray type = "<!DOCTYPE ravoproject>\n";
        const QByteArray name = "<ravoproject>\n<project version=\"8.0\" name=\"";
        const QByteArray end = "\"/>\n</ravoproject>\n";
        const QByteArray letters(4000, 'A');
        const QString entities = "Line 1 declares entities, which no project file does.";
        QTest::newRow("flat expansion") << "<!DOCTYPE ravoproject [<!ENTITY a \"" + letters + "\">]>\n" + name
                                        << QByteArray("&a;") << 25000 << end << entities;
        // a0 is 10 bytes, and each later entity is ten references to the one before. So one &a9;
        // stands for 10^10 bytes.
        QByteArray nested = "<!DOCTYPE ravoproject [<!ENTITY a0 \"AAAAAAAAAA\">";
        for (int i = 1; i < 10; ++i)
            nested += "<!ENTITY a" + QByteArray::number(i) + " \""
                + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
        QTest::newRow("nested expansion") << nested + "]>\n" + name << QByteArray("&a9;") << 1 << end << entities;
        // The parameter entity p declares a when %p; is read. The 25000 &a; references then expand
        // as in the flat row.
        QTest::newRow("parameter entity")
            << "<!DOCTYPE ravoproject [<!ENTITY % p \"<!ENTITY a '" + letters + "'>\"> %p;]>\n" + name
            << QByteArray("&a;") << 25000 << end << entities;
        QTest::newRow("attribute defaults")
            << "<!DOCTYPE ravoproject [<!ATTLIST pyfile url CDATA \"/" + letters
                   + "\">]>\n<ravoproject>\n<project version=\"8.0\" name=\"p\">\n"
            << QByteArray("<pyfile name=\"a.py\" type=\"file\"/>") << 25000 << QByteArray("</project></ravoproject>\n")
            << "Line 4 holds an element given an attribute by the document type, which no project file does.";
        QTest::newRow("200 MB name")
            << type + name << QByteArray(1024 * 1024, 'A') << 200 << end
            << "Line 3 starts a tag, text or comment longer than 1048576 bytes, which no project file holds.";
        QTest::newRow("5000-byte url")
            << type + name + "p\">\n<pyfile name=\"a.py\" type=\"file\" url=\"/" << QByteArray("a") << 4999
            << QByteArray("\"/></project></ravoproject>\n")
            << "Line 4 holds a url of 5000 bytes, longer than a path can be (4096 bytes).";
        // The 2048 two-byte pieces make 4096 bytes. The "A" in the tail brings the name to 4097
        // bytes, one over the limit.
        QTest::newRow("4097-byte name") << type + name << QByteArray("\xc3\xa9") << 2048 << "A" + end
                                        << "Line 3 holds a name of 4097 bytes, longer than a path can be (4096 bytes).";
        // Once crashed the close: each walk over the document recursed 20,000 deep.
        QTest::newRow("nested 20,000 deep")
            << type + "<ravoproject>\n<project version=\"8.0\" name=\"p\">\n" << QByteArray("<folder name=\"f\">")
            << 20000 << QByteArray("</folder>").repeated(20000) + "</project></ravoproject>\n"
            << "Line 4 nests elements more than 2048 deep, deeper than a path can be.";
        // Once took over five minutes to close: the writer walked an element's
        // attributes by index, from the first each time.
        QByteArray attributes;
        // All 100,000 attributes sit in the head on one pyfile. count is 0, so the file is just
        // head and tail.
        for (int i = 0; i < 100000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("100,000 attributes")
            << type + "<ravoproject>\n<project version=\"8.0\" name=\"p\">\n<pyfile name=\"a.py\"" + attributes
            << QByteArray() << 0 << QByteArray("/></project></ravoproject>\n")
            << "Line 4 holds an element of more than 64 attributes, which no project file does.";
        // "/" and 4096 letters make a target of 4097 bytes.
        QTest::newRow("4097-byte target")
            << type + name + "p\" target=\"/" << QByteArray("t") << 4096 << end
            << "Line 3 holds a target of 4097 bytes, longer than a path can be (4096 bytes).";
        // As the project writes them (the tree marks the project open), so that the
        // close writes the same bytes.
        QTest::newRow("4096-byte name") << type + "<ravoproject>\n    <project version=\"8.0\" name=\""
                                        << QByteArray("\xc3\xa9") << 2048 << QByteArray("\" open=\"1\"/>\n</ravoproject>\n")
                                        << QString();
        // Breakpoint lines that are not numbers, are empty, negative, too large for an int, or
        // fractional. The file still loads without a box, and the close must write these bytes
        // back unchanged.
        QTest::newRow("breakpoint lines that are no lines")
            << type + "<ravoproject>\n    <project version=\"8.0\" name=\"p\" open=\"1\">\n        <pyfile name=\"a.py\" type=\"file\">\n"
            << QByteArray() << 0
            << QByteArray("            <breakpoint line=\"abc\"/>\n            <breakpoint line=\"\"/>\n"
                          "            <breakpoint line=\"-1\"/>\n            <breakpoint line=\"99999999999\"/>\n"
                          "            <breakpoint line=\"1.5\"/>\n"
                          "        </pyfile>\n    </project>\n</ravoproject>\n")
            << QString();
    }

    void hostileFilesAreBounded()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        QFETCH(int, count);
        QFETCH(QByteArray, tail);
        QFETCH(QString, reason);
        const QString file = f.path("h/h.pro");
        QDir().mkpath(f.path("h"));
        {
            // The QFile is scoped so that it closes, and its writes reach the disk, before the
            // load reads the file.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(head), head.size());
            for (int i = 0; i < count; ++i)
                QCOMPARE(out.write(piece), piece.size());
            QCOMPARE(out.write(tail), tail.size());
        }
        // The SHA-256 of the file's bytes, or an empty array if it cannot be read. Comparing two
        // digests shows whether the file changed at all.
        const auto digest = [&file] {
            QFile in(file);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            return in.open(QIODevice::ReadOnly) && hash.addData(&in) ? hash.result() : QByteArray();
        };
        const QByteArray before = digest();

        // PeakMemory is created right before the load, so the growth checked below belongs to that
        // load.
        PeakMemory memory;
        f.project->load(file);
        // Ten times the file's size was once 10 GB for one of 754 KB.
        const qint64 bound = 64 * 1024 * 1024;
        QVERIFY2(memory.growth() < bound, qPrintable(QString::number(memory.growth())));
        if (reason.isEmpty()) {
            // An accepted file shows no box, opens, and becomes the first recent project.
            QCOMPARE(f.boxTexts(), QString());
            QVERIFY(f.project->isOpen());
            QCOMPARE(ravo::RecentFiles::self()->recentProjects().value(0), file);
        } else {
            // A refusal puts the reason after the general broken-file text. The project ends up
            // closed, and the path never reaches the recent list.
            QCOMPARE(f.boxTexts(), "Error|" + brokenText.arg(file) + "<br>" + reason);
            QVERIFY(!f.project->isOpen());
            QVERIFY(!ravo::RecentFiles::self()->recentProjects().contains(file));
        }
        // Quitting writes the open project and the settings.
        delete f.shell;
        f.shell = nullptr;
        // Deleting the shell writes the project and the settings. A refused file must be
        // untouched, and an accepted one must be written back byte for byte.
        QCOMPARE(digest(), before);
        QFile settings(ravo::Settings::self()->fileName());
        // Under 64 KiB shows that no huge name, path or target from the file reached the settings.
        QVERIFY2(settings.size() < 64 * 1024, qPrintable(QString::number(settings.size())));
        // A new shell is made and f.project is fetched again, because the old pointer belonged to
        // the deleted shell and tearDown uses both.
        f.shell = new ravo::Shell(nullptr, "ravo::Shell");
        f.project = Project::self();
    }

    // Another program rewrites the project file in place while File > Open reads it:
    // the file is read again and taken whole in the version it holds then, checked as
    // it is parsed (one with entities declared is refused); one that changes during
    // every read is not taken at all. Never half of one version and half of the other.
    void fileRewrittenDuringItsReadIsNeverTakenTorn_data()
    {
        QTest::addColumn<QByteArray>("rewritten");
        QTest::addColumn<int>("rewrites");
        QTest::addColumn<QString>("box");
        // Version a is replaced by b partway through the first read. The load reads the file again
        // and must hold only b.
        QTest::newRow("once, another version") << QByteArray("b") << 1 << QString();
        // The rewrite brings in a version that declares entities. The second read refuses it with
        // the entity reason.
        QTest::newRow("once, entities declared")
            << QByteArray("e") << 1 << brokenText + "<br>Line 1 declares entities, which no project file does.";
        // With up to 1000 rewrites, every read is disturbed. The load gives up with the
        // missing-file text and the reason that the file kept changing.
        QTest::newRow("at every read")
            << QByteArray("b") << 1000 << missingText + "<br>It kept changing while it was read.";
    }

    void fileRewrittenDuringItsReadIsNeverTakenTorn()
    {
        QFETCH(QByteArray, rewritten);
        QFETCH(int, rewrites);
        QFETCH(QString, box);
        // Over a megabyte, read in more than one piece, its elements on either side of
        // the first piece's end.
        const auto version = [](const QByteArray &letter) {
            // 2000 pyfile lines, with a 300 KiB comment after entries 0, 500, 1000 and 1500. Those
            // four comments alone are 1,228,800 bytes, more than the 1,048,576 bytes at which the
            // hook acts.
            QByteArray body;
            for (int i = 0; i < 2000; ++i) {
                body += "<pyfile name=\"" + letter + QByteArray::number(i) + ".py\" type=\"file\"/>\n";
                if (i % 500 == 0)
                    body += "<!--" + QByteArray(300 * 1024, ' ') + "-->\n";
            }
            QByteArray text = projectText("version=\"8.0\" name=\"" + letter + "\"", body);
            // Only the "e" version gets an entity declaration in its DOCTYPE, which makes the file
            // one that is refused.
            if (letter == "e")
                text.replace("<!DOCTYPE ravoproject>", "<!DOCTYPE ravoproject [<!ENTITY x \"x\">]>");
            return text;
        };
        // The file starts as version a, named "a", with files a0.py to a1999.py.
        const QString file = f.write("t/t.pro", version("a"));
        const QByteArray other = version(rewritten);
        int done = 0;
        // The hook receives the bytes read so far. It acts only at exactly 1 << 20 bytes, the end
        // of the first piece. It stops once done reaches rewrites, so one rewrite happens per row,
        // or one per read in the last row.
        ravo::FileReadPause::setHook([&](qint64 bytesRead) {
            if (bytesRead != 1 << 20 || done == rewrites)
                return;
            ++done;
            QFile out(file);
            // The file is opened ReadWrite and truncated, not replaced, so the rewrite lands in
            // the same file the load is reading. qFatal stops the run if the rewrite itself fails.
            if (!out.open(QIODevice::ReadWrite) || !out.resize(0) || out.write(other) != other.size())
                qFatal("cannot rewrite the project file");
        });
        f.project->load(file);
        // The hook is cleared at once, so later reads in this run are not paused.
        ravo::FileReadPause::setHook({});
        QCOMPARE(f.boxTexts(), box.isEmpty() ? QString() : "Error|" + box.arg(file));
        // The project opens exactly when no box is expected.
        QCOMPARE(f.project->isOpen(), box.isEmpty());
        if (!box.isEmpty())
            return;
        const QStringList files = f.project->files();
        QCOMPARE(files.size(), 2000);
        // All 2000 paths end in b<number>.py, so no entry of version a was mixed in.
        QCOMPARE(files.filter(QRegularExpression("/b\\d+\\.py$")).size(), 2000);
        // The name attribute comes from the same version as the files.
        QCOMPARE(f.project->attribute("name"), QString("b"));
    }

    void versionWarning_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("warns");
        // A warning shows only for versions of 9.0 and above. Older, whole-number, missing and
        // non-numeric versions load without one.
        QTest::newRow("9.5") << QByteArray("version=\"9.5\"") << true;
        QTest::newRow("9.0") << QByteArray("version=\"9.0\"") << true;
        QTest::newRow("8.9") << QByteArray("version=\"8.9\"") << false;
        QTest::newRow("8") << QByteArray("version=\"8\"") << false;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a number") << QByteArray("version=\"new\"") << false;
    }

    void versionWarning()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, warns);
        // In the "missing" row, the attributes start with a space, which XML allows.
        const QString file = f.write("v/v.pro", projectText(version + " name=\"v\""));
        QSignalSpy loaded(f.project, &Project::loaded);
        f.project->load(file);
        QCOMPARE(f.boxTexts(), warns ? "Warning|" + versionText.arg(file) : QString());
        QVERIFY(f.project->isOpen());
        // loaded fires once even when the warning shows, so the warning does not stop the load.
        QCOMPARE(loaded.size(), 1);
    }

    void loadSignalsAndRecentProjects()
    {
        const QString file = f.write("s/s.pro", projectText("version=\"8.0\" name=\"Sig\""));
        QStringList order;
        // The three connections are tied to context, so they go away when context goes at the end
        // of the test and never touch order after it is gone.
        QObject context;
        QObject::connect(f.project, &Project::message, &context, [&order](const QString &text) { order << text; });
        QObject::connect(f.project, &Project::enabled, &context, [&order](bool on) { order << (on ? "on" : "off"); });
        QObject::connect(f.project, &Project::loaded, &context, [&order] { order << "loaded"; });
        f.project->load(file);
        // The status message comes first, then enabled(true), and loaded comes last.
        QCOMPARE(order, QStringList({"Project file loaded.", "on", "loaded"}));
        QCOMPARE(ravo::RecentFiles::self()->recentProjects().value(0), file);
        QCOMPARE(ravo::RecentFiles::self()->recentProjectNames().value(0), QString("Sig"));
        // A load checks the dock's action and expands the project's top item.
        QVERIFY(ravo::Action::find("leftDock/project")->isChecked());
        QVERIFY(f.project->view()->topLevelItem(0)->isExpanded());
        // The project element is marked open in memory.
        QCOMPARE(f.project->projectNode().toElement().attribute("open"), QString("1"));
    }

    // The file keeps breakpoints, the target and the project's own "open"; the open
    // state of the rest and the outline elements stay in memory.
    void saveRoundTrip()
    {
        // The folder and the pyfile carry open states, and the pyclass is an outline element. The
        // expected file below drops all three and keeps only the breakpoint.
        const QString file = f.loadProject("<folder name=\"src\" open=\"1\"><pyfile name=\"a.py\" type=\"file\" open=\"0\">"
                                           "<breakpoint line=\"4\"/><pyclass name=\"A\" type=\"temp\" line=\"000001\"/>"
                                           "</pyfile></folder>");
        f.project->setAttribute("target", "/src/a.py");
        QSignalSpy saved(f.project, &Project::saved);
        QSignalSpy messages(f.project, &Project::message);
        QVERIFY(f.project->save());
        QCOMPARE(saved.size(), 1);
        // The first message emitted by save() names the file being written.
        QCOMPARE(messages.first().first().toString(), "Saving project file: " + file);
        // The output uses four-space indents. The project's attributes appear in the order
        // version, name, target, open.
        QCOMPARE(f.read(file), QByteArray("<!DOCTYPE ravoproject>\n<ravoproject>\n"
                                          "    <project version=\"8.0\" name=\"p\" target=\"/src/a.py\" open=\"1\">\n"
                                          "        <folder name=\"src\">\n"
                                          "            <pyfile name=\"a.py\" type=\"file\">\n"
                                          "                <breakpoint line=\"4\"/>\n"
                                          "            </pyfile>\n"
                                          "        </folder>\n"
                                          "    </project>\n</ravoproject>\n"));
        // What was written reads back to the same file.
        QVERIFY(f.project->close());
        // Loading the written file and saving it again must keep the target and the breakpoint.
        f.project->load(file);
        QVERIFY(f.project->save());
        QVERIFY(f.read(file).contains("target=\"/src/a.py\""));
        // nodeForPath finds the pyfile by its project path, and the breakpoint is its first child.
        QCOMPARE(f.project->nodeForPath("/src/a.py").firstChild().toElement().attribute("line"), QString("4"));
    }

    void nameWithMarkupStaysUnchanged()
    {
        // The file holds escaped markup in the name. Loading gives the plain characters both in
        // the attribute and in the tree's text.
        const QString file = f.write("m/m.pro", projectText("version=\"8.0\" name=\"a &amp; &lt;b&gt; &quot;c&quot;\""));
        f.project->load(file);
        QCOMPARE(f.project->attribute("name"), QString("a & <b> \"c\""));
        QCOMPARE(f.project->view()->topLevelItem(0)->text(0), QString("a & <b> \"c\""));
        // Saving escapes the name again, so the next load reads the same name.
        QVERIFY(f.project->save());
        f.project->close();
        f.project->load(file);
        QCOMPARE(f.project->attribute("name"), QString("a & <b> \"c\""));
    }

    void failedSaveSaysSo()
    {
        f.loadProject("");
        QSignalSpy saved(f.project, &Project::saved);
        // The folder does not exist, so save(target) cannot open the file.
        const QString target = f.path("missing/folder/x.pro");
        QVERIFY(!f.project->save(target));
        // The reason after "<br>" is the system's text for the error number, here the one for a
        // missing folder.
        QCOMPARE(f.boxTexts(), "Error|" + writeText.arg(target) + "<br>No such file or directory");
        QCOMPARE(saved.size(), 0);
        // A failed save leaves the project open and emits no saved.
        QVERIFY(f.project->isOpen());
    }

    // A disk that fills up while the project is written: the old file stays whole and
    // the box says why.
    void fullDiskKeepsTheProjectFile()
    {
        const QString file = f.loadProject("");
        QFile onDisk(file);
        QVERIFY(onDisk.open(QIODevice::ReadOnly));
        // The bytes before the save, kept for comparison after the failed write.
        const QByteArray before = onDisk.readAll();
        onDisk.close();
        // The hook returns an errno for each write step, and 0 means the step goes on. ENOSPC is
        // injected only at the Write step.
        ravo::FileWriteFault::setHook(
            [](ravo::FileWriteFault::Step step) { return step == ravo::FileWriteFault::Write ? ENOSPC : 0; });
        const bool written = f.project->save();
        // The hook is cleared right after save(), so tearDown and later tests write normally.
        ravo::FileWriteFault::setHook({});
        QVERIFY(!written);
        QCOMPARE(f.boxTexts(), "Error|" + writeText.arg(file) + "<br>No space left on device");
        QVERIFY(onDisk.open(QIODevice::ReadOnly));
        // The file on disk still holds the earlier bytes.
        QCOMPARE(onDisk.readAll(), before);
    }

    // A project that cannot be written is closed only when the user says so.
    void failedSaveOnCloseAsks_data()
    {
        // answer is the button index in the box shown when writing fails on close, and -1 means
        // the box was dismissed. Only 0 closes.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("box closed") << -1 << false;
        QTest::newRow("keep it open") << 1 << false;
        QTest::newRow("close without saving") << 0 << true;
    }

    void failedSaveOnCloseAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        // The project lives in gone/. Removing that folder makes every write of the project fail.
        const QString file = f.loadProject("", "gone/p.pro");
        QVERIFY(QDir(f.path("gone")).removeRecursively());
        f.modal.boxAnswers = {answer};
        QCOMPARE(f.project->close(), closes);
        QCOMPARE(f.modal.boxes.size(), 1);
        // startsWith is used because the system's reason follows the write text.
        QVERIFY(f.modal.boxes.first().text.startsWith(writeText.arg(file)));
        QCOMPARE(f.project->isOpen(), !closes);

        // Loading another project does not drop the unsaved one either.
        if (!closes) {
            const QString other = f.write("o/o.pro", projectText("name=\"o\""));
            // Answering 1 at the same box during load() keeps the unsaved project, so the other
            // file is not loaded.
            f.modal.boxAnswers = {1};
            f.project->load(other);
            QCOMPARE(f.project->projectFile(), file);
        }
    }

    void closeWritesAndListsRecentProjects()
    {
        // Twelve recent projects, /r0.pro to /r11.pro, are added in order, so r0 is the oldest.
        for (int i = 0; i < 12; ++i)
            ravo::RecentFiles::self()->addRecentProject("/r" + QString::number(i) + ".pro", "r" + QString::number(i));
        const QString file = f.loadProject("");
        // Removed by another program, it is written again when the user says so.
        QFile::remove(file);
        QSignalSpy closed(f.project, &Project::closed);
        // Answer 0 at the warning writes the project to its old path again.
        f.modal.boxAnswers = {0};
        QVERIFY(f.project->close());
        QCOMPARE(f.boxTexts(), "Warning|The&nbsp;project&nbsp;file&nbsp;<b>'" + file
                                   + "'</b>&nbsp;was&nbsp;removed&nbsp;or&nbsp;renamed&nbsp;by&nbsp;another&nbsp;"
                                     "program.<br>Write&nbsp;the&nbsp;project&nbsp;there&nbsp;again?");
        // The file was written again before the close finished.
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(closed.size(), 1);
        QVERIFY(!f.project->isOpen());
        ravo::DomListView *view = f.project->view();
        // With no project open, the view lists recent projects, ten at most. There are 13 known
        // projects, the twelve and p, so three are left out: the three added first.
        QCOMPARE(view->topLevelItemCount(), 10);
        QStringList names;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            names << view->topLevelItem(i)->text(0);
        // The project just closed leads the list; the nine after it follow by name.
        QVERIFY(names.contains("p"));
        QVERIFY(!names.contains("r0"));
        QVERIFY(!names.contains("r1"));
        QVERIFY(!names.contains("r2"));
    }

    void reloadingTheOpenProjectWritesItFirst()
    {
        const QString file = f.loadProject("");
        // The target is changed only in memory before the same file is loaded again.
        f.project->setAttribute("target", "/t.py");
        f.project->load(file);
        QVERIFY(f.project->isOpen());
        // The target survives because the open project is written before the file is read again.
        QCOMPARE(f.project->attribute("target"), QString("/t.py"));
    }

    void exitWritesTheProject()
    {
        const QString file = f.loadProject("");
        f.project->setAttribute("target", "/late.py");
        // Deleting the shell is the exit, and it writes the target set just above.
        delete f.shell;
        f.shell = nullptr;
        QVERIFY(f.read(file).contains("target=\"/late.py\""));
        f.shell = new ravo::Shell(nullptr, "ravo::Shell");
        f.project = Project::self();
    }

    void loadDialog()
    {
        QCOMPARE(f.project->isOpen(), false);
        // load() without a path asks for a file. The recorded request shows the caption, the
        // filter, and the home folder, used when no project was opened before.
        f.project->load();
        QCOMPARE(f.modal.dialogs.size(), 1);
        QCOMPARE(f.modal.dialogs.first().kind, Utils::FileDialogRequest::OpenFile);
        QCOMPARE(f.modal.dialogs.first().caption, QString("Load project..."));
        QCOMPARE(f.modal.dialogs.first().filter, QString("Ravo project files (*.pro);;All files (*)"));
        QCOMPARE(f.modal.dialogs.first().folder, QDir::homePath());

        const QString file = f.write("d/d.pro", projectText("name=\"d\""));
        // The queued answer chooses file, so triggering the open action loads it.
        f.modal.dialogAnswers.append({{file}, QString()});
        ravo::Action::find("Project/open")->trigger();
        QCOMPARE(f.project->projectFile(), file);
        f.project->load();
        // Once a project has been loaded, the dialog starts in that project's folder.
        QCOMPARE(f.modal.dialogs.last().folder, f.path("d"));
    }

    // Every road that opens a ".pro" file through the file kinds loads it as the project.
    void projectFilesOpenAsTheProject()
    {
        const QString file = f.write("k/k.pro", projectText("name=\"k\""));
        // Opening through the file types must go through the project load, so the .pro becomes the
        // project file.
        ravo::FileTypeManager::open(file);
        QCOMPARE(f.project->projectFile(), file);
    }

    void recentProjectSubMenu()
    {
        const QString file = f.write("r/r.pro", projectText("name=\"r\""));
        f.project->load(file);
        // Closing the project puts it on the recent list that the submenu shows.
        QVERIFY(f.project->close());

        QMenu *recent = ravo::RecentFiles::self()->recentProjectsMenu();
        QMenu *projectMenu = nullptr;
        for (QAction *entry : f.shell->menuBar()->actions()) {
            // The Project menu is found by its text, mnemonic included.
            if (entry->text() == "&Project")
                projectMenu = entry->menu();
        }
        QVERIFY(projectMenu);
        const QList<QAction *> entries = projectMenu->actions();
        const qsizetype open = entries.indexOf(ravo::Action::find("Project/open"));
        QVERIFY(open >= 0);
        // The recent projects submenu follows the open action directly.
        QCOMPARE(entries.value(open + 1), recent->menuAction());

        // The submenu is filled when it is about to show. Only r.pro was loaded in this test, so
        // it holds one entry.
        Q_EMIT recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 1);
        // Triggering the entry loads that project again.
        recent->actions().first()->trigger();
        QCOMPARE(f.project->projectFile(), file);
    }

    // A target chosen in the options stays even when the dialog is cancelled; the name
    // changes only on OK.
    void optionsDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }

    void optionsDialog()
    {
        QFETCH(bool, accept);
        const QString file = f.loadProject("");
        // The target set before the dialog opens shows that the dialog displays the current value.
        f.project->setAttribute("target", "/old.py");
        // The test stands in for the integration part, which chooses the target.
        QObject::disconnect(f.project, &Project::targetSelectionRequested, nullptr, nullptr);
        QObject::connect(f.project, &Project::targetSelectionRequested, f.project,
                         [this] { f.project->setAttribute("target", "/new.py"); });
        QSignalSpy changed(f.project, &Project::projectChanged);
        NbTest::answerNextModal([accept](QWidget *modal) {
            auto *dialog = qobject_cast<ProjectOptions *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->eNewName->text(), QString("p"));
            QCOMPARE(dialog->eTarget->text(), QString("/old.py"));
            // The target field is read-only. It changes only through the select button, which
            // emits targetSelectionRequested.
            QVERIFY(dialog->eTarget->isReadOnly());
            dialog->eNewName->setText("renamed");
            dialog->toolSelectTarget->click();
            QCOMPARE(dialog->eTarget->text(), QString("/new.py"));
            // The choice between OK and Cancel is the row's accept value, captured by value in the
            // callback.
            accept ? dialog->accept() : dialog->reject();
        });
        // Another project is put first in the recent list. The checks below then show that
        // options() puts this project back at the head, under its current name.
        ravo::RecentFiles::self()->addRecentProject("/other.pro", "other");
        f.project->options();
        QCOMPARE(f.project->attribute("target"), QString("/new.py"));
        QCOMPARE(f.project->attribute("name"), QString(accept ? "renamed" : "p"));
        QCOMPARE(f.project->view()->topLevelItem(0)->text(0), QString(accept ? "renamed" : "p"));
        // One projectChanged in both rows: the new target alone counts as a change even when the
        // dialog is cancelled.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(ravo::RecentFiles::self()->recentProjects().value(0), file);
        QCOMPARE(ravo::RecentFiles::self()->recentProjectNames().value(0), QString(accept ? "renamed" : "p"));
    }
};

NB_TEST_MAIN(TestProjectLifecycle)
#include "tst_projectlifecycle.moc"
