// Adding, removing and deleting project files and folders, the context menus, and
// opening what the tree lists.
#include "tests/project/finddomitem.h"
#include "tests/project/projectfixture.h"
#include "tests/common/unwrittenfifo.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "project/filecopyjob.h"
#include "base/action.h"
#include "base/filewriting.h"
#include "base/actiongroup.h"
#include "base/recentfiles.h"

#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

using ravo::Project;

namespace {
// The element tree below the project element as "tag name [attributes]" lines,
// indented by depth.
void describe(const QDomNode &node, int depth, QStringList &out)
{
    // Walks only element children, in document order, so text and comment nodes never show up in a
    // line. Each line is indented by two spaces per level: a folder "pkg" at depth 0 gives "folder
    // pkg", and its marker at depth 1 gives "  pyfile __init__.py".
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString line = QString(depth * 2, ' ') + child.tagName() + ' ' + child.attribute("name");
        // Only url and container are appended, so expected trees can ignore type and other
        // attributes. A form marked as a container reads "uifile f.ui container=1".
        for (const char *key : {"url", "container"}) {
            if (child.hasAttribute(key))
                line += QString(" %1=%2").arg(key, child.attribute(key));
        }
        // The line goes out before the recursion, so every parent comes just above its children.
        // The expected lists in the tests are written in that order.
        out << line;
        describe(child, depth + 1, out);
    }
}

// Starts below the project element itself, which is never listed. A project with no elements gives
// an empty list, and several tests check for that with isEmpty().
QStringList tree(Project *project)
{
    QStringList out;
    describe(project->projectNode(), 0, out);
    return out;
}

// Answers the next input dialog with `text`, or cancels it for a null text.
void answerInput(const QString &text, QString *label = nullptr, QStringList *items = nullptr)
{
    // The handler acts on the next modal to open. It is therefore set up before the call that
    // opens the input dialog, as every caller in this file does.
    NbTest::answerNextModal([=](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        // A failed QVERIFY here returns only from the lambda, leaving the dialog unanswered, but
        // the test is still marked as failed.
        QVERIFY(dialog);
        // The object name, title, label and preset text are joined with '|' so that one comparison
        // covers them all. The folder prompt, with nothing preset, reads
        // "Project::addFolderTo|Please enter name.|<b>Folder&nbsp;name:</b>|".
        if (label)
            *label = dialog->objectName() + '|' + dialog->windowTitle() + '|' + dialog->labelText() + '|'
                + dialog->textValue();
        if (items)
            *items = dialog->comboBoxItems();
        // A null QString cancels the dialog. An empty but non-null "" is accepted as an empty
        // entry, which destinationDialog relies on to mean the project root.
        if (text.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(text);
            dialog->accept();
        }
    });
}

// Flattens a menu into one comparable list. Separators become "-", submenus their title plus ">",
// and disabled actions get " (off)", so a single QCOMPARE checks order, nesting and enabled state
// together.
QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            texts << "-";
        else if (action->menu())
            texts << action->menu()->title() + ">";
        else
            texts << action->text() + (action->isEnabled() ? "" : " (off)");
    }
    return texts;
}
} // namespace

class TestProjectFiles : public QObject
{
    Q_OBJECT
    ProjectFixture f;

    // Maps a project path to its node, then searches the view for the row holding that node. The
    // tests read a null result as proof that a row is gone, as with !itemOf("/keep.py").
    ravo::DomListViewItem *itemOf(const QString &path)
    {
        const QDomNode node = f.project->nodeForPath(path);
        return NbTest::findDomItem(f.project->view(),
                                   [&node](const ravo::DomListViewItem *item) { return item->node == node; });
    }

    // A failed QVERIFY here returns from this helper only. The calling test goes on, but it is
    // already recorded as failed.
    void select(const QString &path)
    {
        ravo::DomListViewItem *item = itemOf(path);
        QVERIFY(item);
        f.project->view()->setCurrentItem(item);
    }

private Q_SLOTS:
    // Runs once for the whole class, while init and cleanup wrap every test function and every
    // data row, so each row starts from a fresh fixture.
    void initTestCase() { f.setUpOnce(); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // The top-level entry is matched by its text with the mnemonic ampersand included. Without a
    // project, every project-bound command reads " (off)".
    void projectMenu()
    {
        QMenu *menu = nullptr;
        for (QAction *entry : f.shell->menuBar()->actions()) {
            if (entry->text() == "&Project")
                menu = entry->menu();
        }
        QVERIFY(menu);
        // The integration part adds its own entries ("New from &example", the class and form commands).
        QCOMPARE(entries(menu), QStringList({"&New", "New from &example", "-", "&Open project", "Open &recent project>",
                                             "&Save project (off)", "&Close project (off)", "-", "Add f&iles (off)",
                                             "Add f&older (off)", "Add C&lass (off)", "Add &Form (off)", "-",
                                             "O&ptions (off)"}));
        // After a project loads, entries 5 to 9 (mid(5, 5)) are the save, close, separator and two
        // add commands, now without the " (off)" suffix.
        f.loadProject("");
        QCOMPARE(entries(menu).mid(5, 5),
                 QStringList({"&Save project", "&Close project", "-", "Add f&iles", "Add f&older"}));
        // The toolbar action is only checked for registration under its name; it is not triggered
        // here.
        QVERIFY(ravo::Action::find("Project/toolbar/create"));
    }

    // Each row pairs a tree element tag with the exact entries of that tag's context menu, in the
    // same form that entries() produces.
    void contextMenus_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("project") << "project"
                                 << QStringList({"New Folder", "Add files", "Add C&lass", "Add &Form", "Add &main.py",
                                                 "-", "O&ptions", "-", "&Save project",
                                                 "&Close project"});
        QTest::newRow("folder") << "folder"
                                << QStringList({"New Folder", "Add files", "Add C&lass", "Add &Form", "-",
                                                "Remove from project", "-",
                                                "&Close project"});
        QTest::newRow("pyfile") << "pyfile"
                                << QStringList({"Open", "-", "Remove from project", "Delete the file", "-",
                                                "&Close project"});
        QTest::newRow("uifile") << "uifile"
                                << QStringList({"Open in Form Editor", "Generate py with pyuic", "Inherit", "-", "Add files", "-", "Remove from project",
                                                "Delete the file", "-", "&Close project"});
        QTest::newRow("file") << "file"
                              << QStringList({"Open", "-", "Remove from project", "Delete the file", "-",
                                              "&Close project"});
        QTest::newRow("pyclass") << "pyclass" << QStringList({"Open", "Sorting>", "-", "&Close project"});
        QTest::newRow("pyfunction") << "pyfunction" << QStringList({"Open", "Sorting>", "-", "&Close project"});
        QTest::newRow("recentproject") << "recentproject" << QStringList({"Open", "Remove bookmark"});
    }

