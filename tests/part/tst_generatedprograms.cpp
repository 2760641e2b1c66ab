// Programs the code generators write, run as a user runs them: forms compiled by our
// pyuic adaptor, classes from Inherit and Add Class, start scripts from Add main.py,
// each run offscreen with Debian's python3 and PyQt6 and ended by a timer
// (data/programs/drive.py). Every stub a generator writes keeps the program running.
#include "tests/common/mainwindow.h"
#include "tests/common/python.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/codegenfixture.h"
#include "tests/part/partfixture.h"

#include "base/installpaths.h"
#include "base/settings.h"
#include "part/nbpart.h"
#include "project/project.h"

#include <QTemporaryDir>

using ravo::NBPart;
using ravo::Project;

using PartTest::readFile;
using PartTest::writeFile;

class TestGeneratedPrograms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ModalAnswers m_answers;
    QString m_project;
    int m_projects = 0;

    static QString fixture(const QString &name)
    {
        return NbTest::sourceDir() + QStringLiteral("/tests/part/data/programs/") + name;
    }

    // A new project folder with an empty project open.
    void newProject()
    {
        m_project = m_dir.filePath(QString("p%1").arg(++m_projects));
        QVERIFY(NbTest::openProject(m_project + "/demo.pro", ""));
    }

    // A file of the project at `projectPath`, written with `text`.
    void addFile(const QString &projectPath, const QByteArray &text)
    {
        writeFile(m_project + projectPath, text);
        const QString folder = QFileInfo(projectPath).path();
        Project::self()->addFiles({m_project + projectPath}, folder, QDomNode());
        QVERIFY(!Project::self()->nodeForPath(projectPath).isNull());
    }

    // Runs python3 in the project folder offscreen with `arguments`; the lines of its
    // output that start with "result:", without it.
    QStringList run(const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess python;
        python.setWorkingDirectory(m_project);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        python.setProcessEnvironment(environment);
        python.start("/usr/bin/python3", QStringList{"-B"} + arguments);
        if (!python.waitForFinished(60000))
            return {"<still running>"};
        const QByteArray out = python.readAllStandardOutput();
        if (output)
            *output = out;
        QStringList results;
        if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
            results.append(QString("<exit %1> ").arg(python.exitCode()) + QString::fromUtf8(python.readAllStandardError().right(600)));
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("result: "))
                results.append(QString::fromUtf8(line.mid(8)));
        }
        return results;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.QtTest, PyQt6.uic");
        QVERIFY(m_dir.isValid());
        ravo::Settings::writeEntry("/paths/python", "/usr/bin/python3");
        ravo::Settings::writeEntry("/paths/pyuic", ravo::InstallPaths::dataDir() + "bin/pyuic");
        m_answers.install();
        NbTest::mainWindow();
    }

    void init() { m_answers.clear(); }

    // Each generator in each place: a form at the top, a form in a folder ("main",
    // named like the start script), a file the user wrote. The subclass of a form the
    // user wrote (data/programs/formimpl.py) has a slot for the form's Help button.
    void generatedProgramsRun_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QString>("form");       // a dialog with Help and OK, or none
        QTest::addColumn<QString>("subclass");   // where formimpl.py goes, or none
        QTest::addColumn<bool>("mine");          // whether the project holds /mine.py
        QTest::addColumn<QString>("element");    // the current item of Add Class
        QTest::addColumn<QString>("file");       // the file typed in the dialog
        QTest::addColumn<QStringList>("program"); // drive.py's arguments
        QTest::addColumn<QStringList>("results");

        const QStringList inherited = {"shown Form1Impl", "after buttonHelp shown", "after buttonOk hidden"};
        const QStringList added = {"shown Child", "help", "after buttonHelp shown", "after buttonOk hidden"};
        const QStringList started = {"shown Form1Impl", "help", "after buttonHelp shown", "after buttonOk hidden"};
        QTest::newRow("Inherit, top-level form") << "inherit" << "/dialog.ui" << "" << false << "" << ""
                                                 << QStringList{"dialogimpl", "Form1Impl"} << inherited;
        QTest::newRow("Inherit, form in a folder") << "inherit" << "/forms/main.ui" << "" << false << "" << ""
                                                   << QStringList{"forms.mainimpl", "Form1Impl"} << inherited;
        QTest::newRow("Inherit, hand-written file") << "inherit" << "/dialog.ui" << "" << true << "" << "mine.py"
                                                    << QStringList{"mine", "Form1Impl"} << inherited;
        QTest::newRow("Add Class, top-level form") << "addClass" << "/dialog.ui" << "/dialogimpl.py" << false << "/"
                                                   << "child.py" << QStringList{"child", "Child"} << added;
        QTest::newRow("Add Class, form in a folder") << "addClass" << "/forms/main.ui" << "/forms/mainimpl.py" << false
                                                     << "/forms" << "child.py" << QStringList{"forms.child", "Child"}
                                                     << added;
        QTest::newRow("Add Class, hand-written file") << "addClass" << "/dialog.ui" << "/dialogimpl.py" << true << "/"
                                                      << "mine.py" << QStringList{"mine", "Child"} << added;
        QTest::newRow("Add main.py, top-level form") << "addMainpy" << "/dialog.ui" << "/dialogimpl.py" << false << ""
                                                     << "" << QStringList{"main.py"} << started;
        QTest::newRow("Add main.py, form in a folder") << "addMainpy" << "/forms/main.ui" << "/forms/mainimpl.py"
                                                       << false << "" << "" << QStringList{"main.py"} << started;
        QTest::newRow("Add main.py, hand-written file") << "addMainpy" << "" << "" << true << "" << ""
                                                        << QStringList{"main.py"} << QStringList{"shown Mine"};
    }

    void generatedProgramsRun()
    {
        QFETCH(QString, generator);
        QFETCH(QString, form);
        QFETCH(QString, subclass);
        QFETCH(bool, mine);
        QFETCH(QString, element);
        QFETCH(QString, file);
        QFETCH(QStringList, program);
        QFETCH(QStringList, results);

        newProject();
        if (!form.isEmpty()) {
            addFile(form, readFile(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui"));
            if (generator != "inherit") {
                QVERIFY(NBPart::self()->runPyuic(m_project + form, form));
                PartTest::waitForChildren(NBPart::self());
                QVERIFY(QFileInfo::exists(m_project + form.chopped(3) + ".py"));
            }
        }
        if (!subclass.isEmpty()) {
            const QByteArray module = form.mid(1).chopped(3).replace('/', '.').toUtf8();
            addFile(subclass, readFile(fixture("formimpl.py")).replace("MODULE", module));
        }
        if (mine)
            addFile("/mine.py", readFile(fixture("mine.py")));

        if (generator == "inherit") {
            CodegenTest::inherit(form, [file](SubClassingDialog *dialog) {
                CodegenTest::check(dialog, {"event()", "accept()"});
                if (!file.isEmpty())
                    dialog->comboFileName->setEditText(file);
            });
        } else if (generator == "addClass") {
            CodegenTest::addClass(element, "Child", file, "Form1Impl",
                                  {"on_buttonHelp_clicked()", "event()", "accept()"});
        } else {
            CodegenTest::addMainpy([](QInputDialog *) {});
        }
        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));

        QByteArray output;
        QCOMPARE(run(QStringList{fixture("drive.py")} + program, &output), results);
        // The stubs tell that they stand in for the user's code.
        if (generator != "addMainpy")
            QVERIFY2(output.contains("Not implemented yet"), output.constData());
        Project::self()->close();
    }

    // A stub of a virtual method, written by Add Class over a PyQt class, run where
    // Qt calls it: methods that give a value give the base's, and those that act
    // (closing a dialog, passing a click on) still act.
    void stubsKeepTheProgramRunning_data()
    {
        QTest::addColumn<QString>("super");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("code"); // `w` is a Stub
        QTest::addColumn<QStringList>("results");

        QTest::newRow("event()") << "QWidget" << "event()" << "w.show()\napp.processEvents()\nprint('result:', w.isVisible())"
                                 << QStringList{"True"};
        QTest::newRow("sizeHint(), in a layout")
            << "QWidget" << "sizeHint()"
            << "holder = QWidget()\nQVBoxLayout(holder).addWidget(w)\nholder.show()\napp.processEvents()\n"
               "print('result:', w.sizeHint() == QWidget().sizeHint())"
            << QStringList{"True"};
        QTest::newRow("eventFilter()") << "QObject" << "eventFilter()"
                                       << "v = QWidget()\nv.installEventFilter(w)\nv.show()\napp.processEvents()\n"
                                          "print('result:', v.isVisible())"
                                       << QStringList{"True"};
        QTest::newRow("exec()") << "QDialog" << "exec()"
                                << "QTimer.singleShot(0, w.accept)\nprint('result:', w.exec())" << QStringList{"1"};
        QTest::newRow("done()") << "QDialog" << "done()"
                                << "w.show()\nw.done(1)\nprint('result:', w.isVisible(), w.result())"
                                << QStringList{"False 1"};
        QTest::newRow("accept()") << "QDialog" << "accept()"
                                  << "w.show()\nw.accept()\nprint('result:', w.isVisible(), w.result())"
                                  << QStringList{"False 1"};
        QTest::newRow("reject()") << "QDialog" << "reject()"
                                  << "w.show()\nw.reject()\nprint('result:', w.isVisible(), w.result())"
                                  << QStringList{"False 0"};
        QTest::newRow("closeEvent()") << "QWidget" << "closeEvent()"
                                      << "w.show()\nprint('result:', w.close(), w.isVisible())"
                                      << QStringList{"True False"};
        QTest::newRow("mousePressEvent() of a button")
            << "QPushButton" << "mousePressEvent()"
            << "w.clicked.connect(lambda: print('result: clicked'))\nw.show()\n"
               "QTest.mouseClick(w, Qt.MouseButton.LeftButton)"
            << QStringList{"clicked"};
        QTest::newRow("showEvent()") << "QWidget" << "showEvent()" << "w.show()\nprint('result:', w.isVisible())"
                                     << QStringList{"True"};
    }

    void stubsKeepTheProgramRunning()
    {
        QFETCH(QString, super);
        QFETCH(QString, method);
        QFETCH(QString, code);
        QFETCH(QStringList, results);
        newProject();
        CodegenTest::addClass("/", "Stub", "stub.py", super, {method});
        QByteArray output;
        // The program ends by itself: a timer quits it should it wait.
        const QString program = "from PyQt6.QtCore import *\nfrom PyQt6.QtWidgets import *\n"
                                "from PyQt6.QtTest import QTest\nfrom stub import Stub\n"
                                "app = QApplication([])\nQTimer.singleShot(5000, app.quit)\nw = Stub()\n"
            + code + "\n";
        QCOMPARE(run({"-c", program}, &output), results);
        const QByteArray said = "Stub." + method.toUtf8() + ": Not implemented yet";
        QVERIFY2(output.contains(said), output.constData());
        Project::self()->close();
    }

    // A stub of a slot connected by name, added over a class whose slot has the
    // decorator given (or none), is run by its signal once per emission and runs the
    // base's slot once with the signal's arguments. The object is made by the base or by
    // pyuic's module of a form ("spinform"), and the stub goes to a new file, to the
    // base's own or to one that star-imports PyQt6's modules.
    void slotStubsConnect_data()
    {
        QTest::addColumn<QByteArray>("decorator");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("form");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("emission"); // `w` is a Child
        QTest::addColumn<QStringList>("results");

        QTest::newRow("@pyqtSlot()") << QByteArray("@QtCore.pyqtSlot()") << "on_button_clicked" << false << "child.py"
                                     << "w.button.click()" << QStringList{"base"};
        QTest::newRow("@pyqtSlot(int)") << QByteArray("@QtCore.pyqtSlot(int)") << "on_spin_valueChanged" << false
                                        << "child.py" << "w.spin.setValue(5)" << QStringList{"base 5"};
        QTest::newRow("@pyqtSlot(bool)") << QByteArray("@QtCore.pyqtSlot(bool)") << "on_check_toggled" << false
                                         << "child.py" << "w.check.setChecked(True)" << QStringList{"base True"};
        QTest::newRow("@pyqtSlot(str), into the base's file")
            << QByteArray("@QtCore.pyqtSlot(str)") << "on_edit_textChanged" << false << "base.py"
            << "w.edit.setText('x')" << QStringList{"base x"};
        QTest::newRow("@pyqtSlot(QModelIndex) named with its module")
            << QByteArray("@QtCore.pyqtSlot(QtCore.QModelIndex)") << "on_view_clicked" << false << "child.py"
            << "w.view.clicked.emit(QModelIndex())" << QStringList{"base QModelIndex"};
        // One run for each overload the decorators name, sorted.
        QTest::newRow("@pyqtSlot(QModelIndex) into a file star-importing PyQt6")
            << QByteArray("@QtCore.pyqtSlot(QtCore.QModelIndex)") << "on_view_clicked" << false << "starred.py"
            << "w.view.clicked.emit(QModelIndex())" << QStringList{"base QModelIndex"};
        QTest::newRow("two decorators") << QByteArray("@QtCore.pyqtSlot()\n    @QtCore.pyqtSlot(bool)")
                                        << "on_button_clicked" << false << "child.py" << "w.button.click()"
                                        << QStringList{"base", "base False"};
        QTest::newRow("none, valueChanged") << QByteArray() << "on_spin_valueChanged" << false << "child.py"
                                            << "w.spin.setValue(5)" << QStringList{"base 5"};
        QTest::newRow("none, clicked") << QByteArray() << "on_button_clicked" << false << "child.py"
                                       << "w.button.click()" << QStringList{"base"};
        QTest::newRow("none, valueChanged of a form's spin box") << QByteArray() << "on_spin_valueChanged" << true
                                                                  << "child.py" << "w.spin.setValue(5)"
                                                                  << QStringList{"base 5"};
    }

    void slotStubsConnect()
    {
        QFETCH(QByteArray, decorator);
        QFETCH(QString, slot);
        QFETCH(bool, form);
        QFETCH(QString, file);
        QFETCH(QString, emission);
        QFETCH(QStringList, results);

        newProject();
        QByteArray base = readFile(fixture(form ? "formslots.py" : "slots.py"));
        if (form) {
            addFile("/spinform.ui", readFile(fixture("spinform.ui")));
            QVERIFY(NBPart::self()->runPyuic(m_project + "/spinform.ui", "/spinform.ui"));
            PartTest::waitForChildren(NBPart::self());
        }
        base.replace("DECORATOR", decorator.isEmpty() ? QByteArray() : "    " + decorator + "\n");
        base.replace("SLOT", slot.toUtf8());
        addFile("/base.py", base);
        if (file == "starred.py")
            addFile("/starred.py", "from PyQt6.QtCore import *\nfrom PyQt6.QtWidgets import *\n");
        CodegenTest::addClass("/", "Child", file, "Base", {slot + "()"});
        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));

        const QString module = QFileInfo(file).baseName();
        QByteArray output;
        QStringList got = run({"-c", "from PyQt6.QtCore import *\nfrom PyQt6.QtWidgets import *\nfrom " + module
                                         + " import Child\napp = QApplication([])\nw = Child()\n" + emission + "\n"},
                              &output);
        got.sort();
        QCOMPARE(got, results);
        const QByteArray said = "Child." + slot.toUtf8() + "(): Not implemented yet";
        QVERIFY2(output.count(said) == results.size(), output.constData());
        Project::self()->close();
    }

    // After the form's top widget is renamed, Inherit proposes a file of the new class's
    // own: the one made before imports the old name, and could not be imported with the
    // new class in it.
    void inheritAfterTheTopWidgetIsRenamed()
    {
        newProject();
        const QByteArray form = readFile(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui");
        addFile("/dbb.ui", form);
        CodegenTest::inherit("/dbb.ui", [](SubClassingDialog *) {});
        const QByteArray before = readFile(m_project + "/dbbimpl.py");
        QVERIFY(before.contains("class Form1Impl(Form1)"));

        writeFile(m_project + "/dbb.ui", QByteArray(form).replace("Form1", "HelpDialog"));
        QString proposed;
        CodegenTest::inherit("/dbb.ui", [&proposed](SubClassingDialog *dialog) {
            proposed = dialog->comboFileName->currentText();
        });
        QCOMPARE(proposed, QString("helpdialogimpl.py"));
        QCOMPARE(readFile(m_project + "/dbbimpl.py"), before);
        QCOMPARE(run({"-c", "import helpdialogimpl\n"
                            "print('result:', helpdialogimpl.HelpDialogImpl.__mro__[1].__name__)\n"}),
                 QStringList{"HelpDialog"});
        QVERIFY(!Project::self()->nodeForPath("/dbb.ui/helpdialogimpl.py").isNull());
        Project::self()->close();
    }
};

NB_TEST_MAIN(TestGeneratedPrograms)
#include "tst_generatedprograms.moc"
