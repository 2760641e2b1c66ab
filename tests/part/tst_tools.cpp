// Our tools in the data directory, started the way the part starts them: the pyuic
// adaptor over PyQt6's pyuic, and the designer launcher with its wizard forms.
#include "tests/common/mainwindow.h"
#include "tests/common/python.h"
#include "tests/common/unwrittenfifo.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"

#include "base/installpaths.h"
#include "base/settings.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "project/project.h"

#include <QTemporaryDir>

#include <memory>

using ravo::NBPart;
using ravo::Settings;

namespace {
const char *const form = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form1</class>
 <widget class="QDialog" name="Form1">
  <property name="windowTitle"><string>Form One</string></property>
  <layout class="QVBoxLayout" name="box">
   <item><widget class="QPushButton" name="okButton"><property name="text"><string>OK</string></property></widget></item>
  </layout>
 </widget>
 <connections>
  <connection><sender>okButton</sender><signal>clicked()</signal><receiver>Form1</receiver><slot>accept()</slot></connection>
 </connections>
</ui>
)";

// The start of a form whose top widget's layout a test fills.
const char *const form1Head = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form1</class>
 <widget class="QWidget" name="Form1">
  <layout class="QVBoxLayout" name="box">
)";

// A main window with one name of each kind pyuic writes into its module; a test puts
// the name it tries in place of one of the capitals.
const char *const namedForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>CLASS</class>
 <widget class="QMainWindow" name="CLASS">
  <widget class="QWidget" name="central">
   <layout class="QVBoxLayout" name="LAYOUT">
    <item><widget class="QRadioButton" name="CHILD">
     <attribute name="buttonGroup"><string notr="true">GROUP</string></attribute>
    </widget></item>
    <item><spacer name="SPACER"><property name="orientation"><enum>Qt::Vertical</enum></property></spacer></item>
   </layout>
  </widget>
  <action name="ACTION"><property name="text"><string>Open</string></property></action>
  <actiongroup name="MODES"/>
 </widget>
 <buttongroups><buttongroup name="GROUP"/></buttongroups>
</ui>
)";

// A dialog with a text of each place where pyuic writes a text of the form into its
// module as code; a test puts the text it tries in place of one of the capitals.
const char *const codeForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>CLASS</class>
 <widget class="QDialog" name="Form1">
  <property name="PROPERTY"><string>Title</string></property>
  <property name="layoutDirection"><enum>ENUM</enum></property>
  <widget class="QLabel" name="label">
   <property name="alignment"><set>SET</set></property>
   <property name="sizePolicy"><sizepolicy hsizetype="POLICY" vsizetype="Fixed"><horstretch>0</horstretch><verstretch>0</verstretch></sizepolicy></property>
   <property name="buddy"><cstring>BUDDY</cstring></property>
  </widget>
  <widget class="QPushButton" name="CHILD"/>
  <widget class="Custom" name="custom"/>
 </widget>
 <customwidgets><customwidget><class>Custom</class><extends>QWidget</extends><header>HEADER</header></customwidget></customwidgets>
 <tabstops><tabstop>TABSTOP</tabstop><tabstop>custom</tabstop></tabstops>
 <connections><connection><sender>custom</sender><signal>destroyed()</signal><receiver>Form1</receiver><slot>SLOT()</slot></connection></connections>
</ui>
)";

// Whether PyQt6's own compiler makes a module of the form that compiles: "compiles",
// or the syntax error.
const char *const pyuicCompiles = R"(
import io, sys
from PyQt6.uic import compileUi
text = io.StringIO()
compileUi(sys.argv[1], text)
try:
    compile(text.getvalue(), 'module', 'exec')
    print('compiles')
except SyntaxError as error:
    print(error.msg)
)";
} // namespace

using PartTest::writeFile;

