// Names whose bytes are no UTF-8 do not come back the same through the toolkit's
// decoding: a path made from the shown name names another file, or none. Both file
// views show each of them apart, and every command on one is refused in a box; no file
// is touched. Beside them stands a file really named with U+FFFD, which shows like the
// first and must be the only one a command on it reaches.

#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"

#include "project/fileslistpanel.h"
#include "project/fileslistview.h"
#include "project/filestreefolder.h"
#include "project/filestreeview.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>

#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using ravo::FileManage;
using ravo::FilesListView;
using ravo::FilesTreeView;

namespace {

// The entries below `root` by the bytes of their names, each with its contents.
QMap<QByteArray, QByteArray> snapshot(const QByteArray &root)
{
    // Read by the system's calls: the toolkit's walk gives decoded names.
    QMap<QByteArray, QByteArray> found;
    QList<QByteArray> folders = {root};
    while (!folders.isEmpty()) {
        const QByteArray folder = folders.takeFirst();
        DIR *dir = ::opendir(folder.constData());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray path = folder + '/' + name;
            const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
            QByteArray contents = "<folder>";
            if (entry->d_type == DT_DIR) {
                folders.append(path);
            } else if (fd >= 0) {
                char buffer[256];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                contents = QByteArray(buffer, int(qMax<ssize_t>(n, 0)));
            }
            if (fd >= 0)
                ::close(fd);
            found.insert(path.mid(root.size()), contents);
        }
        ::closedir(dir);
    }
    return found;
}

// Removes what `snapshot` would read and `root`: the toolkit's removal leaves names it
// cannot decode.
void removeAll(const QByteArray &root)
{
    ::nftw(root.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

} // namespace

class TestOddNames : public QObject
{
    Q_OBJECT
    FileViewFixture f;
    QByteArray root;

    void make(const QByteArray &relative, const QByteArray &contents)
    {
        const QByteArray path = root + '/' + relative;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, contents.constData(), size_t(contents.size())), ssize_t(contents.size()));
        ::close(fd);
    }

    // The item of `view` shown as `shown` below `parent` (the top when null).
    QTreeWidgetItem *item(QTreeWidget *view, QTreeWidgetItem *parent, const QString &shown)
    {
        return f.child(view, parent, shown);
    }

