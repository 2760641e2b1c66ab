/*
 * Exercises the tree view of files: its top-level items (home, root and bookmarks), folders read
 * on first opening, and link loops. It also covers menus and copy, paste, delete and drag and drop
 * between folders. makeView builds and shows a view on the fixture's folder for each test. Items
 * are looked up by parent and text with item(), and often looked up again after an action because
 * a reload replaces them. Jobs started by paste, delete and drops are awaited with waitForJobs.
 * Message box answers are queued in boxAnswers before the action that asks.
 */
#include "tests/common/ordinaryuser.h"
#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"

#include "project/filestreefile.h"
#include "project/filestreefolder.h"
#include "project/filestreeview.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QUrl>

#include <unistd.h>

using ravo::FilesTreeFolder;
using ravo::FilesTreeView;

class TestFilesTreeView : public QObject
{
    Q_OBJECT
    FileViewFixture f;
    // Null until makeView runs; cleanup deletes it and sets it back to null.
    FilesTreeView *view = nullptr;

    // Child of parent with that text, or a top-level item when parent is null; null when no such
    // item is shown.
    QTreeWidgetItem *item(QTreeWidgetItem *parent, const QString &text) { return f.child(view, parent, text); }
    QTreeWidgetItem *home() { return view->homeItem(); }

