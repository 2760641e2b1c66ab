// New forms from the installed templates and new projects from the installed examples.
#include "tests/common/applicationfontsize.h"
#include "tests/common/mainwindow.h"
#include "tests/editors/modalanswers.h"
#include "tests/part/partfixture.h"

#include "base/filewriting.h"
#include "part/nbpart.h"
#include "part/newformdialog.h"
#include "project/domlistview.h"
#include "project/project.h"
#include "project/projectfromexampledialog.h"

#include <QTemporaryDir>

#include <cerrno>

using ravo::NBPart;
using ravo::Project;

using PartTest::writeFile;
using PartTest::readFile;

// Drives newForm, addForm and createProjectFromExample through scripted answers to their dialogs
// and message boxes. A script recording its arguments in record.txt runs in place of the designer.
class TestForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Records each message box shown (caption, text, button texts, default button) and answers it
    // from boxAnswers. It is installed once and cleared before each test.
    ModalAnswers m_answers;
    // The data directory the run started with; init restores it, so a check that calls useDataDir
    // does not change the next one.
    QByteArray m_dataDir;

    QString path(const QString &name) const { return m_dir.filePath(name); }



    // Waits for the part's child processes to end, so the script has finished writing, before
    // reading the record. Each entry is one run; its field 1 holds "arg=<path>".
    QList<QStringList> designerRuns()
    {
        PartTest::waitForChildren(NBPart::self());
        return PartTest::records(path("record.txt"));
    }

    // Answers the next form dialog: the template captioned `caption` and `file`.
    void answerNewForm(const QString &caption, const QString &file, bool *browseShown = nullptr,
                       QString *proposed = nullptr)
    {
        // The pointers are copied into the callback and written only when non-null. The caption
        // must match exactly one template, and OK must be enabled once a template and a name are
        // set, which needs both.
        NbTest::answerNextModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<NewFormDialog *>(modal);
            QVERIFY(dialog);
            if (browseShown)
                *browseShown = !dialog->toolBrowse->isHidden();
            if (proposed)
                *proposed = dialog->lineFileName->text();
            const QList<QListWidgetItem *> items = dialog->templatesIconView->findItems(caption, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            dialog->templatesIconView->setCurrentItem(items.first());
            dialog->lineFileName->setText(file);
            QVERIFY(dialog->buttonOk->isEnabled());
            dialog->accept();
        });
    }

    void answerExample(const QString &title, const QString &folder)
    {
        // The title must match exactly one example; its folder is set as typed, without checking
        // the OK button.
        NbTest::answerNextModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<ProjectFromExampleDialog *>(modal);
            QVERIFY(dialog);
            const QList<QListWidgetItem *> items = dialog->listBoxExamples->findItems(title, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            dialog->listBoxExamples->setCurrentItem(items.first());
            dialog->lineFolder->setText(folder);
            dialog->accept();
        });
    }

    // Points the data directory at a folder of the test's own for one check.
    void useDataDir(const QString &dir) { qputenv("NIMBREL_DATA_DIR", dir.toLocal8Bit()); }

