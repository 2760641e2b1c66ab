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
#include "base/messageitem.h"
#include "base/messageoutput.h"
#include "base/settings.h"
#include "part/nbpart.h"
#include "part/newformdialog.h"
#include "project/project.h"
#include "project/selecttargetdialog.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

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

    // Every file below `folder` with its bytes.
    static QMap<QString, QByteArray> filesBelow(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(file, readFile(file));
        }
        return files;
    }

    // Runs `command`, filling each dialog it shows with `fill` and pressing OK. A dialog
    // that stays after OK (a name refused) is cancelled, and what it kept goes to `kept`.
    static void answering(const std::function<void()> &command, const std::function<void(QDialog *)> &fill,
                          QStringList *kept)
    {
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            fill(dialog);
            dialog->accept();
            if (!dialog->isVisible())
                return;
            if (auto *form = qobject_cast<NewFormDialog *>(dialog))
                kept->append(form->lineFileName->text());
            else if (auto *subclass = qobject_cast<SubClassingDialog *>(dialog))
                kept->append(subclass->lineClass->text() + " in " + subclass->comboFileName->currentText());
            else if (auto *ask = qobject_cast<QInputDialog *>(dialog))
                kept->append(ask->textValue());
            dialog->reject();
        });
        timer.start();
        command();
    }

