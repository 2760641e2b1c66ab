// With the real tools on a real X server (ctest runs it under run_qtest_under_xvfb.sh):
// every installed example, made into a project, runs from the IDE and shows its window;
// a form compiled by our pyuic adaptor gets a generated subclass and a generated
// main.py, which runs and shows the form.
#include "tests/common/mainwindow.h"
#include "tests/common/python.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"

#include "base/installpaths.h"
#include "base/settings.h"
#include "part/nbpart.h"
#include "part/subclassingdialog.h"
#include "project/domlistview.h"
#include "project/project.h"
#include "project/projectfromexampledialog.h"

#include <QInputDialog>
#include <QScreen>
#include <QTemporaryDir>

using ravo::NBPart;
using ravo::Project;

// Drives the IDE's own actions with the real interpreter and pyuic, then asks xdotool whether the
// started program's window is visible. Every project folder lies under m_dir, which goes with the
// test object, so each run starts without leftovers.
class TestRealTools : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Installed in initTestCase, before any action can open a dialog or message box, so no modal
    // window blocks the test.
    ModalAnswers m_answers;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The title is anchored with ^ and $, so "Form1" does not match a window titled "Form1Impl".
    // Returns false when xdotool takes more than five seconds or prints no window id.
    static bool windowShown(const QString &title)
    {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
        return search.waitForFinished(5000) && !search.readAllStandardOutput().trimmed().isEmpty();
    }

    // Does nothing unless NB_SCREENSHOTS names a folder, so the test runs the same without it.
    static void keepPicture(QWidget *widget, const QString &name)
    {
        if (!qEnvironmentVariableIsEmpty("NB_SCREENSHOTS"))
            widget->grab().save(qEnvironmentVariable("NB_SCREENSHOTS") + "/" + name);
    }

    // Runs the open project's target and waits for its window; then ends the program.
    void runAndSee(const QString &title, const QString &screenshot)
    {
        // The target starts as a child process of the part, which is how the loop below finds it
        // to end it.
        NBPart::self()->runPyProject();
        // Polled for up to thirty seconds, since the interpreter must start and build the window
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(windowShown(title), 30000);
        qInfo("%s: its window appeared", qPrintable(title));
        // The whole screen is grabbed rather than a widget, because the window belongs to another
        // process.
        if (!qEnvironmentVariableIsEmpty("NB_SCREENSHOTS"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("NB_SCREENSHOTS") + "/" + screenshot);
        // Each process of the part still running is killed and waited for, so the next row finds
        // no window of this one and the project can be closed.
        const QList<QProcess *> children = NBPart::self()->findChildren<QProcess *>();
        for (QProcess *child : children) {
            if (child->state() != QProcess::NotRunning) {
                child->kill();
                child->waitForFinished(5000);
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // xcb is Qt's X11 platform, and xdotool finds windows only on an X server.
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "needs an X server: run it through tests/common/run_qtest_under_xvfb.sh");
        NB_REQUIRE_PYTHON(QStringLiteral("/usr/bin/python3"), "PyQt6.QtWidgets, PyQt6.uic");
        QVERIFY(m_dir.isValid());
        // Written before the main window is built, pointing the IDE at the real interpreter and at
        // the pyuic adaptor in the data folder.
        ravo::Settings::writeEntry("/paths/python", "/usr/bin/python3");
        ravo::Settings::writeEntry("/paths/pyuic", ravo::InstallPaths::dataDir() + "bin/pyuic");
        m_answers.install();
        NbTest::mainWindow();
    }

    void examplesRun_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // Each row pairs an example's folder name with the exact title its window shows.
        QTest::newRow("converter") << "converter" << "Temperature Converter";
        QTest::newRow("notepad") << "notepad" << "Untitled - Notepad";
        QTest::newRow("clock") << "clock" << "Analog Clock";
    }

    void examplesRun()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        const QString folder = path(name);
        // Queued before createProjectFromExample opens the dialog. It picks the example whose
        // folder matches the row and puts the project in its own folder under m_dir.
        NbTest::answerNextModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<ProjectFromExampleDialog *>(modal);
            QVERIFY(dialog);
            for (int row = 0; row < dialog->listBoxExamples->count(); ++row) {
                if (static_cast<ExampleListBoxItem *>(dialog->listBoxExamples->item(row))->dir == name)
                    dialog->listBoxExamples->setCurrentRow(row);
            }
            dialog->lineFolder->setText(folder);
            keepPicture(dialog, "examplesdialog.png");
            dialog->buttonOk->click();
        });
        NBPart::self()->createProjectFromExample();
        QVERIFY(Project::self()->isOpen());
        runAndSee(title, name + ".png");
        // Closed so the next row starts with no project open.
        Project::self()->close();
    }

    void formSubclassRunsThroughMainPy()
    {
        const QString folder = path("formapp");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(ravo::InstallPaths::dataDir() + "templates/dialog_buttons_bottom.ui", folder + "/form.ui"));
        QVERIFY(NbTest::openProject(folder + "/formapp.pro", "        <uifile name=\"form.ui\" type=\"file\"/>\n"));
        Project *project = Project::self();
        QTreeWidgetItem *top = project->view()->topLevelItem(0);
        // The form is the first child of the project's top item; selecting it makes it the current
        // form that openUiSubClass works on.
        QCOMPARE(top->child(0)->text(0), QString("form.ui"));
        project->view()->setCurrentItem(top->child(0));

        QString superClass;
        NbTest::answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<SubClassingDialog *>(modal);
            QVERIFY(dialog);
            // The proposed superclass is read before OK is pressed, and must be the form's class,
            // Form1.
            superClass = dialog->comboSuperClass->currentText();
            keepPicture(dialog, "subclassingdialog.png");
            dialog->buttonOk->click();
        });
        NBPart::self()->openUiSubClass();
        QCOMPARE(superClass, QString("Form1"));
        QVERIFY(QFileInfo::exists(folder + "/formimpl.py"));

        // The subclass name given here, Form1Impl, is the class the generated main.py shows.
        NbTest::answerNextModal([](QWidget *modal) {
            auto *ask = qobject_cast<QInputDialog *>(modal);
            QVERIFY(ask);
            ask->setTextValue("Form1Impl");
            ask->accept();
        });
        NBPart::self()->addMainpy();
        // main.py becomes the target that runPyProject starts; its window carries the form's
        // title, Form1.
        project->setAttribute("target", "/main.py");
        runAndSee("Form1", "formsubclass.png");
        project->close();
    }
};

NB_TEST_MAIN(TestRealTools)
#include "tst_realtools_xvfb.moc"