private Q_SLOTS:
    void init()
    {
        f.setUp();
        root = QFile::encodeName(f.path());
        make("bad\xff.py", "ff");
        make("bad\xef\xbf\xbd.py", "replacement");
        make("two\xfd.txt", "fd");
        make("two\xfe.txt", "fe");
        QCOMPARE(::mkdir((root + "/dir\xff" "bad").constData(), 0755), 0);
        make("dir\xff" "bad/inner.py", "inner");
        QCOMPARE(::mkdir((root + "/dst").constData(), 0755), 0);
        make("src.py", "src");
    }

    void cleanup()
    {
        removeAll(root);
        f.tearDown();
    }

    void eachNameShowsApart()
    {
        const QStringList expected = {"dir\\xFFbad", "dst", "bad\\xFF.py", "bad\uFFFD.py", "src.py", "two\\xFD.txt",
                                      "two\\xFE.txt"};
        FilesListView list(nullptr);
        list.setDir(f.path() + "/");
        QStringList listed = f.texts(&list);
        QCOMPARE(listed.takeFirst(), QString(".."));
        QStringList sorted = expected;
        sorted.sort();
        listed.sort();
        QCOMPARE(listed, sorted);
        FilesTreeView tree(f.path() + "/", QStringList(), nullptr);
        QStringList shown = f.texts(&tree, tree.homeItem());
        shown.sort();
        QCOMPARE(shown, sorted);
        // The odd ones say why nothing can be done with them.
        for (const char *odd : {"dir\\xFFbad", "bad\\xFF.py", "two\\xFD.txt", "two\\xFE.txt"})
            QVERIFY(!item(&list, nullptr, QString::fromUtf8(odd))->toolTip(0).isEmpty());
        QVERIFY(item(&list, nullptr, "bad\uFFFD.py")->toolTip(0).isEmpty());
    }

    void noCommandTouchesAnotherFile_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("command");
        for (const char *view : {"list", "tree"}) {
            for (const char *shown : {"bad\\xFF.py", "two\\xFD.txt", "two\\xFE.txt", "dir\\xFFbad"}) {
                const bool folder = QByteArray(shown).startsWith("dir");
                QStringList commands = {"copy", "paste", "delete", "properties", folder ? "enter" : "open"};
                if (QByteArray(view) == "tree")
                    commands.append(folder ? "drop onto" : "drag");
                for (const QString &command : commands)
                    QTest::addRow("%s, %s, %s", view, shown, qPrintable(command)) << view << shown << command;
            }
        }
    }

    void noCommandTouchesAnotherFile()
    {
        QFETCH(QString, view);
        QFETCH(QString, shown);
        QFETCH(QString, command);
        const QMap<QByteArray, QByteArray> before = snapshot(root);
        std::unique_ptr<FileManage> manage;
        QTreeWidgetItem *target = nullptr;
        FilesListView *list = nullptr;
        FilesTreeView *tree = nullptr;
        if (view == "list") {
            list = new FilesListView(nullptr);
            manage.reset(list);
            list->setDir(f.path() + "/");
            target = item(list, nullptr, shown);
        } else {
            tree = new FilesTreeView(f.path() + "/", QStringList(), nullptr);
            manage.reset(tree);
            tree->resize(400, 600);
            tree->show();
            QVERIFY(QTest::qWaitForWindowExposed(tree));
            target = item(tree, tree->homeItem(), shown);
        }
        QVERIFY(target);
        manage->setCurrentItem(target);
        QApplication::clipboard()->setText(f.path("src.py"));
        f.modal.boxAnswers = {QMessageBox::Yes};
        bool dialogSeen = false;
        if (command == "copy") {
            manage->slotCopy();
            QCOMPARE(QApplication::clipboard()->text(), f.path("src.py"));
        } else if (command == "paste") {
            manage->slotPaste();
        } else if (command == "delete") {
            manage->slotDelete();
        } else if (command == "properties") {
            NbTest::answerNextModal([&dialogSeen](QWidget *modal) {
                dialogSeen = true;
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            });
            manage->slotProperties();
            if (!dialogSeen) {
                // The pending answer meets the next modal widget; close one to end it.
                QDialog other;
                other.exec();
                dialogSeen = false;
            }
        } else if (command == "open") {
            manage->slotOpen();
        } else if (command == "enter") {
            if (list) {
                list->slotClicked(target);
                QCoreApplication::processEvents();
                QCOMPARE(list->dir(), f.path() + "/");
            } else {
                tree->expandItem(target);
                QCOMPARE(target->childCount(), 0);
            }
        } else if (command == "drop onto") {
            f.drop(tree, {QUrl::fromLocalFile(f.path("src.py"))}, target, Qt::CopyAction);
        } else if (command == "drag") {
            const QPoint at = tree->visualItemRect(target).center();
            QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
            QMouseEvent move(QEvent::MouseMove, at + QPoint(40, 40), tree->viewport()->mapToGlobal(at + QPoint(40, 40)),
                             Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree->viewport(), &move);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        }
        f.waitForJobs(manage.get());
        QVERIFY(!dialogSeen);
        QCOMPARE(snapshot(root), before);
        QCOMPARE(f.modal.boxes.size(), 1);
        QVERIFY2(f.modal.boxes.first().text.contains("Can't&nbsp;use&nbsp;<b>'" + shown.toHtmlEscaped() + "'</b>"),
                 qPrintable(f.modal.boxes.first().text));
    }

    // A folder the system cannot be given by its path, a link to a folder whose name is
    // no UTF-8 or the look-alike of one, is not listed empty: a box says why, once, and
    // the list stays where it was.
    void aFolderThatCannotBeUsedSaysWhy_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("folder");
        // The box's text, the folder of the files written as %1.
        QTest::addColumn<QString>("box");
        const QString odd = "Can't&nbsp;use&nbsp;<b>'%1/dir\\xFFbad'</b>:<br>its&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8,"
                            "&nbsp;so&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;another&nbsp;name.<br>Rename"
                            "&nbsp;it&nbsp;with&nbsp;another&nbsp;program.";
        const QString lookAlike = "Can't&nbsp;use&nbsp;<b>'%1/dir\uFFFDbad'</b>:<br><b>'%1/dir\\xFFbad'</b>&nbsp;beside"
                                  "&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;it,&nbsp;as&nbsp;that&nbsp;name"
                                  "&nbsp;is&nbsp;not&nbsp;UTF-8.<br>Rename&nbsp;that&nbsp;one&nbsp;with&nbsp;another"
                                  "&nbsp;program.";
        for (const char *way : {"path field", "list, a click", "tree, opened"}) {
            QTest::addRow("%s, a link", way) << way << "dirlink" << odd;
            QTest::addRow("%s, the look-alike", way) << way << "dir\uFFFDbad" << lookAlike;
        }
    }

    void aFolderThatCannotBeUsedSaysWhy()
    {
        QFETCH(QString, way);
        QFETCH(QString, folder);
        QFETCH(QString, box);
        QCOMPARE(::symlink("dir\xff" "bad", (root + "/dirlink").constData()), 0);
        QCOMPARE(::mkdir((root + "/dir\xef\xbf\xbd" "bad").constData(), 0755), 0);
        const QString home = f.path() + "/";
        const auto saidOnce = [&] {
            QCOMPARE(f.modal.boxes.size(), 1);
            QCOMPARE(f.modal.boxes.first().text, box.arg(f.path()));
        };
        if (way == "tree, opened") {
            FilesTreeView tree(home, QStringList(), nullptr);
            QTreeWidgetItem *target = item(&tree, tree.homeItem(), folder);
            QVERIFY(target);
            tree.expandItem(target);
            saidOnce();
            QVERIFY(!target->isExpanded());
            QCOMPARE(target->childCount(), 0);
            return;
        }
        FilesListPanel panel(nullptr);
        FilesListView *list = panel.filesListView;
        panel.addArgs(home, QStringList());
        const QStringList listed = f.texts(list);
        QVERIFY(listed.contains(".."));
        if (way == "path field") {
            panel.dirLine->setText(f.path(folder));
            saidOnce();
            // Typing on in the same folder says nothing more; Return asks again.
            QTest::keyClick(panel.dirLine, '/');
            saidOnce();
            QTest::keyClick(panel.dirLine, Qt::Key_Return);
            QCOMPARE(f.modal.boxes.size(), 2);
        } else {
            list->slotClicked(item(list, nullptr, folder));
            QCoreApplication::processEvents();
            saidOnce();
        }
        QCOMPARE(list->dir(), home);
        QCOMPARE(f.texts(list), listed);
    }

    // Names dropped or pasted as URLs that hold such bytes: refused, and the file whose
    // name the decoding gives (the U+FFFD one) is not taken in their place.
    void aUrlOfSuchANameIsRefused_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("list, paste") << "list";
        QTest::newRow("tree, paste") << "tree";
        QTest::newRow("tree, drop") << "drop";
    }

    void aUrlOfSuchANameIsRefused()
    {
        QFETCH(QString, view);
        const QMap<QByteArray, QByteArray> before = snapshot(root);
        const QUrl url = QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(f.path(), "/") + "/bad%FF.py");
        if (view == "list") {
            FilesListView list(nullptr);
            list.setDir(f.path("dst") + "/");
            list.setCurrentItem(item(&list, nullptr, ".."));
            auto *data = new QMimeData;
            data->setUrls({url});
            QApplication::clipboard()->setMimeData(data);
            list.slotPaste();
            f.waitForJobs(&list);
        } else {
            FilesTreeView tree(f.path() + "/", QStringList(), nullptr);
            tree.resize(400, 600);
            tree.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tree));
            QTreeWidgetItem *dst = item(&tree, tree.homeItem(), "dst");
            tree.setCurrentItem(dst);
            if (view == "drop") {
                f.drop(&tree, {url}, dst, Qt::CopyAction);
            } else {
                tree.expandItem(dst);
                tree.setCurrentItem(dst);
                auto *data = new QMimeData;
                data->setUrls({url});
                QApplication::clipboard()->setMimeData(data);
                // Pasted into the folder holding the current item: the top folder.
                tree.slotPaste();
            }
            f.waitForJobs(&tree);
        }
        QCOMPARE(snapshot(root), before);
        QCOMPARE(f.modal.boxes.size(), 1);
        QVERIFY2(f.modal.boxes.first().text.contains("bad\\xFF.py"), qPrintable(f.modal.boxes.first().text));
    }

    // Delete, answered Yes, on every row in turn: each removes the entry it shows, or is
    // refused; none reaches for a path that is not there, or for another entry. The file
    // really named with U+FFFD stays too while the name it looks like is beside it: its
    // path may stand for either.
    void deleteOnEveryRow()
    {
        FilesListView list(nullptr);
        list.setDir(f.path() + "/");
        QStringList rows = f.texts(&list);
        rows.removeAll("..");
        QCOMPARE(rows.size(), 7);
        for (const QString &row : std::as_const(rows)) {
            QTreeWidgetItem *target = item(&list, nullptr, row);
            QVERIFY2(target, qPrintable(row));
            list.setCurrentItem(target);
            f.modal.boxAnswers = {QMessageBox::Yes};
            list.slotDelete();
            f.waitForJobs(&list);
        }
        for (const Utils::MessageBoxRequest &box : std::as_const(f.modal.boxes))
            QVERIFY2(!box.text.contains("It does not exist"), qPrintable(box.text));
        const QByteArrayList kept = {"/bad\xef\xbf\xbd.py", "/bad\xff.py", "/dir\xff" "bad", "/dir\xff" "bad/inner.py", "/two\xfd.txt",
                                     "/two\xfe.txt"};
        QCOMPARE(snapshot(root).keys(), kept);
    }
};

NB_TEST_MAIN(TestOddNames)
#include "tst_oddnames.moc"
