// Where the generators put what they write: the folder the project tree shows as
// current, and the project's element for a file only once the file is written.
#include "tests/common/mainwindow.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/codegenfixture.h"
#include "tests/part/partfixture.h"

#include "base/filewritefault.h"
#include "base/settings.h"
#include "part/nbpart.h"
#include "part/subclassingdialog.h"
#include "project/project.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>

using ravo::NBPart;
using ravo::Project;
using ravo::Settings;

namespace {
// The paths below `folder`, folders and files, relative to it.
QStringList entriesBelow(const QString &folder)
{
    // Collects every entry under the folder, so a comparison before and after a row catches any
    // file or folder a failed generator left behind.
    QStringList found;
    // Hidden and system entries are included, so nothing written under the project escapes the
    // comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next().mid(folder.size()));
    // Sorting makes the list independent of the order the iterator walks the disk.
    found.sort();
    return found;
}
} // namespace

// One temporary folder, one recorder of message boxes and one project path serve every row; each
// row rebuilds the project folder inside them.
class TestGeneratedPlaces : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ModalAnswers m_answers;
    QString m_project;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Runs once before any row; the main window is created only after the converter path and the
    // box answers are in place.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_project = path("places");
        qputenv("NB_RECORD", path("record.txt").toLocal8Bit());
        // The stand-in converter writes a form's module as pyuic would; the refusing one
        // complains and writes nothing.
        const QString module = NbTest::sourceDir() + "/tests/part/data/codegen/dialog_module.py";
        // The working converter copies the fixture module to its fifth argument, the output path,
        // as the script assumes.
        PartTest::writeScript(path("pyuic"), "cp '" + module + "' \"$5\"\n");
        // The refusing converter names its third argument in its complaint and exits with 1,
        // writing no module.
        PartTest::writeScript(path("refusing-pyuic"), "echo \"pyuic: $3: the form cannot be read\" >&2\nexit 1\n");
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
        // Installed before the main window exists, so every box from then on is answered and
        // recorded rather than left waiting.
        m_answers.install();
        NbTest::mainWindow();
    }

    // Clears any write fault after a row, even one that failed before clearing it itself, so the
    // next row writes normally.
    void cleanup() { ravo::FileWriteFault::setHook({}); }

    // Add Class into each kind of current element, Inherit and the form compiler: the
    // file lands in the folder the element stands for (a file's own folder), and the
    // project lists it there; or a box (the pane, for pyuic) says why, and the project
    // and the folders on disk are as they were.
    void filesLandInTheFolderShown_data()
    {
        QTest::addColumn<QString>("generator"); // addClass, inherit or compile
        QTest::addColumn<QString>("current");   // the element current in the tree
        QTest::addColumn<QString>("typed");     // the file typed in the dialog
        QTest::addColumn<QString>("file");      // where it lands; empty when nothing is written
        QTest::addColumn<QString>("element");   // its element
        QTest::addColumn<QString>("why");       // the start of the box that says why not

        // Box texts are HTML with non-breaking spaces, so the rows match that form of the start of
        // the message.
        const QString noFolder = "Can't&nbsp;create&nbsp;directory&nbsp;<b>'";
        const QString noWrite = "Can't&nbsp;open&nbsp;file:&nbsp;<b>'";
        QTest::newRow("Add Class, project")
            << "addClass" << "/" << "laptable.py" << "/laptable.py" << "/laptable.py" << "";
        QTest::newRow("Add Class, folder")
            << "addClass" << "/plain" << "laptable.py" << "/plain/laptable.py" << "/plain/laptable.py" << "";
        QTest::newRow("Add Class, package") << "addClass" << "/pkg" << "laptable.py" << "/pkg/laptable.py"
                                            << "/pkg/laptable.py" << "";
        QTest::newRow("Add Class, a folder typed in a package")
            << "addClass" << "/pkg" << "sub/laptable.py" << "/pkg/sub/laptable.py" << "/pkg/sub/laptable.py" << "";
        QTest::newRow("Add Class, Python file")
            << "addClass" << "/pkg/tool.py" << "laptable.py" << "/pkg/laptable.py" << "/pkg/laptable.py" << "";
        QTest::newRow("Add Class, form") << "addClass" << "/prefsdialog.ui" << "laptable.py" << "/laptable.py"
                                         << "/laptable.py" << "";
        QTest::newRow("Add Class, form in a folder")
            << "addClass" << "/forms/dlg.ui" << "laptable.py" << "/forms/laptable.py" << "/forms/laptable.py" << "";
        QTest::newRow("Add Class, a form's module") << "addClass" << "/forms/dlg.ui/dlg.py" << "laptable.py"
                                                    << "/forms/laptable.py" << "/forms/laptable.py" << "";
        // "/plain/notes" is already a file, so the folder "notes" the typed path needs cannot be
        // made.
        QTest::newRow("Add Class, a file in the way of a folder")
            << "addClass" << "/plain" << "notes/laptable.py" << "" << "" << noFolder;
        QTest::newRow("Add Class, a write that fails")
            << "addClass" << "/plain" << "laptable.py" << "" << "" << noWrite;
        // The folders "fresh" and "deeper" would be new; comparing the disk afterwards shows that
        // a failed write leaves neither behind.
        QTest::newRow("Add Class, a write that fails in a new folder")
            << "addClass" << "/plain" << "fresh/deeper/laptable.py" << "" << "" << noWrite;
        QTest::newRow("Inherit") << "inherit" << "/forms/dlg.ui" << "dlgimpl.py" << "/forms/dlgimpl.py"
                                 << "/forms/dlg.ui/dlgimpl.py" << "";
        QTest::newRow("Inherit, a write that fails")
            << "inherit" << "/forms/dlg.ui" << "dlgimpl.py" << "" << "" << noWrite;
        // "pyuic" in the last column means the reason goes to the output pane, not to a box.
        QTest::newRow("Compile, pyuic refuses the form") << "compile" << "/prefsdialog.ui" << "" << "" << "" << "pyuic";
    }

    void filesLandInTheFolderShown()
    {
        QFETCH(QString, generator);
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, element);
        QFETCH(QString, why);
        const QByteArray module = PartTest::readFile(NbTest::sourceDir() + "/tests/part/data/codegen/dialog_module.py");
        // Closing the project and deleting its folder gives each row the same tree, whatever an
        // earlier row wrote.
        Project::self()->close();
        QDir(m_project).removeRecursively();
        QVERIFY(NbTest::openProject(m_project + "/places.pro",
                                    "        <folder name=\"plain\">\n"
                                    "            <file name=\"notes\" type=\"file\"/>\n"
                                    "        </folder>\n"
                                    "        <folder name=\"pkg\">\n"
                                    "            <pyfile name=\"__init__.py\" type=\"file\"/>\n"
                                    "            <pyfile name=\"tool.py\" type=\"file\"/>\n"
                                    "        </folder>\n"
                                    "        <uifile name=\"prefsdialog.ui\" type=\"file\"/>\n"
                                    "        <folder name=\"forms\">\n"
                                    "            <uifile name=\"dlg.ui\" type=\"file\">\n"
                                    "                <pyfile name=\"dlg.py\" type=\"file\" url=\"/forms/dlg.py\"/>\n"
                                    "            </uifile>\n"
                                    "        </folder>\n",
                                    {{"plain/notes", "a file, no folder\n"},
                                     {"pkg/__init__.py", "\n"},
                                     {"pkg/tool.py", "x = 1\n"},
                                     {"prefsdialog.ui", "<ui/>"},
                                     {"forms/dlg.ui", "<ui/>"},
                                     {"forms/dlg.py", module}}));
        Project *project = Project::self();
        // Snapshots of the project's files, its folders and the disk, taken before the generator
        // runs, to compare against afterwards.
        const QStringList filesBefore = project->files(), foldersBefore = project->folderPaths();
        const QStringList disk = entriesBelow(m_project);
        // Earlier boxes and pane lines are cleared so the checks see only this row's.
        m_answers.clear();
        ravo::MessageOutput::self()->clear();
        // A write that fails fails at its first write, for want of space.
        if (why.startsWith("Can't&nbsp;open&nbsp;file:")) {
            // Only the write step fails, with ENOSPC; returning 0 lets every other step go on as
            // usual.
            ravo::FileWriteFault::setHook([](ravo::FileWriteFault::Step step) {
                return step == ravo::FileWriteFault::Write ? ENOSPC : 0;
            });
        }

        if (generator == "addClass") {
            CodegenTest::addClass(current, "LapTable", typed, "QDialog");
        } else if (generator == "inherit") {
            CodegenTest::inherit(current, [typed](SubClassingDialog *dialog) {
                // The function list is cleared and the file name typed in, so the dialog writes
                // into the row's file.
                dialog->listViewFunctions->clear();
                dialog->comboFileName->setEditText(typed);
            });
        } else {
            // The refusing converter serves only this run; the working one is restored after the
            // children are waited for, when the process is sure to be done.
            Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("refusing-pyuic"));
            CodegenTest::select(current);
            NBPart::self()->openUiImplInternal();
            PartTest::waitForChildren(NBPart::self());
            Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
        }
        // The fault is removed before the checks, so reading and comparing files below runs
        // unhindered.
        ravo::FileWriteFault::setHook({});

        // Rows with no file expect the project's lists and the disk exactly as snapshotted, plus
        // the reason.
        if (file.isEmpty()) {
            QCOMPARE(project->files(), filesBefore);
            QCOMPARE(project->folderPaths(), foldersBefore);
            QCOMPARE(entriesBelow(m_project), disk);
            if (why == "pyuic") {
                QVERIFY(m_answers.boxes.isEmpty());
                // The refusing script echoes the form's path, so for "/prefsdialog.ui" the pane
                // holds "pyuic: " followed by the project folder and "/prefsdialog.ui".
                QVERIFY(PartTest::paneLines().join('\n').contains("pyuic: " + m_project + current));
            } else {
                QCOMPARE(m_answers.boxes.size(), 1);
                QCOMPARE(m_answers.boxes.at(0).caption, QString("Error"));
                QVERIFY2(m_answers.boxes.at(0).text.startsWith(why), qPrintable(m_answers.boxes.at(0).text));
            }
            return;
        }
        // value(0) gives an empty text when no box was shown, so the message is only meaningful on
        // failure.
        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
        const QString written = m_project + file;
        QVERIFY(QFileInfo(written).isFile());
        // The element and the file can differ: for Inherit the node "/forms/dlg.ui/dlgimpl.py"
        // sits under the form while its file is "/forms/dlgimpl.py".
        QCOMPARE(project->urlOfNode(project->nodeForPath(element)), written);
        QStringList filesAfter = project->files();
        // removeOne returns false when the written file was not added to the project.
        QVERIFY(filesAfter.removeOne(written));
        // A folder typed with the file becomes a package of the project.
        const QString marker = QFileInfo(written).absolutePath() + "/__init__.py";
        // For "sub/laptable.py" typed in "/pkg", the new "/pkg/sub/__init__.py" is dropped before
        // comparing; "/pkg/__init__.py" already existed, so it stays.
        if (!filesBefore.contains(marker))
            filesAfter.removeAll(marker);
        // Apart from the file and any new package marker, the project's files are unchanged.
        QCOMPARE(filesAfter, filesBefore);
        QProcess python;
        python.setWorkingDirectory(m_project);
        // The byte code goes to a throwaway folder and -B stops further byte code, so compiling
        // leaves nothing in the project.
        const char *compile = "import os, py_compile, sys, tempfile\n"
                              "with tempfile.TemporaryDirectory() as folder:\n"
                              "    py_compile.compile(sys.argv[1], os.path.join(folder, 'c.pyc'), doraise=True)\n";
        python.start("/usr/bin/python3", {"-B", "-c", compile, written});
        QVERIFY(python.waitForFinished(30000));
        // A syntax error in the generated file makes the exit code nonzero, and Python's error
        // text becomes the failure message.
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    }
};

NB_TEST_MAIN(TestGeneratedPlaces)
#include "tst_generatedplaces.moc"
