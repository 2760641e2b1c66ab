// Generated code: form subclasses, stubs put into existing classes, added classes and
// the main script, compared with golden files.
#include "tests/common/mainwindow.h"
#include "tests/common/python.h"
#include "tests/common/unwrittenfifo.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/codegenfixture.h"
#include "tests/part/partfixture.h"

#include "base/filewritefault.h"
#include "base/settings.h"
#include "base/wholefileread.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "part/projectclasses.h"
#include "part/pythoncode.h"
#include "part/subclassingdialog.h"
#include "project/domlistview.h"
#include "project/project.h"
#include "pymodel/node.h"

#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>

#include <sys/stat.h>

using ravo::NBPart;
using ravo::Project;
using ravo::Settings;

using CodegenTest::addClass;
using CodegenTest::inherit;
using PartTest::writeFile;
using PartTest::readFile;

namespace {

// Calls `atStart` with the read's number at the start of each read of a whole file
// on the GUI thread, where the generators read (the class browser's scan may read
// on others).
void atEachRead(std::function<void(int)> atStart)
{
    ravo::FileReadPause::setHook([atStart, previous = qint64(-1), reads = 0](qint64 bytesRead) mutable {
        if (QThread::currentThread() != qApp->thread())
            return;
        const bool first = previous < 0 || bytesRead <= previous;
        previous = bytesRead;
        if (first)
            atStart(++reads);
    });
}

} // namespace