class TestTools : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ModalAnswers m_answers;

    QString path(const QString &name) const { return m_dir.filePath(name); }


    QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_answers.install();
        qputenv("NB_RECORD", path("record.txt").toLocal8Bit());
        NbTest::mainWindow();
    }

    void compiledFormImportsAndRuns()
    {
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.uic");
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), ravo::InstallPaths::dataDir() + "bin/pyuic");
        writeFile(path("forms/main.ui"), form);
        QFile::remove(path("forms/main.py"));
        NBPart::self()->runPyuic(path("forms/main.ui"), "/forms/main.ui");
        PartTest::waitForChildren(NBPart::self());
        QVERIFY(NBPart::self()->isPyuicFinished());
        QVERIFY(m_answers.boxes.isEmpty());
        const QByteArray module = read(path("forms/main.py"));
        // The widget class comes first, indented as the current editor indents.
        QVERIFY(module.indexOf("class Form1(QtWidgets.QDialog):") < module.indexOf("class Ui_Form1("));
        ravo::Editors *editors = ravo::Editors::self();
        const QByteArray unit = editors->replaceTabs() ? QByteArray(editors->tabWidth(), ' ') : QByteArray("\t");
        QVERIFY(module.contains("\n" + unit + "def __init__(self, parent=None, *args):"));

        // A subclass as the IDE writes it runs with the form's widgets.
        writeFile(path("forms/check.py"), "import sys\n"
                                          "from PyQt6.QtWidgets import QApplication\n"
                                          "from main import Form1\n"
                                          "class Form1Impl(Form1):\n"
                                          "    def __init__(self, *args):\n"
                                          "        Form1.__init__(self, *args)\n"
                                          "app = QApplication(sys.argv)\n"
                                          "w = Form1Impl()\n"
                                          "print(type(w).__mro__[2].__name__, w.windowTitle(), w.okButton.text())\n");
        QProcess check;
        check.setWorkingDirectory(path("forms"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        check.setProcessEnvironment(environment);
        check.start("/usr/bin/python3", {"check.py"});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(check.readAllStandardOutput().trimmed(), QByteArray("QDialog Form One OK"));
    }

    void brokenFormIsReportedAndLeavesTheOldModule()
    {
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.uic");
        ravo::MessageOutput::self()->clear();
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), ravo::InstallPaths::dataDir() + "bin/pyuic");
        writeFile(path("forms/bad.ui"), "<ui><widget");
        const QByteArray old = "# Form implementation generated from reading ui file 'bad.ui'\n# old module\n";
        writeFile(path("forms/bad.py"), old);
        NBPart::self()->runPyuic(path("forms/bad.ui"), "/forms/bad.ui");
        PartTest::waitForChildren(NBPart::self());
        QCOMPARE(read(path("forms/bad.py")), old);
        const QString shown = PartTest::paneLines().join('\n');
        QVERIFY2(shown.contains("#color{#800000}pyuic: "), qPrintable(shown));
        // pyuic's complaint names the form already; the path is said once.
        QCOMPARE(shown.count(path("forms/bad.ui")), 1);
    }

    // The names of a form that pyuic writes into Python as they are: a form whose names
    // make PyQt6's compiler write a module that does not compile is refused in a box
    // that names the name, and its old module stays; the others are compiled. Our
    // adaptor, run on such a form all the same, writes no module either and says why.
    void formNamesAsPyuicWritesThem_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("name");
        QTest::newRow("widget, keyword") << "CHILD" << "class";
        QTest::newRow("widget, space") << "CHILD" << "my button";
        QTest::newRow("widget, non-ASCII") << "CHILD" << "bouton\u00E9";
        QTest::newRow("widget, soft keyword") << "CHILD" << "match";
        QTest::newRow("layout, keyword") << "LAYOUT" << "pass";
        QTest::newRow("action, keyword") << "ACTION" << "while";
        QTest::newRow("action group, keyword") << "MODES" << "for";
        QTest::newRow("button group, keyword") << "GROUP" << "if";
        QTest::newRow("top widget, keyword") << "CLASS" << "import";
        QTest::newRow("top widget, digit") << "CLASS" << "2Fast";
        QTest::newRow("spacer, keyword") << "SPACER" << "def"; // pyuic names spacers itself
    }

    void formNamesAsPyuicWritesThem()
    {
        QFETCH(QString, mark);
        QFETCH(QString, name);
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.uic");
        const QString pyuic = ravo::InstallPaths::dataDir() + "bin/pyuic";
        Settings::writeEntry(QStringLiteral("/paths/pyuic"), pyuic);
        QString text = QString::fromUtf8(namedForm).replace(mark, name);
        for (const char *other : {"CLASS", "LAYOUT", "CHILD", "GROUP", "SPACER", "MODES", "ACTION"})
            text.replace(other, QString::fromLatin1(other).toLower() + "Name");
        writeFile(path("names/form.ui"), text.toUtf8());
        const QByteArray old = "# Form implementation generated from reading ui file 'form.ui'\n# old module\n";
        writeFile(path("names/form.py"), old);

        QProcess oracle;
        oracle.start("/usr/bin/python3", {"-c", pyuicCompiles, path("names/form.ui")});
        QVERIFY(oracle.waitForFinished(30000));
        const bool compiles = oracle.readAllStandardOutput().trimmed() == "compiles";

        m_answers.clear();
        NBPart::self()->runPyuic(path("names/form.ui"), "/names/form.ui");
        PartTest::waitForChildren(NBPart::self());
        const QByteArray module = read(path("names/form.py"));
        if (compiles) {
            QVERIFY2(m_answers.boxes.isEmpty(), qPrintable(m_answers.boxes.value(0).text));
            QVERIFY(module.contains("class Ui_"));
            return;
        }
        QCOMPARE(m_answers.boxes.size(), 1);
        QVERIFY2(m_answers.boxes.first().text.contains("<b>'" + name.toHtmlEscaped() + "'</b>, which is not a Python name"),
                 qPrintable(m_answers.boxes.first().text));
        QCOMPARE(module, old);

        QProcess adaptor;
        adaptor.start("/usr/bin/python3", {pyuic, path("names/form.ui"), "-o", path("names/form.py")});
        QVERIFY(adaptor.waitForFinished(30000));
        QCOMPARE(adaptor.exitCode(), 1);
        const QString said = QString::fromUtf8(adaptor.readAllStandardError());
        QVERIFY2(said.contains("'" + name + "' is not a Python name: "), qPrintable(said));
        QCOMPARE(read(path("names/form.py")), old);
    }

    // The adaptor run directly on what is no form it can read whole at once, or on a
    // form it runs out of memory on: a one-line reason at once, status 1, nothing
    // written beside the form.
    void adaptorRefusesWithAReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo" << "it is not a regular file";
        QTest::newRow("folder") << "folder" << "it is a folder";
        QTest::newRow("link to nothing") << "dangling" << "No such file or directory";
        QTest::newRow("over the bound") << "big"
                                        << "it holds 4,194,305 bytes; forms of 4,194,304 bytes at most are compiled";
        QTest::newRow("out of memory") << "memory" << "out of memory";
    }

    void adaptorRefusesWithAReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.uic");
        const QString folder = path("refused/" + kind);
        QVERIFY(QDir().mkpath(folder));
        const QString form = folder + "/form.ui";
        std::unique_ptr<NbTest::UnwrittenFifo> fifo;
        QStringList command = {"/usr/bin/python3", ravo::InstallPaths::dataDir() + "bin/pyuic", form, "-o",
                               folder + "/form.py"};
        if (kind == "fifo") {
            fifo = std::make_unique<NbTest::UnwrittenFifo>(form);
            QVERIFY(fifo->made());
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(form));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(folder + "/gone.ui", form));
        } else if (kind == "big") {
            writeFile(form, QByteArray(4 * 1024 * 1024 + 1, ' '));
        } else {
            // A megabyte of labels needs more than the 150 MiB the adaptor is given, of
            // which Python and PyQt6 take some 100 MiB.
            QByteArray labels;
            for (int i = 0; i < 8000; ++i)
                labels += "<item><widget class=\"QLabel\" name=\"l" + QByteArray::number(i)
                    + "\"><property name=\"text\"><string>Label</string></property></widget></item>\n";
            writeFile(form, QByteArray(form1Head) + labels + "</layout></widget></ui>\n");
            command = QStringList{"prlimit", "--as=157286400"} + command;
        }

        QProcess adaptor;
        adaptor.start(command.takeFirst(), command);
        const bool ended = adaptor.waitForFinished(60000);
        if (!ended)
            adaptor.kill();
        QVERIFY2(ended, "the adaptor did not end");
        QCOMPARE(adaptor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(adaptor.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(adaptor.readAllStandardError()), "pyuic: " + form + ": " + reason + "\n");
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList("form.ui"));
        if (fifo)
            QVERIFY(!fifo->wasOpened());
    }

    // Our adaptor run by hand on a form with a text that pyuic writes into the module as
    // code and that Python does not read as a name: it writes nothing (no file, nothing
    // on standard output), exits 1 and says which text and why. Most of these texts,
    // written as they are, make a module that runs a command once the form is built.
    // The class is the form's <class> (else its top widget's name), as pyuic names it.
    void adaptorRefusesCodeForNames_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said"); // empty: the module is written and builds its dialog
        const QString command = "__import__('os').system('touch PWNED')";
        QTest::newRow("every text a name") << "" << "" << "";
        QTest::newRow("no class element") << "CLASS" << "" << "";
        QTest::newRow("widget") << "CHILD" << "b = 1; " + command + "; x"
                                << "the widget name 'b = 1; " + command + "; x' is not a Python name: it holds a space";
        QTest::newRow("property") << "PROPERTY" << "windowTitle(''); " + command + "; Form1.setWindowTitle"
                                  << "the property name 'windowTitle(''); " + command
                                         + "; Form1.setWindowTitle' is not a Python name: it holds \u201c(\u201d";
        QTest::newRow("enum") << "ENUM" << "Qt::LeftToRight); " + command + "; (0"
                              << "in the value 'Qt::LeftToRight); " + command + "; (0', the name 'LeftToRight); "
                                     + command + "; (0' is not a Python name: it holds \u201c)\u201d";
        QTest::newRow("set") << "SET" << "Qt::AlignLeft|Qt::Align Top"
                             << "in the value 'Qt::AlignLeft|Qt::Align Top', the name 'Align Top' is not a Python "
                                "name: it holds a space";
        QTest::newRow("size policy") << "POLICY" << "Expanding, 0); " + command + "; (0"
                                     << "the value 'Expanding, 0); " + command
                                            + "; (0' is not a Python name: it holds \u201c,\u201d";
        QTest::newRow("buddy") << "BUDDY" << "button); " + command + "; (0"
                               << "a buddy 'button); " + command + "; (0' is not a Python name: it holds \u201c)\u201d";
        QTest::newRow("custom widget's header")
            << "HEADER" << "os import system; system('touch PWNED'); from custom import Custom #"
            << "a custom widget's header 'os import system; system('touch PWNED'); from custom import Custom #' is "
               "not a Python name: it holds a space";
        QTest::newRow("tab stop") << "TABSTOP" << "button); " + command + "; (0"
                                  << "a tab stop 'button); " + command + "; (0' is not a Python name: it holds \u201c)\u201d";
        QTest::newRow("slot") << "SLOT" << "close; x"
                              << "a connection's slot 'close; x' is not a Python name: it holds \u201c;\u201d";
        QTest::newRow("form's class, a keyword") << "CLASS" << "lambda"
                                                 << "the form's class 'lambda' is not a Python name: it is a keyword of Python";
        QTest::newRow("form's class beyond ASCII")
            << "CLASS" << "Fen\u00EAtre"
            << "the form's class 'Fen\u00EAtre' is not a Python name: it holds \u201c\u00EA\u201d, and the module pyuic "
               "writes hands Qt the form's class in ASCII";
    }

    void adaptorRefusesCodeForNames()
    {
        QFETCH(QString, mark);
        QFETCH(QString, text);
        QFETCH(QString, said);
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.uic");
        const QMap<QString, QString> names = {{"CLASS", "Form1"},
                                              {"PROPERTY", "windowTitle"},
                                              {"ENUM", "Qt::LeftToRight"},
                                              {"SET", "Qt::AlignLeft|Qt::AlignTop"},
                                              {"POLICY", "Expanding"},
                                              {"BUDDY", "button"},
                                              {"CHILD", "button"},
                                              {"HEADER", "custom.h"},
                                              {"TABSTOP", "button"},
                                              {"SLOT", "close"}};
        QString form = QString::fromUtf8(codeForm);
        if (mark == "CLASS" && text.isEmpty())
            form.remove(" <class>CLASS</class>\n");
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            // A buddy and a tab stop name the button, unless the button's name is tried.
            const bool namesButton = it.key() == "BUDDY" || it.key() == "TABSTOP";
            const QString value = it.key() == mark ? text : mark == "CHILD" && namesButton ? "label" : it.value();
            form.replace(it.key(), value.toHtmlEscaped());
        }
        const QString folder = path("code/" + QString(QTest::currentDataTag()).replace(' ', '_'));
        writeFile(folder + "/form.ui", form.toUtf8());
        writeFile(folder + "/custom.py", "from PyQt6.QtWidgets import QWidget\nclass Custom(QWidget):\n    pass\n");
        const QString pyuic = ravo::InstallPaths::dataDir() + "bin/pyuic";
        for (const bool toFile : {true, false}) {
            QProcess adaptor;
            adaptor.setWorkingDirectory(folder);
            adaptor.start(pyuic, toFile ? QStringList{"form.ui", "-o", "form.py"} : QStringList{"form.ui"});
            QVERIFY(adaptor.waitForFinished(30000));
            const QString error = QString::fromUtf8(adaptor.readAllStandardError());
            const QByteArray output = adaptor.readAllStandardOutput();
            if (said.isEmpty()) {
                QVERIFY2(adaptor.exitCode() == 0, qPrintable(error));
                continue;
            }
            QCOMPARE(adaptor.exitCode(), 1);
            QCOMPARE(error, "pyuic: form.ui: " + said + "; no module is written\n");
            QCOMPARE(output, QByteArray());
            QVERIFY(!QFileInfo::exists(folder + "/form.py"));
        }
        if (!said.isEmpty())
            return;
        // The module builds its dialog as the class pyuic names.
        QProcess python;
        python.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        python.setProcessEnvironment(environment);
        python.start("/usr/bin/python3", {"-B", "-c", "from PyQt6.QtWidgets import QApplication\napp = QApplication([])\n"
                                                      "import form\nw = form.Form1()\n"
                                                      "print(type(w).__mro__[1].__name__, w.windowTitle(), w.label.buddy() is w.button)\n"});
        QVERIFY(python.waitForFinished(30000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(python.readAllStandardOutput(), QByteArray("QDialog Title True\n"));
    }

    void launcherMakesWizardFormsWithoutOverwriting()
    {
        PartTest::writeScript(path("designer"));
        qputenv("NIMBREL_DESIGNER", path("designer").toLocal8Bit());
        QFile::remove(path("record.txt"));
        writeFile(path("p/kept.ui"), "<ui>mine</ui>");
        // The wizard's forms enter the open project, made or found.
        QVERIFY(NbTest::openProject(path("p/p.pro"), ""));
        NBPart::self()->runDesigner(QStringList{"-DialogWizard", path("p/dialog.ui")});
        NBPart::self()->runDesigner(QStringList{"-MainWindowWizard", path("p/kept.ui")});
        PartTest::waitForChildren(NBPart::self());
        qunsetenv("NIMBREL_DESIGNER");

        QCOMPARE(read(path("p/dialog.ui")), read(ravo::InstallPaths::dataDir() + "designer/dialog.ui"));
        QCOMPARE(read(path("p/kept.ui")), QByteArray("<ui>mine</ui>"));
        QList<QStringList> runs = PartTest::records(path("record.txt"));
        QCOMPARE(runs.size(), 2);
        std::sort(runs.begin(), runs.end());
        QCOMPARE(runs.at(0).value(1), "arg=" + path("p/dialog.ui"));
        QCOMPARE(runs.at(1).value(1), "arg=" + path("p/kept.ui"));
        QCOMPARE(runs.at(0).size(), 3); // folder, the form, LD_LIBRARY_PATH: "-client" stays with the launcher
        QVERIFY(!ravo::Project::self()->nodeForPath("/dialog.ui").isNull());
        QVERIFY(!ravo::Project::self()->nodeForPath("/kept.ui").isNull());
        // The request is the launcher's word to the IDE, not output.
        QVERIFY(!PartTest::paneLines().join('\n').contains("NBKEYWORD"));
        ravo::Project::self()->close();
    }
};

NB_TEST_MAIN(TestTools)
#include "tst_tools.moc"