    void contextMenus()
    {
        QFETCH(QString, tag);
        QFETCH(QStringList, entries);
        f.loadProject("");
        // The view keeps one action group per element tag, and addTo fills a plain menu with it,
        // so no click on the tree is needed.
        ravo::ActionGroup *group = f.project->view()->actionGroup(tag);
        QVERIFY(group);
        QMenu menu;
        group->addTo(&menu);
        // The namespace qualifier is needed because the fetched local variable "entries" hides the
        // helper function of the same name.
        QCOMPARE(::entries(&menu), entries);
        // Private functions must use the very same group object as public ones, so the comparison
        // is between the two pointers.
        if (tag == "pyclass")
            QCOMPARE(f.project->view()->actionGroup("pyfunctionprivate"), f.project->view()->actionGroup("pyfunction"));
    }

    // Files from outside go into a new package folder, made on disk and in the project.
    void addFilesFromOutside()
    {
        // The destination "pkg/sub" has no leading slash. Each folder that gets made along it
        // receives an __init__.py holding a single newline, as the two reads below check.
        f.loadProject("");
        const QString a = f.write("outside/a.py", "print(1)\n");
        const QString form = f.write("outside/f.ui", "<ui/>");
        f.project->addFiles({a, form}, "pkg/sub");

        const QString dir = f.project->projectDir();
        QCOMPARE(f.read(dir + "/pkg/__init__.py"), QByteArray("\n"));
        QCOMPARE(f.read(dir + "/pkg/sub/__init__.py"), QByteArray("\n"));
        // QTRY because copying from outside runs in a job. The uifile is listed as a container and
        // the markers come before a.py.
        QTRY_COMPARE(tree(f.project), QStringList({"folder pkg", "  pyfile __init__.py", "  folder sub",
                                                   "    pyfile __init__.py", "    pyfile a.py",
                                                   "    uifile f.ui container=1"}));
        QCOMPARE(f.read(dir + "/pkg/sub/a.py"), QByteArray("print(1)\n"));
        QCOMPARE(f.read(dir + "/pkg/sub/f.ui"), QByteArray("<ui/>"));
        // The source is still there afterwards: adding copies the file into the project, it does
        // not move it.
        QVERIFY(QFileInfo::exists(a));
        QVERIFY(itemOf("/pkg/sub/a.py"));
    }

    // The destination with a trailing slash and the one without must both be recognised as the
    // folder the file already sits in.
    void filesInTheDestinationAreNotCopied_data()
    {
        QTest::addColumn<QString>("dest");
        QTest::newRow("without separator") << "/src";
        QTest::newRow("with separator") << "/src/";
    }

    void filesInTheDestinationAreNotCopied()
    {
        QFETCH(QString, dest);
        f.loadProject("<folder name=\"src\"/>");
        const QString file = f.write("p/src/m.py", "x");
        f.project->addFiles({file}, dest);
        // In place already: listed at once, no copy job.
        QCOMPARE(tree(f.project), QStringList({"folder src", "  pyfile m.py"}));
        QVERIFY(f.project->findChildren<ravo::FileCopyJob *>().isEmpty());
    }

