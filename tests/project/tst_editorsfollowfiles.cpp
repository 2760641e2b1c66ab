// What the IDE does to a file reaches the editors that show it: a move or a rename in
// the file explorer takes them along with their unsaved text, a delete asks about them,
// and the elements the project removes take their breakpoints out of the margins.
#include "tests/common/mainwindow.h"
#include "tests/common/smallfilesystem.h"
#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"
#include "tests/project/finddomitem.h"
#include "tests/project/openproject.h"

#include "base/action.h"
#include "base/recentfiles.h"
#include "base/settings.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "project/fileslistview.h"
#include "project/filestreefolder.h"
#include "project/filestreeview.h"
#include "project/project.h"
#include "project/propertiesdialog.h"
#include "zwwidgets/textview.h"

#include <QDomElement>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using ravo::Action;
using ravo::Editor;
using ravo::Editors;
using ravo::Project;

namespace {

const QString deleteQuestion = QStringLiteral("Do you really want to delete file \n %1 ?\n");

// Types `text` at the end of the editor's last line.
void typeAtEnd(Editor *editor, const QString &text)
{
    int last = 0;
    editor->readLines([&last](QStringView) { ++last; });
    editor->setCursorPosition(last - 1, int(editor->textLine(last - 1).size()));
    QTest::keyClicks(editor->findChild<zwwidgets::TextView *>(), text);
}

Editor *openEditor(const QString &path)
{
    Editors::self()->open(path);
    Editor *editor = Editors::self()->currentEditor();
    return editor && editor->fileName() == path ? editor : nullptr;
}

QStringList recentFiles()
{
    ravo::RecentFiles::self()->updateRecentMenu();
    QStringList paths;
    for (const QAction *entry : ravo::RecentFiles::self()->recentFilesMenu()->actions())
        paths.append(entry->data().toString());
    return paths;
}

// The lines of the "breakpoint" elements below the project's element of `path`.
QStringList storedLines(const QString &path)
{
    QStringList lines;
    const QDomElement element = Project::self()->nodeForPath(path).toElement();
    for (QDomElement child = element.firstChildElement("breakpoint"); !child.isNull();
         child = child.nextSiblingElement("breakpoint"))
        lines.append(child.attribute("line"));
    return lines;
}

void selectInProject(const QString &path)
{
    const QDomNode node = Project::self()->nodeForPath(path);
    ravo::DomListViewItem *item = NbTest::findDomItem(
        Project::self()->view(), [&node](const ravo::DomListViewItem *item) { return item->node == node; });
    QVERIFY2(item, qPrintable(path));
    Project::self()->view()->setCurrentItem(item);
}

} // namespace

class TestEditorsFollowFiles : public QObject
{
    Q_OBJECT
    FileViewFixture f;

    // Moves or renames `from` (below the temporary folder, or a full path) as `how` says,
    // with the explorer's views.
    void move(const QString &how, const QString &from)
    {
        if (how == "renamed") {
            ravo::FilesListView list(nullptr);
            list.setDir(f.path("W") + "/");
            list.setCurrentItem(f.child(&list, nullptr, QFileInfo(from).fileName()));
            NbTest::answerNextModal([](QWidget *modal) {
                auto *dialog = qobject_cast<PropertiesDialog *>(modal);
                QVERIFY(dialog);
                dialog->eName->selectAll();
                QTest::keyClicks(dialog->eName, "A2");
                dialog->buttonOk->click();
            });
            list.slotProperties();
            return;
        }
        ravo::FilesTreeView tree(f.path() + "/", QStringList(), nullptr);
        tree.resize(400, 600);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem *folder = f.child(&tree, tree.homeItem(), "W");
        tree.expandItem(folder);
        QTreeWidgetItem *onto = f.child(&tree, folder, "T2");
        QVERIFY(onto);
        const QString source = from.startsWith('/') ? from : f.path(from);
        QVERIFY(f.drop(&tree, {QUrl::fromLocalFile(source)}, onto, Qt::MoveAction));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No interpreter is wanted: the console's start fails quietly.
        ravo::Settings::writeEntry(QStringLiteral("/paths/python"), QStringLiteral("/nonexistent/python"));
        // The boxes of the start (a debugger script missing) are answered too.
        f.modal.install();
        NbTest::mainWindow();
    }