    void makeView(const QStringList &bookmarks = QStringList())
    {
        // The home folder is given with a trailing slash; the bookmarks become extra top-level
        // items after home and root.
        view = new FilesTreeView(f.path() + "/", bookmarks, nullptr);
        view->resize(400, 600);
        view->show();
        // The click-free events and drags below are aimed at item rectangles, which need a shown,
        // exposed window that has been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }

    // Viewport coordinates of the item's centre, where the drag events are aimed.
    QPoint at(QTreeWidgetItem *target) { return view->visualItemRect(target).center(); }

    bool drop(const QList<QUrl> &urls, QTreeWidgetItem *target, Qt::DropAction action)
    {
        return f.drop(view, urls, target, action);
    }

private Q_SLOTS:
    void init() { f.setUp(); }

    void cleanup()
    {
        delete view;
        view = nullptr;
        f.tearDown();
    }

    void startsWithHomeOpenAndRootClosed()
    {
        f.folder("zeta");
        f.folder("alpha");
        f.folder(".config2");
        for (const char *name : {"z.py", "p.pro", "x.txt", "Y.PY", "m.ui", ".h.py", "c"})
            f.file(QString::fromLatin1(name));
        f.file("alpha/inner.py");
        makeView({f.path("alpha"), f.path("zeta")});
        // Top level: home, root, then the bookmarks in the order given, each shown by its folder
        // name.
        QCOMPARE(f.texts(view), QStringList({"Home Directory", "Root Directory", "alpha", "zeta"}));
        QVERIFY(home()->isExpanded());
        QVERIFY(!view->rootItem()->isExpanded());
        // Root is listed closed and stays unread until it is opened.
        QCOMPARE(view->rootItem()->childCount(), 0);
        // Hidden entries are left out; folders come first by name, then files in the same order
        // the list view uses.
        QCOMPARE(f.texts(view, home()), QStringList({"alpha", "zeta", "p.pro", "m.ui", "Y.PY", "z.py", "c", "x.txt"}));
        QCOMPARE(home()->type(), 2002);
        // The home item's path ends in a slash; the paths of entries below it do not.
        QCOMPARE(view->pathOf(home()), f.path() + "/");
        QCOMPARE(view->pathOf(item(home(), "alpha")), f.path("alpha"));
        QCOMPARE(view->pathOf(item(home(), "z.py")), f.path("z.py"));
    }

    void foldersAreReadWhenOpened()
    {
        f.file("sub/deeper/a.py");
        f.file("sub/b.py");
        makeView();
        QTreeWidgetItem *sub = item(home(), "sub");
        QCOMPARE(sub->childCount(), 0);
        // A folder that has not been read shows an expander anyway, so it can be opened.
        QCOMPARE(sub->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // The user's expansion, through the view's own signal.
        view->expandItem(sub);
        QCOMPARE(f.texts(view, sub), QStringList({"deeper", "b.py"}));
        // Reading goes one level deep: "deeper" stays unread until it is opened itself.
        QCOMPARE(item(sub, "deeper")->childCount(), 0);
        // fullPath of a folder item ends with a slash, unlike pathOf for a folder inside home.
        QCOMPARE(static_cast<FilesTreeFolder *>(item(sub, "deeper"))->fullPath(), f.path("sub/deeper/"));
        // Read once: a new file shows only after a reload.
        f.file("sub/c.py");
        view->collapseItem(sub);
        view->expandItem(sub);
        QCOMPARE(f.texts(view, sub), QStringList({"deeper", "b.py"}));
        view->setCurrentItem(item(sub, "b.py"));
        // Reload while a file inside sub is current: sub is read again and comes back open.
        view->slotReload();
        // The old item is gone after the reload, so sub is looked up again.
        QTreeWidgetItem *reread = item(home(), "sub");
        QVERIFY(reread->isExpanded());
        QCOMPARE(f.texts(view, reread), QStringList({"deeper", "b.py", "c.py"}));
    }

    void aLinkLoopDoesNotUnfold()
    {
        f.file("sub/a.py");
        // "again" leads to sub itself and "up" to the home folder; both are folders on the path
        // from home.
        QVERIFY(QFile::link(f.path("sub"), f.path("sub/again")));
        QVERIFY(QFile::link(f.path(), f.path("sub/up")));
        makeView();
        QTreeWidgetItem *sub = item(home(), "sub");
        view->expandItem(sub);
        // Links back to a folder on the path are listed as files: nothing to open.
        for (const char *name : {"again", "up"}) {
            QTreeWidgetItem *loop = item(sub, QString::fromLatin1(name));
            QVERIFY(loop);
            QCOMPARE(loop->type(), int(ravo::FilesTreeFile::Type));
            QCOMPARE(view->pathOf(loop), f.path("sub/") + name);
        }
        // The key that unfolds a whole branch is not taken: it could walk the file system.
        view->setCurrentItem(sub);
        // Asterisk would expand every child of the current item; here "again" stays without
        // children.
        QTest::keyClick(view, Qt::Key_Asterisk);
        QCOMPARE(item(sub, "again")->childCount(), 0);
    }

    void aFolderThatIsGoneOrUnreadableDoesNotOpen()
    {
        f.folder("gone");
        f.file("locked/a.py");
        makeView();
        // The folder is removed after the view listed it, so opening it finds nothing.
        QDir(f.path("gone")).removeRecursively();
        QTreeWidgetItem *gone = item(home(), "gone");
        view->expandItem(gone);
        QVERIFY(!gone->isExpanded());
        QCOMPARE(gone->childCount(), 0);
        // No permission bits at all.
        QFile::setPermissions(f.path("locked"), QFileDevice::Permissions());
        QTreeWidgetItem *locked = item(home(), "locked");
        bool readable = true;
        {
            // readable is taken in the same scope as the expansion, so it tells whether this run
            // could read the folder. When it could, the checks would prove nothing and the test is
            // skipped.
            OrdinaryUser user(f.path("locked"));
            readable = QFileInfo(f.path("locked")).isReadable();
            view->expandItem(locked);
        }
        // Permissions come back before any skip or check, so the folder can be removed afterwards.
        QFile::setPermissions(f.path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (readable)
            QSKIP("permissions do not keep this user out");
        QVERIFY(!locked->isExpanded());
        QCOMPARE(locked->childCount(), 0);
        // After a failed read the expander is taken away.
        QCOMPARE(locked->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    }

    void bookmarks()
    {
        f.file("sub/a.py");
        makeView();
        QTreeWidgetItem *sub = item(home(), "sub");
        // menuFor hands back one shared menu and adjusts its first action to the item: home and
        // root can neither be added nor removed.
        QMenu *menu = view->menuFor(home());
        QAction *entry = menu->actions().first();
        QCOMPARE(entry->text(), QStringLiteral("Remove from bookmarks"));
        QVERIFY(!entry->isEnabled());
        view->menuFor(view->rootItem());
        QVERIFY(!entry->isEnabled());
        // The same menu object, now offering to add the folder.
        QCOMPARE(view->menuFor(item(home(), "sub")), menu);
        QCOMPARE(entry->text(), QStringLiteral("Add to bookmarks"));
        QVERIFY(entry->isEnabled());
        view->setCurrentItem(sub);
        // The folder is added twice; the checks below find a single bookmark.
        entry->trigger();
        view->setCurrentItem(sub);
        entry->trigger();
        QCOMPARE(f.texts(view), QStringList({"Home Directory", "Root Directory", "sub"}));
        QCOMPARE(view->bookmarks(), QStringList({f.path("sub")}));
        QTreeWidgetItem *mark = item(nullptr, "sub");
        // A bookmark's path ends in a slash.
        QCOMPARE(view->pathOf(mark), f.path("sub/"));
        view->menuFor(mark);
        QCOMPARE(entry->text(), QStringLiteral("Remove from bookmarks"));
        QVERIFY(entry->isEnabled());
        view->setCurrentItem(mark);
        entry->trigger();
        QCOMPARE(f.texts(view), QStringList({"Home Directory", "Root Directory"}));
        QCOMPARE(view->bookmarks(), QStringList());
        // Home and root stay whatever is asked.
        view->setCurrentItem(home());
        // Asking to bookmark home leaves only the two fixed top-level items.
        view->slotAddToTop();
        QCOMPARE(view->topLevelItemCount(), 2);
    }

    void menusOfTheTree()
    {
        makeView();
        QStringList folder;
        for (QAction *action : view->folderMenu()->actions())
            folder.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(folder, QStringList({"Add to bookmarks", "&Copy", "&Paste", "&Delete", "-", "Properties", "-",
                                      "Reload", "List mode"}));
        QSignalSpy mode(view, &FilesTreeView::changeMode);
        // Here the mode switch is reached through the file menu's last action.
        view->fileMenu()->actions().last()->trigger();
        QCOMPARE(mode.count(), 1);
    }

    // current names the item made current, with an empty value meaning home. landed is where the
    // pasted a.py must appear, relative to home. A nested folder pastes into its parent, a file
    // into its own folder and a top-level folder into itself.
    void pasteGoesToTheFolderPartOfTheItem_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("landed");
        QTest::newRow("nested folder: the folder holding it") << "sub" << "a.py";
        QTest::newRow("file: its folder") << "sub/b.py" << "sub/a.py";
        QTest::newRow("top-level folder: itself") << "" << "a.py";
    }

    void pasteGoesToTheFolderPartOfTheItem()
    {
        QFETCH(QString, current);
        QFETCH(QString, landed);
        const QString source = f.file("outside/a.py", "A");
        f.file("sub/b.py");
        makeView();
        QTreeWidgetItem *sub = item(home(), "sub");
        view->expandItem(sub);
        view->setCurrentItem(current.isEmpty() ? home() : current == "sub" ? sub : item(sub, "b.py"));
        QApplication::clipboard()->setText(source);
        view->slotPaste();
        f.waitForJobs(view);
        QCOMPARE(f.contents(f.path(landed)), QByteArray("A"));
        // The tree shows the copy where it landed.
        QTreeWidgetItem *folder = landed.contains('/') ? item(home(), "sub") : home();
        QVERIFY(item(folder, "a.py"));
    }

    void clipboardEntriesAreSplitAtLineFeeds()
    {
        const QString one = f.file("outside/one.py", "1");
        const QString two = f.file("outside/two.py", "2");
        f.folder("in");
        makeView();
        view->setCurrentItem(item(home(), "in"));
        view->slotCopy();
        // A copied folder's path has no trailing slash.
        QCOMPARE(QApplication::clipboard()->text(), f.path("in"));
        // A file inside "in" makes "in" the destination.
        const QString marker = f.file("in/marker.txt");
        view->expandItem(item(home(), "in"));
        view->setCurrentItem(item(item(home(), "in"), "marker.txt"));
        // The clipboard holds a path, an empty line, a file URL and a closing line feed. The empty
        // pieces are skipped and the URL is taken as the local file it names.
        QApplication::clipboard()->setText(one + "\n\n" + QUrl::fromLocalFile(two).toString() + "\n");
        view->slotPaste();
        f.waitForJobs(view);
        QCOMPARE(f.contents(f.path("in/one.py")), QByteArray("1"));
        QCOMPARE(f.contents(f.path("in/two.py")), QByteArray("2"));
        QCOMPARE(f.modal.boxes.size(), 0);
        // A carriage return stays part of the first entry, which names no file.
        QFile::remove(f.path("in/one.py"));
        QFile::remove(f.path("in/two.py"));
        view->setCurrentItem(item(item(home(), "in"), "marker.txt"));
        // After the split at "\n", the first piece ends in "\r" and names no file. Only two.py is
        // copied, and one information box is shown.
        QApplication::clipboard()->setText(one + "\r\n" + two);
        view->slotPaste();
        f.waitForJobs(view);
        QVERIFY(!QFileInfo::exists(f.path("in/one.py")));
        QCOMPARE(f.contents(f.path("in/two.py")), QByteArray("2"));
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().kind, Utils::MessageBoxRequest::Information);
        // Pasting with marker current copies beside it and leaves it in place.
        QVERIFY(QFileInfo::exists(marker));
    }

    void pasteAsksBeforeOverwriting()
    {
        const QString source = f.file("outside/a.py", "new");
        f.file("a.py", "old");
        makeView();
        view->setCurrentItem(item(home(), "a.py"));
        QApplication::clipboard()->setText(source);
        // Answer 1 keeps the existing file; answer 0 below replaces it.
        f.modal.boxAnswers = {1};
        view->slotPaste();
        f.waitForJobs(view);
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.contents(f.path("a.py")), QByteArray("old"));
        f.modal.boxAnswers = {0};
        view->setCurrentItem(item(home(), "a.py"));
        view->slotPaste();
        f.waitForJobs(view);
        QCOMPARE(f.contents(f.path("a.py")), QByteArray("new"));
    }

    void deleteOnTheRootDoesNothing()
    {
        makeView();
        view->setCurrentItem(view->rootItem());
        f.modal.boxAnswers = {QMessageBox::Yes};
        view->slotDelete();
        QCOMPARE(f.modal.boxes.size(), 1);
        // Root's path is "/", which the question names; even with Yes, no job is started.
        QCOMPARE(f.modal.boxes.first().text, QStringLiteral("Do you really want to delete file \n / ?\n"));
        QVERIFY(view->findChildren<ravo::FileCopyJob *>().isEmpty());
    }

    void deletingAFolderShowsAtOnce()
    {
        f.folder("empty");
        makeView();
        view->setCurrentItem(item(home(), "empty"));
        f.modal.boxAnswers = {QMessageBox::Yes};
        view->slotDelete();
        f.waitForJobs(view);
        QVERIFY(!QFileInfo::exists(f.path("empty")));
        // The item is gone as soon as the delete job ends.
        QVERIFY(!item(home(), "empty"));
    }

    // sources are relative to home, or URLs when they hold ':'. target is the item path walked
    // from home, and present and absent are paths that must or must not exist afterwards. says is
    // part of the expected box text, empty when no box appears. Drops back where an entry already
    // is change nothing and say nothing. A link action does nothing, and a remote URL is ignored.
    void drops_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("says"); // the box, if one
        QTest::newRow("copy onto a folder") << QStringList{"a/f.py"} << "b" << int(Qt::CopyAction)
                                           << QStringList{"a/f.py", "b/f.py"} << QStringList{} << "";
        QTest::newRow("move onto a file") << QStringList{"a/f.py"} << "b/g.py" << int(Qt::MoveAction)
                                          << QStringList{"b/f.py"} << QStringList{"a/f.py"} << "";
        QTest::newRow("move a folder") << QStringList{"a"} << "b" << int(Qt::MoveAction)
                                       << QStringList{"b/a/f.py"} << QStringList{"a"} << "";
        QTest::newRow("onto its own folder") << QStringList{"a/f.py"} << "a" << int(Qt::MoveAction)
                                             << QStringList{"a/f.py"} << QStringList{} << "";
        QTest::newRow("onto a file of its folder") << QStringList{"b/g.py"} << "b/g.py" << int(Qt::CopyAction)
                                                   << QStringList{"b/g.py"} << QStringList{} << "";
        QTest::newRow("folder into itself") << QStringList{"b"} << "b" << int(Qt::MoveAction)
                                            << QStringList{"b/g.py"} << QStringList{"b/b"} << "";
        QTest::newRow("folder below itself") << QStringList{"b"} << "b/c" << int(Qt::MoveAction)
                                             << QStringList{"b/g.py", "b/c"} << QStringList{"b/c/b"}
                                             << "A folder cannot go into itself.";
        QTest::newRow("link") << QStringList{"a/f.py"} << "b" << int(Qt::LinkAction) << QStringList{"a/f.py"}
                              << QStringList{"b/f.py"} << "";
        QTest::newRow("not a local file") << QStringList{"http://example.org/f.py"} << "b" << int(Qt::CopyAction)
                                          << QStringList{} << QStringList{"b/f.py"} << "";
    }