    void destinationDialog()
    {
        f.loadProject("<folder name=\"src\"><folder name=\"gui\"/></folder>");
        const QString file = f.write("p/src/gui/w.py", "");
        QString shown;
        QStringList items;
        answerInput("", &shown, &items);
        f.project->addFiles({file});
        // The combo offers the root and every folder below it. The preset text is /src/gui, the
        // folder where the chosen file already lives.
        QCOMPARE(items, QStringList({"/", "/src", "/src/gui"}));
        QCOMPARE(shown, QString("Project::selectDestDir|Select project destination folder|<b>Folder:</b> (If you "
                                "will enter you own, then it will be created; begins it from /)|/src/gui"));
        // An empty entry is the project root: the file is copied there.
        QTRY_COMPARE(tree(f.project), QStringList({"folder src", "  folder gui", "pyfile w.py"}));
        QVERIFY(QFileInfo::exists(f.project->projectDir() + "/w.py"));

        // Cancelling adds nothing, so the tree keeps the same three lines it had after the first
        // add.
        answerInput(QString());
        f.project->addFiles({file});
        QCOMPARE(tree(f.project).size(), 3);
    }

    void fileDialogAndFormMask()
    {
        // A form named main.ui sits in gui. Its generated module is written next to it before the
        // form is selected.
        f.loadProject("<folder name=\"gui\"><uifile name=\"main.ui\" type=\"file\" container=\"1\"/></folder>");
        const QString generated = f.write("p/gui/mainimpl.py", "");
        select("/gui/main.ui");
        // Queues one answer for the next file dialog, picking the generated module, so the
        // triggered action runs without a real dialog.
        f.modal.dialogAnswers.append({{generated}, QString()});
        ravo::Action::find("Project/addfilesto")->trigger();
        QCOMPARE(f.modal.dialogs.size(), 1);
        QCOMPARE(f.modal.dialogs.first().caption, QString("Please select files..."));
        QCOMPARE(f.modal.dialogs.first().folder, f.project->projectDir() + "/gui");
        // The first filter, "Form mask (main*.py)", follows from the selected form's name,
        // main.ui. It comes ahead of the fixed list of filters.
        QCOMPARE(f.modal.dialogs.first().filter,
                 QString("Form mask (main*.py);;Python files (*.py);;Project files (*.pro);;UI files (*.ui);;"
                         "Text files (*.txt);;Any files (*)"));
        // The picked file lands below the form's element with a url attribute, and the form's row
        // is expanded so that it shows.
        QCOMPARE(tree(f.project), QStringList({"folder gui", "  uifile main.ui container=1",
                                               "    pyfile mainimpl.py url=/gui/mainimpl.py"}));
        QVERIFY(itemOf("/gui/main.ui")->isExpanded());

        // The mask is used once.
        f.project->addFiles();
        QVERIFY(f.modal.dialogs.last().filter.startsWith("Python files"));
    }

    void existingElementIsRetagged()
    {
        // x.py starts as a "file" element with type other and a container flag. Y.PY is already a
        // pyfile, and the added N.PY has an uppercase extension.
        f.loadProject("<file name=\"x.py\" type=\"other\" container=\"1\"/><pyfile name=\"Y.PY\"/>");
        f.write("p/x.py", "");
        f.write("p/N.PY", "");
        f.project->addFiles({f.path("p/x.py"), f.path("p/N.PY")}, "/");
        // Re-adding x.py turns it into a pyfile and drops its container flag. N.PY, with its ".PY"
        // extension, gets the plain file tag.
        QCOMPARE(tree(f.project), QStringList({"pyfile x.py", "pyfile Y.PY", "file N.PY"}));
        QCOMPARE(f.project->nodeForPath("/x.py").toElement().attribute("type"), QString("file"));
    }