    void init()
    {
        f.setUp();
        Project::self()->close();
    }

    void cleanup()
    {
        Editors::self()->closeAllUnasked();
        Project::self()->close();
        f.tearDown();
    }

    // A file or folder moved by a drop in the tree, or from another file system, or a
    // folder renamed in its properties: the editor reads and writes the file at its new
    // place, with what was typed before and after, asking nothing, and nothing comes
    // back at the old place.
    void aMoveTakesTheEditorAlong_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("opened"); // below the temporary folder; "tmpfs/" another file system
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("landed");
        QTest::addColumn<bool>("modified");
        for (const bool modified : {true, false}) {
            const char *state = modified ? "modified" : "saved";
            QTest::addRow("file dropped onto a folder, %s", state)
                << "dropped" << "W/ext.py" << "W/ext.py" << "W/T2/ext.py" << modified;
            QTest::addRow("folder dropped onto a folder, %s", state)
                << "dropped" << "W/A/a.py" << "W/A" << "W/T2/A/a.py" << modified;
            QTest::addRow("file from another file system, %s", state)
                << "dropped" << "tmpfs/ext.py" << "tmpfs/ext.py" << "W/T2/ext.py" << modified;
            QTest::addRow("folder renamed, %s", state) << "renamed" << "W/A/a.py" << "W/A" << "W/A2/a.py" << modified;
        }
    }

    void aMoveTakesTheEditorAlong()
    {
        QFETCH(QString, how);
        QFETCH(QString, opened);
        QFETCH(QString, moved);
        QFETCH(QString, landed);
        QFETCH(bool, modified);
        NbTest::SmallFileSystem disk;
        QVERIFY2(disk.mounted, qPrintable(disk.reason));
        const auto place = [&](const QString &relative) {
            return relative.startsWith("tmpfs/") ? disk.path(relative.mid(6)) : f.path(relative);
        };
        f.folder("W/T2");
        const QString old = place(opened);
        QVERIFY(NbTest::writeFile(old, "external"));
        Editor *editor = openEditor(old);
        QVERIFY(editor);
        if (modified)
            typeAtEnd(editor, "# my edit");

        move(how, place(moved));
        QVERIFY2(f.modal.boxes.isEmpty(), qPrintable(f.modal.boxes.value(0).text));
        QCOMPARE(editor->fileName(), f.path(landed));
        QCOMPARE(editor->isModified(), modified);
        QCOMPARE(editor->windowTitle(), QFileInfo(landed).fileName());
        QVERIFY(recentFiles().contains(f.path(landed)));
        QVERIFY(!recentFiles().contains(old));

        typeAtEnd(editor, "# after");
        Editors::self()->save();
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(f.contents(f.path(landed)), QByteArray(modified ? "external# my edit# after" : "external# after"));
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(!editor->isModified());
    }

    // A file moved onto one that another editor shows: that editor goes, after its own
    // question when it is modified, and one editor shows the file.
    void aMoveOntoAnOpenFileLeavesOneEditor_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<int>>("answers"); // "Replace", then the other's question
        QTest::newRow("saved") << false << QList<int>{0};
        QTest::newRow("modified") << true << QList<int>{0, QMessageBox::No};
    }

    void aMoveOntoAnOpenFileLeavesOneEditor()
    {
        QFETCH(bool, modified);
        QFETCH(QList<int>, answers);
        QVERIFY(NbTest::writeFile(f.path("W/T2/ext.py"), "replaced"));
        QVERIFY(NbTest::writeFile(f.path("W/ext.py"), "external"));
        QPointer<Editor> replaced = openEditor(f.path("W/T2/ext.py"));
        if (modified)
            typeAtEnd(replaced, "# theirs");
        Editor *moving = openEditor(f.path("W/ext.py"));
        QVERIFY(replaced && moving);
        f.modal.boxAnswers = answers;
        move("dropped", "W/ext.py");
        QCOMPARE(f.modal.boxes.size(), answers.size());
        QVERIFY(!replaced || !Editors::self()->editors().contains(replaced));
        QCOMPARE(moving->fileName(), f.path("W/T2/ext.py"));
        QCOMPARE(Editors::self()->currentEditor(), moving);
        QCOMPARE(f.contents(f.path("W/T2/ext.py")), QByteArray("external"));
    }

    // A delete of a file an editor shows says so in its question; the editor keeps its
    // text, as it keeps it when another program removes the file: a save asks before it
    // writes the file again.
    void aDeleteAsksAboutTheEditor_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("editor"); // 0 none, 1 saved, 2 modified
        QTest::addColumn<QString>("says");
        for (const char *where : {"explorer", "project tree"}) {
            QTest::addRow("%s, not open", where) << where << 0 << "";
            QTest::addRow("%s, open", where) << where << 1 << "\nIt is open in an editor.\n";
            QTest::addRow("%s, modified", where)
                << where << 2 << "\nIt is open in an editor, with changes that are not saved: the editor keeps its text.\n";
        }
    }

    void aDeleteAsksAboutTheEditor()
    {
        QFETCH(QString, where);
        QFETCH(int, editor);
        QFETCH(QString, says);
        QVERIFY(NbTest::openProject(f.path("p/p.pro"), "<pyfile name=\"m.py\" type=\"file\"/>", {{"m.py", "text"}}));
        const QString file = f.path("p/m.py");
        Editor *shown = editor ? openEditor(file) : nullptr;
        if (editor == 2)
            typeAtEnd(shown, "# mine");

        f.modal.boxAnswers = {QMessageBox::Yes};
        ravo::FilesListView list(nullptr);
        if (where == "explorer") {
            list.setDir(f.path("p") + "/");
            list.setCurrentItem(f.child(&list, nullptr, "m.py"));
            list.slotDelete();
            f.waitForJobs(&list);
        } else {
            selectInProject("/m.py");
            Action::find("Project/context/deletefile")->trigger();
        }
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().text, deleteQuestion.arg(file) + says);
        QVERIFY(!QFileInfo::exists(file));
        if (!shown)
            return;
        QVERIFY(Editors::self()->editors().contains(shown));
        QCOMPARE(shown->text(), QString(editor == 2 ? "text# mine" : "text"));
        QCOMPARE(shown->isModified(), editor == 2);

        f.modal.boxAnswers = {QMessageBox::Yes};
        Editors::self()->save();
        QCOMPARE(f.modal.boxes.size(), editor == 2 ? 2 : 1);
        QCOMPARE(f.contents(file), editor == 2 ? QByteArray("text# mine") : QByteArray("<missing>"));
        f.modal.boxAnswers.clear();
    }

    // "Delete the file" and "Remove from project" take the removed elements' breakpoints
    // out of the margins of the editors on their files, and no other.
    void removedElementsTakeTheirMarkers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("file");
        QTest::newRow("delete the file") << "deletefile" << "/main.py" << "main.py";
        QTest::newRow("remove a package") << "removefolder" << "/pkg" << "pkg/mod.py";
        QTest::newRow("remove a file") << "removefile" << "/main.py" << "main.py";
    }

    void removedElementsTakeTheirMarkers()
    {
        QFETCH(QString, command);
        QFETCH(QString, element);
        QFETCH(QString, file);
        QVERIFY(NbTest::openProject(f.path("p/p.pro"),
                                    "<pyfile name=\"main.py\" type=\"file\"><breakpoint line=\"1\"/></pyfile>"
                                    "<folder name=\"pkg\"><pyfile name=\"__init__.py\" type=\"file\"/>"
                                    "<pyfile name=\"mod.py\" type=\"file\"><breakpoint line=\"0\"/></pyfile></folder>"
                                    "<pyfile name=\"other.py\" type=\"file\"><breakpoint line=\"0\"/></pyfile>",
                                    {{"main.py", "a = 1\nb = 2\n"},
                                     {"pkg/__init__.py", "\n"},
                                     {"pkg/mod.py", "m = 1\n"},
                                     {"other.py", "o = 1\n"}}));
        QHash<QString, Editor *> editors;
        for (const char *name : {"main.py", "pkg/mod.py", "other.py"}) {
            editors.insert(name, openEditor(f.path("p/") + name));
            QVERIFY(editors.value(name));
            QCOMPARE(editors.value(name)->breakpoints().size(), 1);
        }

        selectInProject(element);
        f.modal.boxAnswers = {QMessageBox::Yes};
        Action::find("Project/context/" + command)->trigger();
        f.modal.boxAnswers.clear();
        QVERIFY(Project::self()->nodeForPath(element).isNull());
        for (auto it = editors.cbegin(); it != editors.cend(); ++it) {
            const bool taken = it.key() == file;
            QCOMPARE(it.value()->breakpoints().isEmpty(), taken);
            const int line = it.key() == "main.py" ? 1 : 0;
            QCOMPARE(it.value()->marker(line) == nullptr, taken);
        }
    }

    // A form's element holds its module's: "Delete the file" says that it leaves the
    // project, whose file stays.
    void deletingAFormSaysItsModuleLeavesTheProject()
    {
        QVERIFY(NbTest::openProject(f.path("p/p.pro"),
                                    "<uifile name=\"form1.ui\" type=\"file\" container=\"1\">"
                                    "<pyfile name=\"form1.py\" type=\"file\" url=\"/form1.py\"/></uifile>",
                                    {{"form1.ui", "<ui/>"}, {"form1.py", "x = 1\n"}}));
        const QString says = deleteQuestion.arg(f.path("p/form1.ui"))
            + "\nThese files leave the project with it; they stay on disk:\n " + f.path("p/form1.py") + "\n";
        selectInProject("/form1.ui");
        f.modal.boxAnswers = {QMessageBox::No};
        Action::find("Project/context/deletefile")->trigger();
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().text, says);
        QVERIFY(!Project::self()->nodeForPath("/form1.ui/form1.py").isNull());

        f.modal.boxAnswers = {QMessageBox::Yes};
        Action::find("Project/context/deletefile")->trigger();
        QCOMPARE(f.modal.boxes.last().text, says);
        QVERIFY(!QFileInfo::exists(f.path("p/form1.ui")));
        QVERIFY(QFileInfo::exists(f.path("p/form1.py")));
        QVERIFY(Project::self()->nodeForPath("/form1.ui").isNull());
    }

    // A file moved onto another file of the project takes its stored breakpoints along,
    // in place of those of the file it replaced, and the project file says so.
    void aMoveTakesTheStoredBreakpointsAlong()
    {
        QVERIFY(NbTest::openProject(f.path("W/p.pro"),
                                    "<pyfile name=\"a.py\" type=\"file\"><breakpoint line=\"2\"/></pyfile>"
                                    "<folder name=\"T2\"><pyfile name=\"a.py\" type=\"file\"><breakpoint line=\"0\"/>"
                                    "</pyfile></folder>",
                                    {{"a.py", "a\nb\nc\n"}, {"T2/a.py", "x\n"}}));
        f.modal.boxAnswers = {0}; // "Replace"
        move("dropped", "W/a.py");
        QCOMPARE(f.contents(f.path("W/T2/a.py")), QByteArray("a\nb\nc\n"));
        QCOMPARE(storedLines("/T2/a.py"), QStringList({"2"}));
        QCOMPARE(storedLines("/a.py"), QStringList());
        const QByteArray written = f.contents(f.path("W/p.pro"));
        QVERIFY2(written.contains("<breakpoint line=\"2\"/>") && !written.contains("<breakpoint line=\"0\"/>"),
                 written.constData());
    }
};

NB_TEST_MAIN(TestEditorsFollowFiles)
#include "tst_editorsfollowfiles.moc"
