/*
 * Exercises the flat list view of one folder: how it orders and types entries, and how clicks and
 * double-clicks move between folders. It also covers copy, paste and delete through the clipboard,
 * message boxes and background copy jobs. Each test makes entries through the fixture, calls
 * setDir, picks a current item and runs a slot. Jobs the view starts are awaited with waitForJobs.
 * Answers to message boxes are queued in the fixture's boxAnswers before the slot that raises
 * them, and the boxes shown are recorded for counting afterwards.
 */
#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"

#include "base/filetype.h"
#include "project/fileslistview.h"
#include "project/filestreefile.h"
#include "project/filestreeview.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextDocumentFragment>

#include <fcntl.h>
#include <unistd.h>

using ravo::FilesListView;
using ravo::FilesTreeFile;

class TestFilesListView : public QObject
{
    Q_OBJECT
    FileViewFixture f;
    // Made in init with an object name and deleted in cleanup, so each test starts on a fresh
    // view.
    FilesListView *view = nullptr;

    // Top-level item with that text, or null when none is listed.
    QTreeWidgetItem *item(const QString &text) { return f.child(view, nullptr, text); }

private Q_SLOTS:
    void init()
    {
        f.setUp();
        view = new FilesListView(nullptr, "filesListView");
    }

    void cleanup()
    {
        delete view;
        f.tearDown();
    }

    void listsFoldersFirstThenFilesByTypeAndName()
    {
        f.folder("b");
        f.folder("a");
        f.folder(".hidden");
        for (const char *name : {"z.py", "p.pro", "x.txt", "Y.PY", "m.ui", ".h.py", "c", "pic.png"})
            f.file(QString::fromLatin1(name));
        QSignalSpy newDir(view, &FilesListView::newDir);
        // The doubled slash is reduced: newDir reports the folder once, with a single trailing
        // slash.
        view->setDir(f.path() + "//");
        // Hidden entries are left out. ".." comes first, then folders by name, then files grouped
        // by type: the project file, the form, the two Python files, the file without an
        // extension, the image and last the text file.
        QCOMPARE(f.texts(view), QStringList({"..", "a", "b", "p.pro", "m.ui", "Y.PY", "z.py", "c", "pic.png",
                                             "x.txt"}));
        QCOMPARE(newDir.count(), 1);
        QCOMPARE(newDir.first().first().toString(), f.path() + "/");
        auto *python = static_cast<FilesTreeFile *>(item("Y.PY"));
        QCOMPARE(python->fileType->name(), QStringLiteral("python"));
        // The sort key ends in the name exactly as spelt, upper case kept.
        QCOMPARE(python->sortKey(), QStringLiteral("500030Y.PY"));
        QCOMPARE(python->type(), 2001);
        QVERIFY(static_cast<FilesTreeFile *>(item("a"))->isFolder);
        // With no current item, currentFile is the folder itself; with one, it is the folder
        // joined to the item's name.
        QCOMPARE(view->currentFile(), f.path() + "/");
        view->setCurrentItem(item("a"));
        QCOMPARE(view->currentFile(), f.path() + "/a");
    }

    void menusHoldTheCommandsAndTheModeSwitch()
    {
        QStringList file;
        for (QAction *action : view->fileMenu()->actions())
            file.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(file, QStringList({"&Open", "-", "&Copy", "&Paste", "&Delete", "-", "Properties", "-", "Reload",
                                    "Change dir ...", "Tree mode"}));
        QSignalSpy mode(view, &FilesListView::changeMode);
        // The folder menu also ends in the mode switch; triggering it emits changeMode once.
        view->folderMenu()->actions().last()->trigger();
        QCOMPARE(mode.count(), 1);
    }

    void aClickEntersAFolderAfterItsSignal()
    {
        f.file("sub/inner.py");
        view->setDir(f.path() + "/");
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTreeWidgetItem *sub = item("sub");
        // A real click at the item's centre, which needs the view shown and exposed first.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(sub).center());
        // The clicked item survives its own signal; the list follows from the event loop.
        QCOMPARE(view->dir(), f.path() + "/sub/");
        // QTRY keeps checking while the event loop refills the list.
        QTRY_COMPARE(f.texts(view), QStringList({"..", "inner.py"}));
        view->slotClicked(item(".."));
        QTRY_COMPARE(view->dir(), f.path() + "/");
        QTRY_VERIFY(item("sub"));
        // A file item does nothing.
        view->slotClicked(item("sub"));
        // Lets any queued work from the file click run before the null click, which must be
        // ignored as well.
        QCoreApplication::processEvents();
        view->slotClicked(nullptr);
    }

