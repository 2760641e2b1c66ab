// The new-project wizard's proposals and the target list.
#include "tests/common/applicationfontsize.h"
#include "tests/project/projectfixture.h"

#include "project/newprojectwizard.h"
#include "project/projectfromexampledialog.h"
#include "project/selecttargetdialog.h"

#include <QPushButton>

class TestProjectDialogs : public QObject
{
    Q_OBJECT
    ProjectFixture f;

private Q_SLOTS:
    void initTestCase() { f.setUpOnce(); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void wizardStart()
    {
        NewProjectWizard wizard;
        QCOMPARE(wizard.windowTitle(), QString("New project"));
        // The preselected item is the last of the four, Qt Application, and the type already
        // matches it before any selection is made.
        QCOMPARE(wizard.projectType, QString("sdi"));
        QCOMPARE(wizard.typesListView->currentItem()->text(0), QString("Qt Application"));
        QStringList shown;
        for (int i = 0; i < wizard.typesListView->topLevelItemCount(); ++i)
            shown << wizard.typesListView->topLevelItem(i)->text(0);
        QCOMPARE(shown, QStringList({"Empty", "Console App", "Qt Dialog App", "Qt Application"}));
        // OK starts disabled because the name field is empty.
        QVERIFY(!wizard.buttonOk->isEnabled());
    }

    // With a big application font the dialog grows to what its fields and buttons need.
    void wizardFitsABigFont()
    {
        // Held for the whole test, so the wizard is built and laid out with the large font.
        const NbTest::ApplicationFontSize big(24);
        NewProjectWizard wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QVERIFY(wizard.width() >= wizard.minimumSizeHint().width());
        QVERIFY(wizard.height() >= wizard.minimumSizeHint().height());
        QVERIFY(wizard.selectDirectoryButton->width() >= wizard.selectDirectoryButton->sizeHint().width());
        // The name field must have room for at least a typical project name in the current font.
        QVERIFY(wizard.lineName->width() >= wizard.lineName->fontMetrics().horizontalAdvance(QStringLiteral("myproject")));
    }

    void proposals_data()
    {
        QTest::addColumn<QString>("projectsDir"); // null: the setting is not stored
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("directory"); // below the home folder when relative
        QTest::addColumn<QString>("file");
        // Blanks and tabs each become one underscore and the name is lowercased: "My App" gives
        // my_app, "a  b" gives a__b, and "a\tB" gives a_b.
        QTest::newRow("default") << QString() << "My App" << "projects/my_app/" << "my_app.pro";
        QTest::newRow("two blanks") << QString() << "a  b" << "projects/a__b/" << "a__b.pro";
        QTest::newRow("tab") << QString() << "a\tB" << "projects/a_b/" << "a_b.pro";
        // The configured folder is the parent of the project's folder, as in the example
        // dialog; a value written by hand without its "/" still gets one.
        QTest::newRow("stored with separator") << "/w/" << "X" << "/w/x/" << "x.pro";
        // A stored "/w" gets its separator added, so the project folder is /w/x/ just as it is for
        // "/w/".
        QTest::newRow("stored without separator") << "/w" << "X" << "/w/x/" << "x.pro";
        // An empty name still fills both fields, leaving an empty folder segment and a bare .pro.
        QTest::newRow("empty name") << QString() << "" << "projects//" << ".pro";
    }

    void proposals()
    {
        QFETCH(QString, projectsDir);
        QFETCH(QString, name);
        QFETCH(QString, directory);
        QFETCH(QString, file);
        if (!projectsDir.isNull())
            ravo::Settings::writeEntry("/project/projectsDir", projectsDir);
        NewProjectWizard wizard;
        // Setting "x" first ensures that setting the row's name is a real change, even when that
        // name is empty.
        wizard.lineName->setText("x");
        wizard.lineName->setText(name);
        QCOMPARE(wizard.lineDirectory->text(),
                 directory.startsWith('/') ? directory : QDir::homePath() + "/" + directory);
        QCOMPARE(wizard.lineFileName->text(), file);
    }

    void bothDialogsProposeInsideTheConfiguredFolder_data()
    {
        QTest::addColumn<QString>("projectsDir"); // null: the setting is not stored
        QTest::addColumn<QString>("parent");
        // Without a stored setting, both dialogs use projects/ below the home folder.
        QTest::newRow("default") << QString() << QDir::homePath() + "/projects/";
        QTest::newRow("configured") << "/data/P/" << "/data/P/";
    }

    void bothDialogsProposeInsideTheConfiguredFolder()
    {
        QFETCH(QString, projectsDir);
        QFETCH(QString, parent);
        if (!projectsDir.isNull())
            ravo::Settings::writeEntry("/project/projectsDir", projectsDir);
        NewProjectWizard wizard;
        wizard.lineName->setText("Demo");
        QCOMPARE(wizard.lineDirectory->text(), parent + "demo/");
        ProjectFromExampleDialog example;
        // The example dialog proposes myproject/ inside the same parent folder.
        QCOMPARE(example.lineFolder->text(), parent + "myproject/");
    }

    void editedFieldsStopFollowing()
    {
        NewProjectWizard wizard;
        wizard.lineName->setText("one");
        // A directory typed by hand stops following the name, while the file name keeps following
        // it until it is edited too.
        wizard.lineDirectory->setText("/mine/");
        wizard.lineName->setText("two");
        QCOMPARE(wizard.lineDirectory->text(), QString("/mine/"));
        QCOMPARE(wizard.lineFileName->text(), QString("two.pro"));

        wizard.lineFileName->setText("own.pro");
        wizard.lineName->setText("three");
        QCOMPARE(wizard.lineDirectory->text(), QString("/mine/"));
        QCOMPARE(wizard.lineFileName->text(), QString("own.pro"));
    }

    void okNeedsAllThreeFields()
    {
        NewProjectWizard wizard;
        // Typing a name fills in the other two fields, so all three are set.
        wizard.lineName->setText("n");
        QVERIFY(wizard.buttonOk->isEnabled());
        // Each field is emptied in turn and then restored, and OK must follow every change.
        for (QLineEdit *field : {wizard.lineName, wizard.lineDirectory, wizard.lineFileName}) {
            const QString kept = field->text();
            field->clear();
            QVERIFY(!wizard.buttonOk->isEnabled());
            field->setText(kept);
            QVERIFY(wizard.buttonOk->isEnabled());
        }
    }

    void projectTypes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("type");
        // Empty and Console App both produce the console type.
        QTest::newRow("empty") << "Empty" << "console";
        QTest::newRow("console") << "Console App" << "console";
        QTest::newRow("dialog") << "Qt Dialog App" << "dialog_bot";
        QTest::newRow("application") << "Qt Application" << "sdi";
    }

