// The editor manager: opening, saving and closing with their questions, the current
// editor, and the editor commands.

#include "tests/common/ordinaryuser.h"
#include "tests/common/smallfilesystem.h"
#include "tests/common/keptcopy.h"
#include "tests/common/testmain.h"
#include "tests/editors/editorhelpers.h"
#include "tests/editors/editorsfixture.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/filewriting.h"
#include "base/heldrecord.h"
#include "base/keptcopies.h"
#include "editors/keptcopyquestion.h"
#include "project/project.h"
#include "shell/shell.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <optional>

using ravo::Action;
using ravo::Editor;
using ravo::Editors;
using ravo::Shell;

using EditorsTest::readFile;

namespace {
// The exact text of the box shown when one modified editor is closed.
// saveAsOntoAFileOpenInAnotherTab also expects it as the other tab's question.
const QString closeQuestionText = QStringLiteral("The current document has been modified.\nWould you like to save it?");
// The button codes every save-or-close question is expected to offer, in this order.
const QList<int> yesNoCancel = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
// The Save As dialog's filter string. The filter chosen from it decides which extension
// saveAsAddsTheFiltersExtension expects to be added.
const QString saveFilter = QStringLiteral("Python files (*.py);;Files of project (*.pro);;User-Interface files "
                                          "(*.ui);;Text files (*.txt);;All files (*.*)");

// Maps editors to their labels, so that the order and the names of a whole list can be checked in
// one comparison.
QStringList labels(const QList<Editor *> &editors)
{
    QStringList names;
    for (const Editor *editor : editors)
        names.append(editor->label());
    return names;
}
} // namespace

// Counts the events of one type that reach the objects it filters.
class EventCounter : public QObject
{
public:
    // The filter writes through count, so the int it points to must outlive every event the filter
    // sees.
    EventCounter(QEvent::Type type, int *count)
        : type(type)
        , count(count)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type)
            ++*count;
        // Returning false lets every event go on to its target: the filter only counts and never
        // blocks.
        return false;
    }

private:
    QEvent::Type type;
    int *count;
};

// Each case runs on the fixture that init sets up and cleanup tears down. Modal records every
// message box and file dialog requested, in boxes and dialogs. It answers them from what the case
// queued in boxAnswers, dialogAnswers and answerSave.
class TestEditors : public QObject, private EditorsFixture
{
    Q_OBJECT

    QString path(const QString &name) const { return dir->filePath(name); }

    // Missing parent folders are made first, so that names such as "sub/a.py" work. A file that
    // cannot be written stops the whole run with qFatal, since every later check would rest on it.
    // The full path is returned.
    QString makeFile(const QString &name, const QString &text = QStringLiteral("text"))
    {
        QFile file(path(name));
        QDir().mkpath(QFileInfo(file).path());
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a fixture");
        file.write(text.toUtf8());
        return file.fileName();
    }

    // More files than one slice of File > Open takes, named in the order chosen.
    QStringList makeManyFiles()
    {
        QStringList paths;
        // Forty files, numbered with two digits so that their names sort in the order they were
        // made, "many00" through "many39".
        for (int i = 0; i < 40; ++i)
            paths.append(makeFile(QStringLiteral("many%1.py").arg(i, 2, 10, QLatin1Char('0'))));
        return paths;
    }

    // An open, titled editor whose text differs from its file.
    FakeEditor *modifiedFile(const QString &name, const QString &text)
    {
        // The file holds "old" on disk and the editor holds the new text, so the editor is
        // modified. Later checks can tell by reading the file whether a save happened.
        editors->open(makeFile(name, QStringLiteral("old")));
        FakeEditor *editor = fake(editors->currentEditor());
        editor->setText(text);
        return editor;
    }

private Q_SLOTS:
    // initTestCase runs setUpOnce once for the whole class, and init runs setUp before every case.
    void initTestCase() { setUpOnce(); }
    void init() { setUp(); }

    void cleanup()
    {
        tearDown();
        // Every queued answer must have been used by the end of a case. A case that queued an
        // answer for a question that was never asked fails here.
        QCOMPARE(modal.boxAnswers, QList<int>());
    }

    void startsWithOneUntitledMaximisedEditor()
    {
        QCOMPARE(editors->objectName(), QString("ravo::Editors"));
        QCOMPARE(editors->editors().size(), 1);
        Editor *first = editors->currentEditor();
        QCOMPARE(editors->editors().first(), first);
        QCOMPARE(first->windowTitle(), QString("Untitled"));
        // The first editor lives in an MDI sub window that starts maximised, and that window is
        // the workspace's only one.
        QVERIFY(first->parentWidget()->isMaximized());
        QCOMPARE(shell->workspace()->subWindowList(), QList<QMdiSubWindow *>{
                                                          static_cast<QMdiSubWindow *>(first->parentWidget())});
    }

    // The manager goes with its main window; while that window goes, none is made.
    void noManagerIsMadeWhileTheMainWindowGoes()
    {
        // The QPointer shows whether the manager went with the shell. atShutdown records what
        // Editors::self() returns while the shell is being destroyed.
        QPointer<Editors> manager = editors;
        Editors *atShutdown = editors;
        // The probe is a child of the shell, so its destroyed signal fires in the middle of delete
        // shell. At that moment self() must give null and must not make a new manager.
        auto *probe = new QObject(shell);
        connect(probe, &QObject::destroyed, this, [&atShutdown] { atShutdown = Editors::self(); });
        delete shell;
        // A new Shell brings a new manager with one untitled editor.
        shell = new Shell(nullptr, "ravo::Shell");
        QVERIFY(!manager);
        QCOMPARE(atShutdown, nullptr);
        QVERIFY(Editors::self());
        QCOMPARE(Editors::self()->editors().size(), 1);
    }

    void openingOnePathTwiceGivesOneEditor()
    {
        QSignalSpy loaded(editors, &Editors::fileLoaded);
        Editor *untitled = editors->currentEditor();
        const QString a = makeFile("a.py");
        const QString b = makeFile("b.txt");

        // The empty untitled editor is reused.
        editors->open(a);
        QCOMPARE(editors->currentEditor(), untitled);
        QCOMPARE(untitled->fileName(), a);
        editors->open(b);
        Editor *second = editors->currentEditor();
        QVERIFY(second != untitled);

        // Opening a again only switches to its editor: there is no second load, and fileLoaded
        // fired once for each distinct file.
        editors->open(a);
        QCOMPARE(editors->currentEditor(), untitled);
        QCOMPARE(editors->editors(), QList<Editor *>({untitled, second}));
        QCOMPARE(fake(untitled)->loads, 1);
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(labels(editors->editors()), QStringList({"a.py", "b.txt"}));
        QCOMPARE(second->windowTitle(), QString("b.txt"));
    }

    // Opening a file names its own editor and leaves the others' captions and icons be:
    // redoing every editor's made opening many files cost the square of their number.
    void openingAFileLeavesTheOtherEditorsNamesBe()
    {
        editors->open(makeFile("first.py"));
        Editor *first = editors->currentEditor();
        int iconChanges = 0;
        // The counter watches only the first editor. Five further opens must send it no
        // WindowIconChange, and its title must stay "first.py".
        EventCounter counter(QEvent::WindowIconChange, &iconChanges);
        first->installEventFilter(&counter);
        for (int i = 0; i < 5; ++i)
            editors->open(makeFile(QStringLiteral("more%1.py").arg(i)));
        QCOMPARE(editors->editors().size(), 6);
        QCOMPARE(iconChanges, 0);
        QCOMPARE(editors->editors().last()->windowTitle(), QString("more4.py"));
        QCOMPARE(first->windowTitle(), QString("first.py"));
    }