    void drops()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, target);
        QFETCH(int, action);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QString, says);
        f.file("a/f.py", "F");
        f.file("b/g.py", "G");
        f.folder("b/c");
        makeView();
        for (const char *name : {"a", "b"})
            view->expandItem(item(home(), QString::fromLatin1(name)));
        view->expandItem(item(item(home(), "b"), "c"));
        QTreeWidgetItem *onto = home();
        // Walks the target from home one name at a time, so "b/g.py" finds g.py inside b.
        for (const QString &part : target.split('/'))
            onto = item(onto, part);
        QVERIFY(onto);
        QList<QUrl> urls;
        for (const QString &source : sources)
            urls.append(source.contains(':') ? QUrl(source) : QUrl::fromLocalFile(f.path(source)));
        drop(urls, onto, Qt::DropAction(action));
        for (const QString &path : present)
            QVERIFY2(QFileInfo::exists(f.path(path)), qPrintable(path));
        for (const QString &path : absent)
            QVERIFY2(!QFileInfo::exists(f.path(path)), qPrintable(path));
        // A folder dropped below itself is told of, as Paste tells of it; a drop back
        // where it started says nothing.
        QCOMPARE(f.modal.boxes.size(), says.isEmpty() ? 0 : 1);
        if (!says.isEmpty())
            QVERIFY2(f.modal.boxes.first().text.contains(says), qPrintable(f.modal.boxes.first().text));
        // The tree shows the disk: every shown folder lists what it holds.
        for (const char *name : {"a", "b"}) {
            QTreeWidgetItem *folder = item(home(), QString::fromLatin1(name));
            // A folder that was moved away is no longer listed and is skipped.
            if (!folder)
                continue;
            // Folders first, then files, each sorted by name; this matches the view here because
            // all the files are of one type.
            QStringList onDisk = QDir(f.path(QString::fromLatin1(name))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                + QDir(f.path(QString::fromLatin1(name))).entryList(QDir::Files, QDir::Name);
            if (folder->isExpanded())
                QCOMPARE(f.texts(view, folder), onDisk);
        }
    }

    // A link dropped (copied or moved) or pasted into the folder of the file it leads to
    // is that file under another name: nothing is asked, nothing replaced or removed,
    // and one box names the file.
    void aLinkNeverReplacesTheFileItLeadsTo_data()
    {
        // IgnoreAction marks the row that uses copy and paste instead of a drop.
        QTest::addColumn<int>("action");
        QTest::newRow("copied by a drop") << int(Qt::CopyAction);
        QTest::newRow("moved by a drop") << int(Qt::MoveAction);
        QTest::newRow("pasted") << int(Qt::IgnoreAction);
    }

    void aLinkNeverReplacesTheFileItLeadsTo()
    {
        QFETCH(int, action);
        const QString file = f.file("B/f", "precious\n");
        f.folder("A");
        // A relative link, resolved from A to B/f.
        QVERIFY(::symlink("../B/f", QFile::encodeName(f.path("A/f")).constData()) == 0);
        makeView();
        QTreeWidgetItem *b = item(home(), "B");
        view->expandItem(item(home(), "A"));
        view->expandItem(b);
        // Were the question asked, it would be answered "Replace".
        f.modal.boxAnswers = {0};
        if (action == Qt::IgnoreAction) {
            view->setCurrentItem(item(item(home(), "A"), "f"));
            view->slotCopy();
            view->setCurrentItem(item(b, "f"));
            view->slotPaste();
            f.waitForJobs(view);
        } else {
            drop({QUrl::fromLocalFile(f.path("A/f"))}, b, Qt::DropAction(action));
        }
        QVERIFY(!QFileInfo(file).isSymLink());
        QCOMPARE(f.contents(file), QByteArray("precious\n"));
        // The link in A still leads to the file, so a moving drop did not remove it.
        QCOMPARE(QFileInfo(f.path("A/f")).symLinkTarget(), file);
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().kind, Utils::MessageBoxRequest::Information);
        QVERIFY(QTextDocumentFragment::fromHtml(f.modal.boxes.first().text)
                    .toPlainText()
                    .contains(QString("It and '%1' are the same file.").arg(file)));
        // B lists f once, with no second entry beside it.
        QCOMPARE(f.texts(view, item(home(), "B")), QStringList{"f"});
    }

    void hoveringADragOpensAFolder()
    {
        f.file("a/f.py");
        f.file("b/g.py");
        makeView();
        QTreeWidgetItem *b = item(home(), "b");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(f.path("a/f.py"))});
        QDragEnterEvent enter(at(item(home(), "a")), Qt::CopyAction, &data, Qt::LeftButton, {});
        // Events sent straight to the viewport stand in for a real drag; each one must be accepted
        // for the drag to go on.
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at(b), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(view->currentItem(), b);
        // The folder opens only after the drag has rested on b, so the check waits up to five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(b->isExpanded(), 5000);
        QCOMPARE(f.texts(view, b), QStringList({"g.py"}));
        QDragLeaveEvent leave;
        // Leaving ends the drag.
        QCoreApplication::sendEvent(view->viewport(), &leave);
    }

    void aDragOutlivesTheItemsItNamed()
    {
        f.file("a/f.py");
        makeView();
        QTreeWidgetItem *a = item(home(), "a");
        view->expandItem(a);
        view->setCurrentItem(item(a, "f.py"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(f.path("a/f.py"))});
        // The drag starts over f.py, which the reload below replaces.
        QDragEnterEvent enter(at(item(a, "f.py")), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &enter);
        // The folder is read anew while the drag is over it: its old items go.
        view->slotReload();
        QDragLeaveEvent leave;
        // Leaving after the reload must not touch the removed items, and the new listing still
        // holds f.py.
        QCoreApplication::sendEvent(view->viewport(), &leave);
        QVERIFY(item(item(home(), "a"), "f.py"));
    }

    void openingFromTheTree()
    {
        f.file("pic.PNG");
        f.folder("sub");
        makeView();
        QSignalSpy image(view, &FilesTreeView::openImage);
        QSignalSpy preview(view, &FilesTreeView::activatePreview);
        view->setCurrentItem(item(home(), "pic.PNG"));
        // Making an image current emits openImage at once, before any selection.
        QCOMPARE(image.count(), 1);
        view->slotSelectFile(item(home(), "pic.PNG"));
        // Selecting the image emits activatePreview.
        QCOMPARE(preview.count(), 1);
        QCOMPARE(image.last().first().toString(), f.path("pic.PNG"));
        // Folders and top-level items open nothing.
        view->setCurrentItem(item(home(), "sub"));
        view->slotSelectFile(item(home(), "sub"));
        view->slotSelectFile(home());
        QCOMPARE(image.count(), 2);
    }
};

NB_TEST_MAIN(TestFilesTreeView)
#include "tst_filestreeview.moc"