    // A file added again below the same parent, as a form's generated module is after
    // every new generation, updates its element.
    void sameFileBelowTheSameParentIsOneElement_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("below a form") << "/f.ui" << QStringList({"uifile f.ui", "  pyfile f.py url=/f.py", "folder src"});
        QTest::newRow("below a folder") << "/src" << QStringList({"uifile f.ui", "folder src", "  pyfile f.py"});
    }

    void sameFileBelowTheSameParentIsOneElement()
    {
        QFETCH(QString, parent);
        QFETCH(QStringList, expected);
        f.loadProject("<uifile name=\"f.ui\" type=\"file\"/><folder name=\"src\"/>");
        // With a form as parent, the destination is the root and the file path is "p" + "/" + "" +
        // "f.py", that is p/f.py. With "/src" it is "p" + "/src" + "/" + "f.py", that is
        // p/src/f.py.
        const bool belowForm = parent.endsWith(".ui");
        const QString dest = belowForm ? QStringLiteral("/") : parent;
        const QString file = f.write("p" + dest + (belowForm ? "" : "/") + "f.py", "");
        // Three adds of the same file below the same parent must still leave exactly one element.
        // The form case passes the form's node as parent, and the folder case passes a null node,
        // so the destination alone decides.
        for (int i = 0; i < 3; ++i)
            f.project->addFiles({file}, dest, belowForm ? f.project->nodeForPath(parent) : QDomNode());
        QCOMPARE(tree(f.project), expected);
    }

    void foldersThreeLevelsDeep()
    {
        f.loadProject("");
        // An existing marker must be kept as it is, while the markers that have to be made get a
        // single newline, as the two reads below show.
        f.write("p/a/__init__.py", "# mine\n");
        f.project->addFolder("a/b/c");
        QCOMPARE(tree(f.project), QStringList({"folder a", "  pyfile __init__.py", "  folder b",
                                               "    pyfile __init__.py", "    folder c", "      pyfile __init__.py"}));
        QCOMPARE(f.read(f.project->projectDir() + "/a/__init__.py"), QByteArray("# mine\n"));
        QCOMPARE(f.read(f.project->projectDir() + "/a/b/c/__init__.py"), QByteArray("\n"));
        QVERIFY(itemOf("/a/b/c/__init__.py"));
    }

    // A marker the disk refuses is reported and gets no element.
    void folderWhoseMarkerCannotBeWritten()
    {
        f.loadProject("");
        // Drops the boxes left over from loading, so that the size check below counts only the box
        // caused by the failed marker.
        f.modal.clear();
        // The hook fails only the Write step, with ENOSPC, and lets every other step through. It
        // is reset right after the call so that later writes in the test and its cleanup are not
        // affected.
        ravo::FileWriteFault::setHook([](ravo::FileWriteFault::Step step) {
            return step == ravo::FileWriteFault::Write ? ENOSPC : 0;
        });
        f.project->addFolder("pkg");
        ravo::FileWriteFault::setHook({});
        // The folder element is still added, but the marker that could not be written gets neither
        // an element nor a file.
        QCOMPARE(tree(f.project), QStringList({"folder pkg"}));
        QVERIFY(!QFileInfo::exists(f.project->projectDir() + "/pkg/__init__.py"));
        QCOMPARE(f.modal.boxes.size(), 1);
        // The system's message may arrive HTML-escaped, with &nbsp;, or as plain text, so either
        // spelling is accepted.
        QVERIFY2(f.modal.boxes.at(0).text.contains("No&nbsp;space") || f.modal.boxes.at(0).text.contains("No space"),
                 qPrintable(f.modal.boxes.at(0).text));
    }

    void newFolderInTheContextMenu()
    {
        f.loadProject("<folder name=\"src\"/>");
        select("/src");
        QString shown;
        // The typed "/lib" is made below the selected folder, src, and not at the project root, as
        // the tree and the isDir check show.
        answerInput("/lib", &shown);
        // The spy starts after the dialog answer is set up and just before the trigger, so it
        // counts only the action's own projectChanged, which must fire once.
        QSignalSpy changed(f.project, &Project::projectChanged);
        ravo::Action::find("Project/addfolderto")->trigger();
        QCOMPARE(shown, QString("Project::addFolderTo|Please enter name.|<b>Folder&nbsp;name:</b>|"));
        QCOMPARE(tree(f.project), QStringList({"folder src", "  folder lib", "    pyfile __init__.py"}));
        QVERIFY(QFileInfo(f.project->projectDir() + "/src/lib").isDir());
        QCOMPARE(changed.size(), 1);
    }

    // A destination that is a file (a form) is no folder: the box says the folder
    // cannot be made, and nothing is copied or added below the form's element.
    void destinationThatIsAFile()
    {
        f.loadProject("<uifile name=\"form.ui\" type=\"file\"/>");
        f.write("p/form.ui", "<ui/>");
        const QString file = f.write("elsewhere/e.py", "");
        f.modal.clear();
        // The form path as destination must produce the "Can't create directory" box, with nothing
        // copied and no child added to the form.
        f.project->addFiles({file}, "/form.ui");
        QCOMPARE(tree(f.project), QStringList({"uifile form.ui"}));
        QCOMPARE(f.modal.boxes.size(), 1);
        QVERIFY2(f.modal.boxes.at(0).text.startsWith("Can't&nbsp;create&nbsp;directory"),
                 qPrintable(f.modal.boxes.at(0).text));
        QVERIFY(f.project->findChildren<ravo::FileCopyJob *>().isEmpty());
    }

    // A destination typed by the user stays inside the project.
    void typedDestinationsStayInside_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("parent") << "../evil";
        QTest::newRow("deeper parent") << "/a/../../evil";
        QTest::newRow("backslashes") << "..\\evil";
    }

    void typedDestinationsStayInside()
    {
        QFETCH(QString, typed);
        f.loadProject("");
        // addFolder with the same typed text gives the first of the two boxes, and that box must
        // mention "outside". The second comes from addFiles.
        f.project->addFolder(typed);
        const QString file = f.write("elsewhere/e.py", "");
        answerInput(typed);
        f.project->addFiles({file});
        QCOMPARE(f.modal.boxes.size(), 2);
        QVERIFY(f.modal.boxes.first().text.contains("outside"));
        // f.path("evil") sits next to the project folder, which is exactly where "../evil" would
        // have led from it.
        QVERIFY(!QFileInfo::exists(f.path("evil")));
        QVERIFY(tree(f.project).isEmpty());
        QVERIFY(f.project->findChildren<ravo::FileCopyJob *>().isEmpty());
    }

    // A name the project file cannot hold is refused as it is added, with a box naming
    // the character, and the project opens again after its save; so is a name that is
    // not UTF-8, which the toolkit shows with a replacement character. The other files
    // chosen with it are added.
    void namesAProjectCannotHoldAreRefused_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("fromOutside");
        // The reason text shows the offending character as U+FFFD inside the quoted name and names
        // it separately by its code point, filled in per row.
        const QString cannotHold = "&quot;a\uFFFDb.py&quot; holds the character %1, which a project file cannot hold.";
        QTest::newRow("escape") << QByteArray("a\x1b" "b.py") << cannotHold.arg("U+001B") << false;
        QTest::newRow("start of heading") << QByteArray("a\x01" "b.py") << cannotHold.arg("U+0001") << false;
        QTest::newRow("U+FFFE") << QByteArray("a\xef\xbf\xbe" "b.py") << cannotHold.arg("U+FFFE") << false;
        QTest::newRow("escape, from outside") << QByteArray("a\x1b" "b.py") << cannotHold.arg("U+001B") << true;
        QTest::newRow("not UTF-8") << QByteArray("a\xff" "b.py")
                                   << "The name is not valid UTF-8: a project file cannot hold it." << false;
    }

    void namesAProjectCannotHoldAreRefused()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, reason);
        QFETCH(bool, fromOutside);
        const QString file = f.loadProject("");
        // Rows marked fromOutside create the file in a separate "out" folder, so the refusal also
        // has to happen on the copy path and not only for files already in place.
        const QString folder = fromOutside ? f.path("out") : f.project->projectDir();
        QDir().mkpath(folder);
        // The path is put together as bytes and created with ::open and O_EXCL, so the exact name
        // bytes of each row reach the file system.
        const QByteArray raw = QFile::encodeName(folder) + '/' + name;
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // decodeName yields the QString form the toolkit shows for those bytes, and it is passed
        // to addFiles just as a user's pick would be.
        const QString shown = QFile::decodeName(raw);
        const QString good = f.write(fromOutside ? "out/good.py" : "p/good.py", "g");
        // A good file is chosen along with the bad one, so the test also checks that the refusal
        // does not stop the rest from being added.
        f.project->addFiles({shown, good}, "/");

        QTRY_COMPARE(tree(f.project), QStringList({"pyfile good.py"}));
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().caption, QString("Error"));
        // The name in the box is HTML-escaped and wrapped in bold, and the box is shown as rich
        // text, as the next check confirms.
        QCOMPARE(f.modal.boxes.first().text, "Can't&nbsp;add&nbsp;<b>'" + QFileInfo(shown).fileName().toHtmlEscaped()
                                                 + "'</b>&nbsp;to&nbsp;the&nbsp;project.<br>" + reason);
        QCOMPARE(f.modal.boxes.first().textFormat, Qt::RichText);
        // Only the outside case is checked: there the refused file must not have been copied in.
        // In the inside case the file was created in the project folder to begin with.
        QVERIFY(!QFileInfo::exists(f.project->projectDir() + "/" + QFileInfo(shown).fileName()) || !fromOutside);
        // Closing saves the project and loading reads it back. A refused name that had reached the
        // file would show up in the reloaded tree.
        QVERIFY(f.project->close());
        f.project->load(file);
        QVERIFY(f.project->isOpen());
        QCOMPARE(tree(f.project), QStringList({"pyfile good.py"}));
    }

    // A typed folder the project file cannot hold is refused before it is made.
    void folderNameAProjectCannotHold()
    {
        f.loadProject("");
        // The escape byte is part of the typed folder name, so the refusal has to come before
        // mkdir; the exists check confirms the folder was never made.
        f.project->addFolder("/sub\x1b");
        QCOMPARE(f.modal.boxes.size(), 1);
        QVERIFY(f.modal.boxes.first().text.contains("holds the character U+001B"));
        QVERIFY(!QFileInfo::exists(f.project->projectDir() + "/sub\x1b"));
        QCOMPARE(tree(f.project), QStringList());
    }

    // A failed copy is reported and leaves no element.
    void failedCopy()
    {
        f.loadProject("");
        const QString good = f.write("out/good.py", "g");
        // The missing source is listed first, so the good file's successful copy shows that one
        // failure does not stop the job.
        f.project->addFiles({f.path("out/missing.py"), good}, "/");
        QTRY_COMPARE(tree(f.project), QStringList({"pyfile good.py"}));
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().caption, QString("Error"));
        QVERIFY(f.modal.boxes.first().text.contains("missing.py"));
    }

    // Another file of the same name in the way is replaced only when the user says so.
    void sameNameInTheWay_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QByteArray>("after");
        // Answer -1 closes the box without choosing, 0 replaces and 1 keeps. questions is the
        // number of boxes expected, and identical contents must raise none.
        QTest::newRow("same contents") << QByteArray("new") << -1 << 0 << QByteArray("new");
        QTest::newRow("box closed") << QByteArray("old") << -1 << 1 << QByteArray("old");
        QTest::newRow("kept") << QByteArray("old") << 1 << 1 << QByteArray("old");
        QTest::newRow("replaced") << QByteArray("old") << 0 << 1 << QByteArray("new");
    }

    void sameNameInTheWay()
    {
        QFETCH(QByteArray, existing);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(QByteArray, after);
        f.loadProject("");
        f.write("p/s.py", existing);
        const QString source = f.write("out/s.py", "new");
        f.modal.boxAnswers = {answer};
        f.project->addFiles({source}, "/");
        QTRY_COMPARE(tree(f.project), QStringList({"pyfile s.py"}));
        QCOMPARE(f.modal.boxes.size(), questions);
        // QTRY because the replacement is written by the copy job after the answer is given.
        QTRY_COMPARE(f.read(f.path("p/s.py")), after);
    }

    // A FIFO on either side is never opened to compare (it would hold the window until
    // someone wrote to it): the user is asked, as for another file.
    void fifoInTheWayIsNotOpened_data()
    {
        QTest::addColumn<bool>("sourceIsFifo");
        QTest::newRow("in the project") << false;
        QTest::newRow("added from outside") << true;
    }

    void fifoInTheWayIsNotOpened()
    {
        QFETCH(bool, sourceIsFifo);
        f.loadProject("");
        QVERIFY(QDir().mkpath(f.path("out")));
        const QString source = f.path("out/s.py");
        const QString landing = f.path("p/s.py");
        // The FIFO goes on the side under test, and the other side is given an ordinary empty
        // file. Answer 1 keeps the existing file.
        NbTest::UnwrittenFifo fifo(sourceIsFifo ? source : landing);
        QVERIFY(fifo.made());
        f.write(sourceIsFifo ? "p/s.py" : "out/s.py", "");
        f.modal.boxAnswers = {1};
        f.project->addFiles({source}, "/");
        QTRY_COMPARE(tree(f.project), QStringList({"pyfile s.py"}));
        QCOMPARE(f.modal.boxes.size(), 1);
        QVERIFY(f.modal.boxes.first().text.contains("already&nbsp;exists"));
        // The question must come without the FIFO ever being opened; opening it to compare
        // contents would block until something wrote to it.
        QVERIFY(!fifo.wasOpened());
    }

    void removeKeepsTheFileDeleteRemovesIt()
    {
        f.loadProject("<pyfile name=\"keep.py\" type=\"file\"/><pyfile name=\"gone.py\" type=\"file\"/>"
                      "<pyfile name=\"missing.py\" type=\"file\"/><folder name=\"f\"><pyfile name=\"in.py\" type=\"file\"/></folder>");
        for (const char *name : {"p/keep.py", "p/gone.py", "p/f/in.py"})
            f.write(name, "x");
        QSignalSpy changed(f.project, &Project::projectChanged);

        select("/keep.py");
        // Remove only drops the element and its row; the file itself stays on disk.
        ravo::Action::find("Project/context/removefile")->trigger();
        QVERIFY(QFileInfo::exists(f.path("p/keep.py")));
        QVERIFY(!itemOf("/keep.py"));

        // Delete asks first; No keeps everything.
        select("/gone.py");
        f.modal.boxAnswers = {QMessageBox::No};
        ravo::Action::find("Project/context/deletefile")->trigger();
        QCOMPARE(f.modal.boxes.last().caption, QString("Confirmation"));
        QCOMPARE(f.modal.boxes.last().text,
                 QString("Do you really want to delete file \n %1 ?\n").arg(f.project->projectDir() + "/gone.py"));
        QVERIFY(QFileInfo::exists(f.path("p/gone.py")));
        QVERIFY(itemOf("/gone.py"));
        f.modal.boxAnswers = {QMessageBox::Yes};
        ravo::Action::find("Project/context/deletefile")->trigger();
        QVERIFY(!QFileInfo::exists(f.path("p/gone.py")));
        QVERIFY(!itemOf("/gone.py"));

        // A file that cannot go is reported with the system's reason.
        select("/missing.py");
        f.modal.boxAnswers = {QMessageBox::Yes};
        ravo::Action::find("Project/context/deletefile")->trigger();
        QCOMPARE(f.modal.boxes.last().caption, QString("Error"));
        QVERIFY2(f.modal.boxes.last().text.contains("No such file or directory"), qPrintable(f.modal.boxes.last().text));

        select("/f");
        // Removing a folder drops it and its children from the project, while the files inside it
        // stay on disk.
        ravo::Action::find("Project/context/removefolder")->trigger();
        QCOMPARE(tree(f.project), QStringList());
        QVERIFY(QFileInfo::exists(f.path("p/f/in.py")));
        QCOMPARE(changed.size(), 4);
    }

    void explicitPathsTouchOnlyTheDocument()
    {
        f.loadProject("<pyfile name=\"a.py\" type=\"file\"/><pyfile name=\"b.py\" type=\"file\"/>");
        f.write("p/b.py", "x");
        // Calls given an explicit path change only the document: b.py stays on disk and no box is
        // shown. Removing "/" empties the project but keeps its element attached to the document.
        f.project->removeFile("/a.py");
        f.project->deleteFile("/b.py");
        f.project->removeFolder("/");
        QVERIFY(!f.project->projectNode().parentNode().isNull());
        QCOMPARE(tree(f.project), QStringList());
        QVERIFY(QFileInfo::exists(f.path("p/b.py")));
        QVERIFY(f.modal.boxes.isEmpty());
        // The tree catches up on the next synchronisation.
        QCOMPARE(itemOf("/")->childCount(), 2);
        f.project->updateProject();
        QCOMPARE(itemOf("/")->childCount(), 0);
    }

    // An element whose url leaves the project is neither deleted nor opened.
    void outsideFilesAreNeverDeletedOrOpened()
    {
        const QString victim = f.write("victim.py", "precious");
        f.loadProject("<pyfile name=\"v.py\" type=\"file\" url=\"/../victim.py\"/>");
        ravo::DomListViewItem *item = itemOf("/v.py");
        // Checked as its row is painted.
        f.project->view()->resize(400, 400);
        f.project->view()->grab();
        QVERIFY(item->isDisabled());
        f.project->view()->setCurrentItem(item);
        // A disabled row cannot become the current item.
        QVERIFY(f.project->view()->currentItem() != item);
        // Even reached past the tree, the commands refuse it.
        item->setDisabled(false);
        f.project->view()->setCurrentItem(item);
        QCOMPARE(f.project->view()->currentItem(), item);
        // A Yes is queued for each command in case either one asks. Two boxes come, both saying
        // outside; the target stays intact and no editor holds a file.
        f.modal.boxAnswers = {QMessageBox::Yes, QMessageBox::Yes};
        ravo::Action::find("Project/context/deletefile")->trigger();
        ravo::Action::find("Project/context/pyfile/open")->trigger();
        QCOMPARE(f.read(victim), QByteArray("precious"));
        QCOMPARE(f.modal.boxes.size(), 2);
        for (const auto &box : f.modal.boxes)
            QVERIFY(box.text.contains("outside"));
        for (ravo::Editor *editor : ravo::Editors::self()->editors())
            QVERIFY(editor->fileName().isEmpty());
    }

    // A greyed element tells why in its tool tip, and a double-click on it says it in a
    // box: its path leads outside the project folder, it is a link that leads nowhere, or
    // the system cannot be given its name (a look-alike of a name that is no UTF-8 beside
    // it, a link to such a name).
    void aBrokenElementSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("tip");
        // The box's text, the project folder written as %1.
        QTest::addColumn<QString>("box");
        const QString outside =
            "This element's path leads outside the project folder: it is not opened, run, written or deleted.";
        const QString notUtf8 = "This element's name, or a name beside it that would be taken for it, is not UTF-8: "
                                "it is not opened, run, written or deleted.";
        QTest::newRow("outside") << "v.py" << QByteArray("<pyfile name=\"v.py\" type=\"file\" url=\"/../victim.py\"/>")
                                 << outside << "Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1/../victim.py'</b>.<br>" + outside;
        const QString nowhere =
            "This element's file is a link that leads nowhere: it is not opened, run, written or deleted.";
        QTest::newRow("a link that leads nowhere")
            << "gone.py" << QByteArray("<pyfile name=\"gone.py\" type=\"file\"/>") << nowhere
            << "Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1/gone.py'</b>.<br>" + nowhere;
        // The element's name holds U+FFFD, and a file with the raw byte 0xFF sits beside it. The
        // box names both paths and spells the raw byte as \xFF.
        QTest::newRow("a look-alike") << "bad\uFFFD.py" << QByteArray("<pyfile name=\"bad\xef\xbf\xbd.py\" type=\"file\"/>")
                                      << notUtf8
                                      << "Can't&nbsp;use&nbsp;<b>'%1/bad\uFFFD.py'</b>:<br><b>'%1/bad\\xFF.py'</b>&nbsp;"
                                         "beside&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;it,&nbsp;as&nbsp;that&nbsp;"
                                         "name&nbsp;is&nbsp;not&nbsp;UTF-8.<br>Rename&nbsp;that&nbsp;one&nbsp;with&nbsp;"
                                         "another&nbsp;program.";
        QTest::newRow("a link to a name that is no UTF-8")
            << "link.py" << QByteArray("<pyfile name=\"link.py\" type=\"file\"/>") << notUtf8
            << "Can't&nbsp;use&nbsp;<b>'%1/bad\\xFF.py'</b>:<br>its&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8,&nbsp;so&nbsp;"
               "it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;another&nbsp;name.<br>Rename&nbsp;it&nbsp;with&nbsp;"
               "another&nbsp;program.";
    }

    void aBrokenElementSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, element);
        QFETCH(QString, tip);
        QFETCH(QString, box);
        const QByteArray folder = QFile::encodeName(f.path("p"));
        QVERIFY(QDir().mkpath(f.path("p")));
        // Both names are created from raw bytes with O_TRUNC, so a file left behind by an earlier
        // run does not make the open fail.
        for (const QByteArray &file : {QByteArray("/bad\xff.py"), QByteArray("/bad\xef\xbf\xbd.py")}) {
            const int fd = ::open((folder + file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        // The names the toolkit's removal leaves.
        const auto removed = qScopeGuard([&folder] {
            for (const QByteArray &file : {QByteArray("/bad\xff.py"), QByteArray("/link.py"), QByteArray("/gone.py")})
                ::unlink((folder + file).constData());
        });
        // link.py is a relative link to the 0xFF name, while gone.py points at nothing.py, which
        // is never created, so it leads nowhere.
        QCOMPARE(::symlink("bad\xff.py", (folder + "/link.py").constData()), 0);
        QCOMPARE(::symlink("nothing.py", (folder + "/gone.py").constData()), 0);
        f.loadProject(element);
        ravo::DomListViewItem *item = itemOf("/" + name);
        QVERIFY(item);
        // Checked as its row is painted.
        f.project->view()->resize(400, 400);
        f.project->view()->grab();
        QVERIFY(item->isDisabled());
        QCOMPARE(item->toolTip(0), tip);
        // The signal is emitted directly instead of simulating a click. The box may come later,
        // hence the QTRY that follows.
        Q_EMIT f.project->view()->itemDoubleClicked(item, 0);
        QTRY_COMPARE(f.modal.boxes.size(), 1);
        // %1 in the row's expected text is replaced with the project folder here.
        QCOMPARE(f.modal.boxes.first().text, box.arg(f.path("p")));
        for (ravo::Editor *editor : ravo::Editors::self()->editors())
            QVERIFY(editor->fileName().isEmpty());
    }

    void doubleClickOpensInAnEditor()
    {
        f.loadProject("<pyfile name=\"m.py\" type=\"file\"/>");
        const QString file = f.write("p/m.py", "print('m')\n");
        select("/m.py");
        Q_EMIT f.project->view()->itemDoubleClicked(itemOf("/m.py"), 0);
        QTRY_COMPARE(ravo::Editors::self()->currentEditor()->fileName(), file);
    }

    void outlineElementOpensAtItsLine()
    {
        f.loadProject("<pyfile name=\"m.py\" type=\"file\"/>");
        const QString file = f.write("p/m.py", "a = 1\nb = 2\nclass C:\n    pass\n");
        QDomElement outline = f.project->document().createElement("pyclass");
        outline.setAttribute("name", "C");
        outline.setAttribute("type", "temp");
        outline.setAttribute("filename", file);
        outline.setAttribute("line", "000002");
        f.project->nodeForPath("/m.py").appendChild(outline);
        f.project->updateProject();
        select("/m.py/C");
        Q_EMIT f.project->view()->itemClicked(itemOf("/m.py/C"), 0);
        QTRY_COMPARE(ravo::Editors::self()->currentEditor()->fileName(), file);
        QCOMPARE(ravo::Editors::self()->currentEditor()->cursorLine(), 2);

        // One naming a file outside the project is not opened. The integration part
        // rebuilds the outline when the opened file is parsed: take the current element.
        select("/m.py/C");
        outline = f.project->nodeForPath("/m.py/C").toElement();
        outline.setAttribute("filename", f.write("elsewhere.py", ""));
        ravo::Editors::self()->currentEditor()->setCursorPosition(0, 0);
        ravo::Action::find("Project/context/pyclass/open")->trigger();
        // The outside filename must open no second editor and must show exactly one box.
        QCOMPARE(ravo::Editors::self()->editors().size(), 1);
        QCOMPARE(f.modal.boxes.size(), 1);
    }

    void recentProjectItems()
    {
        // The second argument places the project file at one/one.pro. Closing the project then
        // lists it as the single recent-project row.
        const QString first = f.loadProject("", "one/one.pro");
        QVERIFY(f.project->close());
        ravo::DomListView *view = f.project->view();
        QCOMPARE(view->topLevelItemCount(), 1);
        view->setCurrentItem(view->topLevelItem(0));
        // Removing the bookmark clears both the row and the RecentFiles store.
        ravo::Action::find("Project/context/recentproject/remove")->trigger();
        QCOMPARE(view->topLevelItemCount(), 0);
        QVERIFY(ravo::RecentFiles::self()->recentProjects().isEmpty());

        // Re-adding the entry and rebuilding the rows lets a double-click on the first row load
        // that project again.
        ravo::RecentFiles::self()->addRecentProject(first, "one");
        f.project->showRecentProjects();
        Q_EMIT view->itemDoubleClicked(view->topLevelItem(0), 0);
        QTRY_COMPARE(f.project->projectFile(), first);
    }

    void copyJobAndItsWait()
    {
        // 3 << 20 is 3 * 1048576 = 3145728 bytes. The target must not exist right after start(),
        // which shows that the copy runs apart from the caller.
        const QString source = f.write("big/source.bin", QByteArray(3 << 20, 'x'));
        QDir().mkpath(f.path("target"));
        auto *job = new ravo::FileCopyJob({source}, f.path("target"));
        QSignalSpy copied(job, &ravo::FileCopyJob::copied);
        QSignalSpy finished(job, &ravo::FileCopyJob::finished);
        job->start();
        QVERIFY(!QFileInfo::exists(f.path("target/source.bin")));
        // waitForFile returns true once the copied file is there, and its full size is checked
        // before the finished signal is awaited.
        QVERIFY(ravo::FileCopyJob::waitForFile(f.path("target/source.bin")));
        QCOMPARE(QFileInfo(f.path("target/source.bin")).size(), qint64(3 << 20));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(copied.size(), 1);

        // A file that never comes: the wait gives up after its steps.
        QVERIFY(!ravo::FileCopyJob::waitForFile(f.path("target/never.bin"), 5));
    }

    void settingsKeptAtExit()
    {
        f.loadProject("<folder name=\"src\"/>");
        const QString file = f.write("p/src/z.py", "");
        f.project->addFiles({file}, "/src");
        // Deleting the shell is what writes the settings. The pointer is cleared so the fixture
        // never touches the deleted object.
        delete f.shell;
        f.shell = nullptr;
        // The last folder files were added to is remembered, while the last folder typed for a new
        // folder keeps the home directory, since no folder was added in this test.
        QCOMPARE(ravo::Settings::readEntry("/project/lastAddFilesDir"), f.path("p/src"));
        QCOMPARE(ravo::Settings::readEntry("/project/lastAddDir"), QDir::homePath());
        // A new shell and project are set up again so that cleanup's tearDown has live objects to
        // work on.
        f.shell = new ravo::Shell(nullptr, "ravo::Shell");
        f.project = Project::self();
    }
};

NB_TEST_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"