private Q_SLOTS:
    void initTestCase()
    {
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.QtTest, PyQt6.uic");
        QVERIFY(m_dir.isValid());
        // New Form and Add Form open their form in this stand-in for Qt Designer.
        qputenv("NIMBREL_DESIGNER", "true");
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

    // A name each generator writes into an import or a class line, typed in its dialog
    // or found on disk (a folder, a form's top widget): either the program made with it
    // imports and runs, or the name is refused in a box that names it and says why, and
    // nothing is written (a dialog keeps what was typed). `generator` says where the
    // name goes; `named` is the name the box names, `why` its reason (empty: it works).
    void namesInImportsAndClasses_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("why");

        const QString space = "it holds a space", dash = "it holds \u201c-\u201d", digit = "it starts with a digit",
                      keyword = "it is a keyword of Python", ligature = "Python reads it as \u201cfile\u201d",
                      debug = "Python lets nothing be bound to it";
        // New Form: the form's file name, in a folder anywhere.
        QTest::newRow("New Form, space") << "newForm" << "my form" << "my form" << space;
        QTest::newRow("New Form, dash") << "newForm" << "my-form" << "my-form" << dash;
        QTest::newRow("New Form, digit") << "newForm" << "1 widget" << "1 widget" << digit;
        QTest::newRow("New Form, keyword") << "newForm" << "lambda" << "lambda" << keyword;
        QTest::newRow("New Form, ligature") << "newForm" << "\uFB01le" << "\uFB01le"
                                            << "Python reads it as \u201cfile\u201d";
        QTest::newRow("New Form, non-ASCII") << "newForm" << "form\u00E9" << "" << "";
        QTest::newRow("New Form, soft keyword") << "newForm" << "match" << "" << "";
        // Add Form: the form's name in the project's folder, folders typed with it.
        QTest::newRow("Add Form, space") << "addForm" << "my form" << "my form" << space;
        QTest::newRow("Add Form, dash") << "addForm" << "my-form" << "my-form" << dash;
        QTest::newRow("Add Form, digit") << "addForm" << "1 widget" << "1 widget" << digit;
        QTest::newRow("Add Form, keyword") << "addForm" << "lambda" << "lambda" << keyword;
        QTest::newRow("Add Form, folder with a space") << "addForm" << "my forms \u00E9/w" << "my forms \u00E9"
                                                       << space;
        QTest::newRow("Add Form, folder with a dash") << "addForm" << "ui-forms/d" << "ui-forms" << dash;
        QTest::newRow("Add Form, non-ASCII") << "addForm" << "form\u00E9" << "" << "";
        QTest::newRow("Add Form, nested folders") << "addForm" << "forms/sub/w" << "" << "";
        QTest::newRow("Add Form, non-ASCII folder") << "addForm" << "\u00E9/d\u00E9" << "" << "";
        // Add Class: the class typed (its file follows it), the file typed, or the folder
        // of the user's class it derives from.
        QTest::newRow("Add Class, space") << "addClass" << "Bad Name" << "Bad Name" << space;
        QTest::newRow("Add Class, keyword") << "addClass" << "lambda" << "lambda" << keyword;
        QTest::newRow("Add Class, digit") << "addClass" << "2Fast" << "2Fast" << digit;
        QTest::newRow("Add Class, non-ASCII") << "addClass" << "Gr\u00F6\u00DFe" << "" << "";
        QTest::newRow("Add Class, ligature") << "addClass" << "\uFB01le" << "\uFB01le" << ligature;
        QTest::newRow("Add Class, __debug__") << "addClass" << "__debug__" << "__debug__" << debug;
        QTest::newRow("Add Class, soft keyword") << "addClass" << "case" << "" << "";
        // A class named like what its stubs call would be called instead: print() would
        // make one (TypeError at the first event), super() would recurse.
        const QString hides = "the code written for it uses";
        QTest::newRow("Add Class, print") << "addClass" << "print" << "print" << hides;
        QTest::newRow("Add Class, super") << "addClass" << "super" << "super" << hides;
        QTest::newRow("Add Class, pyqtSlot") << "addClass" << "pyqtSlot" << "pyqtSlot" << hides;
        QTest::newRow("Add Class, its super class's name") << "addClass" << "QWidget" << "QWidget" << hides;
        QTest::newRow("Add Class, Print") << "addClass" << "Print" << "" << "";
        QTest::newRow("Add Class, __debug__ file") << "addClassFile" << "__debug__.py" << "__debug__" << debug;
        QTest::newRow("Add Class, file with a dash") << "addClassFile" << "my-class.py" << "my-class" << dash;
        QTest::newRow("Add Class, folder with a space") << "addClassFile" << "pkg \u00E9/c.py" << "pkg \u00E9"
                                                        << space;
        QTest::newRow("Add Class, keyword file") << "addClassFile" << "class.py" << "class" << keyword;
        QTest::newRow("Add Class, nested folders") << "addClassFile" << "paquet/sous/c.py" << "" << "";
        QTest::newRow("Add Class, non-ASCII file") << "addClassFile" << "classe\u0301.py" << "classe\u0301"
                                                   << "Python reads it as \u201cclass\u00E9\u201d";
        QTest::newRow("Add Class, base in a folder with a dash") << "addClassSuper" << "ui-forms" << "ui-forms" << dash;
        QTest::newRow("Add Class, base in a non-ASCII folder") << "addClassSuper" << "formes\u00E9" << "" << "";
        // Inherit: the folder of the user's form, its top widget, the class typed.
        QTest::newRow("Inherit, folder with a dash") << "inheritFolder" << "ui-forms" << "ui-forms" << dash;
        QTest::newRow("Inherit, folder with a space") << "inheritFolder" << "my forms \u00E9" << "my forms \u00E9"
                                                      << space;
        QTest::newRow("Inherit, folder with a digit") << "inheritFolder" << "2forms" << "2forms" << digit;
        QTest::newRow("Inherit, keyword folder") << "inheritFolder" << "forms/class" << "class" << keyword;
        QTest::newRow("Inherit, nested non-ASCII folders") << "inheritFolder" << "forms/\u00E9" << "" << "";
        QTest::newRow("Inherit, keyword top widget") << "inheritWidget" << "import" << "import" << keyword;
        // Non-ASCII names of widgets work; the form's class pyuic hands Qt in ASCII.
        QTest::newRow("Inherit, non-ASCII top widget")
            << "inheritWidget" << "Fen\u00EAtre" << "Fen\u00EAtre"
            << "it holds \u201c\u00EA\u201d, and the module pyuic writes hands Qt the form's class in ASCII";
        // Without a <class>, pyuic names the form's class by its top widget.
        QTest::newRow("Inherit, non-ASCII top widget, no class element")
            << "inheritWidgetOnly" << "Fen\u00EAtre" << "Fen\u00EAtre"
            << "it holds \u201c\u00EA\u201d, and the module pyuic writes hands Qt the form's class in ASCII";
        QTest::newRow("Inherit, non-ASCII layout") << "inheritLayout" << "dispos\u00E9" << "" << "";
        QTest::newRow("Inherit, class with a space") << "inheritClass" << "my impl" << "my impl" << space;
        QTest::newRow("Inherit, non-ASCII class") << "inheritClass" << "Gr\u00F6\u00DFe" << "" << "";
        QTest::newRow("Inherit, ligature class") << "inheritClass" << "\uFB01le" << "\uFB01le" << ligature;
        QTest::newRow("Inherit, __debug__ class") << "inheritClass" << "__debug__" << "__debug__" << debug;
        QTest::newRow("Inherit, super class") << "inheritClass" << "super" << "super" << hides;
        QTest::newRow("Inherit, __debug__ top widget") << "inheritWidget" << "__debug__" << "__debug__" << debug;
        // Add main.py: the folder of the user's main class, or the class typed.
        QTest::newRow("Add main.py, folder with a dash") << "mainFolder" << "ui-forms" << "ui-forms" << dash;
        QTest::newRow("Add main.py, folder with a space") << "mainFolder" << "my forms \u00E9" << "my forms \u00E9"
                                                          << space;
        QTest::newRow("Add main.py, non-ASCII folder") << "mainFolder" << "forms\u00E9" << "" << "";
        QTest::newRow("Add main.py, keyword class") << "mainClass" << "lambda" << "lambda" << keyword;
        QTest::newRow("Add main.py, class with a space") << "mainClass" << "my window" << "my window" << space;
        QTest::newRow("Add main.py, ligature class") << "mainClass" << "\uFB01le" << "\uFB01le" << ligature;
        QTest::newRow("Add main.py, __debug__ class") << "mainClass" << "__debug__" << "__debug__" << debug;
        QTest::newRow("Add main.py, sys class") << "mainClass" << "sys" << "sys" << hides;
        QTest::newRow("Add main.py, class a") << "mainClass" << "a" << "a" << hides;
    }

    void namesInImportsAndClasses()
    {
        QFETCH(QString, generator);
        QFETCH(QString, name);
        QFETCH(QString, named);
        QFETCH(QString, why);
        const bool works = why.isEmpty();
        newProject();
        const QByteArray dialogForm = readFile(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui");
        const QString dialogCaption = "Dialog with Buttons (Bottom) [dialog_buttons_bottom.ui]";
        auto chooseTemplate = [dialogCaption](NewFormDialog *dialog) {
            const QList<QListWidgetItem *> items =
                dialog->templatesIconView->findItems(dialogCaption, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            dialog->templatesIconView->setCurrentItem(items.first());
        };
        QString form;        // the form Inherit runs on, project path
        QString inherited;   // the class Inherit writes
        QString mainClass;   // the class main.py shows
        QStringList kept;    // what a dialog kept after a refusal
        QStringList typed;   // what the dialog that refuses the name is to keep
        const QStringList buttons = {"after buttonHelp shown", "after buttonOk hidden"};

        // What the user has before the command.
        if (generator == "inheritFolder") {
            form = "/" + name + "/d.ui";
            addFile(form, dialogForm);
        } else if (generator == "inheritWidget" || generator == "inheritWidgetOnly") {
            form = "/d.ui";
            QByteArray text = dialogForm;
            if (generator == "inheritWidgetOnly")
                text.replace("<class>Form1</class>", "");
            addFile(form, text.replace("Form1", name.toUtf8()));
        } else if (generator == "inheritLayout") {
            form = "/d.ui";
            addFile(form, QByteArray(dialogForm).replace("Form1Layout", name.toUtf8()));
        } else if (generator == "inheritClass") {
            form = "/d.ui";
            addFile(form, dialogForm);
        } else if (generator == "mainFolder") {
            addFile("/" + name + "/mine.py", readFile(fixture("mine.py")));
            mainClass = "Mine";
            // The user's own start script, which a refusal keeps.
            if (!works)
                writeFile(m_project + "/main.py", "# mine\n");
        } else if (generator == "mainClass") {
            addFile("/mine.py", readFile(fixture("mine.py")));
        } else if (generator == "addClassSuper") {
            addFile("/" + name + "/base.py", "from PyQt6.QtWidgets import QWidget\n\n\nclass Base(QWidget):\n    pass\n");
        }
        const QMap<QString, QByteArray> before = filesBelow(m_project);
        const QStringList projectFiles = Project::self()->files();

        if (generator == "newForm") {
            answering([] { NBPart::self()->newForm(); },
                      [&](QDialog *dialog) {
                          auto *forms = qobject_cast<NewFormDialog *>(dialog);
                          QVERIFY(forms);
                          chooseTemplate(forms);
                          forms->lineFileName->setText(m_project + "/" + name);
                      },
                      &kept);
            typed = QStringList{m_project + "/" + name};
        } else if (generator == "addForm") {
            CodegenTest::select("/");
            answering([] { NBPart::self()->addForm(); },
                      [&](QDialog *dialog) {
                          auto *forms = qobject_cast<NewFormDialog *>(dialog);
                          QVERIFY(forms);
                          chooseTemplate(forms);
                          forms->lineFileName->setText(name);
                      },
                      &kept);
            typed = QStringList{name};
            if (works)
                form = Project::self()->pathOfNode(Project::self()->nodeForFile(m_project + "/" + name + ".ui"));
        } else if (generator.startsWith("addClass")) {
            const QString className = generator == "addClass" ? name : "Child";
            CodegenTest::select("/");
            answering([] { NBPart::self()->addClass(); },
                      [&](QDialog *dialog) {
                          auto *subclass = qobject_cast<SubClassingDialog *>(dialog);
                          QVERIFY(subclass);
                          subclass->comboSuperClass->setCurrentText(generator == "addClassSuper" ? "Base" : "QWidget");
                          subclass->createContents();
                          subclass->lineClass->setText(className);
                          if (generator == "addClassFile")
                              subclass->comboFileName->setEditText(name);
                          // The base's folder is refused after the dialog.
                          if (generator != "addClassSuper")
                              typed = QStringList{className + " in " + subclass->comboFileName->currentText()};
                      },
                      &kept);
            mainClass = className;
        }
        if (!form.isEmpty() && (works || generator.startsWith("inherit"))) {
            CodegenTest::select(form);
            answering([] { NBPart::self()->openUiSubClass(); },
                      [&](QDialog *dialog) {
                          auto *subclass = qobject_cast<SubClassingDialog *>(dialog);
                          QVERIFY(subclass);
                          if (generator == "inheritClass") {
                              subclass->lineClass->setText(name);
                              typed = QStringList{name + " in dimpl.py"};
                          }
                          inherited = subclass->lineClass->text();
                      },
                      &kept);
            mainClass = inherited;
        }
        if (generator == "mainFolder" || (works && !mainClass.isEmpty()) || generator == "mainClass") {
            answering([] { NBPart::self()->addMainpy(); },
                      [&](QDialog *dialog) {
                          auto *ask = qobject_cast<QInputDialog *>(dialog);
                          QVERIFY(ask);
                          if (generator == "mainClass") {
                              ask->setTextValue(name);
                              typed = QStringList{name};
                          } else if (!mainClass.isEmpty())
                              ask->setTextValue(mainClass);
                      },
                      &kept);
        }
        PartTest::waitForChildren(NBPart::self());

        if (!works) {
            QCOMPARE(m_answers.boxes.size(), 1);
            QTextDocument said;
            said.setHtml(m_answers.boxes.first().text);
            const QString text = said.toPlainText();
            QVERIFY2(text.contains("'" + named + "'") && text.contains(why), qPrintable(text));
            // Inherit compiles the form before it asks for the class.
            QMap<QString, QByteArray> written = filesBelow(m_project);
            QStringList added = Project::self()->files();
            if (generator == "inheritClass") {
                QVERIFY(written.remove(m_project + "/d.py"));
                QVERIFY(added.removeOne(m_project + "/d.py"));
            }
            QCOMPARE(written, before);
            QCOMPARE(added, projectFiles);
            // A name typed stays in its dialog; one found on disk is refused before any.
            QCOMPARE(kept, typed);
            Project::self()->close();
            return;
        }

        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
        QCOMPARE(kept, QStringList());
        if (generator == "newForm") {
            QCOMPARE(run({ravo::InstallPaths::dataDir() + "bin/pyuic", "-o", name + ".py", name + ".ui"}), QStringList());
            QCOMPARE(run({fixture("drive.py"), name, "Form1"}), QStringList{"shown Form1"} + buttons);
        } else {
            QVERIFY(QFileInfo::exists(m_project + "/main.py"));
            const QStringList shown = {"shown " + mainClass};
            QCOMPARE(run({fixture("drive.py"), "main.py"}), inherited.isEmpty() ? shown : shown + buttons);
        }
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

    // A form whose <class> is not its top widget's name (Designer writes them alike, an
    // editor may not): the module names the form's classes by <class>, as PyQt6's pyuic
    // does, builds its dialog, whose buttons reach it, and Inherit's subclass of it runs.
    void formClassOtherThanItsTopWidget()
    {
        newProject();
        const QByteArray form = readFile(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui");
        addFile("/d.ui", QByteArray(form).replace("<class>Form1</class>", "<class>HelpDialog</class>"));
        QStringList offered;
        CodegenTest::inherit("/d.ui", [&offered](SubClassingDialog *dialog) {
            for (int i = 0; i < dialog->comboSuperClass->count(); ++i)
                offered.append(dialog->comboSuperClass->itemText(i));
            offered.append(dialog->lineClass->text() + " in " + dialog->comboFileName->currentText());
        });
        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
        QCOMPARE(offered, QStringList({"HelpDialog", "Ui_HelpDialog", "HelpDialogImpl in dimpl.py"}));
        QCOMPARE(run({fixture("drive.py"), "dimpl", "HelpDialogImpl"}),
                 QStringList({"shown HelpDialogImpl", "after buttonHelp shown", "after buttonOk hidden"}));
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

    // Inherit onto the subclass made before the form's top widget was renamed, with the
    // renamed class chosen as its super class: the user is asked whether to change the
    // import and the class line. Changed, only those lines differ and the subclass
    // runs; kept, the file is as it was. The message pane says which, either way.
    void inheritOntoASubclassOfTheOldClass_data()
    {
        QTest::addColumn<int>("answer"); // 0 Change, 1 Keep
        QTest::newRow("changed") << 0;
        QTest::newRow("kept") << 1;
    }

    void inheritOntoASubclassOfTheOldClass()
    {
        QFETCH(int, answer);
        newProject();
        const QByteArray form = readFile(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui");
        addFile("/dlg1.ui", form);
        CodegenTest::inherit("/dlg1.ui", [](SubClassingDialog *) {});
        // The user's own lines, which stay byte for byte.
        QByteArray before = readFile(m_project + "/dlg1impl.py");
        QVERIFY(before.contains("from dlg1 import Form1\n"));
        before += "\n# the user's\nAFTER = \"Form1\"\n";
        writeFile(m_project + "/dlg1impl.py", before);

        writeFile(m_project + "/dlg1.ui", QByteArray(form).replace("Form1", "MainDlg"));
        ravo::MessageOutput::self()->clear();
        m_answers.boxAnswers.append(answer);
        CodegenTest::inherit("/dlg1.ui", [](SubClassingDialog *dialog) {
            dialog->comboSuperClass->setCurrentText("MainDlg");
            dialog->createContents();
            dialog->lineClass->setText("Form1Impl");
            dialog->comboFileName->setEditText("dlg1impl.py");
        });
        QCOMPARE(m_answers.boxes.size(), 1);
        const QString path = m_project + "/dlg1impl.py";
        QCOMPARE(m_answers.boxes.at(0).text,
                 "In the file\n" + path
                     + "\nclass Form1Impl derives from Form1, which the form's module dlg1 no longer has.\n"
                       "Change these lines so that class Form1Impl derives from MainDlg of the form's module dlg1? "
                       "Nothing else of the file changes.\n"
                       "- from dlg1 import Form1\n+ from dlg1 import MainDlg\n"
                       "- class Form1Impl(Form1):\n+ class Form1Impl(MainDlg):\n"
                       "-         Form1.__init__(self, *args)\n+         MainDlg.__init__(self, *args)");
        QStringList said;
        for (int row = 0; row < ravo::MessageOutput::self()->count(); ++row)
            said.append(ravo::MessageOutput::self()->item(row)->text());
        const QByteArray after = readFile(path);
        if (answer == 1) {
            QCOMPARE(after, before);
            QCOMPARE(said, QStringList("Inherit left the lines of " + path + " as they were: class Form1Impl derives "
                                       "from Form1, which the form's module dlg1 no longer has."));
            QVERIFY(run({"-c", "import dlg1impl"}).value(0).contains("ImportError"));
        } else {
            QCOMPARE(after, QByteArray(before)
                                .replace("from dlg1 import Form1\n", "from dlg1 import MainDlg\n")
                                .replace("class Form1Impl(Form1):", "class Form1Impl(MainDlg):")
                                .replace("Form1.__init__(self", "MainDlg.__init__(self"));
            QCOMPARE(said, QStringList("Inherit changed the lines of " + path + " that import and name the base of "
                                       "class Form1Impl: it derives from MainDlg of the form's module dlg1 now."));
            QCOMPARE(run({fixture("drive.py"), "dlg1impl", "Form1Impl"}).join(" | "),
                     QString("shown Form1Impl | after buttonHelp shown | after buttonOk hidden"));
        }
        Project::self()->close();
    }

    // Kept lines are said by the class's line as the file stays: a slot stub added with
    // them brings its decorator's import above the class.
    void inheritKeepingTheOldBaseWithASlot()
    {
        newProject();
        const QByteArray form = readFile(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui");
        addFile("/dlg1.ui", form);
        CodegenTest::inherit("/dlg1.ui", [](SubClassingDialog *) {});
        const QString path = m_project + "/dlg1impl.py";
        // Without the star import of QtCore, the decorator needs a line of its own.
        writeFile(path, readFile(path).replace("from PyQt6.QtCore import *\n", ""));
        writeFile(m_project + "/dlg1.ui", QByteArray(form).replace("Form1", "MainDlg"));
        ravo::MessageOutput::self()->clear();
        m_answers.boxAnswers.append(1);
        CodegenTest::inherit("/dlg1.ui", [](SubClassingDialog *dialog) {
            dialog->comboSuperClass->setCurrentText("MainDlg");
            dialog->createContents();
            dialog->lineClass->setText("Form1Impl");
            dialog->comboFileName->setEditText("dlg1impl.py");
            CodegenTest::check(dialog, {"open()"});
        });
        const QByteArray after = readFile(path);
        QVERIFY(after.contains("from PyQt6.QtCore import pyqtSlot\n"));
        QCOMPARE(ravo::MessageOutput::self()->count(), 1);
        auto *item = static_cast<ravo::MessageItem *>(ravo::MessageOutput::self()->item(0));
        QVERIFY(item->text().startsWith("Inherit left the lines of " + path));
        QCOMPARE(item->line(), int(after.left(after.indexOf("class Form1Impl")).count('\n')) + 1);
        Project::self()->close();
    }

    // The Sub-classing help page's worked example, followed step by step through the
    // IDE's commands with the names the page gives: each step succeeds without a box,
    // the page's code runs as it says (one item per click), and the program runs.
    void helpPageExampleRuns()
    {
        QTextDocument page;
        page.setHtml(QString::fromUtf8(readFile(ravo::InstallPaths::dataDir() + "docs/NB/subclassing.html")));
        const QString text = page.toPlainText();
        const auto named = [&text](const QString &pattern) {
            return QRegularExpression(pattern).match(text).captured(1);
        };
        const QString form = named("For the form (\\w+\\.ui)");
        const QString module = named("writes\\s+the module (\\w+)\\.py");
        const QString implFile = named("in the file\\s+(\\w+\\.py)");
        QVERIFY2(!form.isEmpty() && module == form.chopped(3), qPrintable(form + " " + module));
        const qsizetype from = text.indexOf("from PyQt6.QtCore import pyqtSlot");
        const qsizetype to = text.indexOf("The widgets of the form are attributes");
        QVERIFY(from >= 0 && to > from);
        const QByteArray code = text.mid(from, to - from).toUtf8();

        newProject();
        addFile("/" + form, readFile(fixture("namedialog.ui")));
        // 1. Generate py with pyuic.
        QVERIFY(NBPart::self()->runPyuic(m_project + "/" + form, "/" + form));
        PartTest::waitForChildren(NBPart::self());
        QVERIFY(!Project::self()->nodeForPath("/" + form + "/" + module + ".py").isNull());
        // 2. Inherit, as proposed.
        QString proposed;
        CodegenTest::inherit("/" + form, [&proposed](SubClassingDialog *dialog) {
            proposed = dialog->lineClass->text() + " in " + dialog->comboFileName->currentText();
        });
        QCOMPARE(proposed, "Form1Impl in " + implFile);
        QVERIFY(readFile(m_project + "/" + implFile).contains("from " + module.toUtf8() + " import Form1\n"));
        // 3. The stubs filled in with the page's code.
        writeFile(m_project + "/" + implFile, code);
        QCOMPARE(run({"-c", "from PyQt6.QtWidgets import QApplication\napp = QApplication([])\nimport "
                                + implFile.chopped(3) + "\nw = " + implFile.chopped(3)
                                + ".Form1Impl()\nw.nameEdit.setText('Ann')\nw.addButton.click()\n"
                                  "print('result:', w.listWidget.count(), w.listWidget.item(0).text())\n"}),
                 QStringList("1 Ann"));
        // 4. Add main.py showing Form1Impl, made the target.
        CodegenTest::addMainpy([](QInputDialog *ask) { ask->setTextValue("Form1Impl"); });
        NbTest::answerNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<SelectTargetDialog *>(modal);
            QVERIFY(dialog);
            const QList<QTreeWidgetItem *> rows = dialog->targetListView->findItems("main.py", Qt::MatchExactly);
            QCOMPARE(rows.size(), 1);
            dialog->targetListView->setCurrentItem(rows.first());
            dialog->accept();
        });
        NBPart::self()->selectTarget();
        QCOMPARE(Project::self()->attribute("target"), QString("/main.py"));
        QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
        QCOMPARE(run({fixture("drive.py"), "main.py"}), QStringList("shown Form1Impl"));
        Project::self()->close();
    }

    // Add main.py where a form main.ui at the top has main.py for its module: refused in
    // an error box, with the icon its caption says.
    void startScriptOverAFormModuleIsAnError()
    {
        newProject();
        addFile("/main.ui", readFile(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui"));
        QVERIFY(NBPart::self()->runPyuic(m_project + "/main.ui", "/main.ui"));
        PartTest::waitForChildren(NBPart::self());
        const QByteArray module = readFile(m_project + "/main.py");
        QVERIFY(module.contains("class Form1("));
        CodegenTest::addMainpy([](QInputDialog *) {});
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, QString("Error"));
        QCOMPARE(m_answers.boxes.at(0).kind, Utils::MessageBoxRequest::Critical);
        QCOMPARE(readFile(m_project + "/main.py"), module);
        Project::self()->close();
    }
};

NB_TEST_MAIN(TestGeneratedPrograms)
#include "tst_generatedprograms.moc"