    void openReusesOnlyAnEmptyUntitledEditor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("reused");
        // Only an editor with neither text nor a file name is reused. Text, or a file name on an
        // empty editor, makes open create a second editor.
        QTest::newRow("untitled, empty") << "" << false << true;
        QTest::newRow("untitled, with text") << "x" << false << false;
        QTest::newRow("titled, empty") << "" << true << false;
    }

    void openReusesOnlyAnEmptyUntitledEditor()
    {
        QFETCH(QString, text);
        QFETCH(bool, titled);
        QFETCH(bool, reused);
        // The titled row first opens an empty file, so the current editor has a name but no text.
        if (titled)
            editors->open(makeFile("empty.txt", QString()));
        Editor *before = editors->currentEditor();
        before->setText(text);
        editors->open(makeFile("next.py"));
        QCOMPARE(editors->currentEditor() == before, reused);
        QCOMPARE(editors->editors().size(), reused ? 1 : 2);
    }

    // A path that names no readable file: the error box, and no editor takes the name.
    void unreadablePathsShowTheErrorBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "No such file or directory";
        QTest::newRow("folder") << "folder" << "Is a directory";
        QTest::newRow("unreadable") << "unreadable" << "Permission denied";
    }

    void unreadablePathsShowTheErrorBox()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Per row, target.py is left missing, made as a folder, or written and stripped of every
        // permission.
        QString target = path("target.py");
        std::optional<OrdinaryUser> user;
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(target));
        } else if (kind == "unreadable") {
            makeFile("target.py");
            QFile::setPermissions(target, QFileDevice::Permissions());
            user.emplace(target);
            // If the file stays readable after losing every permission, the row cannot be produced
            // and is skipped.
            if (QFileInfo(target).isReadable())
                QSKIP("Files without permissions stay readable to this user");
        }
        Editor *untitled = editors->currentEditor();
        editors->open(target);

        QCOMPARE(modal.boxes.size(), 1);
        const Utils::MessageBoxRequest &box = modal.boxes.first();
        QCOMPARE(box.kind, Utils::MessageBoxRequest::Critical);
        QCOMPARE(box.caption, QString("Error"));
        // The box holds "Can not open file", the path and the row's system reason, each followed
        // by a newline.
        QCOMPARE(box.text, "Can not open file\n" + target + "\n" + reason + "\n");
        QCOMPARE(box.buttonTexts, QStringList{"Ok"});
        // The failed open leaves the untitled editor current, still with no name and no text.
        QCOMPARE(editors->currentEditor(), untitled);
        QVERIFY(untitled->fileName().isEmpty());
        QVERIFY(untitled->text().isEmpty());

        // The next open finds no editor bound to that path and tries again.
        editors->open(target);
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(editors->editors().size(), 1);

        // With a file's editor current, no empty editor is left behind.
        // Opened as this user: the other one has no settings or cache folder here.
        user.reset();
        editors->open(makeFile("shown.py"));
        Editor *shown = editors->currentEditor();
        const qsizetype count = editors->editors().size();
        if (kind == "unreadable")
            user.emplace(target);
        editors->open(target);
        QCOMPARE(modal.boxes.size(), 3);
        // With a file's editor current, the failed open adds no editor and leaves the current
        // editor as it was.
        QCOMPARE(editors->editors().size(), count);
        QCOMPARE(editors->currentEditor(), shown);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("onDisk");
        // Yes writes and then closes, and No closes without writing. Cancel, and a box closed with
        // no answer (-1), keep the editor. onDisk is what the file holds afterwards.
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true << "new";
        QTest::newRow("No") << int(QMessageBox::No) << true << "old";
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << "old";
        QTest::newRow("box closed") << -1 << false << "old";
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, onDisk);
        FakeEditor *editor = modifiedFile("a.py", "new");
        QSignalSpy saved(editors, &Editors::fileSaved);
        modal.boxAnswers = {answer};

        // close() returns whether the editor left the list, and exactly one Warning box is asked.
        QCOMPARE(editors->close(editor), closed);
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().kind, Utils::MessageBoxRequest::Warning);
        QCOMPARE(modal.boxes.first().caption, QString("Warning"));
        QCOMPARE(modal.boxes.first().text, closeQuestionText);
        QCOMPARE(modal.boxes.first().buttonCodes, yesNoCancel);
        QCOMPARE(editors->editors().contains(editor), !closed);
        QCOMPARE(readFile(path("a.py")), onDisk);
        // fileSaved is emitted only in the row that wrote.
        QCOMPARE(saved.count(), onDisk == "new" ? 1 : 0);
    }

    void closeSavesTheEditorBeingClosedNotTheCurrentOne()
    {
        // Both editors are modified and b is current. Yes must write a.py only, and leave b.py at
        // "old" with its editor still modified.
        FakeEditor *closing = modifiedFile("a.py", "a new");
        FakeEditor *current = modifiedFile("b.py", "b new");
        QCOMPARE(editors->currentEditor(), current);
        modal.boxAnswers = {QMessageBox::Yes};
        QVERIFY(editors->close(closing));
        QCOMPARE(readFile(path("a.py")), QString("a new"));
        QCOMPARE(readFile(path("b.py")), QString("old"));
        QVERIFY(current->isModified());
    }

    // "Yes" closes only once the text is written.
    void closeKeepsTheEditorWhenItsSaveDoesNotHappen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("write fails") << "fail";
        QTest::newRow("Save As cancelled") << "cancel";
        QTest::newRow("overwrite refused") << "refuse";
    }

    void closeKeepsTheEditorWhenItsSaveDoesNotHappen()
    {
        QFETCH(QString, how);
        FakeEditor *editor = nullptr;
        // Three ways for Yes to save nothing. In "fail", the file's sub folder is removed after
        // opening, so the write cannot happen. In "cancel", the editor is untitled, so Yes needs a
        // name from Save As and no file gets written. In "refuse", changedOnDisk brings an
        // overwrite question that is answered No.
        if (how == "fail") {
            editor = modifiedFile("sub/a.py", "new");
        } else if (how == "cancel") {
            editor = fake(editors->currentEditor());
            editor->setText("typed");
        } else {
            editor = modifiedFile("a.py", "new");
            editor->changedOnDisk = true;
        }
        if (how == "fail")
            QVERIFY(QDir(path("sub")).removeRecursively());
        modal.boxAnswers = {QMessageBox::Yes};
        if (how == "refuse")
            modal.boxAnswers.append(QMessageBox::No);
        QSignalSpy saved(editors, &Editors::fileSaved);

        // In every way, close() fails, the editor stays listed and modified, and fileSaved is not
        // emitted.
        QVERIFY(!editors->close(editor));
        QVERIFY(editors->editors().contains(editor));
        QVERIFY(editor->isModified());
        QCOMPARE(saved.count(), 0);
        // A failed write adds an Error box after the close question, and that box names the file's
        // path.
        if (how == "fail") {
            QCOMPARE(modal.boxes.size(), 2);
            QCOMPARE(modal.boxes.last().caption, QString("Error"));
            QVERIFY(modal.boxes.last().text.contains(path("sub/a.py")));
        }
        if (how == "cancel")
            QCOMPARE(modal.dialogs.size(), 1);
    }

    void closeOfAnUntitledEditorAsksForAName()
    {
        FakeEditor *editor = fake(editors->currentEditor());
        editor->setText("typed");
        // Opening other.py makes another editor current. The untitled one keeps its text, so it is
        // not reused and is closed while not current.
        editors->open(makeFile("other.py"));
        modal.boxAnswers = {QMessageBox::Yes};
        // The Save As reply gives "named" with the Python filter, so the text lands in named.py.
        modal.answerSave(path("named"), "Python files (*.py)");
        QVERIFY(editors->close(editor));
        QCOMPARE(readFile(path("named.py")), QString("typed"));
    }

    void closingMakesTheFirstEditorCurrentAndDeletesLater()
    {
        editors->open(makeFile("a.py"));
        Editor *a = editors->currentEditor();
        editors->open(makeFile("b.py"));
        editors->open(makeFile("c.py"));
        Editor *c = editors->currentEditor();
        // The middle editor, b, is made current before it is closed.
        editors->setCurrentEditor(editors->editors().at(1));
        QPointer<Editor> b = editors->currentEditor();

        QList<Editor *> currents;
        connect(editors, &Editors::currentChanged, this, [&currents](Editor *e) { currents.append(e); });
        // Closing the current b makes the first editor, a, current rather than the neighbour c.
        // currentChanged is emitted once, and the workspace's current sub window follows.
        QVERIFY(editors->close(b));
        QCOMPARE(editors->currentEditor(), a);
        QCOMPARE(currents, QList<Editor *>{a});
        QCOMPARE(editors->editors(), QList<Editor *>({a, c}));
        QCOMPARE(shell->workspace()->currentSubWindow(), a->parentWidget());

        // The window goes once the event loop runs again, and the workspace's activations
        // on the way never change the current editor.
        QVERIFY(b);
        // Right after close(), b's window is hidden but not yet deleted; QTRY_VERIFY runs the
        // event loop until it is.
        QVERIFY(!b->parentWidget()->isVisible());
        QTRY_VERIFY(!b);
        QCOMPARE(editors->currentEditor(), a);
        QCOMPARE(currents, QList<Editor *>{a});
    }

    void closingTheWindowGoesThroughTheManager()
    {
        editors->open(makeFile("a.py"));
        Editor *a = editors->currentEditor();
        editors->open(makeFile("b.py"));
        QPointer<Editor> b = editors->currentEditor();
        b->setText("changed");
        // Cancel answers the first window close and No answers the second.
        modal.boxAnswers = {QMessageBox::Cancel, QMessageBox::No};

        // Closing the sub window itself goes through the manager's question. Cancel makes the
        // window's close() return false, and b survives.
        QVERIFY(!b->parentWidget()->close());
        QVERIFY(b);
        QCOMPARE(editors->editors().size(), 2);
        // With No, b leaves the list without a save, two questions in all, and it is deleted on a
        // later turn of the event loop.
        b->parentWidget()->close();
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(editors->editors(), QList<Editor *>{a});
        QTRY_VERIFY(!b);
    }

    void closingTheLastEditorLeavesANewUntitledOne()
    {
        editors->open(makeFile("a.py"));
        QPointer<Editor> a = editors->currentEditor();
        // Closing the only editor leaves a new untitled one that is not a, and that is maximised
        // like the first.
        QVERIFY(editors->close(a));
        QCOMPARE(editors->editors().size(), 1);
        Editor *fresh = editors->currentEditor();
        QVERIFY(fresh != a);
        QCOMPARE(fresh->label(), QString("Untitled"));
        QTRY_VERIFY(!a);
        QVERIFY(fresh->parentWidget()->isMaximized());
    }

    // Ctrl+W on a maximised editor leaves the next one maximised, and the main
    // caption keeps naming the file shown.
    void closingKeepsTheNextEditorMaximised()
    {
        // The shell is shown and exposed so that maximising takes effect; QTRY waits because the
        // state can settle only after events are processed.
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell));
        editors->open(makeFile("a.py"));
        editors->open(makeFile("b.py"));
        editors->open(makeFile("c.py"));
        QPointer<Editor> c = editors->currentEditor();
        QTRY_VERIFY(c->parentWidget()->isMaximized());
        Action::find(QStringLiteral("Editors/close"))->trigger();
        QTRY_VERIFY(!c);
        Editor *next = editors->currentEditor();
        QVERIFY(next);
        QVERIFY(next->parentWidget()->isMaximized());
        // The main window's title still contains the title of the editor now shown.
        QVERIFY2(shell->windowTitle().contains(next->windowTitle()), qPrintable(shell->windowTitle()));
    }

    void closeAllAsksForEveryModifiedEditor()
    {
        // Three editors: a modified untitled one, a modified a.py, and a clean.py that is current.
        FakeEditor *untitled = fake(editors->currentEditor());
        untitled->setText("typed");
        FakeEditor *titled = modifiedFile("a.py", "new");
        editors->open(makeFile("clean.py"));

        // Cancel at the second question: nothing is closed.
        modal.boxAnswers = {QMessageBox::No, QMessageBox::Cancel};
        QVERIFY(!editors->closeAll());
        QCOMPARE(editors->editors().size(), 3);
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(modal.boxes.at(0).caption, QString("Warning"));
        QCOMPARE(modal.boxes.at(0).text, QString("The file\nUntitled\nhas been modified.\nWould you like to save it?"));
        QCOMPARE(modal.boxes.at(0).buttonCodes, yesNoCancel);
        QCOMPARE(modal.boxes.at(1).text,
                 "The file\n" + path("a.py") + "\nhas been modified.\nWould you like to save it?");
        // After the Cancel nothing closes, and titled, the editor of the cancelled question, is
        // current.
        QCOMPARE(editors->currentEditor(), titled);

        // A save that does not happen keeps the program running as well.
        modal.clear();
        // Yes for the untitled editor asks for a name, and no file is given, so closeAll fails
        // with all three still open.
        modal.boxAnswers = {QMessageBox::Yes};
        QVERIFY(!editors->closeAll());
        QCOMPARE(modal.dialogs.size(), 1);
        QCOMPARE(editors->editors().size(), 3);

        modal.clear();
        // No for the untitled editor and Yes for a.py: a.py is written, every editor goes, none is
        // current, and listChanged is emitted once for the whole close.
        modal.boxAnswers = {QMessageBox::No, QMessageBox::Yes};
        QSignalSpy listChanged(editors, &Editors::listChanged);
        QVERIFY(editors->closeAll());
        QCOMPARE(readFile(path("a.py")), QString("new"));
        QVERIFY(editors->editors().isEmpty());
        QCOMPARE(editors->currentEditor(), nullptr);
        QCOMPARE(listChanged.count(), 1);
    }

    void exitStaysWhileAnEditorRefusesToClose()
    {
        fake(editors->currentEditor())->setText("typed");
        // Cancel at the question keeps the editor, so exit leaves it in place.
        modal.boxAnswers = {QMessageBox::Cancel};
        shell->exit();
        QCOMPARE(editors->editors().size(), 1);

        modal.boxAnswers = {QMessageBox::No};
        // Exit is queued to run inside exec. exec returns 0 once the No answer has let the editor
        // close.
        QTimer::singleShot(0, shell, &Shell::exit);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(editors->editors().isEmpty());
    }

    // Quitting closes the editors only once the project is written or dropped: with the
    // project kept open, the user goes on editing.
    void exitKeepsTheEditorsWhileTheProjectStaysOpen()
    {
        const QString file = makeFile("gone/p.pro", "<!DOCTYPE ravoproject>\n<ravoproject>\n"
                                                    "<project version=\"8.0\" name=\"p\"></project>\n</ravoproject>\n");
        ravo::Project *project = ravo::Project::self();
        project->load(file);
        QVERIFY(project->isOpen());
        // The project's folder is removed once the project is loaded.
        QVERIFY(QDir(path("gone")).removeRecursively());
        FakeEditor *editor = fake(editors->currentEditor());
        editor->setText("typed");

        // Not saved, then "Keep it open".
        modal.boxAnswers = {QMessageBox::No, 1};
        shell->exit();
        QCOMPARE(modal.boxes.size(), 2);
        QVERIFY(project->isOpen());
        QCOMPARE(editors->editors(), QList<Editor *>{editor});
        QCOMPARE(editors->currentEditor(), editor);
        QVERIFY(editor->isModified());
        // The kept editor still takes commands: undo reaches it.
        Action::find("Editors/undo")->trigger();
        QCOMPARE(editor->calls, QStringList({"undo"}));

        // "Close without saving" lets everything go.
        modal.clear();
        modal.boxAnswers = {QMessageBox::No, 0};
        QTimer::singleShot(0, shell, &Shell::exit);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!project->isOpen());
        QVERIFY(editors->editors().isEmpty());
    }

    // With no editor at all (closeAll() went through), every editor command does nothing.
    void commandsWithoutAnEditorDoNothing_data()
    {
        QTest::addColumn<QString>("key");
        // Every editor command, plus the three run commands of the integration part.
        for (const char *key : {"undo", "redo", "cut", "copy", "paste", "selectAll", "indent", "unindent", "wrap",
                                "complete_next", "complete_prev", "prev", "next", "configure", "save", "saveAs",
                                "saveAll", "close", "toolbar/undo", "toolbar/redo", "toolbar/cut", "toolbar/copy",
                                "toolbar/paste", "toolbar/save"})
            QTest::newRow(key) << QStringLiteral("Editors/") + QLatin1String(key);
        QTest::newRow("run (F5)") << "NBPart/runFileProject";
        QTest::newRow("run file") << "NBPart/runFile";
        QTest::newRow("run project") << "NBPart/runProject";
    }

    void commandsWithoutAnEditorDoNothing()
    {
        QFETCH(QString, key);
        // The untitled editor is unmodified, so closeAll closes it with no question and leaves no
        // editor.
        QVERIFY(editors->closeAll());
        QCOMPARE(editors->currentEditor(), nullptr);
        Action *action = Action::find(key);
        QVERIFY(action);
        // Each command must neither create an editor nor show a box or a dialog.
        action->trigger();
        QVERIFY(editors->editors().isEmpty());
        QVERIFY(modal.boxes.isEmpty());
        QVERIFY(modal.dialogs.isEmpty());
    }

    void callsWithoutAnEditorDoNothing()
    {
        QVERIFY(editors->closeAll());
        // Each forwarding call finds no editor and does nothing. The getters answer false,
        // tabWidth answers 8, and saveAs with a path writes no file.
        editors->find("x", false, false, false, false);
        editors->findRegexp("x", false, false);
        editors->replaceFound("y");
        editors->setWrap(true);
        QVERIFY(!editors->getWrap());
        QVERIFY(!editors->hasFound());
        QVERIFY(!editors->replaceTabs());
        QCOMPARE(editors->tabWidth(), 8);
        editors->saveAs(path("a.py"));
        QVERIFY(!QFileInfo::exists(path("a.py")));
        QVERIFY(editors->editors().isEmpty());
        QVERIFY(modal.boxes.isEmpty());
    }

    void saveWritesAndAnnouncesOnlyASuccess()
    {
        FakeEditor *editor = modifiedFile("a.py", "new");
        QSignalSpy saved(editors, &Editors::fileSaved);
        // Save writes the current editor's text, emits fileSaved once, and shows no box.
        editors->save();
        QCOMPARE(readFile(path("a.py")), QString("new"));
        QCOMPARE(saved.count(), 1);
        QVERIFY(modal.boxes.isEmpty());

        // The folder went: the write fails, the box names the file, nothing is announced.
        editor->setText("newer");
        // The whole fixture folder goes, so the next write fails and its Error box names the file.
        QVERIFY(QDir(dir->path()).removeRecursively());
        editors->save();
        QCOMPARE(saved.count(), 1);
        QVERIFY(editor->isModified());
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().caption, QString("Error"));
        QCOMPARE(modal.boxes.first().text, "The file\n" + path("a.py") + "\ncould not be saved.");
    }

    // A failed save names the reason; a save the user declined shows no second box.
    void failedSaveSaysWhy_data()
    {
        QTest::addColumn<bool>("declined");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        // The reason FakeEditor reports is shown after a newline. A declined save reports none and
        // shows no box.
        QTest::newRow("full disk") << false << "No space left on device" << "\nNo space left on device";
        QTest::newRow("read-only") << false << "Read-only file system" << "\nRead-only file system";
        QTest::newRow("declined") << true << QString() << QString();
    }

    void failedSaveSaysWhy()
    {
        QFETCH(bool, declined);
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        FakeEditor *editor = modifiedFile("a.py", "new");
        editor->declined = declined;
        editor->failure = failure;
        editors->save();
        QVERIFY(editor->isModified());
        QCOMPARE(modal.boxes.size(), declined ? 0 : 1);
        if (!declined)
            QCOMPARE(modal.boxes.first().text, "The file\n" + path("a.py") + "\ncould not be saved." + shown);
    }

    // A file made read-only is written over only when the user says so (Return keeps
    // it); as root only a file with no write bit at all counts as made read-only.
    void saveAsksBeforeWritingOverAReadOnlyFile_data()
    {
        // Row -1 queues no answer. With pressDefault, the box is answered by its default button,
        // index 1, and that row leaves the old text.
        QTest::addColumn<int>("answer"); // -1: Return, the default button
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "mine";
        QTest::newRow("No") << int(QMessageBox::No) << "old";
        QTest::newRow("Return") << -1 << "old";
    }
    void saveAsksBeforeWritingOverAReadOnlyFile()
    {
        QFETCH(int, answer);
        QFETCH(QString, onDisk);
        modifiedFile("a.py", "mine");
        // The file is made read-only for everyone before Save is triggered.
        QVERIFY(QFile::setPermissions(path("a.py"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (answer >= 0)
            modal.boxAnswers = {answer};
        modal.pressDefault = true;
        Action::find("Editors/save")->trigger();
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text, "The file\n" + path("a.py")
                                               + "\nis read-only! Would you like to write over it all the same? "
                                                 "It stays read-only.");
        QCOMPARE(modal.boxes.first().defaultButton, 1);
        QCOMPARE(readFile(path("a.py")), onDisk);
        // The owner gets write permission back before the next case.
        QFile::setPermissions(path("a.py"), QFile::ReadOwner | QFile::WriteOwner);
    }

    // Where the user cannot write over a read-only file, the question says so (and
    // why) instead of a failure after a "Yes"; nothing is written.
    void readOnlyFileThatCannotBeWrittenIsSaidSoFirst()
    {
        NbTest::SmallFileSystem disk;
        // The case needs the small file system to mount; otherwise it is skipped with the reason
        // given.
        if (!disk.mounted)
            QSKIP(qPrintable(disk.reason));
        const QString file = disk.path("a.py");
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        editors->open(file);
        FakeEditor *editor = fake(editors->currentEditor());
        editor->setText("mine");
        // The file system becomes read-only after the file is opened and edited, so no answer
        // could have it written.
        QVERIFY(disk.makeReadOnly());
        modal.pressDefault = true;
        Action::find("Editors/save")->trigger();
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text,
                 "The file\n" + file + "\nis read-only and cannot be written over.\nRead-only file system");
        // The box offers only Ok and states the reason. The file stays empty, and the editor stays
        // modified.
        QCOMPARE(modal.boxes.first().buttonCodes, QList<int>{QMessageBox::Ok});
        QVERIFY(editor->isModified());
        QCOMPARE(readFile(file), QString());
    }

    // A file a crashed save left incomplete, its last whole version kept in the cache:
    // a save over it asks first (Return and Escape write nothing), and the copy stays
    // unless the user says to remove it. Once saved, the next save asks no more.
    void saveOverAnIncompleteFileAsksAndKeepsTheCopy_data()
    {
        QTest::addColumn<int>("answer"); // -1: Return, the default button
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<bool>("copyKept");
        QTest::newRow("Return") << -1 << "old" << true;
        QTest::newRow("Save") << 0 << "mine" << true;
        QTest::newRow("Save and remove the copy") << 1 << "mine" << false;
        QTest::newRow("Cancel") << 2 << "old" << true;
    }
    void saveOverAnIncompleteFileAsksAndKeepsTheCopy()
    {
        QFETCH(int, answer);
        QFETCH(QString, onDisk);
        QFETCH(bool, copyKept);
        FakeEditor *editor = modifiedFile("a.py", "mine");
        // The kept-copies folder is emptied before and after, so that no other case's copy shows
        // up here.
        QDir(ravo::keptCopiesFolder()).removeRecursively();
        const QString copy = NbTest::keepCopy(path("a.py"), "whole", "whole and more");
        // keepCopy returns the copy's path, and an empty path means no copy was made.
        QVERIFY(!copy.isEmpty());
        if (answer >= 0)
            modal.boxAnswers = {answer};
        modal.pressDefault = true;
        Action::find("Editors/save")->trigger();
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text, "The file\n" + path("a.py")
                                               + "\nwas left incomplete by a save that did not finish.\n"
                                                 "Its last whole version is kept in\n" + copy
                                               + "\nWould you like to save over it all the same? "
                                                 "The kept copy stays unless you remove it.");
        // The buttons are Save, Save and remove the copy, and Cancel. Return and Escape both press
        // index 2, Cancel, so the file is not written.
        QCOMPARE(modal.boxes.first().buttonTexts, (QStringList{"Save", "Save and remove the copy", "Cancel"}));
        QCOMPARE(modal.boxes.first().defaultButton, 2);
        QCOMPARE(modal.boxes.first().escapeButton, 2);
        QCOMPARE(readFile(path("a.py")), onDisk);
        QCOMPARE(QFileInfo::exists(copy), copyKept);
        // The editor stays modified exactly when nothing was written.
        QCOMPARE(editor->isModified(), onDisk == "old");
        // After a written save, the next save asks nothing and writes. onlyWholeVersions then
        // lists nothing for a.py in both rows, while the copy's existence stays as the first save
        // left it.
        if (onDisk == "mine") {
            editor->setText("more");
            modal.boxes.clear();
            Action::find("Editors/save")->trigger();
            QVERIFY(modal.boxes.isEmpty());
            QCOMPARE(readFile(path("a.py")), QString("more"));
            QCOMPARE(QFileInfo::exists(copy), copyKept);
            QVERIFY(ravo::KeptCopies::onlyWholeVersions(path("a.py")).isEmpty());
        }
        QDir(ravo::keptCopiesFolder()).removeRecursively();
    }

    // A copy the user chose to keep whose record another process holds (its save, its
    // clean-up) when it is marked: a box names the copy and the reason, and the copy,
    // not kept for good, is named again at the next save.
    void copyThatCannotBeKeptForGoodIsNamed()
    {
        makeFile("a.py", "partial");
        QDir(ravo::keptCopiesFolder()).removeRecursively();
        const QString copy = NbTest::keepCopy(path("a.py"), "whole", "whole and more");
        QVERIFY(!copy.isEmpty());
        // The question is used directly. Answer 0, Save, makes askToSave return true.
        ravo::KeptCopyQuestion question(path("a.py"));
        modal.boxAnswers = {0};
        QVERIFY(question.askToSave());
        // The copy's ".target" record is held elsewhere before saved() runs. Marking the copy then
        // fails, and an Error box gives the EWOULDBLOCK text.
        ravo::HeldRecord elsewhere;
        QVERIFY(elsewhere.take(QFile::encodeName(copy + ".target")));
        question.saved();
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(modal.boxes.at(1).caption, QString("Error"));
        QCOMPARE(modal.boxes.at(1).text,
                 "The copy\n" + copy + "\ncould not be kept for good.\n" + qt_error_string(EWOULDBLOCK));
        // After release, the copy is still listed as a whole version of a.py, so the next save
        // names it again.
        elsewhere.release();
        QCOMPARE(ravo::KeptCopies::onlyWholeVersions(path("a.py")), QStringList{copy});
        QDir(ravo::keptCopiesFolder()).removeRecursively();
    }

    void saveAsksBeforeOverwritingAFileChangedOnDisk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "mine";
        QTest::newRow("No") << int(QMessageBox::No) << "old";
    }

    void saveAsksBeforeOverwritingAFileChangedOnDisk()
    {
        QFETCH(int, answer);
        QFETCH(QString, onDisk);
        FakeEditor *editor = modifiedFile("a.py", "mine");
        editor->changedOnDisk = true;
        QSignalSpy saved(editors, &Editors::fileSaved);

        // Both commands ask the same question. On Yes, the first one writes and the loop stops; on
        // No, both ask and neither writes.
        for (const char *command : {"Editors/save", "Editors/saveAll"}) {
            modal.boxAnswers = {answer};
            Action::find(command)->trigger();
            QCOMPARE(modal.boxes.size(), 1);
            QCOMPARE(modal.boxes.first().text,
                     "The file\n" + path("a.py") + "\nwas changed outside of the editor! Would you like to overwrite it?");
            QCOMPARE(modal.boxes.first().buttonCodes, QList<int>({QMessageBox::Yes, QMessageBox::No}));
            // Return and Escape keep the file on disk.
            QCOMPARE(modal.boxes.first().defaultButton, 1);
            QCOMPARE(modal.boxes.first().escapeButton, 1);
            QCOMPARE(readFile(path("a.py")), onDisk);
            modal.boxes.clear();
            if (onDisk == "mine")
                break;
        }
        // fileSaved is emitted only for the save that wrote.
        QCOMPARE(saved.count(), onDisk == "mine" ? 1 : 0);
    }

    void saveAsAddsTheFiltersExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        // The filter's extension is added unless the typed name already ends with it. "a.txt" with
        // the Python filter becomes "a.txt.py", and All files adds nothing.
        QTest::newRow("python") << "a" << "Python files (*.py)" << "a.py";
        QTest::newRow("python, has it") << "a.py" << "Python files (*.py)" << "a.py";
        QTest::newRow("python after another ending") << "a.txt" << "Python files (*.py)" << "a.txt.py";
        QTest::newRow("project") << "a" << "Files of project (*.pro)" << "a.pro";
        QTest::newRow("form") << "a" << "User-Interface files (*.ui)" << "a.ui";
        QTest::newRow("text") << "a" << "Text files (*.txt)" << "a.txt";
        QTest::newRow("all files") << "a.txt" << "All files (*.*)" << "a.txt";
        QTest::newRow("all files, no ending") << "a" << "All files (*.*)" << "a";
    }

    void saveAsAddsTheFiltersExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        Editor *editor = editors->currentEditor();
        editor->setText("typed");
        QSignalSpy saved(editors, &Editors::fileSaved);
        modal.answerSave(path(typed), filter);
        editors->saveAs();

        QCOMPARE(modal.dialogs.size(), 1);
        QCOMPARE(modal.dialogs.first().kind, Utils::FileDialogRequest::SaveFile);
        QCOMPARE(modal.dialogs.first().caption, QString("Save As"));
        QCOMPARE(modal.dialogs.first().filter, saveFilter);
        // The first Save As dialog starts in ".".
        QCOMPARE(modal.dialogs.first().folder, QString("."));
        QCOMPARE(readFile(path(written)), QString("typed"));
        // The editor takes the written path as its file name and the file's name as its title, and
        // fileSaved is emitted once.
        QCOMPARE(editor->fileName(), path(written));
        QCOMPARE(editor->windowTitle(), written);
        QCOMPARE(saved.count(), 1);
    }

    void saveAsOntoAnExistingFileAsks()
    {
        Editor *editor = editors->currentEditor();
        editor->setText("typed");
        const QString existing = makeFile("there.py", "kept");
        const QString other = QDir(dir->path()).filePath("other");
        QVERIFY(QDir().mkdir(other));

        // Into another folder first: it becomes where the dialog starts.
        modal.answerSave(other + "/first.py", "All files (*.*)");
        editors->saveAs();
        editors->newEditor();
        editors->currentEditor()->setText("second");

        modal.answerSave(existing, "Python files (*.py)");
        // No to "replace it?" keeps the existing file's text, "kept".
        modal.boxAnswers = {QMessageBox::No};
        editors->saveAs();
        QCOMPARE(modal.dialogs.at(1).folder, other);
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().caption, QString("Warning"));
        QCOMPARE(modal.boxes.first().text,
                 "The file\n" + existing + "\nalready exists! Would you like to replace it?");
        QCOMPARE(modal.boxes.first().buttonCodes, QList<int>({QMessageBox::Yes, QMessageBox::No}));
        // The default button and the escape button are both index 1, so the existing file is kept.
        QCOMPARE(modal.boxes.first().defaultButton, 1); // Return keeps the file
        QCOMPARE(modal.boxes.first().escapeButton, 1);
        QCOMPARE(readFile(existing), QString("kept"));

        // No left the start folder as it was.
        editors->saveAs();
        QCOMPARE(modal.dialogs.at(2).folder, other);

        modal.answerSave(existing, "Python files (*.py)");
        modal.boxAnswers = {QMessageBox::Yes};
        editors->saveAs();
        QCOMPARE(readFile(existing), QString("second"));
    }

    // One editor per file: Save As onto a file open in another tab closes that tab,
    // after its own question when it is modified, or writes nothing when it stays.
    void saveAsOntoAFileOpenInAnotherTab_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<int>>("answers"); // to "replace it?", then to the other's question
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("closed");
        // The answers go to "replace it?" first and then, when the other tab is modified, to its
        // close question. Written is what there.py holds afterwards, and closed says whether the
        // other tab went.
        QTest::newRow("saved") << false << QList<int>{QMessageBox::Yes} << "mine" << true;
        QTest::newRow("modified, not saved") << true << QList<int>{QMessageBox::Yes, QMessageBox::No} << "mine" << true;
        QTest::newRow("modified, saved first") << true << QList<int>{QMessageBox::Yes, QMessageBox::Yes} << "mine"
                                               << true;
        QTest::newRow("modified, cancelled") << true << QList<int>{QMessageBox::Yes, QMessageBox::Cancel} << "there"
                                             << false;
        QTest::newRow("not replaced") << true << QList<int>{QMessageBox::No} << "there" << false;
    }

    void saveAsOntoAFileOpenInAnotherTab()
    {
        QFETCH(bool, modified);
        QFETCH(QList<int>, answers);
        QFETCH(QString, written);
        QFETCH(bool, closed);
        const QString there = makeFile("there.py", "there");
        editors->open(there);
        QPointer<Editor> other = editors->currentEditor();
        if (modified)
            other->setText("theirs");
        editors->newEditor();
        Editor *mine = editors->currentEditor();
        mine->setText("mine");
        // textWritten counts every write, including the other tab's own save.
        QSignalSpy writes(editors, &Editors::textWritten);

        modal.answerSave(there, "Python files (*.py)");
        modal.boxAnswers = answers;
        editors->saveAs();
        QCOMPARE(modal.boxes.size(), answers.size());
        if (answers.size() > 1)
            QCOMPARE(modal.boxes.at(1).text, closeQuestionText);
        QCOMPARE(readFile(there), written);
        // The other tab is gone when it was deleted or has left the list.
        QCOMPARE(other.isNull() || !editors->editors().contains(other), closed);
        // Mine takes there's path only when its text was written.
        QCOMPARE(mine->fileName(), QString(written == "mine" ? there : QString()));
        // The other's save, when asked for, came first; the file holds the text saved last.
        QCOMPARE(writes.count(), int(written == "mine") + int(answers.value(1) == QMessageBox::Yes));
        QCOMPARE(editors->currentEditor(), mine);
        // Whatever the answers, exactly one editor ends up bound to there.py.
        int onTheFile = 0;
        for (const Editor *editor : editors->editors())
            onTheFile += editor->fileName() == there;
        QCOMPARE(onTheFile, 1);
    }

    void saveAsWithAPathDropsTheUrlPrefix()
    {
        editors->currentEditor()->setText("typed");
        // The "file:" prefix is dropped, so both the write and the editor's name use the plain
        // path.
        editors->saveAs("file:" + path("url.py"));
        QCOMPARE(readFile(path("url.py")), QString("typed"));
        QCOMPARE(editors->currentEditor()->fileName(), path("url.py"));
    }

    void saveAllSavesEveryModifiedEditor()
    {
        FakeEditor *untitled = fake(editors->currentEditor());
        untitled->setText("typed");
        FakeEditor *titled = modifiedFile("a.py", "new");
        editors->open(makeFile("clean.py"));
        FakeEditor *clean = fake(editors->currentEditor());
        QSignalSpy saved(editors, &Editors::fileSaved);
        modal.answerSave(path("named.py"), "Python files (*.py)");

        // One Save As names the untitled editor, a.py is written once, and the clean editor is not
        // written. The untitled editor ends up current.
        editors->saveAll();
        QCOMPARE(modal.dialogs.size(), 1);
        QCOMPARE(readFile(path("named.py")), QString("typed"));
        QCOMPARE(readFile(path("a.py")), QString("new"));
        QCOMPARE(titled->writes, 1);
        QCOMPARE(clean->writes, 0);
        QCOMPARE(editors->currentEditor(), untitled);
        // Only the Save As announces.
        QCOMPARE(saved.count(), 1);
    }

    void nextAndPrevWrapAround()
    {
        editors->open(makeFile("a.py"));
        Editor *first = editors->currentEditor();
        editors->open(makeFile("b.py"));
        editors->open(makeFile("c.py"));
        Editor *last = editors->currentEditor();
        // From the last editor, next wraps to the first, prev wraps back to the last, and a
        // further prev moves to index 1.
        Action::find("Editors/next")->trigger();
        QCOMPARE(editors->currentEditor(), first);
        Action::find("Editors/prev")->trigger();
        QCOMPARE(editors->currentEditor(), last);
        editors->prevEditor();
        QCOMPARE(editors->currentEditor(), editors->editors().at(1));
    }

    void changeEditorsOrderSwapsAndAnnounces()
    {
        editors->open(makeFile("a.py"));
        Editor *first = editors->currentEditor();
        editors->open(makeFile("b.py"));
        Editor *second = editors->currentEditor();
        QSignalSpy listChanged(editors, &Editors::listChanged);
        // The two editors swap places, and listChanged is emitted once. With a null second editor
        // nothing moves and no signal is emitted.
        editors->changeEditorsOrder(first, second);
        QCOMPARE(editors->editors(), QList<Editor *>({second, first}));
        QCOMPARE(listChanged.count(), 1);
        editors->changeEditorsOrder(first, nullptr);
        QCOMPARE(listChanged.count(), 1);
    }

    void workspaceActivationMakesTheEditorCurrent()
    {
        editors->open(makeFile("a.py"));
        Editor *first = editors->currentEditor();
        editors->open(makeFile("b.py"));
        QSignalSpy changed(editors, &Editors::currentChanged);
        // Activating first's sub window in the workspace makes it current with one currentChanged.
        // Setting it current again emits nothing more.
        shell->workspace()->setActiveSubWindow(static_cast<QMdiSubWindow *>(first->parentWidget()));
        QCOMPARE(editors->currentEditor(), first);
        QCOMPARE(changed.count(), 1);
        editors->setCurrentEditor(first);
        QCOMPARE(changed.count(), 1);
    }

    void editorEventsAreRelayed()
    {
        FakeEditor *editor = fake(editors->currentEditor());
        // setText is relayed as editorModified carrying the editor and true.
        QSignalSpy modified(editors, &Editors::editorModified);
        editor->setText("x");
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.first().at(0).value<Editor *>(), editor);
        QCOMPARE(modified.first().at(1).toBool(), true);
    }

    void theEditorsMenuListsEveryEditor()
    {
        editors->open(makeFile("a.py"));
        editors->newEditor();
        editors->newEditor();
        // The toEditor command's tool button sits on the stack buttons bar and opens its menu at
        // once.
        QToolButton *button = Action::find("Editors/toEditor")->toolButtons.value(0);
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), shell->stackButtonsBar());
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        QMenu *menu = button->menu();
        QVERIFY(menu);
        // The menu is filled on aboutToShow: each editor appears as its full path or as
        // "Untitled".
        emit menu->aboutToShow();
        QStringList texts;
        for (const QAction *item : menu->actions())
            texts.append(item->text());
        QCOMPARE(texts, QStringList({path("a.py"), "Untitled", "Untitled"}));

        // Picking the second entry makes the second editor current, while the command itself
        // changes nothing.
        menu->actions().at(1)->trigger();
        QCOMPARE(editors->currentEditor(), editors->editors().at(1));
        // The command itself does nothing.
        Action::find("Editors/toEditor")->trigger();
        QCOMPARE(editors->currentEditor(), editors->editors().at(1));
    }

    void commandsReachTheCurrentEditor()
    {
        FakeEditor *editor = fake(editors->currentEditor());
        const QStringList keys = {"undo", "redo", "cut", "copy", "paste", "selectAll", "indent", "unindent",
                                  "complete_next", "complete_prev", "configure", "toolbar/undo", "toolbar/paste"};
        // The completion commands reach completeWordNext and completeWordPrev, and the toolbar
        // variants reach the same undo and paste as the menu ones.
        for (const QString &key : keys)
            Action::find("Editors/" + key)->trigger();
        QCOMPARE(editor->calls, QStringList({"undo", "redo", "cut", "copy", "paste", "selectAll", "indent",
                                             "unindent", "completeWordNext", "completeWordPrev", "configure",
                                             "undo", "paste"}));
        // Each trigger of wrap flips the editor's wrap setting.
        Action::find("Editors/wrap")->trigger();
        QVERIFY(!editor->getWrap());
        Action::find("Editors/wrap")->trigger();
        QVERIFY(editor->getWrap());

        editor->calls.clear();
        // With these all-false arguments, the recorded calls show find reaching the editor with
        // wrap on, and findRegexp with fromCursor off.
        editors->find("x", false, false, false, false);
        editors->findRegexp("x", false, false);
        QCOMPARE(editor->calls, QStringList({"find wrap=1", "findRegexp fromCursor=0"}));

        // New adds an editor and Close removes the current one, which is the new editor.
        Action::find("Editors/new")->trigger();
        QCOMPARE(editors->editors().size(), 2);
        Action::find("Editors/close")->trigger();
        QCOMPARE(editors->editors(), QList<Editor *>{editor});
    }

    void commandsCarryTheirTextsAndKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("accel");
        QTest::addColumn<bool>("icon");
        // An empty key sequence, for commands that have no shortcut.
        const QKeySequence none;
        QTest::newRow("toEditor") << "Editors/toEditor" << "Show Editor" << none << true;
        QTest::newRow("new") << "Editors/new" << "&New" << QKeySequence(Qt::ALT | Qt::Key_N) << true;
        QTest::newRow("toolbar/new") << "Editors/toolbar/new" << "New" << none << true;
        QTest::newRow("open") << "Editors/open" << "&Open" << QKeySequence(Qt::CTRL | Qt::Key_O) << true;
        QTest::newRow("close") << "Editors/close" << "&Close" << QKeySequence(Qt::CTRL | Qt::Key_W) << false;
        QTest::newRow("save") << "Editors/save" << "&Save" << QKeySequence(Qt::CTRL | Qt::Key_S) << true;
        QTest::newRow("saveAs") << "Editors/saveAs" << "Save &as..." << none << false;
        QTest::newRow("saveAll") << "Editors/saveAll" << "Save a&ll" << none << false;
        QTest::newRow("redo") << "Editors/redo" << "&Redo" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << true;
        QTest::newRow("selectAll") << "Editors/selectAll" << "&Select All" << QKeySequence(Qt::CTRL | Qt::Key_A)
                                   << false;
        QTest::newRow("unindent") << "Editors/unindent" << "U&nindent" << QKeySequence(Qt::CTRL | Qt::Key_U) << true;
        QTest::newRow("wrap") << "Editors/wrap" << "&Word wrap" << QKeySequence(Qt::Key_F2) << false;
        QTest::newRow("complete_next") << "Editors/complete_next" << "Next completion"
                                       << QKeySequence(Qt::CTRL | Qt::Key_N) << false;
        QTest::newRow("prev") << "Editors/prev" << "P&rev Editor" << QKeySequence(Qt::ALT | Qt::Key_Left) << false;
        QTest::newRow("next") << "Editors/next" << "N&ext Editor" << QKeySequence(Qt::ALT | Qt::Key_Right) << false;
        QTest::newRow("configure") << "Editors/configure" << "Configure &editor" << none << true;
    }

    void commandsCarryTheirTextsAndKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QKeySequence, accel);
        QFETCH(bool, icon);
        Action *action = Action::find(key);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), accel);
        // The icon column says whether the command has a picture, and none of the commands is
        // checkable.
        QCOMPARE(!action->icon().isNull(), icon);
        QVERIFY(!action->isCheckable());
    }

    void commandsStandInTheirGroups()
    {
        // Lists the object names of the actions in one shell group, in order.
        auto keys = [this](const char *path) {
            QStringList names;
            for (const QAction *action : shell->group(path)->actions())
                names.append(action->objectName());
            return names;
        };
        QCOMPARE(keys("stackButtons"), QStringList{"Editors/toEditor"});
        // The integration part adds "New &Form" after the editors' entry.
        QCOMPARE(keys("menu/File/New"), QStringList({"Editors/new", "NBPart/newForm"}));
        QCOMPARE(keys("toolbar/File/Open"), QStringList{"Editors/toolbar/open"});
        QCOMPARE(keys("menu/File/Close"), QStringList{"Editors/close"});
        QCOMPARE(keys("menu/File/Save"), QStringList({"Editors/save", "Editors/saveAs", "Editors/saveAll"}));
        QCOMPARE(keys("menu/Options/std"), QStringList{"Editors/configure"});
        QCOMPARE(keys("toolbar/Edit"), QStringList({"Editors/toolbar/undo", "Editors/toolbar/redo",
                                                    "Editors/toolbar/cut", "Editors/toolbar/copy",
                                                    "Editors/toolbar/paste"}));

        // The Edit menu with its separators, as the menu bar shows it (the class browser
        // adds the last section).
        QMenu *edit = nullptr;
        // The Edit menu is found in the menu bar by its text.
        for (QAction *entry : shell->menuBar()->actions()) {
            if (entry->text() == "&Edit")
                edit = entry->menu();
        }
        QVERIFY(edit);
        QStringList shown;
        for (const QAction *entry : edit->actions())
            shown.append(entry->isSeparator() ? "-" : entry->objectName());
        // Leading separators are dropped before the comparison, so only the shown sections are
        // compared.
        while (shown.first() == "-")
            shown.removeFirst();
        QCOMPARE(shown, QStringList({"Editors/undo", "Editors/redo", "-", "Editors/cut", "Editors/copy",
                                     "Editors/paste", "-", "Editors/selectAll", "-", "Editors/indent",
                                     "Editors/unindent", "Editors/wrap", "-", "Editors/complete_next",
                                     "Editors/complete_prev", "-", "Editors/prev", "Editors/next", "-",
                                     "Editors/prevFunction", "Editors/nextFunction"}));

        // Only the Open tool button shows its text, beside its picture.
        Action *open = Action::find("Editors/toolbar/open");
        // The Open tool button shows its text beside the icon, and the Save button shows the icon
        // only.
        QCOMPARE(open->toolButtons.last()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(Action::find("Editors/toolbar/save")->toolButtons.last()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    // Many files chosen at once open a slice at a time, the window answering between
    // slices, with the tabs in the order chosen and the last one current.
    void openDialogOpensManyFilesBetweenEvents()
    {
        const QStringList chosen = makeManyFiles();
        QStringList names;
        for (const QString &path : chosen)
            names.append(QFileInfo(path).fileName());
        // The dialog answer gives all forty paths with no filter.
        modal.dialogAnswers.append({chosen, QString()});
        qsizetype openWhenTimerFired = -1;
        // A zero timer fires at the first turn of the event loop. The count it records must lie
        // strictly between 0 and 40, which shows that the opening was spread over several turns.
        QTimer::singleShot(0, this, [&] { openWhenTimerFired = editors->editors().size(); });
        Action::find("Editors/open")->trigger();
        // QTRY waits until every file is open, in the chosen order, with the last one current.
        QTRY_COMPARE(labels(editors->editors()), names);
        QCOMPARE(editors->currentEditor(), editors->editors().last());
        QVERIFY2(openWhenTimerFired > 0 && openWhenTimerFired < chosen.size(),
                 qPrintable(QString::number(openWhenTimerFired)));
    }

    // Closing every editor, quitting or the window going mid-way drops the files not
    // yet open.
    void openingManyFilesStopsWhenTheEditorsGo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close all") << "close all";
        QTest::newRow("quit") << "quit";
        QTest::newRow("window deleted") << "window deleted";
    }

    void openingManyFilesStopsWhenTheEditorsGo()
    {
        QFETCH(QString, how);
        const QStringList chosen = makeManyFiles();
        modal.dialogAnswers.append({chosen, QString()});
        Action::find("Editors/open")->trigger();
        // Trigger returns after the first slice, so fewer than forty editors are open.
        QVERIFY(editors->editors().size() < chosen.size());
        QPointer<Editors> manager = editors;
        if (how == QLatin1String("close all")) {
            QVERIFY(editors->closeAll());
        } else if (how == QLatin1String("quit")) {
            shell->exit();
        } else {
            delete shell;
            shell = nullptr;
        }
        // Left is the editor count right after the editors go. A zero timer then lets the event
        // loop turn more than three times, and the count must not grow. At most one editor, an
        // untitled one, may remain.
        const qsizetype left = manager ? manager->editors().size() : 0;
        int turns = 0;
        QTimer turn;
        connect(&turn, &QTimer::timeout, this, [&turns] { ++turns; });
        turn.start(0);
        QTRY_VERIFY(turns > 3);
        QCOMPARE(manager ? manager->editors().size() : 0, left);
        QVERIFY(left <= 1);
    }

    void openDialogHandsEveryChoiceToTheFileTypes()
    {
        const QString a = makeFile("a.py");
        const QString b = makeFile("b.txt");
        // Both chosen files open, in the order they were given.
        modal.dialogAnswers.append({{a, b}, QString()});
        Action::find("Editors/open")->trigger();
        QCOMPARE(modal.dialogs.size(), 1);
        const Utils::FileDialogRequest &request = modal.dialogs.first();
        QCOMPARE(request.kind, Utils::FileDialogRequest::OpenFiles);
        QCOMPARE(request.caption, QString("Choose files"));
        QCOMPARE(request.folder, QString("."));
        // The Open dialog uses its own filter string, different from the Save As one.
        QCOMPARE(request.filter, QString("Python files (*.py);;Project files (*.pro);;UI files (*.ui);;Text files "
                                         "(*.txt);;Any files (*)"));
        QCOMPARE(labels(editors->editors()), QStringList({"a.py", "b.txt"}));

        // The next dialog starts in the folder of the last file chosen.
        Action::find("Editors/toolbar/open")->trigger();
        QCOMPARE(modal.dialogs.at(1).folder, dir->path());
    }
};

NB_TEST_MAIN(TestEditors)
#include "tst_editors.moc"