class TestCodegen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ModalAnswers m_answers;
    QString m_project;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    static QString fixture(const QString &name)
    {
        return NbTest::sourceDir() + QStringLiteral("/tests/part/data/codegen/") + name;
    }



    static QByteArray golden(const QString &name) { return readFile(fixture(name)); }

    void openProject()
    {
        Project::self()->close();
        QDir(m_project).removeRecursively();
        QDir().mkpath(m_project + "/src");
        QVERIFY(NbTest::openProject(m_project + "/demo.pro",
                                    "        <folder name=\"src\"/>\n"
                                    "        <uifile name=\"dialog.ui\" type=\"file\"/>\n",
                                    {{"dialog.ui", "<ui/>"}}));
    }

    // Runs `code` with the IDE's Python (or `program`) in the project folder, offscreen.
    void runPython(const char *code, const QByteArray &expected) { runPython(NBPart::pythonPath(), code, expected); }
    void runPython(const QString &program, const char *code, const QByteArray &expected)
    {
        QProcess python;
        python.setWorkingDirectory(m_project);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        python.setProcessEnvironment(environment);
        python.start(program, {"-B", "-c", QString::fromUtf8(code)});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(python.readAllStandardOutput(), expected);
    }

    // Stubs with the decorator in a class after `text`, then `tail`: the import goes in
    // as `expected` shows, Python compiles and runs the file, and `imports` imports that
    // bind the name run; every line ends as the file's do.
    void checkSlotImport(const QByteArray &text, const QByteArray &expected, const QByteArray &tail, int imports)
    {
        const QByteArray end = text.contains("\r\n") ? "\r\n" : text.contains('\r') ? "\r" : "\n";
        const QByteArray added =
            QByteArray("\n\nclass Added:\n    @pyqtSlot()\n    def on_okButton_clicked(self, *args):\n        pass\n")
                .replace("\n", end);
        const int classLine = int((text + added).count(end.back())) - 4;
        const QByteArray result = PythonCode::withSlotImport(text + added + tail, classLine);
        QCOMPARE(result, expected + added + tail);
        const QString file = path("slotimport.py");
        writeFile(file, result);
        QProcess python;
        python.start("/usr/bin/python3", {"-B", fixture("importcheck.py"), file});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(python.readAllStandardOutput(), QByteArray::number(imports) + "\n");
        QByteArray others = result;
        others.replace(end, "");
        QCOMPARE(others.count('\n') + others.count('\r'), 0);
    }

    // Inherit's dialog, should it come while `refuse` lives, is refused and `*shown` set.
    void refuseSubclassing(QTimer *refuse, bool *shown)
    {
        connect(refuse, &QTimer::timeout, this, [shown] {
            if (auto *dialog = qobject_cast<SubClassingDialog *>(QApplication::activeModalWidget())) {
                *shown = true;
                dialog->reject();
            }
        });
        refuse->start(0);
    }

    void addMainpy(const QString &name)
    {
        CodegenTest::addMainpy([name](QInputDialog *ask) { ask->setTextValue(name); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_project = path("demo");
        qputenv("NB_RECORD", path("record.txt").toLocal8Bit());
        // The stand-in converter writes the fixture module where pyuic would: the form's
        // own ("widget_module.py" for "widget.ui") or the dialog's.
        PartTest::writeScript(path("pyuic"), "m='" + fixture("") + "'$(basename \"$3\" .ui)_module.py\n"
                                             "[ -e \"$m\" ] || m='" + fixture("dialog_module.py") + "'\n"
                                             "cp \"$m\" \"$5\"\n");
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
        m_answers.install();
        NbTest::mainWindow();
        // The golden files are indented with four blanks.
        QVERIFY(ravo::Editors::self()->replaceTabs());
        QCOMPARE(ravo::Editors::self()->tabWidth(), 4);
    }

    void init()
    {
        // What a test set is on disk before the next: the store's own later write would
        // be one more read of a whole file for the tests that count them.
        Settings::flush();
        m_answers.clear();
        openProject();
    }

    void indentFollowsTheEditor()
    {
        ravo::Editors *editors = ravo::Editors::self();
        const QString unit = editors->replaceTabs() ? QString(editors->tabWidth(), ' ') : QString("\t");
        QCOMPARE(NBPart::indentString(0), QString());
        QCOMPARE(NBPart::indentString(-1), QString());
        QCOMPARE(NBPart::indentString(2), unit + unit);
        // The stub goes on with the base's work and gives back its result.
        QCOMPARE(NBPart::methodStub("C", "m"),
                 unit + "def m(self, *args):\n" + unit + unit + "print(\"C.m(): Not implemented yet\")\n" + unit + unit
                     + "return super().m(*args)\n" + unit + "\n");
        // Each decorator a stub takes is a line of its own.
        QCOMPARE(NBPart::methodStub("C", "on_spin_valueChanged", {"int", "str"}),
                 unit + "@pyqtSlot(int)\n" + unit + "@pyqtSlot(str)\n" + unit + "def on_spin_valueChanged(self, *args):\n"
                     + unit + unit + "print(\"C.on_spin_valueChanged(): Not implemented yet\")\n" + unit + unit
                     + "return super().on_spin_valueChanged(*args)\n" + unit + "\n");
        for (const char *plain : {"on_clicked", "on_x_", "one_two_three"})
            QVERIFY(!PythonCode::isAutoConnectedSlot(plain));
        QVERIFY(PythonCode::isAutoConnectedSlot("on_my_button_clicked"));
    }

    void formSubclass()
    {
        QString proposedClass;
        QString proposedFile;
        QStringList checked;
        bool editable = true;
        inherit("/dialog.ui", [&](SubClassingDialog *dialog) {
            proposedClass = dialog->lineClass->text();
            proposedFile = dialog->comboFileName->currentText();
            checked = dialog->checkedMethods();
            editable = dialog->comboSuperClass->isEditable();
        });
        QCOMPARE(proposedClass, QString("Form1Impl"));
        QCOMPARE(proposedFile, QString("dialogimpl.py"));
        QVERIFY(!editable);
        // Every method of the form class except the translation hooks comes checked.
        QCOMPARE(checked, QStringList({"accept()", "on_okButton_clicked()", "showHelp()"}));
        QCOMPARE(readFile(m_project + "/dialogimpl.py"), golden("dialogimpl.py"));

        // The module and the subclass hang below the form, with their real place.
        const QDomElement subclass = Project::self()->nodeForPath("/dialog.ui/dialogimpl.py").toElement();
        QVERIFY(!subclass.isNull());
        QCOMPARE(subclass.attribute("url"), QString("/dialogimpl.py"));
        QVERIFY(!Project::self()->nodeForPath("/dialog.ui/dialog.py").isNull());

        // A second run with the same methods adds none: the file stays byte for byte,
        // and so does the project.
        const QByteArray elements = Project::self()->document().toByteArray();
        inherit("/dialog.ui", [](SubClassingDialog *) {});
        QCOMPARE(readFile(m_project + "/dialogimpl.py"), golden("dialogimpl.py"));
        QCOMPARE(Project::self()->document().toByteArray(), elements);

        // Again on the same file: only the methods the class lacks are added, at the
        // end of its body.
        writeFile(m_project + "/dialogimpl.py", golden("dialogimpl.py") + "\nif __name__ == '__main__':\n    pass\n");
        inherit("/dialog.ui", [](SubClassingDialog *dialog) {
            QTreeWidgetItem *top = dialog->listViewFunctions->topLevelItem(0);
            for (int i = 0; i < top->childCount(); ++i)
                top->child(i)->setCheckState(0, Qt::Checked);
        });
        QCOMPARE(readFile(m_project + "/dialogimpl.py"), golden("dialogimpl_again.py"));
    }

    // A converter that cannot start ends the wait for it at once: its message, then
    // the dialog, with no module to inherit from.
    void subclassOfAFormWhoseConverterCannotStartDoesNotWait()
    {
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("no-pyuic"));
        CodegenTest::select("/dialog.ui");
        bool editable = false;
        NbTest::answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<SubClassingDialog *>(modal);
            QVERIFY(dialog);
            editable = dialog->comboSuperClass->isEditable();
            dialog->reject();
        });
        QElapsedTimer clock;
        clock.start();
        NBPart::self()->openUiSubClass();
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(editable);
        // The console's interpreter, started with the window, may speak up meanwhile.
        QStringList errors;
        for (const auto &box : std::as_const(m_answers.boxes)) {
            if (box.caption == QLatin1String("Error"))
                errors.append(box.text);
        }
        QCOMPARE(errors, QStringList("Can't&nbsp;run&nbsp;<b>pyuic</b>&nbsp;converter<br><b>'" + path("no-pyuic") + "'</b>."));
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
    }

    // pyuic writes over a module it wrote; over one of the user's own only when they
    // agree in a box that names it, and Return keeps it. Inherit runs pyuic too.
    void pyuicOverAnExistingModule_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<bool>("inherit");
        QTest::addColumn<int>("answer"); // -1: Return, the default button
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("held"); // the project holds the module at its top already
        const QByteArray mine = "from PyQt6.QtWidgets import QApplication\n# main.ui -> my start script\nprint('mine')\n";
        const QByteArray generated = "# -*- coding: utf-8 -*-\n\n"
                                     "# Form implementation generated from reading ui file 'dialog.ui'\n#\n"
                                     "# WARNING: Any manual changes made to this file will be lost.\n\nold = 1\n";
        QTest::newRow("pyuic's own module") << generated << false << -1 << true << false;
        QTest::newRow("hand-written, Return") << mine << false << -1 << false << false;
        QTest::newRow("hand-written, Rewrite") << mine << false << 0 << true << false;
        QTest::newRow("hand-written, Inherit, Return") << mine << true << -1 << false << false;
        QTest::newRow("pyuic's comment after code") << QByteArray("x = 1\n" + generated) << false << -1 << false << false;
        // The file keeps its one element, where the user put it.
        QTest::newRow("hand-written in the project, Rewrite") << mine << false << 0 << true << true;
    }
    void pyuicOverAnExistingModule()
    {
        QFETCH(QByteArray, existing);
        QFETCH(bool, inherit);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(bool, held);
        const QString module = m_project + "/dialog.py";
        writeFile(module, existing);
        if (held)
            Project::self()->addFiles({module}, "/", QDomNode());
        if (answer >= 0)
            m_answers.boxAnswers = {answer};
        m_answers.pressDefault = true;
        CodegenTest::select("/dialog.ui");
        bool dialogShown = false;
        QTimer refuse;
        refuseSubclassing(&refuse, &dialogShown);
        if (inherit)
            NBPart::self()->openUiSubClass();
        else
            NBPart::self()->openUiImplInternal();
        QTRY_VERIFY_WITH_TIMEOUT(NBPart::self()->isPyuicFinished(), 20000);
        QCOMPARE(readFile(module), replaced ? golden("dialog_module.py") : existing);
        const bool asked = existing.startsWith("from") || existing.startsWith("x");
        QCOMPARE(m_answers.boxes.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY2(m_answers.boxes.at(0).text.contains(module), qPrintable(m_answers.boxes.at(0).text));
            QCOMPARE(m_answers.boxes.at(0).buttonTexts.value(m_answers.boxes.at(0).defaultButton), QString("Cancel"));
        }
        // A kept module is not added to the project as the form's, and Inherit stops.
        QCOMPARE(Project::self()->nodeForPath("/dialog.ui/dialog.py").isNull(), !replaced || held);
        QCOMPARE(Project::self()->nodeForPath("/dialog.py").isNull(), !held);
        QCOMPARE(Project::self()->files().count(module), held || replaced ? 1 : 0);
        QCOMPARE(dialogShown, false);
        QVERIFY(!QFileInfo::exists(m_project + "/dialogimpl.py"));
    }

    // The project is closed while Inherit waits for pyuic with the window live: the
    // command ends there, with no dialog and nothing written for the closed project.
    void projectClosedDuringTheWaitForPyuic()
    {
        // This converter finishes once the test lets it.
        PartTest::writeScript(path("slow-pyuic"), "while [ ! -e go ]; do sleep 0.02; done\ncp '"
                                                      + fixture("dialog_module.py") + "' \"$5\"\n");
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("slow-pyuic"));
        CodegenTest::select("/dialog.ui");
        bool dialogShown = false;
        QTimer refuse;
        refuseSubclassing(&refuse, &dialogShown);
        QTimer::singleShot(0, this, [this] {
            Project::self()->close();
            writeFile(m_project + "/go", "");
        });
        NBPart::self()->openUiSubClass();
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), path("pyuic"));
        QVERIFY(!Project::self()->isOpen());
        QVERIFY(!dialogShown);
        QVERIFY(!QFileInfo::exists(m_project + "/dialogimpl.py"));
    }

    void subclassIntoAFileWithoutTheClassAppends()
    {
        writeFile(m_project + "/dialogimpl.py", "import os\n");
        inherit("/dialog.ui", [](SubClassingDialog *dialog) { dialog->listViewFunctions->clear(); });
        QCOMPARE(readFile(m_project + "/dialogimpl.py"), golden("appended.py"));
    }

    void functionOfTheClassNameIsReportedAndKept()
    {
        const QByteArray text = "def Form1Impl():\n    return 1\n";
        writeFile(m_project + "/dialogimpl.py", text);
        inherit("/dialog.ui", [](SubClassingDialog *) {});
        QCOMPARE(readFile(m_project + "/dialogimpl.py"), text);
        QStringList errors;
        for (const Utils::MessageBoxRequest &box : std::as_const(m_answers.boxes)) {
            if (box.caption == "Error")
                errors.append(box.text);
        }
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.at(0).contains("<b>'Form1Impl'</b>"));
    }

    void stubInsertion_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray stub = "    def m(self, *args):\n        pass\n    \n";
        QTest::newRow("before the next class")
            << QByteArray("class A:\n    def f(self):\n        pass\n\n\nclass B:\n    pass\n") << 0
            << "class A:\n    def f(self):\n        pass\n\n" + stub + "\n\nclass B:\n    pass\n";
        QTest::newRow("before module-level code")
            << QByteArray("class A:\n    x = 1\nprint(A)\n\ndef g():\n    pass\n") << 0
            << "class A:\n    x = 1\n\n" + stub + "print(A)\n\ndef g():\n    pass\n";
        QTest::newRow("last class, no final line end")
            << QByteArray("import os\nclass A:\n    x = 1") << 1 << "import os\nclass A:\n    x = 1\n\n" + stub;
        QTest::newRow("comment and blank lines inside and after the body")
            << QByteArray("class A:\n    x = 1\n\n# inside?\n    y = 2\n\n# after\nz = 3\n") << 0
            << "class A:\n    x = 1\n\n# inside?\n    y = 2\n\n" + stub + "\n# after\nz = 3\n";
        QTest::newRow("a line of indentation belongs to the body")
            << QByteArray("class A:\n    x = 1\n    \nclass B:\n    pass\n") << 0
            << "class A:\n    x = 1\n    \n\n" + stub + "class B:\n    pass\n";
        QTest::newRow("second class, bytes that are no UTF-8 kept")
            << QByteArray("# caf\xe9\nclass A:\n    pass\nclass B:\n    s = '\xff\xfe'\n") << 3
            << "# caf\xe9\nclass A:\n    pass\nclass B:\n    s = '\xff\xfe'\n\n" + stub;
        QTest::newRow("CRLF lines")
            << QByteArray("class A:\r\n    pass\r\nx = 1\r\n") << 0
            << "class A:\r\n    pass\r\n\r\n" + QByteArray(stub).replace("\n", "\r\n") + "x = 1\r\n";
        // Lone CRs end the lines of a file without LF: the stubs take them too.
        QTest::newRow("lone CR lines")
            << QByteArray("class A:\r    def f(self):\r        pass\rclass B(A):\r    pass\r") << 0
            << "class A:\r    def f(self):\r        pass\r\r" + QByteArray(stub).replace('\n', '\r')
                   + "class B(A):\r    pass\r";
        // Lone CRs among LFs end lines as well, as Python and the outline count them.
        QTest::newRow("lone CRs among LF lines, first class")
            << QByteArray("class A:\n    x = 1\r    y = 2\nclass B:\r    pass\n") << 0
            << "class A:\n    x = 1\r    y = 2\n\n" + stub + "class B:\r    pass\n";
        QTest::newRow("lone CRs among LF lines, second class")
            << QByteArray("class A:\n    x = 1\r    y = 2\nclass B:\r    pass\n") << 3
            << "class A:\n    x = 1\r    y = 2\nclass B:\r    pass\n\n" + stub;
        // A lone CR among LF lines ends a line too, for Python and the editor.
        QTest::newRow("a lone CR ends the line before a class")
            << QByteArray("import os\nx = 1\rclass A:\n    y = 2\r    z = 3\nw = 4\n") << 2
            << "import os\nx = 1\rclass A:\n    y = 2\r    z = 3\n\n" + stub + "w = 4\n";
    }

    void stubInsertion()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QByteArray, expected);
        QCOMPARE(PythonCode::insertAtEndOfClass(text, line, "    def m(self, *args):\n        pass\n    \n"), expected);
    }

    // Add Class of a class its file holds, in the shapes a class takes: the stub goes
    // after the class's last logical line, however its lines run on; python3 compiles
    // the file, every byte of the user's stays, and the stub runs. A class whose body
    // stands on its class line is refused in a box, its file left as it was.
    void stubsInClassShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stubbed");
        QTest::newRow("a string continued at column 0")
            << QByteArray("class A(QDialog):\n    HELP = \"\"\"\nUsage: at column 0.\n\nclass B: not code\n\"\"\"\n\n"
                          "x = A.HELP\n")
            << true;
        QTest::newRow("a bracket continued at column 0")
            << QByteArray("class A(QDialog):\n    X = [\n1,\n2,\n]\n\nn = len(A.X)\n") << true;
        QTest::newRow("a backslash join") << QByteArray("class A(QDialog):\n    Y = 1 + \\\n2\nz = A.Y\n") << true;
        // A string that the escaped quote would end early opens a bracket that never closes.
        QTest::newRow("an escaped quote inside a string")
            << QByteArray("class A(QDialog):\n    s = \"a\\\"(b\"\n    t = 1\n\nz = A.s\n") << true;
        QTest::newRow("a one-line class") << QByteArray("class A(QDialog): pass\n\nx = 1\n") << false;
        QTest::newRow("a one-line class, last in the file") << QByteArray("class A(QDialog): x = 1; y = 2") << false;
        QTest::newRow("followed by a decorated function")
            << QByteArray("def deco(f):\n    return f\n\nclass A(QDialog):\n    x = 1\n\n@deco\ndef f():\n    pass\n")
            << true;
        QTest::newRow("a decorated class, its line over two")
            << QByteArray("def deco(c):\n    return c\n\n@deco\nclass A(\n    QDialog):\n    x = 1\nw = 2\n") << true;
        QTest::newRow("a nested class last")
            << QByteArray("class A(QDialog):\n    class Inner:\n        def g(self):\n            pass\n\n\n"
                          "class B:\n    pass\n")
            << true;
        QTest::newRow("comments at column 0 inside the class")
            << QByteArray("class A(QDialog):\n    x = 1\n# a note at column 0\n    y = 2\n# another\n\n    # indented\n\n"
                          "# the module's\nz = 3\n")
            << true;
        QTest::newRow("a body indented with tabs")
            << QByteArray("class A(QDialog):\n\tx = 1\n\tdef f(self):\n\t\treturn [\n1]\n\nz = 3\n") << true;
        QTest::newRow("a body indented by two")
            << QByteArray("class A(QDialog):\n  x = 1\n  def f(self):\n    pass\nz = 3\n") << true;
        QTest::newRow("a class inside a block")
            << QByteArray("if True:\n    class A(QDialog):\n        x = 1\n\nz = 3\n") << true;
        QTest::newRow("lone CRs among LF lines, before the class and in it")
            << QByteArray("x = 1\rclass A(QDialog):\n    y = 2\r    def f(self):\r        return [\n1]\nz = 3\n")
            << true;
        QTest::newRow("CRLF, a string and a bracket continued at column 0")
            << QByteArray("class A(QDialog):\r\n    HELP = '''\r\nat column 0\r\n'''\r\n    def f(self):\r\n"
                          "        return [\r\n1]\r\nx = 1\r\n")
            << true;
    }

    void stubsInClassShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, stubbed);
        const QByteArray end = body.contains("\r\n") ? "\r\n" : "\n";
        const QByteArray text =
            QByteArray("from PyQt6.QtCore import *\nfrom PyQt6.QtWidgets import *\n\n").replace("\n", end) + body;
        const QString file = m_project + "/shapes.py";
        writeFile(file, text);
        addClass("/", "A", "shapes.py", "QDialog", {"accept()"});
        const QByteArray result = readFile(file);
        if (!stubbed) {
            QCOMPARE(result, text);
            QCOMPARE(m_answers.boxes.size(), 1);
            QCOMPARE(m_answers.boxes.at(0).text,
                     "Can't add methods to class <b>'A'</b> in file <b>'" + file + "'</b>: its body stands on its class "
                     "line. Put the body on a line of its own below it. The file is left unchanged.");
        } else {
            QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
            // One run of bytes went in; every other byte is the user's.
            qsizetype same = 0;
            while (same < text.size() && result.at(same) == text.at(same))
                ++same;
            const qsizetype added = result.size() - text.size();
            QVERIFY(added > 0);
            QCOMPARE(result.mid(same + added), text.mid(same));
            QVERIFY(result.mid(same, added).contains("def accept(self, *args):"));
            QCOMPARE(result.count("\n"), result.count(end));
        }
        runPython("/usr/bin/python3",
                  "import os, py_compile, tempfile\n"
                  "with tempfile.TemporaryDirectory() as folder:\n"
                  "    py_compile.compile('shapes.py', cfile=os.path.join(folder, 'c.pyc'), doraise=True)\n"
                  "from PyQt6.QtWidgets import QApplication\n"
                  "app = QApplication([])\n"
                  "import shapes\n"
                  "shapes.A().accept()\n",
                  stubbed ? "A.accept(): Not implemented yet\n" : "");
    }

    // Stubs with @pyqtSlot() added to a hand-written file: the name is imported once,
    // where Python allows it (after the docstring and the __future__ imports, never in
    // a string), unless an import the file has binds it already.
    void slotImport_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray import = "from PyQt6.QtCore import pyqtSlot\n";
        const QByteArray hw2 = "#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n\"\"\"Module docstring: caf\xc3\xa9.\"\"\"\n"
                               "from __future__ import annotations\n";
        const QByteArray hw2Rest = "import sys\nfrom PyQt6 import QtWidgets\nclass Other(QtWidgets.QWidget): ...\n";
        const auto same = [](const char *name, const QByteArray &text) { QTest::newRow(name) << text << text; };
        same("star import gives it", "from PyQt6.QtCore import *\nclass A:\n    pass\n");
        same("named import gives it", "from PyQt6.QtCore import QObject, pyqtSlot\nclass A:\n    pass\n");
        same("parenthesised over lines", "from PyQt6.QtCore import (Qt,\n    pyqtSlot)\n");
        same("continued by a backslash", "from PyQt6.QtCore import Qt, \\\n    pyqtSlot as pyqtSlot\n");
        same("in a fallback at module level",
             "try:\n    from PyQt6.QtCore import pyqtSlot\nexcept ImportError:\n    from PyQt5.QtCore import pyqtSlot\n");
        QTest::newRow("an alias does not give the name")
            << QByteArray("from PyQt6.QtCore import pyqtSlot as slot\n") << import + "from PyQt6.QtCore import pyqtSlot as slot\n";
        QTest::newRow("nor the module") << QByteArray("import PyQt6.QtCore\n") << import + "import PyQt6.QtCore\n";
        const QByteArray elsewhere = "def f():\n    from PyQt6.QtCore import pyqtSlot\ns = '''\nfrom PyQt6.QtCore import pyqtSlot\n'''\n"
                                     "# from PyQt6.QtCore import pyqtSlot\n";
        QTest::newRow("nor an import in a function, a string or a comment") << elsewhere << import + elsewhere;
        QTest::newRow("a QtCore import without it")
            << QByteArray("from PyQt6.QtCore import QObject  # pyqtSlot later\nclass A:\n    pass\n")
            << import + "from PyQt6.QtCore import QObject  # pyqtSlot later\nclass A:\n    pass\n";
        QTest::newRow("before the first import")
            << QByteArray("#!/usr/bin/env python3\n\"\"\"Doc.\"\"\"\nimport sys\nfrom PyQt6.QtWidgets import *\nclass A:\n    pass\n")
            << "#!/usr/bin/env python3\n\"\"\"Doc.\"\"\"\n" + import
                   + "import sys\nfrom PyQt6.QtWidgets import *\nclass A:\n    pass\n";
        QTest::newRow("after the docstring and __future__") << hw2 + hw2Rest << hw2 + import + hw2Rest;
        QTest::newRow("__future__ over lines, with a statement after it")
            << QByteArray("from __future__ import (annotations,\n    generator_stop); import sys\n\nx = 1\n")
            << "from __future__ import (annotations,\n    generator_stop); import sys\n" + import + "\nx = 1\n";
        QTest::newRow("__future__ ending the file without a line end")
            << QByteArray("r'''Doc'''\nfrom __future__ import annotations # why")
            << "r'''Doc'''\nfrom __future__ import annotations # why\n" + import.chopped(1);
        QTest::newRow("a docstring line starting with from")
            << QByteArray("\"\"\"Tools.\nfrom here on, nothing but tools.\n\"\"\"\n\nimport os\n")
            << "\"\"\"Tools.\nfrom here on, nothing but tools.\n\"\"\"\n\n" + import + "import os\n";
        QTest::newRow("no imports: after the leading comments")
            << QByteArray("#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\nclass A:\n    pass\n")
            << "#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n" + import + "class A:\n    pass\n";
        QTest::newRow("a coding line after a blank line stays the second")
            << QByteArray("\n# -*- coding: latin-1 -*-\ns = 'caf\xe9'\n") << "\n# -*- coding: latin-1 -*-\n" + import + "s = 'caf\xe9'\n";
        QTest::newRow("an import after the first class") << QByteArray("class A:\n    pass\nimport os\n")
                                                          << import + "class A:\n    pass\nimport os\n";
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfimport os\n") << "\xef\xbb\xbf" + import + "import os\n";
        QTest::newRow("empty file") << QByteArray() << import;
        QTest::newRow("comments only") << QByteArray("# one\n# two") << "# one\n# two\n" + import.chopped(1);
        // Python reads a form feed, also after a tab, as column 0: a __future__ import
        // there is still the first statement.
        QTest::newRow("form feeds before the docstring and __future__")
            << QByteArray("\f\n\"\"\"Doc.\"\"\"\n\ffrom __future__ import annotations\n")
            << "\f\n\"\"\"Doc.\"\"\"\n\ffrom __future__ import annotations\n" + import;
        QTest::newRow("a tab and a form feed before __future__")
            << QByteArray("\"\"\"Doc.\"\"\"\n\t\ffrom __future__ import annotations\n\fimport os\n")
            << "\"\"\"Doc.\"\"\"\n\t\ffrom __future__ import annotations\n" + import + "\fimport os\n";
        // An import that never runs binds nothing.
        const QByteArray typeChecking = "from typing import TYPE_CHECKING\nif TYPE_CHECKING:\n"
                                        "    from PyQt6.QtCore import pyqtSlot\n";
        QTest::newRow("an import under TYPE_CHECKING") << typeChecking << import + typeChecking;
        QTest::newRow("CRLF lines")
            << QByteArray("\"\"\"Doc.\"\"\"\r\nfrom __future__ import annotations\r\nimport sys\r\nclass A:\r\n    pass\r\n")
            << QByteArray("\"\"\"Doc.\"\"\"\r\nfrom __future__ import annotations\r\nfrom PyQt6.QtCore import pyqtSlot\r\n"
                          "import sys\r\nclass A:\r\n    pass\r\n");
        QTest::newRow("lone CR lines") << QByteArray("import sys\rclass A:\r    pass\r")
                                       << QByteArray("from PyQt6.QtCore import pyqtSlot\rimport sys\rclass A:\r    pass\r");
    }

    void slotImport()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        checkSlotImport(text, expected, QByteArray(), 1);
    }

    // The name is bound for the stubs' class only by an import that runs on every way
    // Python may take to that class: in each branch of an if with an else, in a try
    // and in each of its handlers (a fallback from another module too), or in its
    // finally; not in a loop, a with block, an if without an else, a try whose handler
    // binds nothing, or below the class. Where one may not run, the import goes in, and
    // the file's own runs as well (`imports` counts those that ran).
    void slotImportOnEveryWay_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("tail"); // what follows the stubs' class
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("imports");
        QTest::newRow("one in each branch of an if with an else")
            << QByteArray("import sys\nif sys.maxsize > 1:\n    from PyQt6.QtCore import pyqtSlot\nelif sys.maxsize:\n"
                          "    from PyQt6.QtCore import *\nelse: from PyQt6.QtCore import pyqtSlot\n")
            << QByteArray() << false << 1;
        QTest::newRow("an if without an else")
            << QByteArray("import sys\nif sys.maxsize > 1:\n    from PyQt6.QtCore import pyqtSlot\nelif sys.maxsize:\n"
                          "    from PyQt6.QtCore import pyqtSlot\n")
            << QByteArray() << true << 2;
        QTest::newRow("a fallback that binds nothing")
            << QByteArray("try:\n    from PyQt6.QtCore import pyqtSlot\nexcept ImportError:\n    pass\n") << QByteArray()
            << true << 2;
        QTest::newRow("a fallback on one line that binds nothing")
            << QByteArray("try: from PyQt6.QtCore import pyqtSlot\nexcept ImportError: pass\n") << QByteArray() << true << 2;
        QTest::newRow("in a finally clause")
            << QByteArray("try:\n    import os\nfinally:\n    from PyQt6.QtCore import pyqtSlot\n") << QByteArray() << false
            << 1;
        QTest::newRow("in a with block, which may swallow an error")
            << QByteArray("import contextlib\nwith contextlib.suppress(ImportError):\n    from PyQt6.QtCore import pyqtSlot\n")
            << QByteArray() << true << 2;
        QTest::newRow("in a loop") << QByteArray("for _ in []:\n    from PyQt6.QtCore import pyqtSlot\n") << QByteArray()
                                   << true << 1;
        QTest::newRow("an import below the class")
            << QByteArray("import os\n") << QByteArray("from PyQt6.QtCore import pyqtSlot\n") << true << 2;
    }

    void slotImportOnEveryWay()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, tail);
        QFETCH(bool, added);
        QFETCH(int, imports);
        checkSlotImport(text, added ? "from PyQt6.QtCore import pyqtSlot\n" + text : text, tail, imports);
    }

    // The start of a file tells a module pyuic wrote; a file that is no regular file is
    // none and is not opened at all (a FIFO named like the form's module would hold
    // the question about rewriting it, and Add main.py, until someone wrote to it).
    void pyuicModuleFiles()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const char *name, const QByteArray &text) {
            QFile file(dir.filePath(QLatin1String(name)));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? file.fileName() : QString();
        };
        QVERIFY(PythonCode::isPyuicModuleFile(
            write("form.py", "# -*- coding: utf-8 -*-\n\n# Form implementation generated from reading ui file 'f.ui'\n")));
        QVERIFY(!PythonCode::isPyuicModuleFile(write("mine.py", "import sys\n# Form implementation generated from reading ui file\n")));
        QVERIFY(!PythonCode::isPyuicModuleFile(dir.filePath(QStringLiteral("missing.py"))));
        NbTest::UnwrittenFifo fifo(dir.filePath(QStringLiteral("pipe.py")));
        QVERIFY(fifo.made());
        QVERIFY(!PythonCode::isPyuicModuleFile(dir.filePath(QStringLiteral("pipe.py"))));
        QVERIFY(!fifo.wasOpened());
    }

    // A class added to a file that is a FIFO: the file is not opened (the window would
    // wait for a writer) and stays a FIFO; the box says it could not be read, and why.
    void addedClassToAFifoOpensNothing()
    {
        const QString pipe = m_project + "/src/pipe.py";
        NbTest::UnwrittenFifo fifo(pipe);
        QVERIFY(fifo.made());
        addClass("/src", "Piped", "pipe.py", "QDialog");
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).text,
                 "Can't&nbsp;open&nbsp;file:&nbsp;<b>'" + pipe + "'</b>&nbsp;for&nbsp;reading.<br>It is not a regular file.");
        QVERIFY(!fifo.wasOpened());
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // Another program writes the user's file during every read a generator makes of it,
    // from the `settled`-th on: the classes it holds, then the bytes the stubs go into
    // or the class is appended to. What was read is no whole version of the file, so
    // nothing is written back: the file keeps that program's lines, and the box says why.
    void generatorsNeverWriteBackATornRead_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("settled");
        // Stubs and a class appended are made from one read, classes and bytes alike.
        QTest::newRow("its classes and bytes, for stubs") << "Mine" << 0;
        QTest::newRow("its classes and bytes, for a class appended") << "Other" << 0;
    }
    void generatorsNeverWriteBackATornRead()
    {
        QFETCH(QString, className);
        QFETCH(int, settled);
        const QString file = m_project + "/src/mine.py";
        writeFile(file, "class Mine(QDialog):\n    pass\n");
        int reads = 0;
        atEachRead([&](int read) {
            reads = read;
            if (read > settled) {
                QFile out(file);
                if (!out.open(QIODevice::Append) || out.write("# another program's line\n") <= 0)
                    qFatal("cannot append");
            }
        });
        addClass("/src", className, "mine.py", "QDialog", {"accept()"});
        ravo::FileReadPause::setHook({});
        const int changes = reads - settled;
        QCOMPARE(readFile(file),
                 "class Mine(QDialog):\n    pass\n" + QByteArray("# another program's line\n").repeated(changes));
        QVERIFY(changes >= 3);
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).text, "Can't&nbsp;open&nbsp;file:&nbsp;<b>'" + file
                                                 + "'</b>&nbsp;for&nbsp;reading.<br>It kept changing while it was read.");
    }

    // Another program takes the base's import out of the user's file after the
    // generator's read: the class appended goes into the text that read gave, with the
    // import decided on it, and runs. Another read would have found the import, taken
    // the text without it and appended a class whose base is no name.
    void appendedClassImportsFromTheReadItGoesInto()
    {
        const QString base = m_project + "/src/base.py";
        writeFile(base, "from PyQt6.QtWidgets import QDialog\n\n\nclass Base(QDialog):\n    pass\n");
        Project::self()->addFiles({base}, "/src");
        const QString file = m_project + "/src/mine.py";
        const QByteArray mine = "from src.base import Base\n\n\nclass Mine(Base):\n    pass\n";
        writeFile(file, mine);
        int reads = 0;
        ravo::FileReadPause::setHook([&](qint64 bytesRead) {
            if (QThread::currentThread() == qApp->thread() && bytesRead == mine.size() && ++reads == 2)
                writeFile(file, "class Mine:\n    pass\n");
        });
        addClass("/src", "Other", "mine.py", "Base", {"accept()"});
        ravo::FileReadPause::setHook({});
        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
        QVERIFY(readFile(file).contains(mine));
        runPython("from PyQt6.QtWidgets import QApplication\n"
                  "app = QApplication([])\n"
                  "from src.mine import Other\n"
                  "from src.base import Base\n"
                  "print(issubclass(Other, Base))\n",
                  "True\n");
    }

    // A file another program makes where a generator makes a new one, once the
    // generator looked (Add main.py: once the user agreed to replace the file there,
    // another version of it): the generated text goes in no file, the other program's
    // stays, and the box says why.
    void generatedFilesReplaceNoFileMadeMeanwhile_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("reason");
        const QString exists = qt_error_string(EEXIST);
        const QString changed = "Another program changed the file while it was saved; its version was left as it is.";
        QTest::newRow("Add Class") << "class" << "/src/fresh.py" << QByteArray() << exists;
        QTest::newRow("Inherit") << "inherit" << "/dialogimpl.py" << QByteArray() << exists;
        QTest::newRow("Add main.py") << "main" << "/main.py" << QByteArray() << exists;
        QTest::newRow("Add main.py over the user's") << "main" << "/main.py" << QByteArray("print('mine')\n") << changed;
    }
    void generatedFilesReplaceNoFileMadeMeanwhile()
    {
        QFETCH(QString, generator);
        QFETCH(QString, target);
        QFETCH(QByteArray, before);
        QFETCH(QString, reason);
        const QString file = m_project + target;
        if (!before.isEmpty())
            writeFile(file, before);
        m_answers.boxAnswers = {0}; // "Rewrite"
        const QByteArray theirs = "# another program's file\n";
        ravo::FileWriteFault::setHook([&](ravo::FileWriteFault::Step step) {
            // The new file is whole, about to take its name.
            if (step == ravo::FileWriteFault::Commit && readFile(file) != theirs)
                writeFile(file, theirs);
            return 0;
        });
        if (generator == "class")
            addClass("/src", "Fresh", "fresh.py", "QDialog", {"accept()"});
        else if (generator == "inherit")
            inherit("/dialog.ui", [](SubClassingDialog *) {});
        else
            addMainpy("Fresh");
        ravo::FileWriteFault::setHook({});
        QCOMPARE(readFile(file), theirs);
        QCOMPARE(m_answers.boxes.last().text,
                 "Can't&nbsp;open&nbsp;file:&nbsp;<b>'" + file + "'</b>&nbsp;for&nbsp;writing.<br>" + reason);
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")),
                 QStringList());
    }

    // Another program puts a class above the user's class once the generator has read
    // the file: the stubs go into the user's class, in the file as it stands when they
    // are written, never into the class that took its line.
    void stubsGoIntoTheClassTheyAreFor()
    {
        const QString file = m_project + "/src/mine.py";
        const QByteArray imports = "from PyQt6.QtCore import *\nfrom PyQt6.QtWidgets import *\n";
        writeFile(file, imports + "class Mine(QDialog):\n    pass\n");
        // At the start of a second read, which then reads again.
        atEachRead([&](int read) {
            if (read == 2)
                writeFile(file, imports + "class Other(QDialog):\n    pass\n\n\nclass Mine(QDialog):\n    pass\n");
        });
        addClass("/src", "Mine", "mine.py", "QDialog", {"accept()"});
        ravo::FileReadPause::setHook({});
        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
        runPython("/usr/bin/python3",
                  "from PyQt6.QtWidgets import QApplication\n"
                  "app = QApplication([])\n"
                  "import sys\n"
                  "sys.path.insert(0, 'src')\n"
                  "import mine\n"
                  "mine.Mine().accept()\n"
                  "print(hasattr(mine, 'Other') and 'accept' in vars(mine.Other))\n",
                  "Mine.accept(): Not implemented yet\nFalse\n");
    }

    // Another program writes the user's file while a generator writes it, after the
    // generator read it: its stubs or its class go in no file, the other program's
    // lines stay, and the box says why.
    void generatorsNeverWriteOverAChangeMadeMeanwhile_data()
    {
        QTest::addColumn<QString>("className");
        QTest::newRow("stubs into its class") << "Mine";
        QTest::newRow("a class appended") << "Other";
    }
    void generatorsNeverWriteOverAChangeMadeMeanwhile()
    {
        QFETCH(QString, className);
        const QString file = m_project + "/src/mine.py";
        const QByteArray before = "class Mine(QDialog):\n    pass\n";
        const QByteArray outside = "# another program's line\n";
        writeFile(file, before);
        ravo::FileWriteFault::setHook([&](ravo::FileWriteFault::Step step) {
            // Once the new file is whole, before it takes the user's file's place.
            if (step == ravo::FileWriteFault::Commit) {
                QFile out(file);
                if (!out.open(QIODevice::Append) || out.write(outside) <= 0)
                    qFatal("cannot append");
            }
            return 0;
        });
        addClass("/src", className, "mine.py", "QDialog", {"accept()"});
        ravo::FileWriteFault::setHook({});
        QCOMPARE(readFile(file), before + outside);
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).text,
                 "Can't&nbsp;open&nbsp;file:&nbsp;<b>'" + file
                     + "'</b>&nbsp;for&nbsp;writing.<br>Another program changed the file while it was saved; its "
                       "version was left as it is.");
    }

    void addedClassesAndMainScript()
    {
        addClass("/src", "MyDialog", "gui/mydialog.py", "QDialog");
        const QString file = m_project + "/src/gui/mydialog.py";
        QCOMPARE(readFile(file), golden("mydialog.py"));
        QVERIFY(!Project::self()->nodeForPath("/src/gui/mydialog.py").isNull());

        // A second class over the first (a project class) is appended, with no import of
        // the file into itself.
        addClass("/src", "Child", "gui/mydialog.py", "MyDialog", {"accept()"});
        QCOMPARE(readFile(file), golden("mydialog_child.py"));

        addMainpy("Child");
        QCOMPARE(readFile(m_project + "/main.py"), golden("main.py"));
        QVERIFY(!Project::self()->nodeForPath("/main.py").isNull());
        QCOMPARE(Project::self()->files().count(file), 1);

        // An existing main.py is replaced only when the user says so.
        const QByteArray mine = "print('mine')\n";
        writeFile(m_project + "/main.py", mine);
        m_answers.boxAnswers = {1};
        addMainpy("Child");
        QCOMPARE(readFile(m_project + "/main.py"), mine);
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).buttonTexts, QStringList({"Rewrite", "Cancel"}));
        QCOMPARE(m_answers.boxes.at(0).defaultButton, 1); // Return keeps the file
        m_answers.boxAnswers = {0};
        addMainpy("Child");
        QCOMPARE(readFile(m_project + "/main.py"), golden("main.py"));

        // A name that matches no class is imported from the first class's module.
        m_answers.boxAnswers = {0};
        addMainpy("Window");
        QVERIFY(readFile(m_project + "/main.py").contains("from src.gui.mydialog import Window\n"));
        QCOMPARE(Project::self()->files().count(m_project + "/main.py"), 1);
    }

    // A project class as base is imported from the file that defines it, whatever its
    // name, and the new module imports and runs under the IDE's Python 3.
    void addedClassOverAProjectClassImportsItsModule()
    {
        writeFile(m_project + "/mainwinimpl.py",
                  "from PyQt6.QtWidgets import QMainWindow\n\n\n"
                  "class MainWindowImpl(QMainWindow):\n    def __init__(self, *args):\n"
                  "        QMainWindow.__init__(self, *args)\n");
        Project::self()->addFiles({m_project + "/mainwinimpl.py"}, "/", QDomNode());
        addClass("/", "Child", "child.py", "MainWindowImpl");
        const QByteArray text = readFile(m_project + "/child.py");
        QVERIFY2(text.contains("\nfrom mainwinimpl import MainWindowImpl\n\nclass Child(MainWindowImpl):\n"),
                 text.constData());

        runPython("from PyQt6.QtWidgets import QApplication\n"
                  "import child\n"
                  "application = QApplication([])\n"
                  "window = child.Child()\n"
                  "print(type(window).__mro__[1].__name__)\n",
                  "MainWindowImpl\n");
    }

    // The start script and the modules it reaches import each other by their paths in
    // the project, so that a form in a folder, or one named like the script, runs.
    void generatedImportsRun_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("formModule");
        QTest::addColumn<QString>("subclassModule");
        QTest::newRow("form in a folder, named like the script") << "/forms/main.ui" << "forms.main" << "forms.mainimpl";
        QTest::newRow("top-level form") << "/dialog.ui" << "dialog" << "dialogimpl";
    }

    void generatedImportsRun()
    {
        QFETCH(QString, form);
        QFETCH(QString, formModule);
        QFETCH(QString, subclassModule);
        if (!QFileInfo::exists(m_project + form)) {
            writeFile(m_project + form, "<ui/>");
            Project::self()->addFiles({m_project + form}, QFileInfo(form).path(), QDomNode());
        }
        inherit(form, [](SubClassingDialog *) {});
        const QString subclass = m_project + form.chopped(3) + "impl.py";
        QVERIFY(readFile(subclass).contains(("\nfrom " + formModule + " import Form1\n").toUtf8()));

        addClass("/", "Child", "child.py", "Form1Impl");
        QVERIFY(readFile(m_project + "/child.py").contains(("\nfrom " + subclassModule + " import Form1Impl\n").toUtf8()));
        addMainpy("Form1Impl");
        QCOMPARE(readFile(m_project + "/main.py"), readFile(fixture("main_form.py")).replace("MODULE", subclassModule.toUtf8()));

        // The script runs with its event loop left at once, the window it shows naming
        // itself; the added class's module imports as well.
        runPython("import runpy, PyQt6.QtWidgets as W\n"
                  "W.QApplication.exec = lambda self: print(*[type(w).__name__ for w in "
                  "self.topLevelWidgets() if w.isVisible()])\n"
                  "script = runpy.run_path('main.py', run_name='__main__')\n"
                  "import child\n"
                  "print(type(child.Child()).__mro__[1].__name__)\n",
                  "Form1Impl\nForm1Impl\n");
    }

    // A form "main" at the top has its module where the script would go: the script
    // is refused rather than written over it.
    void startScriptKeepsTheModuleOfAFormNamedMain()
    {
        writeFile(m_project + "/main.ui", "<ui/>");
        const QByteArray module = "class MainWindow:\n    pass\n";
        writeFile(m_project + "/main.py", module);
        Project::self()->addFiles({m_project + "/main.ui", m_project + "/main.py"}, "/", QDomNode());
        addMainpy("MainWindow");
        QCOMPARE(readFile(m_project + "/main.py"), module);
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, QString("Error"));
        QVERIFY(m_answers.boxes.at(0).text.contains("move it into a folder"));

        // The real box breaks its sentence into lines that it shows whole.
        Utils::setMessageBoxHandler({});
        int labelWidth = 0;
        int textWidth = -1;
        int boxWidth = 0;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            look.stop();
            auto *label = box->findChild<QLabel *>("qt_msgbox_label");
            QVERIFY(label);
            labelWidth = label->width();
            textWidth = label->minimumSizeHint().width();
            boxWidth = box->width();
            box->accept();
        });
        look.start(0);
        addMainpy("MainWindow");
        m_answers.install();
        QVERIFY2(textWidth >= 0, "no box");
        QVERIFY2(textWidth <= labelWidth, qPrintable(QString("text %1 px in a label of %2 px").arg(textWidth).arg(labelWidth)));
        QVERIFY2(boxWidth <= QApplication::primaryScreen()->availableGeometry().width() / 2 + 100,
                 qPrintable(QString("box %1 px wide").arg(boxWidth)));
        QCOMPARE(readFile(m_project + "/main.py"), module);
    }

    // Three of the form templates name their top widget "Form1": Inherit lists the
    // methods of the form it works on and of its base, not those of another form's
    // module that the project holds first.
    void formsWithOneTopWidgetName()
    {
        inherit("/dialog.ui", [](SubClassingDialog *) {});
        writeFile(m_project + "/widget.ui", "<ui/>");
        Project::self()->addFiles({m_project + "/widget.ui"}, "/", QDomNode());
        QStringList rows;
        QStringList checked;
        inherit("/widget.ui", [&](SubClassingDialog *dialog) {
            const QList<QTreeWidgetItem *> items =
                dialog->listViewFunctions->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
            for (const QTreeWidgetItem *item : items)
                rows.append(item->text(0));
            checked = dialog->checkedMethods();
        });
        QCOMPARE(rows.mid(0, 2), QStringList({"Form1", "QtWidgets.QWidget"}));
        QVERIFY(rows.contains("closeEvent()"));
        for (const char *dialogMethod : {"accept()", "exec()", "done()", "showHelp()"})
            QVERIFY2(!rows.contains(dialogMethod), dialogMethod);
        QCOMPARE(checked, QStringList());
        QCOMPARE(readFile(m_project + "/widgetimpl.py"), golden("widgetimpl.py"));
    }

    // A class added to a file of the user's: the decorator of its slot stubs comes with
    // its import, where the file's imports are, once; the file then imports and runs.
    void addedClassIntoAHandWrittenFile()
    {
        writeFile(m_project + "/mine.py", golden("mine.py"));
        Project::self()->addFiles({m_project + "/mine.py"}, "/", QDomNode());
        addClass("/", "Child", "mine.py", "Mine", {"on_helpButton_clicked()"});
        addClass("/", "Other", "mine.py", "Mine", {"on_helpButton_clicked()"});
        QCOMPARE(readFile(m_project + "/mine.py"), golden("mine_children.py"));
        runPython("from PyQt6.QtWidgets import QApplication\n"
                  "import mine\n"
                  "application = QApplication([])\n"
                  "child = mine.Child()\n"
                  "child.helpButton.click()\n",
                  "Child.on_helpButton_clicked(): Not implemented yet\nhelp\n");
    }

    // Add Class with the name of a class its file holds adds the stubs that class lacks,
    // into it: a second class of the name would hide the first and the user's code in
    // it. A function of the name is left alone, with a box.
    void addClassAgainKeepsOneClass()
    {
        addClass("/", "NewKid", "newkid.py", "QDialog", {"accept()"});
        addClass("/", "NewKid", "newkid.py", "QDialog", {"accept()", "reject()"});
        QCOMPARE(readFile(m_project + "/newkid.py"), golden("newkid.py"));
        QVERIFY(m_answers.boxes.isEmpty());

        const QByteArray function = "def Kid():\n    return 1\n";
        writeFile(m_project + "/kid.py", function);
        addClass("/", "Kid", "kid.py", "QDialog", {"accept()"});
        QCOMPARE(readFile(m_project + "/kid.py"), function);
        QCOMPARE(m_answers.boxes.size(), 1);
        QVERIFY(m_answers.boxes.at(0).text.contains("<b>'Kid'</b>"));
    }

    // A file that an earlier Add Class gave a second class of the name: the stubs go
    // into the last one, the class Python binds the name to.
    void addClassAgainFillsTheClassPythonBinds()
    {
        const QByteArray twice = "from PyQt6.QtWidgets import *\n\nclass Twice(QDialog):\n    pass\n\n"
                                 "class Twice(QDialog):\n    def accept(self):\n        print('mine')\n";
        writeFile(m_project + "/twice.py", twice);
        addClass("/", "Twice", "twice.py", "QDialog", {"accept()", "reject()"});
        QVERIFY(m_answers.boxes.isEmpty());
        runPython("from PyQt6.QtWidgets import QApplication\nfrom twice import Twice\napp = QApplication([])\n"
                  "w = Twice()\nw.accept()\nw.reject()\n",
                  "mine\nTwice.reject(): Not implemented yet\n");
    }

    // The class a generator walks for a name and file is the one Python binds: the
    // last of that name there, its methods the ones offered; a class line's base, the
    // last above that line.
    void theClassOfANameIsTheOnePythonBinds()
    {
        const QString file = m_project + "/twice.py";
        writeFile(file, "class Twice(QDialog):\n    def first(self):\n        pass\n\n"
                        "class Kid(Twice):\n    pass\n\n"
                        "class Twice:\n    def second(self):\n        pass\n");
        const ravo::ProjectClasses classes({file});
        const ravo::ProjectClasses::Definition found = classes.find("Twice", file);
        QVERIFY(found.node && found.node->firstChild);
        QCOMPARE(found.node->firstChild->name, QString("second"));
        QStringList widgets;
        for (const ravo::ProjectClasses::Definition &widget : classes.widgets({"QDialog", "QWidget"}))
            widgets.append(widget.node->name);
        QCOMPARE(widgets, QStringList({"Twice", "Kid"}));
    }

    // Classes added to a file of the user's whose lines end in CRLF, over a class of
    // another file: the lines added end as the file's do, and the super class is
    // imported once. Inherit's stubs put into a CRLF subclass file end so too.
    void classesAddedToAFileWithCrlfLines()
    {
        inherit("/dialog.ui", [](SubClassingDialog *dialog) { dialog->listViewFunctions->clear(); });
        writeFile(m_project + "/hw.py", "import os\r\n");
        Project::self()->addFiles({m_project + "/hw.py"}, "/", QDomNode());
        addClass("/", "Child", "hw.py", "Form1Impl", {"on_okButton_clicked()"});
        addClass("/", "Other", "hw.py", "Form1Impl");
        QCOMPARE(readFile(m_project + "/hw.py"), golden("hw.py").replace("\n", "\r\n"));

        writeFile(m_project + "/dialogimpl.py", golden("appended.py").replace("\n", "\r\n"));
        inherit("/dialog.ui", [](SubClassingDialog *) {});
        QCOMPARE(readFile(m_project + "/dialogimpl.py"), golden("appended_stubs.py").replace("\n", "\r\n"));
        runPython("import dialogimpl, hw\nprint(hw.Other.__mro__[1].__name__)\n", "Form1Impl\n");
    }

    // Inherit's stubs put into a class of the user's file, and a class added to it, in
    // the coding the file declares: Python reads the text the generators write into a
    // twin of the file declaring UTF-8. Where the coding cannot hold the text to add, or
    // Python does not read the file in it, a box says why and the file stays as it was.
    void generatorsWriteTheDeclaredCoding_data()
    {
        QTest::addColumn<QByteArray>("mark"); // before the coding line
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<QString>("className"); // a class of the file, which Inherit fills
        QTest::addColumn<QByteArray>("inCoding"); // its name in the coding
        QTest::addColumn<bool>("merges"); // Inherit's stubs are written
        QTest::addColumn<bool>("adds"); // Add Class "Crème" is written
        const auto row = [](const char *name, const QByteArray &coding, const QString &className,
                            const QByteArray &inCoding, bool merges, bool adds, const QByteArray &mark = QByteArray()) {
            QTest::newRow(name) << mark << coding << className << inCoding << merges << adds;
        };
        const QString cafe = QString::fromUtf8("Caf\xc3\xa9");
        row("utf-8", "utf-8", cafe, "Caf\xc3\xa9", true, true);
        row("latin-1", "latin-1", cafe, "Caf\xe9", true, true);
        row("cp1252", "cp1252", cafe, "Caf\xe9", true, true);
        row("iso-8859-15", "iso-8859-15", cafe, "Caf\xe9", true, true);
        row("koi8-r", "koi8-r", QString::fromUtf8("\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5"), "\xeb\xc1\xc6\xc5", true, false);
        row("ascii", "ascii", "Plain", "Plain", true, false);
        const QString nihon = QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac");
        row("euc-jp", "euc-jp", nihon, "\xc6\xfc\xcb\xdc", true, true);
        row("shift_jis", "shift_jis", nihon, "\x93\xfa\x96\x7b", true, false);
        row("a coding read only in ASCII", "gb18030", QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87"), "\xd6\xd0\xce\xc4",
            false, false);
        row("an unknown name", "no-such-coding", "Plain", "Plain", false, false);
        // Python refuses any coding line but UTF-8's after a UTF-8 byte order mark.
        row("a UTF-8 mark before latin-1", "latin-1", cafe, "Caf\xe9", false, false, "\xef\xbb\xbf");
    }
    void generatorsWriteTheDeclaredCoding()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QByteArray, coding);
        QFETCH(QString, className);
        QFETCH(QByteArray, inCoding);
        QFETCH(bool, merges);
        QFETCH(bool, adds);
        const QByteArray text = "from dialog import Form1\n\nclass " + inCoding + "(Form1):\n    pass\n";
        const QByteArray original = mark + "# -*- coding: " + coding + " -*-\n" + text;
        writeFile(m_project + "/coded.py", original);
        writeFile(m_project + "/twin.py", "# -*- coding: utf-8 -*-\n" + QByteArray(text).replace(inCoding, className.toUtf8()));
        const auto generate = [&](const QString &file) {
            inherit("/dialog.ui", [&](SubClassingDialog *dialog) {
                dialog->lineClass->setText(className);
                dialog->comboFileName->setEditText(file);
            });
            addClass("/", QString::fromUtf8("Cr\xc3\xa8me"), file, "QDialog");
        };
        generate("twin.py");
        QVERIFY(m_answers.boxes.isEmpty());
        const QByteArray twin = readFile(m_project + "/twin.py");
        QVERIFY(twin.contains("@pyqtSlot"));
        generate("coded.py");
        QCOMPARE(m_answers.boxes.size(), int(!merges) + int(!adds));
        for (const Utils::MessageBoxRequest &box : std::as_const(m_answers.boxes))
            QVERIFY2(box.text.contains("is left unchanged: its "), qPrintable(box.text));
        if (!merges) {
            QCOMPARE(readFile(m_project + "/coded.py"), original);
            return;
        }
        // What Python reads is what was written into the twin, up to where Add Class
        // was refused.
        const QByteArray read = NbTest::textPythonReads(m_project + "/coded.py")
                                    .replace("coding: " + coding, "coding: utf-8");
        QCOMPARE(read, adds ? twin : twin.left(twin.indexOf("\n\nclass Cr")));
    }

    // Add main.py lists the classes a start script can show, widgets by the catalogue
    // and through the project's own classes, and offers the one deriving furthest from
    // a form class, where the user's code is.
    void startScriptOffersWhatCanBeShown()
    {
        inherit("/dialog.ui", [](SubClassingDialog *dialog) { dialog->listViewFunctions->clear(); });
        writeFile(m_project + "/src/more.py", "import dialogimpl\nfrom PyQt6 import QtCore, QtWidgets\n\n"
                                              "class Helper:\n    pass\n"
                                              "class Model(QtCore.QAbstractListModel):\n    pass\n"
                                              "class Child(dialogimpl.Form1Impl):\n    pass\n"
                                              "class Panel(Mixin, QtWidgets.QFrame, metaclass=Meta):\n    pass\n"
                                              "class Ring(Round):\n    pass\nclass Round(Ring):\n    pass\n");
        Project::self()->addFiles({m_project + "/src/more.py"}, "/src", QDomNode());
        QStringList items;
        QString preselected;
        CodegenTest::addMainpy([&](QInputDialog *ask) {
            items = ask->comboBoxItems();
            preselected = ask->textValue();
        });
        QCOMPARE(items, QStringList({"Child", "Panel", "Form1", "Form1Impl"}));
        QCOMPARE(preselected, QString("Child"));
        QVERIFY(readFile(m_project + "/main.py").contains("\nfrom src.more import Child\n"));
    }

    void addedClassWithoutSuperClass()
    {
        addClass("/", "Plain", "plain.py", "");
        QCOMPARE(readFile(m_project + "/plain.py"), golden("plain.py"));
        QVERIFY(!Project::self()->nodeForPath("/plain.py").isNull());
    }

    void fileNameFollowsTheClassName()
    {
        SubClassingDialog dialog;
        dialog.lineClass->setText("Abc");
        QCOMPARE(dialog.comboFileName->currentText(), QString("abc.py"));
        dialog.lineClass->setText("Abcd");
        QCOMPARE(dialog.comboFileName->currentText(), QString("abcd.py"));
        dialog.comboFileName->setEditText("other.py");
        dialog.lineClass->setText("Abcde");
        QCOMPARE(dialog.comboFileName->currentText(), QString("other.py"));
        QVERIFY(dialog.buttonOk->isEnabled());
        dialog.lineClass->clear();
        QCOMPARE(dialog.comboFileName->currentText(), QString(".py"));
        QVERIFY(!dialog.buttonOk->isEnabled());
    }

    void baseWalkEndsAndChecksCollect()
    {
        // QIODevice names itself as its base in the catalogue: it shows once.
        SubClassingDialog dialog;
        dialog.comboSuperClass->setCurrentText("QIODevice");
        dialog.createContents();
        QCOMPARE(dialog.listViewFunctions->topLevelItemCount(), 1);
        QTreeWidgetItem *top = dialog.listViewFunctions->topLevelItem(0);
        QVERIFY(top->childCount() > 0);
        int classRows = 0;
        for (int i = 0; i < top->childCount(); ++i)
            classRows += top->child(i)->text(0) == "QIODevice";
        QCOMPARE(classRows, 0);

        // A base named with its PyQt6 module, as pyuic's modules do, is the catalogue's class.
        SubClassingDialog qualified;
        qualified.comboSuperClass->setCurrentText("QtWidgets.QDialog");
        qualified.createContents();
        QTreeWidgetItem *dialogRow = qualified.listViewFunctions->topLevelItem(0);
        QVERIFY(!qualified.listViewFunctions->findItems("exec()", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        QCOMPARE(dialogRow->child(dialogRow->childCount() - 1)->text(0), QString("QWidget"));

        // Project classes that name each other as bases end the walk too.
        writeFile(m_project + "/ring.py", "class A(B):\n    def a(self):\n        pass\nclass B(A):\n    def b(self):\n"
                                          "        pass\n");
        Project::self()->addFiles({m_project + "/ring.py"}, "/", QDomNode());
        SubClassingDialog ring;
        ring.comboSuperClass->setCurrentText("A");
        ring.createContents();
        QTreeWidgetItem *a = ring.listViewFunctions->topLevelItem(0);
        QCOMPARE(a->childCount(), 2); // a() and the row of B
        QTreeWidgetItem *b = a->child(1);
        QCOMPARE(b->text(0), QString("B"));
        QCOMPARE(b->childCount(), 1); // b() only: A is on the path already
        a->child(0)->setCheckState(0, Qt::Checked);
        b->child(0)->setCheckState(0, Qt::Checked);
        QCOMPARE(ring.checkedMethods(), QStringList({"a()", "b()"}));
    }

    void projectClassLists()
    {
        writeFile(m_project + "/one.py", "class A:\n    pass\ndef f():\n    pass\nclass B(A):\n    pass\n");
        writeFile(m_project + "/two.py", "class A:\n    pass\n");
        Project::self()->addFiles({m_project + "/one.py", m_project + "/two.py"}, "/", QDomNode());
        QCOMPARE(NBPart::self()->projectClassNames(), QStringList({"A", "B", "A"}));
        QCOMPARE(NBPart::self()->projectFormList(),
                 QStringList({"A;" + m_project + "/one.py", "B;" + m_project + "/one.py", "A;" + m_project + "/two.py"}));
    }
};

NB_TEST_MAIN(TestCodegen)
#include "tst_codegen.moc"
