// Our tools in the data directory, started the way the part starts them: the pyuic
// adaptor over PyQt6's pyuic, and the designer launcher with its wizard forms.
#include "tests/common/mainwindow.h"
#include "tests/common/python.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"

#include "base/installpaths.h"
#include "base/settings.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "project/project.h"

#include <QTemporaryDir>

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
