// The code generators and pyuic onto a file open in an editor with changes not saved
// yet: they ask to save the changes first and write nothing on Cancel; once saved, the
// file holds the user's changes and the generated lines, and the editor shows it, its
// cursor and breakpoints on their lines. Nothing leaves the user to choose between the
// text shown and the file written.
#include "tests/common/mainwindow.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/codegenfixture.h"
#include "tests/part/partfixture.h"

#include "base/settings.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "project/project.h"

#include <QTemporaryDir>

using ravo::Editor;
using ravo::Editors;
using ravo::NBPart;
using ravo::Project;
using PartTest::readFile;
using PartTest::writeFile;

namespace {
// The subclass file as a generator finds it, the class at its top and a line of the
// module's after it.
const QByteArray subclass = "from PyQt6.QtCore import *\n"
                            "from PyQt6.QtWidgets import *\n"
                            "from dialog import Form1\n"
                            "\n"
                            "\n"
                            "class Form1Impl(Form1):\n"
                            "    def __init__(self, *args):\n"
                            "        Form1.__init__(self, *args)\n"
                            "\n"
                            "\n"
                            "WIDTH = 1\n";
const QByteArray edit = "        self.mine = 1\n";
const QByteArray afterInit = "        Form1.__init__(self, *args)\n";
} // namespace

class TestGeneratedOpenFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ModalAnswers m_answers;
    QString m_project;

    static QString fixture(const QString &name)
    {
        return NbTest::sourceDir() + QStringLiteral("/tests/part/data/codegen/") + name;
    }

    // Answers the question about the unsaved text with `answer` (0 Save, 1 Cancel) and
    // keeps its text; other boxes (the console's interpreter may speak up) are closed.
    void answerTheQuestion(int answer, QStringList *asked)
    {
        Utils::setMessageBoxHandler([answer, asked](const Utils::MessageBoxRequest &request) {
            if (!request.text.startsWith("The file\n"))
                return -1;
            asked->append(request.text + " [" + request.buttonTexts.join('|') + "]");
            return answer;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_project = m_dir.filePath("demo");
        qputenv("NB_RECORD", m_dir.filePath("record.txt").toLocal8Bit());
        // The stand-in converter writes the fixture module where pyuic would.
        PartTest::writeScript(m_dir.filePath("pyuic"), "cp '" + fixture("dialog_module.py") + "' \"$5\"\n");
        ravo::Settings::writeEntry(QStringLiteral("/paths/pyuic"), m_dir.filePath("pyuic"));
        NbTest::mainWindow();
        QVERIFY(Editors::self()->replaceTabs());
    }

    void cleanup()
    {
        Editors::self()->closeAllUnasked();
        m_answers.install();
    }

    void generatorsOntoATextNotSaved_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::newRow("Add Class, Save") << "Add Class" << 0;
        QTest::newRow("Add Class, Cancel") << "Add Class" << 1;
        QTest::newRow("Inherit, Save") << "Inherit" << 0;
        QTest::newRow("Inherit, Cancel") << "Inherit" << 1;
    }

    void generatorsOntoATextNotSaved()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QVERIFY(NbTest::openProject(m_project + "/demo.pro", "        <uifile name=\"dialog.ui\" type=\"file\"/>\n",
                                    {{"dialog.ui", "<ui/>"}, {"dialogimpl.py", subclass}}));
        const QString file = m_project + "/dialogimpl.py";
        Editors::self()->open(file);
        Editor *editor = Editors::self()->editorFor(file);
        QVERIFY(editor);
        // The user adds a line to the constructor and stands on the line after the class.
        const QString edited = QString::fromUtf8(QByteArray(subclass).replace(afterInit, afterInit + edit));
        editor->setText(edited.chopped(1));
        editor->setCursorPosition(11, 3);
        editor->setBreakpoint(11);
        QVERIFY(editor->isModified());

        QStringList asked;
        answerTheQuestion(answer, &asked);
        if (command == "Add Class") {
            CodegenTest::addClass("/", "Form1Impl", "dialogimpl.py", "QDialog", {"accept()"});
        } else {
            CodegenTest::inherit("/dialog.ui", [](SubClassingDialog *dialog) {
                QCOMPARE(dialog->lineClass->text(), QString("Form1Impl"));
                QCOMPARE(dialog->comboFileName->currentText(), QString("dialogimpl.py"));
            });
        }
        PartTest::waitForChildren(NBPart::self());
        QCOMPARE(asked, QStringList("The file\n" + file + "\nhas changes not saved yet, and " + command
                                    + " writes into it.\nSave them first? [Save|Cancel]"));
        if (answer == 1) {
            // Cancel: the file and the text as they were.
            QCOMPARE(readFile(file), subclass);
            QCOMPARE(editor->text(), edited.chopped(1));
            QVERIFY(editor->isModified());
            QCOMPARE(editor->breakpoints(), QList<int>{11});
            return;
        }
        // Save: the user's line and the stubs on disk, and the editor shows that file.
        const QByteArray written = readFile(file);
        QVERIFY2(written.contains(afterInit + edit) && written.endsWith("\n\nWIDTH = 1\n"), written);
        QVERIFY2(written.contains("    def accept(self, *args):\n"), written);
        QCOMPARE(editor->text() + "\n", QString::fromUtf8(written));
        QVERIFY(!editor->isModified());
        QVERIFY(!editor->fileChangedOnDisk());
        // The stubs went in above the line the cursor and the breakpoint stood on.
        const int width = int(written.left(written.indexOf("WIDTH = 1")).count('\n'));
        QVERIFY(width > 11);
        QCOMPARE(editor->cursorLine(), width);
        QCOMPARE(editor->cursorColumn(), 3);
        QCOMPARE(editor->breakpoints(), QList<int>{width});
    }

    // pyuic onto its module open with changes not saved yet: asked first; Cancel runs
    // nothing, Save writes the text and then the new module, which the editor shows.
    void pyuicOntoItsModuleNotSaved_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Save") << 0;
        QTest::newRow("Cancel") << 1;
    }

    void pyuicOntoItsModuleNotSaved()
    {
        QFETCH(int, answer);
        const QByteArray module = readFile(fixture("dialog_module.py"));
        QVERIFY(NbTest::openProject(m_project + "/demo.pro", "        <uifile name=\"dialog.ui\" type=\"file\"/>\n",
                                    {{"dialog.ui", "<ui/>"}, {"dialog.py", module + "# old\n"}}));
        const QString file = m_project + "/dialog.py";
        Editors::self()->open(file);
        Editor *editor = Editors::self()->editorFor(file);
        QVERIFY(editor);
        editor->setText(QString::fromUtf8(module + "# old\n# mine"));
        QFile::remove(m_dir.filePath("record.txt"));

        QStringList asked;
        answerTheQuestion(answer, &asked);
        CodegenTest::select("/dialog.ui");
        NBPart::self()->openUiImplInternal();
        PartTest::waitForChildren(NBPart::self());
        QCOMPARE(asked, QStringList("The file\n" + file
                                    + "\nhas changes not saved yet, and pyuic writes the form's module over it.\n"
                                      "Save them first? [Save|Cancel]"));
        if (answer == 1) {
            QCOMPARE(PartTest::records(m_dir.filePath("record.txt")).size(), 0);
            QCOMPARE(readFile(file), module + "# old\n");
            QCOMPARE(editor->text(), QString::fromUtf8(module + "# old\n# mine"));
            QVERIFY(editor->isModified());
            return;
        }
        QCOMPARE(PartTest::records(m_dir.filePath("record.txt")).size(), 1);
        QCOMPARE(readFile(file), module);
        QCOMPARE(editor->text() + "\n", QString::fromUtf8(module));
        QVERIFY(!editor->isModified());
        QVERIFY(!editor->fileChangedOnDisk());
    }
};

NB_TEST_MAIN(TestGeneratedOpenFiles)
#include "tst_generatedopenfiles.moc"