    void aDoubleClickEntersOneFolder()
    {
        // The time between the two clicks is the machine's, however loaded: the pair
        // falls within a double-click time that long, the last click outside a short one.
        const int interval = QApplication::doubleClickInterval();
        // The guard restores the application-wide interval even when a failing check ends the test
        // early.
        const auto restore = qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
        QApplication::setDoubleClickInterval(60000);
        f.folder("other/inner");
        view->setDir(f.path() + "/");
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QPoint pos = view->visualItemRect(item("other")).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pos);
        QTRY_VERIFY(item("inner"));
        // The second click of the pair lands on "inner", which takes the same row.
        QCOMPARE(view->visualItemRect(item("inner")).center(), pos);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pos);
        QCoreApplication::processEvents();
        // The double-click entered only one folder: the view stays in "other" and does not go on
        // into "inner".
        QCOMPARE(view->dir(), f.path("other") + "/");
        // A click after the double-click time enters it.
        QApplication::setDoubleClickInterval(10);
        // Waiting the 10 ms interval plus 50 ms makes the next click a single click again.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pos);
        QTRY_COMPARE(view->dir(), f.path("other/inner") + "/");
    }

    void dotDotAtTheRootStaysThere()
    {
        view->setDir(QStringLiteral("/"));
        QVERIFY(item(".."));
        // At "/", ".." is still listed and leads back to "/" itself.
        view->slotClicked(item(".."));
        QTRY_VERIFY(item(".."));
        QCOMPARE(view->dir(), QStringLiteral("/"));
    }

    void aFolderThatVanishedGivesAnEmptyList()
    {
        f.folder("gone");
        view->setDir(f.path() + "/");
        QDir(f.path("gone")).removeRecursively();
        QSignalSpy newDir(view, &FilesListView::newDir);
        // Clicking the removed folder empties the list without announcing a new folder.
        view->slotClicked(item("gone"));
        QTRY_COMPARE(view->topLevelItemCount(), 0);
        QCOMPARE(newDir.count(), 0);
    }

    void imagesOpenNothing()
    {
        f.file("pic.jpeg");
        view->setDir(f.path() + "/");
        QSignalSpy image(view, &FilesListView::openImage);
        QSignalSpy preview(view, &FilesListView::activatePreview);
        // Making the image current emits openImage with its full path, and selecting it emits
        // activatePreview once. The listing stays as it was.
        view->setCurrentItem(item("pic.jpeg"));
        view->slotSelectFile(item("pic.jpeg"));
        QCOMPARE(preview.count(), 1);
        QCOMPARE(image.last().first().toString(), f.path() + "/pic.jpeg");
        QCOMPARE(f.texts(view), QStringList({"..", "pic.jpeg"}));
    }

    void copyAndPasteBetweenFolders()
    {
        const QString a = f.file("one/a.py", "A");
        f.file("two/b.py", "B");
        view->setDir(f.path("one") + "/");
        view->setCurrentItem(item("a.py"));
        // Copy puts the current entry's full path into the clipboard as plain text.
        view->slotCopy();
        QCOMPARE(QApplication::clipboard()->text(), a);
        view->setDir(f.path("two") + "/");
        view->setCurrentItem(item("b.py"));
        // Paste copies into the listed folder, not onto b.py, and runs as a job; waitForJobs lets
        // it finish before the contents are read.
        view->slotPaste();
        f.waitForJobs(view);
        QCOMPARE(f.contents(f.path("two/a.py")), QByteArray("A"));
        QVERIFY(item("a.py"));
        // Pasting it again into its own folder copies nothing and asks nothing.
        QApplication::clipboard()->setText(f.path("two/a.py"));
        view->setCurrentItem(item("b.py"));
        view->slotPaste();
        f.waitForJobs(view);
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(f.contents(f.path("two/a.py")), QByteArray("A"));

        // A name with a line break goes whole.
        f.file("one/line\nbreak.py", "L");
        view->setDir(f.path("one") + "/");
        view->setCurrentItem(item("line\nbreak.py"));
        view->slotCopy();
        view->setDir(f.path("two") + "/");
        view->setCurrentItem(item("b.py"));
        // The copied path holds a line break, yet the paste must create the one file under its
        // whole name and show no box.
        view->slotPaste();
        f.waitForJobs(view);
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(f.contents(f.path("two/line\nbreak.py")), QByteArray("L"));
    }

    // Every entry once, in both views: a name that is no UTF-8 (its odd bytes written
    // out), and links to a device (files, not folders).
    void oddEntriesShowOnceInBothViews()
    {
        f.file("plain.py");
        const QByteArray folder = QFile::encodeName(f.path());
        // Made with open(2) on raw bytes, because the name is not valid UTF-8 and cannot pass
        // through a QString path. close returning 0 proves that open gave a descriptor.
        QVERIFY(::close(::open((folder + "/bad\xff\xfename.py").constData(), O_CREAT | O_WRONLY, 0644)) == 0);
        QVERIFY(QFile::link("/dev/null", f.path("null")));
        const QString bad = QStringLiteral("bad\\xFF\\xFEname.py");
        QStringList expected = {"null", "plain.py", bad};
        // Both sides are sorted, so the order the views choose for the odd name does not matter.
        // join makes a failure print both lists whole.
        expected.sort();

        view->setDir(f.path() + "/");
        QStringList listed = f.texts(view);
        // Only the list has a ".." row; the tree's home item lists the entries alone.
        QCOMPARE(listed.takeFirst(), QString(".."));
        listed.sort();
        QCOMPARE(listed.join('|'), expected.join('|'));
        QVERIFY(!static_cast<FilesTreeFile *>(item("null"))->isFolder);

        ravo::FilesTreeView tree(f.path() + "/", QStringList(), nullptr);
        QStringList shown = f.texts(&tree, tree.homeItem());
        shown.sort();
        QCOMPARE(shown.join('|'), expected.join('|'));
    }

    // answer is the button code given to the confirmation, and boxes counts every box shown.
    // Deleting a folder that still holds b.py fails and is reported in a second box.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<int>("boxes");
        QTest::newRow("file, yes") << "a.py" << int(QMessageBox::Yes) << true << 1;
        QTest::newRow("file, no") << "a.py" << int(QMessageBox::No) << false << 1;
        QTest::newRow("empty folder, yes") << "empty" << int(QMessageBox::Yes) << true << 1;
        // The failure is reported in a second box.
        QTest::newRow("full folder, yes") << "full" << int(QMessageBox::Yes) << false << 2;
    }

    void deleteAsksFirst()
    {
        QFETCH(QString, entry);
        QFETCH(int, answer);
        QFETCH(bool, gone);
        QFETCH(int, boxes);
        f.file("a.py");
        f.folder("empty");
        f.file("full/b.py");
        view->setDir(f.path() + "/");
        view->setCurrentItem(item(entry));
        // Queued before slotDelete so the confirmation it raises takes this answer.
        f.modal.boxAnswers = {answer};
        view->slotDelete();
        f.waitForJobs(view);
        QCOMPARE(f.modal.boxes.size(), boxes);
        QCOMPARE(f.modal.boxes.first().caption, QStringLiteral("Confirmation"));
        QCOMPARE(f.modal.boxes.first().text, QStringLiteral("Do you really want to delete file \n %1 ?\n").arg(f.path(entry)));
        QCOMPARE(f.modal.boxes.first().buttonCodes, QList<int>({QMessageBox::Yes, QMessageBox::No}));
        // Index 1 in the button list is No.
        QCOMPARE(f.modal.boxes.first().defaultButton, 1); // Return deletes nothing
        QCOMPARE(QFileInfo::exists(f.path(entry)), !gone);
        // The item disappears exactly when the entry does, so the view is read again after a
        // delete.
        QCOMPARE(item(entry) == nullptr, gone);
    }

    // Links that lead nowhere, round in a loop or back to a folder on the path are all
    // listed, as files: they can be inspected, copied and deleted, never entered.
    void everyLinkIsListedAndNoneLeadsBack_data()
    {
        // "@" as a target stands for the absolute path of "in" itself, filled in below; every
        // other target is written into the link as it is.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("dangling") << "dangling.py" << "gone.py";
        QTest::newRow("loop") << "loop" << "loop";
        QTest::newRow("its own folder") << "self" << ".";
        QTest::newRow("the folder above") << "up" << "..";
        QTest::newRow("an absolute way back") << "back" << "@";
    }

    void everyLinkIsListedAndNoneLeadsBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        f.folder("in/dst");
        QVERIFY(QFile::link(target == "@" ? f.path("in") : target, f.path("in/" + name)));
        view->setDir(f.path("in") + "/");
        auto *link = static_cast<FilesTreeFile *>(item(name));
        QVERIFY(link);
        QVERIFY(!link->isFolder);
        QCOMPARE(view->currentFile(), f.path("in") + "/");
        view->setCurrentItem(link);
        // With the link current, currentFile names the link, not what it leads to.
        QCOMPARE(view->currentFile(), f.path("in/" + name));
        // Copied as the link it is.
        view->slotCopy();
        view->setDir(f.path("in/dst") + "/");
        view->setCurrentItem(item(".."));
        // With ".." current, the paste still lands in the listed folder dst.
        view->slotPaste();
        f.waitForJobs(view);
        char copied[4096];
        // readlink writes no terminating zero, so only length bytes are taken; the 4096-byte
        // buffer holds any target used here.
        const ssize_t length = ::readlink(QFile::encodeName(f.path("in/dst/" + name)).constData(), copied, sizeof copied);
        QVERIFY(length > 0);
        // The copy holds the same link text, so it is a link and not a copy of what the link led
        // to.
        QCOMPARE(QFile::decodeName(QByteArray(copied, int(length))), target == "@" ? f.path("in") : target);
        view->setDir(f.path("in") + "/");
        view->setCurrentItem(item(name));
        f.modal.boxAnswers = {QMessageBox::Yes};
        view->slotDelete();
        f.waitForJobs(view);
        QCOMPARE(f.modal.boxes.size(), 1);
        // isSymLink also sees dangling links and loops, which exists() would miss.
        QVERIFY(!QFileInfo(f.path("in/" + name)).isSymLink());
        QVERIFY(!item(name));
    }

    // A link pasted into the folder of the file it leads to is that file under another
    // name: nothing is asked and nothing replaced; one box names the file.
    void pastingALinkBesideTheFileItLeadsToKeepsTheFile()
    {
        // f.file returns the full path, which serves as the absolute link target.
        const QString file = f.file("B/f", "precious\n");
        f.folder("A");
        QVERIFY(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(f.path("A/f")).constData()) == 0);
        view->setDir(f.path("A") + "/");
        view->setCurrentItem(item("f"));
        view->slotCopy();
        view->setDir(f.path("B") + "/");
        view->setCurrentItem(item("f"));
        // Were the question asked, it would be answered "Replace".
        f.modal.boxAnswers = {0};
        view->slotPaste();
        f.waitForJobs(view);
        QVERIFY(!QFileInfo(file).isSymLink());
        QCOMPARE(f.contents(file), QByteArray("precious\n"));
        // The only box is the notice. Its HTML is turned into plain text before the sentence is
        // searched.
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().caption, QStringLiteral("Files"));
        QVERIFY(QTextDocumentFragment::fromHtml(f.modal.boxes.first().text)
                    .toPlainText()
                    .contains(QString("It and '%1' are the same file.").arg(file)));
        QVERIFY(item("f"));
    }

    void commandsWithoutACurrentItemDoNothing()
    {
        f.file("a.py");
        view->setDir(f.path() + "/");
        QApplication::clipboard()->setText(QStringLiteral("unchanged"));
        view->slotCopy();
        view->slotPaste();
        view->slotDelete();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
        QCOMPARE(f.modal.boxes.size(), 0);
        // Copy jobs are children of the view, so finding none means no job was started.
        QVERIFY(view->findChildren<ravo::FileCopyJob *>().isEmpty());
    }

    // The fixture's wait for a view's jobs fails the test while a job is left running,
    // rather than giving up quietly and letting later checks find the files unchanged.
    void theWaitForJobsFailsOnAJobLeftAlive()
    {
        // A job not started stays until it is deleted.
        auto *job = new ravo::FileCopyJob({f.file("a.py")}, f.folder("b"), view);
        // Continue lets the test go on past the expected failure; the second wait, after the job
        // is gone, must pass.
        QEXPECT_FAIL("", "the job is left alive on purpose", Continue);
        f.waitForJobs(view, 100);
        delete job;
        f.waitForJobs(view, 100);
    }
};

NB_TEST_MAIN(TestFilesListView)
#include "tst_fileslistview.moc"
