// The open project's file changed by another program (replaced, appended to, pasted
// over in the file explorer) before each of the project's writes: a save that moves
// breakpoints, Save project, close and quit. Nothing is written over that program's
// file without a question, which offers to write over it, to reload the project from
// it, or to leave it.
#include "tests/common/mainwindow.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"
#include "tests/part/projectfixture.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "base/filewritefault.h"
#include "base/filewriting.h"
#include "project/filecopyjob.h"
#include "shell/shell.h"
#include "zwwidgets/textview.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>

using ravo::Editor;
using ravo::Editors;
using ravo::Project;
using namespace ProjectTest;

namespace {

enum Answer { Overwrite = 0, Reload = 1, Leave = 2 };

const QByteArray theirs = "<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"theirs\">\n"
                          "        <pyfile name=\"theirs.py\" type=\"file\"/>\n    </project>\n</ravoproject>\n";

} // namespace

class TestProjectFileChanged : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ModalAnswers m_answers;
    QString m_project;

    QString file(const QString &name) const { return m_project + '/' + name; }

    // What the project file held after another program changed it.
    QByteArray m_onDisk;

    // Changes the project file as another program would.
    void changeFile(const QString &how)
    {
        const QString projectFile = file("demo.pro");
        if (how == "pasted in the explorer") {
            const QString other = m_dir.filePath("other/demo.pro");
            writeFile(other, theirs);
            m_answers.boxAnswers.prepend(0); // "Replace it?"
            // The explorer's copy, which asks and starts.
            const QPointer<ravo::FileCopyJob> job = ravo::FileCopyJob::copy({other}, m_project, false);
            QTRY_VERIFY_WITH_TIMEOUT(!job, 10000);
            m_answers.boxes.clear();
        } else if (how == "replaced") {
            QFile replacing(m_dir.filePath("new.pro"));
            if (!replacing.open(QIODevice::WriteOnly) || replacing.write(theirs) != theirs.size())
                qFatal("cannot write the other program's file");
            replacing.close();
            if (::rename(QFile::encodeName(replacing.fileName()).constData(),
                         QFile::encodeName(projectFile).constData())
                != 0)
                qFatal("cannot rename the other program's file");
        } else {
            QFile appended(projectFile);
            if (!appended.open(QIODevice::Append) || appended.write("<!-- another program's line -->\n") <= 0)
                qFatal("cannot append to the project file");
        }
        m_onDisk = readFile(projectFile);
        QVERIFY(m_onDisk != readFile(m_dir.filePath("before.pro")));
    }

    // The project writes its file as `how` says: whether the project says it wrote (or,
    // closing, went).
    bool writeProject(const QString &how)
    {
        if (how == "breakpoint save") {
            Editors::self()->open(file("main.py"));
            Editor *editor = Editors::self()->currentEditor();
            editor->setCursorPosition(0, 0);
            QTest::keyClick(editor->findChild<zwwidgets::TextView *>(), Qt::Key_Return);
            if (editor->breakpoints() != QList<int>{3})
                qFatal("the breakpoint did not move");
            Editors::self()->save();
            return !editor->isModified();
        }
        if (how == "Save project")
            return Project::self()->save();
        if (how == "close")
            return Project::self()->close();
        // Quit from the application's loop, which its end leaves (the quit called off,
        // the test ends it), so that no later local loop ends at once.
        QTimer::singleShot(0, [] {
            ravo::Shell::self()->exit();
            QApplication::exit(Project::self()->isOpen() ? 1 : 0);
        });
        return QApplication::exec() == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_project = m_dir.filePath("demo");
        m_answers.install();
        NbTest::mainWindow();
    }

    void init()
    {
        m_answers.clear();
        Editors::self()->closeAllUnasked();
        // A project a test left open over another program's file is closed unwritten.
        m_answers.pressDefault = true;
        loadProject(m_project, "<breakpoint line=\"2\"/>");
        QVERIFY(Project::self()->isOpen());
        m_answers.clear();
        QFile::remove(m_dir.filePath("before.pro"));
        QVERIFY(QFile::copy(file("demo.pro"), m_dir.filePath("before.pro")));
    }

    void cleanup() { Editors::self()->closeAllUnasked(); }

    void changeIsAskedAbout_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("answer");
        for (const char *change : {"replaced", "appended", "pasted in the explorer"}) {
            for (const char *write : {"breakpoint save", "Save project", "close", "quit"})
                QTest::addRow("%s, %s, left", change, write) << change << write << int(Leave);
        }
        for (const char *write : {"breakpoint save", "Save project", "close", "quit"}) {
            QTest::addRow("replaced, %s, overwritten", write) << "replaced" << write << int(Overwrite);
            QTest::addRow("replaced, %s, reloaded", write) << "replaced" << write << int(Reload);
        }
        QTest::addRow("appended, close, reloaded") << "appended" << "close" << int(Reload);
    }

    void changeIsAskedAbout()
    {
        QFETCH(QString, change);
        QFETCH(QString, write);
        QFETCH(int, answer);
        changeFile(change);
        const QByteArray onDisk = m_onDisk;
        m_answers.boxAnswers = {answer};
        const bool written = writeProject(write);

        const bool closing = write == "close" || write == "quit";
        QCOMPARE(m_answers.boxes.size(), 1);
        const Utils::MessageBoxRequest box = m_answers.boxes.first();
        QCOMPARE(box.caption, QString("Warning"));
        QCOMPARE(box.text, "The&nbsp;project&nbsp;file&nbsp;<b>'" + file("demo.pro")
                               + "'</b>&nbsp;was&nbsp;changed&nbsp;by&nbsp;another&nbsp;program&nbsp;since&nbsp;the&nbsp;"
                                 "project&nbsp;read&nbsp;or&nbsp;wrote&nbsp;it.<br>Write&nbsp;the&nbsp;project&nbsp;over&nbsp;"
                                 "it,&nbsp;or&nbsp;reload&nbsp;the&nbsp;project&nbsp;from&nbsp;it?");
        QCOMPARE(box.buttonTexts, QStringList({"&Overwrite", "&Reload",
                                               closing ? "Close &without writing" : "&Leave it"}));
        // Return and Escape write nothing.
        QCOMPARE(box.defaultButton, 2);
        QCOMPARE(box.escapeButton, 2);

        // The text's save is the editor's; the project's write is what was asked about.
        if (write != "breakpoint save")
            QCOMPARE(written, answer == Overwrite || (closing && answer == Leave));
        const QByteArray after = readFile(file("demo.pro"));
        if (answer == Overwrite) {
            QVERIFY(after.contains("<pyfile name=\"main.py\""));
            QVERIFY(!after.contains("theirs"));
            QCOMPARE(Project::self()->isOpen(), !closing);
            // The version written is the project's again: the next write asks nothing.
            if (!closing) {
                QVERIFY(Project::self()->save());
                QCOMPARE(m_answers.boxes.size(), 1);
            }
            return;
        }
        QCOMPARE(after, onDisk);
        // Reloaded, the project stays open on what the other program wrote; left, a
        // close goes on without writing and a save stays undone.
        QCOMPARE(Project::self()->isOpen(), answer == Reload || !closing);
        if (answer == Reload) {
            QCOMPARE(element("/theirs.py").isNull(), change == "appended");
            QCOMPARE(Project::self()->attribute("name"), change == "appended" ? "demo" : "theirs");
            QVERIFY(item("/"));
            // The version read is the project's: a save now writes over it unasked.
            QVERIFY(Project::self()->save());
            QCOMPARE(m_answers.boxes.size(), 1);
        } else if (!closing) {
            // Asked again at the next write, still over that program's file.
            m_answers.boxAnswers = {Leave};
            QVERIFY(!Project::self()->save());
            QCOMPARE(m_answers.boxes.size(), 2);
            QCOMPARE(readFile(file("demo.pro")), onDisk);
        }
    }

    // Another program appends to the project file while the project rewrites it in
    // place (its folder takes no new file): the question says what became of the file
    // and names the copy of its old contents.
    void changeDuringAnInPlaceWriteNamesTheKeptCopy()
    {
        // Longer than the project writes it (blanks it drops), so that the rewrite does
        // not cover the append again.
        QVERIFY(Project::self()->close());
        writeFile(file("demo.pro"), readFile(file("demo.pro")).replace("<breakpoint", QByteArray(4096, ' ') + "<breakpoint"));
        Project::self()->load(file("demo.pro"));
        QVERIFY(Project::self()->isOpen());
        const QByteArray before = readFile(file("demo.pro"));
        ravo::FileWriteFault::setHook([this, done = false](ravo::FileWriteFault::Step step) mutable {
            if (step == ravo::FileWriteFault::Open)
                return EACCES;
            // Its old contents kept, as the rewrite begins.
            if (step == ravo::FileWriteFault::Rewrite && !done) {
                done = true;
                QFile appended(file("demo.pro"));
                if (!appended.open(QIODevice::Append) || appended.write("<!-- theirs -->\n") <= 0)
                    qFatal("cannot append to the project file");
            }
            return 0;
        });
        m_answers.boxAnswers = {Leave};
        const bool saved = Project::self()->save();
        ravo::FileWriteFault::setHook({});
        QVERIFY(!saved);
        QCOMPARE(m_answers.boxes.size(), 1);
        const QString text = m_answers.boxes.first().text;
        const QString keptIn = "<br>The old contents were kept in<br>";
        const QString copy = text.section(keptIn, 1).section("<br>", 0, 0);
        QCOMPARE(text, "The&nbsp;project&nbsp;file&nbsp;<b>'" + file("demo.pro")
                           + "'</b>&nbsp;was&nbsp;changed&nbsp;by&nbsp;another&nbsp;program&nbsp;since&nbsp;the&nbsp;"
                             "project&nbsp;read&nbsp;or&nbsp;wrote&nbsp;it.<br>Another program changed the file while "
                             "it was written in place, so it may hold parts of both versions."
                           + keptIn + copy
                           + "<br>Write&nbsp;the&nbsp;project&nbsp;over&nbsp;it,&nbsp;or&nbsp;reload&nbsp;the&nbsp;"
                             "project&nbsp;from&nbsp;it?");
        QCOMPARE(readFile(copy), before);
        QVERIFY(readFile(file("demo.pro")).contains("<!-- theirs -->"));
        QDir(ravo::keptCopiesFolder()).removeRecursively();
    }

    // A file removed or renamed away by another program is made again only when the
    // user says so.
    void removedFileIsAskedAbout_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("answer");
        for (const char *write : {"Save project", "close"}) {
            QTest::addRow("%s, written", write) << write << 0;
            QTest::addRow("%s, left", write) << write << 1;
        }
    }

    void removedFileIsAskedAbout()
    {
        QFETCH(QString, write);
        QFETCH(int, answer);
        QFile::remove(file("moved.pro"));
        QVERIFY(QFile::rename(file("demo.pro"), file("moved.pro")));
        m_answers.boxAnswers = {answer};
        writeProject(write);
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.first().text,
                 "The&nbsp;project&nbsp;file&nbsp;<b>'" + file("demo.pro")
                     + "'</b>&nbsp;was&nbsp;removed&nbsp;or&nbsp;renamed&nbsp;by&nbsp;another&nbsp;program.<br>"
                       "Write&nbsp;the&nbsp;project&nbsp;there&nbsp;again?");
        QCOMPARE(m_answers.boxes.first().buttonTexts,
                 QStringList({"&Write it", write == "close" ? "Close &without writing" : "&Leave it"}));
        QCOMPARE(QFile::exists(file("demo.pro")), answer == 0);
        QVERIFY(readFile(file("moved.pro")).contains("<breakpoint line=\"2\"/>"));
    }
};

NB_TEST_MAIN(TestProjectFileChanged)
#include "tst_projectfilechanged.moc"