    void projectTypes()
    {
        QFETCH(QString, item);
        QFETCH(QString, type);
        NewProjectWizard wizard;
        // Item 0 is selected first, so selecting the row's item is always a change of the current
        // item; otherwise a row whose item is already current would emit nothing.
        wizard.typesListView->setCurrentItem(wizard.typesListView->topLevelItem(0));
        wizard.typesListView->setCurrentItem(wizard.typesListView->findItems(item, Qt::MatchExactly).first());
        QCOMPARE(wizard.projectType, type);
    }

    void cancelledWizardWritesNoSetting()
    {
        {
            NewProjectWizard wizard;
            wizard.lineName->setText("n");
            // The wizard is rejected inside a block, so it is destroyed before anything is
            // checked.
            wizard.reject();
        }
        // A cancelled wizard stores no projects folder and creates none in the home folder.
        QVERIFY(!ravo::Settings::self()->contains("nb/project/projectsDir"));
        QVERIFY(QDir(NbTest::homeDir()).entryList({"projects"}).isEmpty());
    }

    void targetList()
    {
        // Only Python files are offered: C.PY, w.pyw, f.ui and the ".." element are left out, and
        // the generated g.py is listed by its url.
        f.loadProject("<folder name=\"src\"><pyfile name=\"b.py\" type=\"file\"/><file name=\"C.PY\" type=\"file\"/>"
                      "<file name=\"w.pyw\" type=\"file\"/>"
                      "<uifile name=\"f.ui\" type=\"file\"><pyfile name=\"g.py\" type=\"file\" url=\"/gen/g.py\"/></uifile>"
                      "</folder><pyfile name=\"a.py\" type=\"file\"/><pyfile name=\"..\" type=\"file\"/>");
        SelectTargetDialog dialog;
        QStringList listed;
        for (int i = 0; i < dialog.targetListView->topLevelItemCount(); ++i)
            listed << dialog.targetListView->topLevelItem(i)->text(0);
        // The list is ordered by path rather than by the order of the project document.
        QCOMPARE(listed, QStringList({"a.py", "gen/g.py", "src/b.py"}));
        // OK stays disabled until a target is chosen.
        QVERIFY(!dialog.buttonOk->isEnabled());
        dialog.targetListView->setCurrentItem(dialog.targetListView->topLevelItem(1));
        QVERIFY(dialog.buttonOk->isEnabled());
    }

    void targetListWithoutPythonFiles()
    {
        // A project without Python files gives an empty list, and OK can never become enabled.
        f.loadProject("<file name=\"n.txt\" type=\"file\"/>");
        SelectTargetDialog dialog;
        QCOMPARE(dialog.targetListView->topLevelItemCount(), 0);
        QVERIFY(!dialog.buttonOk->isEnabled());
    }
};

NB_TEST_MAIN(TestProjectDialogs)
#include "tst_projectdialogs.moc"