private Q_SLOTS:
    // NB_RECORD tells the script where to record, and NIMBREL_DESIGNER makes the part launch that
    // script. The answers are installed before the main window is created.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dataDir = qgetenv("NIMBREL_DATA_DIR");
        qputenv("NB_RECORD", path("record.txt").toLocal8Bit());
        // The launcher starts this stand-in in place of Qt Designer.
        PartTest::writeScript(path("designer"));
        qputenv("NIMBREL_DESIGNER", path("designer").toLocal8Bit());
        m_answers.install();
        NbTest::mainWindow();
    }

    // Restores the data directory, removes the previous record and forgets earlier boxes and
    // answers.
    void init()
    {
        qputenv("NIMBREL_DATA_DIR", m_dataDir);
        QFile::remove(path("record.txt"));
        m_answers.clear();
    }

    // Each caption names its template file in brackets, as shown in the dialog.
    void newFormFromEachTemplate_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("form");
        QTest::newRow("bottom") << "Dialog with Buttons (Bottom) [dialog_buttons_bottom.ui]" << "dialog_buttons_bottom.ui";
        QTest::newRow("right") << "Dialog with Buttons (Right) [dialog_buttons_right.ui]" << "dialog_buttons_right.ui";
        QTest::newRow("main window") << "Main Window [mainwindow.ui]" << "mainwindow.ui";
        QTest::newRow("widget") << "Widget [widget.ui]" << "widget.ui";
    }

    void newFormFromEachTemplate()
    {
        QFETCH(QString, caption);
        QFETCH(QString, form);
        // For "widget.ui" the destination is forms/widget_copy.ui. It is passed to the dialog as
        // forms/widget_copy, without the ending.
        const QString destination = path("forms/" + form.chopped(3) + "_copy.ui");
        QDir().mkpath(path("forms"));
        // The ".ui" ending is added when the name lacks it.
        answerNewForm(caption, destination.chopped(3));
        NBPart::self()->newForm();
        // The new form must be a byte-for-byte copy of its template.
        QCOMPARE(readFile(destination), readFile(NewFormDialog::templatesDir() + form));
        const QList<QStringList> runs = designerRuns();
        QCOMPARE(runs.size(), 1);
        // Exactly one designer run, on the new form's full path.
        QCOMPARE(runs.at(0).mid(1, 1), QStringList({"arg=" + destination}));
    }

    // A target the copy cannot be renamed onto (a folder) is reported; what was there
    // stays, and no copy or staging folder is left.
    void newFormOntoAFolderIsRefused()
    {
        // The destination name is a directory with a file inside, so the final rename onto it
        // fails.
        const QString destination = path("busy/held.ui");
        QDir().mkpath(destination);
        writeFile(destination + "/inside", "mine");
        answerNewForm("Widget [widget.ui]", destination);
        // Answers the first box, the Rewrite question, with its first button, "Rewrite"; the
        // second box is the error.
        m_answers.boxAnswers = {0};
        NBPart::self()->newForm();
        QCOMPARE(m_answers.boxes.size(), 2);
        QVERIFY2(m_answers.boxes.at(1).text.contains("Is a directory"), qPrintable(m_answers.boxes.at(1).text));
        QCOMPARE(readFile(destination + "/inside"), QByteArray("mine"));
        // Only held.ui is left in busy: no template copy or staging folder remains next to it.
        QCOMPARE(QDir(path("busy")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"held.ui"});
        QVERIFY(designerRuns().isEmpty());
    }

    // "Rewrite" of a form in a folder that takes no new file: the box says why, the old
    // form stays, and the designer does not start on it; a project does not gain it.
    void failedFormCopySaysWhyAndStops_data()
    {
        QTest::addColumn<bool>("inProject");
        QTest::newRow("new form") << false;
        QTest::newRow("form added to a project") << true;
    }
    // The hook fails only the Open step with EACCES and lets the other steps pass. It is reset
    // before any compare, because a failing compare returns early and would leave it in place for
    // later tests.
    void failedFormCopySaysWhyAndStops()
    {
        QFETCH(bool, inProject);
        const QString folder = path(inProject ? "lockedproject" : "locked");
        const QString destination = folder + "/old.ui";
        QDir().mkpath(folder);
        if (inProject)
            QVERIFY(NbTest::openProject(folder + "/l.pro", QByteArray()));
        writeFile(destination, "mine");
        // Inside the project the bare name "old" resolves into the project's folder and gains
        // ".ui", giving the same destination as the full path.
        answerNewForm("Widget [widget.ui]", inProject ? QString("old") : destination);
        m_answers.boxAnswers = {0};
        ravo::FileWriteFault::setHook([](ravo::FileWriteFault::Step step) {
            return step == ravo::FileWriteFault::Open ? EACCES : 0;
        });
        if (inProject)
            NBPart::self()->addForm();
        else
            NBPart::self()->newForm();
        ravo::FileWriteFault::setHook({});
        // Two boxes: the Rewrite question, then an "Error" naming the path and the permission
        // message.
        QCOMPARE(m_answers.boxes.size(), 2);
        QCOMPARE(m_answers.boxes.at(1).caption, QString("Error"));
        QVERIFY2(m_answers.boxes.at(1).text.contains(destination) && m_answers.boxes.at(1).text.contains("Permission denied"),
                 qPrintable(m_answers.boxes.at(1).text));
        QCOMPARE(readFile(destination), QByteArray("mine"));
        QVERIFY(designerRuns().isEmpty());
        // Apart from the project file the folder holds only old.ui, so no partial copy is left.
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll("l.pro");
        QCOMPARE(left, QStringList{"old.ui"});
        if (inProject) {
            // nodeForPath takes project-relative paths; a null node means the form was not added
            // to the project.
            QVERIFY(Project::self()->nodeForPath("/old.ui").isNull());
            Project::self()->close();
        }
    }

    // A file another program makes where a new form goes, once the command looked: the
    // copy of the template takes no file's place, the box says why, and the designer
    // does not start.
    void newFormReplacesNoFileMadeMeanwhile_data()
    {
        QTest::addColumn<bool>("inProject");
        QTest::newRow("new form") << false;
        QTest::newRow("form added to a project") << true;
    }
    // The hook creates the destination at the Commit step, when the template copy is complete but
    // not yet renamed. The exists check makes it write only once.
    void newFormReplacesNoFileMadeMeanwhile()
    {
        QFETCH(bool, inProject);
        const QString folder = path(inProject ? "madeproject" : "made");
        const QString destination = folder + "/new.ui";
        QDir().mkpath(folder);
        QFile::remove(destination);
        if (inProject)
            QVERIFY(NbTest::openProject(folder + "/m.pro", QByteArray()));
        // Waits for designers from earlier tests before removing the record, so no late entry
        // reappears in it.
        designerRuns();
        QFile::remove(path("record.txt"));
        answerNewForm("Widget [widget.ui]", inProject ? QString("new") : destination);
        // The copy of the template is whole, about to be given the form's name.
        ravo::FileWriteFault::setHook([&](ravo::FileWriteFault::Step step) {
            if (step == ravo::FileWriteFault::Commit && !QFile::exists(destination))
                writeFile(destination, "theirs");
            return 0;
        });
        if (inProject)
            NBPart::self()->addForm();
        else
            NBPart::self()->newForm();
        ravo::FileWriteFault::setHook({});
        QCOMPARE(readFile(destination), QByteArray("theirs"));
        // The file did not exist when the command looked, so there is no Rewrite question; the one
        // box is the write error with the EEXIST text.
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).text, "Can't&nbsp;open&nbsp;file:&nbsp;<b>'" + destination
                                                 + "'</b>&nbsp;for&nbsp;writing.<br>" + qt_error_string(EEXIST));
        QVERIFY(designerRuns().isEmpty());
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll("m.pro");
        QCOMPARE(left, QStringList{"new.ui"});
        if (inProject) {
            QVERIFY(Project::self()->nodeForPath("/new.ui").isNull());
            Project::self()->close();
        }
    }

    // The first form goes into "other"; the second dialog must then propose newform.ui in that
    // folder.
    void newFormProposesTheLastFolderAndAsksBeforeReplacing()
    {
        QString proposed;
        const QString destination = path("other/b.ui");
        QDir().mkpath(path("other"));
        answerNewForm("Widget [widget.ui]", destination, nullptr, &proposed);
        NBPart::self()->newForm();
        QVERIFY(proposed.endsWith("/newform.ui"));
        QCOMPARE(readFile(destination), readFile(NewFormDialog::templatesDir() + "widget.ui"));

        writeFile(destination, "mine");
        answerNewForm("Main Window [mainwindow.ui]", destination, nullptr, &proposed);
        // Answers the Rewrite question with its second button, "Cancel", so the existing file
        // stays.
        m_answers.boxAnswers = {1};
        NBPart::self()->newForm();
        QCOMPARE(proposed, path("other/newform.ui"));
        QCOMPARE(readFile(destination), QByteArray("mine"));
        QCOMPARE(m_answers.boxes.size(), 1);
        QCOMPARE(m_answers.boxes.at(0).caption, QString("Warning"));
        QCOMPARE(m_answers.boxes.at(0).text, "File: " + destination + "\nalready exist.");
        QCOMPARE(m_answers.boxes.at(0).buttonTexts, QStringList({"Rewrite", "Cancel"}));
        QCOMPARE(m_answers.boxes.at(0).defaultButton, 1); // Return keeps the file

        // "Rewrite": the designer starts on the copy, not on the old file.
        designerRuns();
        QFile::remove(path("record.txt"));
        answerNewForm("Main Window [mainwindow.ui]", destination);
        m_answers.boxAnswers = {0};
        NBPart::self()->newForm();
        QCOMPARE(readFile(destination), readFile(NewFormDialog::templatesDir() + "mainwindow.ui"));
        QCOMPARE(designerRuns().size(), 1);
    }

    // With the project's src folder current, addForm hides the browse button, writes into src,
    // adds the form to the project and opens it in the designer.
    void addFormGoesIntoTheCurrentFolder()
    {
        const QString dir = path("formproject");
        QDir().mkpath(dir + "/src");
        // The second argument is the project file's body; this one declares a src folder.
        QVERIFY(NbTest::openProject(dir + "/f.pro", "        <folder name=\"src\"/>\n"));
        ravo::DomListView *view = Project::self()->view();
        QTreeWidgetItem *top = view->topLevelItem(0);
        QTreeWidgetItem *src = nullptr;
        for (int i = 0; i < top->childCount(); ++i) {
            if (top->child(i)->text(0) == "src")
                src = top->child(i);
        }
        QVERIFY(src);
        view->setCurrentItem(src);
        // Starts true so the check below proves the dialog reported the button hidden.
        bool browseShown = true;
        answerNewForm("Widget [widget.ui]", "panel", &browseShown);
        NBPart::self()->addForm();
        QVERIFY(!browseShown);
        QCOMPARE(readFile(dir + "/src/panel.ui"), readFile(NewFormDialog::templatesDir() + "widget.ui"));
        QVERIFY(!Project::self()->nodeForPath("/src/panel.ui").isNull());
        QCOMPARE(designerRuns().value(0).mid(1, 1), QStringList({"arg=" + dir + "/src/panel.ui"}));
        Project::self()->close();
    }

    // Each template's caption is its .txt file's first line, and later lines are ignored.
    void templatesAndTheirCaptions()
    {
        const QString data = path("data1/");
        writeFile(data + "templates/b.txt", "Second [two.ui]\nignored\n");
        writeFile(data + "templates/A.txt", "First [sub/one.ui] [x]\n");
        writeFile(data + "templates/plain.txt", "plain.ui");
        useDataDir(data);
        NewFormDialog dialog;
        QCOMPARE(dialog.templatesIconView->count(), 3);
        QCOMPARE(dialog.templatesIconView->item(0)->text(), QString("First [sub/one.ui] [x]"));
        QCOMPARE(dialog.templatesIconView->item(1)->text(), QString("Second [two.ui]"));
        // formFileOf takes the text from the first '[' to the last ']', so "First [sub/one.ui]
        // [x]" yields "sub/one.ui] [x". A caption with no brackets is returned whole.
        QCOMPARE(NewFormDialog::formFileOf(dialog.templatesIconView->item(0)->text()), QString("sub/one.ui] [x"));
        QCOMPARE(NewFormDialog::formFileOf(dialog.templatesIconView->item(1)->text()), QString("two.ui"));
        QCOMPARE(NewFormDialog::formFileOf(dialog.templatesIconView->item(2)->text()), QString("plain.ui"));

        // OK needs a name and a current template.
        QVERIFY(!dialog.buttonOk->isEnabled());
        dialog.lineFileName->setText("x.ui");
        QVERIFY(!dialog.buttonOk->isEnabled());
        dialog.templatesIconView->setCurrentRow(1);
        QVERIFY(dialog.buttonOk->isEnabled());
        dialog.lineFileName->clear();
        QVERIFY(!dialog.buttonOk->isEnabled());
    }

    // With a big application font each cell holds its picture and its whole caption,
    // wrapped: the two dialog templates can be told apart.
    void captionsFitABigFont()
    {
        // Every word must be narrower than a grid cell. The icon plus the caption wrapped to the
        // cell width less 12 pixels must stay below the cell height; the huge rectangle height
        // lets only the width limit the wrapping.
        const NbTest::ApplicationFontSize big(24);
        NewFormDialog dialog;
        QListWidget *view = dialog.templatesIconView;
        QVERIFY(view->count() >= 2);
        const QFontMetrics metrics = view->fontMetrics();
        const QSize grid = view->gridSize();
        for (int i = 0; i < view->count(); ++i) {
            const QString caption = view->item(i)->text();
            for (const QString &word : caption.split(QLatin1Char(' ')))
                QVERIFY2(metrics.horizontalAdvance(word) < grid.width(), qPrintable(word));
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, grid.width() - 12, 1 << 20), Qt::TextWordWrap, caption);
            QVERIFY2(view->iconSize().height() + wrapped.height() < grid.height(), qPrintable(caption));
        }
    }

    // Only subfolders holding a .txt named after themselves are listed, so "hidden" is skipped.
    // The title is that file's first line, and an empty file still gives an item that keeps its
    // folder in `dir`.
    void exampleList()
    {
        const QString data = path("data2/");
        writeFile(data + "examples/beta/beta.txt", "Beta title\nmore\n");
        writeFile(data + "examples/Alpha/Alpha.txt", "");
        writeFile(data + "examples/hidden/other.txt", "no description of its own");
        useDataDir(data);
        ProjectFromExampleDialog dialog;
        QCOMPARE(dialog.listBoxExamples->count(), 2);
        QCOMPARE(dialog.listBoxExamples->item(0)->text(), QString());
        QCOMPARE(static_cast<ExampleListBoxItem *>(dialog.listBoxExamples->item(0))->dir, QString("Alpha"));
        QCOMPARE(dialog.listBoxExamples->item(1)->text(), QString("Beta title"));
        // The first example is current and a default folder is proposed, so OK starts enabled and
        // depends only on the folder field being non-empty.
        QCOMPARE(dialog.listBoxExamples->currentRow(), 0);
        QCOMPARE(dialog.lineFolder->text(), QDir::homePath() + "/projects/myproject/");
        QVERIFY(dialog.buttonOk->isEnabled());
        dialog.lineFolder->clear();
        QVERIFY(!dialog.buttonOk->isEnabled());
        dialog.lineFolder->setText("x");
        QVERIFY(dialog.buttonOk->isEnabled());
    }

    void projectFromEachExample_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("converter") << "Temperature converter: a dialog with signals and slots" << "converter";
        QTest::newRow("notepad") << "Notepad: a main window with menus, tool bar and status bar" << "notepad";
        QTest::newRow("clock") << "Clock: a custom widget that paints itself" << "clock";
    }

    void projectFromEachExample()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        // Typed without a trailing separator; the folder is made.
        const QString folder = path("examples/" + name);
        answerExample(title, folder);
        NBPart::self()->createProjectFromExample();
        Project *project = Project::self();
        QVERIFY(project->isOpen());
        // The project file takes the example's name, the target is "/main.py", and the files are
        // main.py and the example's own module.
        QCOMPARE(project->projectFile(), folder + "/" + name + ".pro");
        QCOMPARE(project->attribute("target"), QString("/main.py"));
        QCOMPARE(project->files(), QStringList({folder + "/main.py", folder + "/" + name + ".py"}));
        // safePath maps the project path "/main.py" to a file on disk.
        QVERIFY(QFileInfo::exists(project->safePath("/main.py")));
        project->close();
    }

    // The folder already holds main.py. The box names it; answering 1 opens nothing and writes
    // nothing, while answering 0 overwrites main.py with the example's copy and opens the project.
    void exampleIntoAFolderThatHoldsItsFiles()
    {
        const QString folder = path("taken");
        writeFile(folder + "/main.py", "mine\n");
        answerExample("Clock: a custom widget that paints itself", folder);
        m_answers.boxAnswers = {1};
        NBPart::self()->createProjectFromExample();
        QVERIFY(!Project::self()->isOpen());
        QCOMPARE(readFile(folder + "/main.py"), QByteArray("mine\n"));
        QVERIFY(!QFileInfo::exists(folder + "/clock.pro"));
        QCOMPARE(m_answers.boxes.size(), 1);
        QVERIFY(m_answers.boxes.at(0).text.contains("main.py"));

        answerExample("Clock: a custom widget that paints itself", folder);
        m_answers.boxAnswers = {0};
        NBPart::self()->createProjectFromExample();
        QVERIFY(Project::self()->isOpen());
        QCOMPARE(readFile(folder + "/main.py"), readFile(ProjectFromExampleDialog::examplesDir() + "clock/main.py"));
        Project::self()->close();
    }

    // The example has two project files, a subfolder and a hidden file. The opened project must be
    // B.pro, and neither the subfolder nor the hidden file may be copied.
    void exampleWithTwoProjectFilesAndASubfolder()
    {
        const QString data = path("data3/");
        const QByteArray pro = "<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"%1\" />\n"
                               "</ravoproject>";
        writeFile(data + "examples/two/two.txt", "Two\n");
        writeFile(data + "examples/two/a.pro", QByteArray(pro).replace("%1", "a"));
        writeFile(data + "examples/two/B.pro", QByteArray(pro).replace("%1", "b"));
        writeFile(data + "examples/two/sub/inner.py", "");
        writeFile(data + "examples/two/.hidden", "");
        useDataDir(data);
        answerExample("Two", path("two/"));
        NBPart::self()->createProjectFromExample();
        QCOMPARE(Project::self()->projectFile(), path("two/B.pro"));
        QVERIFY(!QFileInfo::exists(path("two/sub")));
        QVERIFY(!QFileInfo::exists(path("two/.hidden")));
        Project::self()->close();
    }
};

NB_TEST_MAIN(TestForms)
#include "tst_forms.moc"
