/*
 * Drives the properties command of the list and tree views, then checks what its dialog shows and
 * what an accepted or cancelled rename does on disk. Each test makes entries through the fixture,
 * points a view at them and picks the current item. It then calls properties(), which sets up a
 * handler for the next modal widget before it starts the command. The handler copies the dialog's
 * fields into a Shown value, types any new name and presses OK or Cancel. The test then checks
 * that copy, the message boxes the fixture recorded and the files.
 */
#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"

#include "project/fileslistview.h"
#include "project/filestreefile.h"
#include "project/filestreefolder.h"
#include "project/filestreeview.h"
#include "project/propertiesdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using ravo::FileManage;
using ravo::FilesListView;
using ravo::FilesTreeView;

// What the dialog showed.
struct Shown
{
    // Stays false when the next modal widget was not a PropertiesDialog, and every other field
    // then keeps its default.
    bool seen = false;
    QString caption;
    QString name;
    bool readOnly = false;
    QString location;
    QString size;
    QString modified;
    QStringList tabs;
    // Starts true, so a dialog that was never read fails a check for a hidden creation date
    // instead of passing it.
    bool createdVisible = true;
};

class TestFileProperties : public QObject
{
    Q_OBJECT
    FileViewFixture f;
    // Made anew in init and deleted in cleanup, so each test starts from a fresh list with no
    // current item.
    FilesListView *list = nullptr;

    // Top-level item of the list with that text; tests rely on a null result when no such item is
    // listed.
    QTreeWidgetItem *item(const QString &text) { return f.child(list, nullptr, text); }

    // Runs the properties command on `view`; the dialog gets `typed` typed into its
    // name field (nothing typed when null) and is then accepted or cancelled.
    Shown properties(FileManage *view, const QString &typed, bool accept)
    {
        Shown shown;
        // Set up before the command runs, because slotProperties opens the dialog modally and
        // returns only once the handler has pressed a button. Any other modal widget is closed so
        // the call cannot hang.
        NbTest::answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<PropertiesDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            shown.seen = true;
            shown.caption = dialog->windowTitle();
            shown.name = dialog->eName->text();
            shown.readOnly = dialog->eName->isReadOnly();
            shown.location = dialog->lLocation->text();
            shown.size = dialog->lSize->text();
            shown.modified = dialog->lModified->text();
            for (int i = 0; i < dialog->tabWidget2->count(); ++i)
                shown.tabs.append(dialog->tabWidget2->tabText(i));
            // isVisibleTo judges visibility relative to the dialog itself, so the answer does not
            // depend on whether the dialog is on screen. Either the date or its caption being
            // visible counts as shown.
            shown.createdVisible = dialog->lCreated->isVisibleTo(dialog) || dialog->labelCreated->isVisibleTo(dialog);
            // A null string leaves the field as it is. An empty one selects all and then sends
            // Backspace, because keyClicks with no text types nothing and would leave the old name
            // in place.
            if (!typed.isNull()) {
                dialog->eName->selectAll();
                QTest::keyClicks(dialog->eName, typed);
                if (typed.isEmpty())
                    QTest::keyClick(dialog->eName, Qt::Key_Backspace);
            }
            if (accept)
                dialog->buttonOk->click();
            else
                dialog->buttonCancel->click();
        });
        // Blocks in the dialog until the handler answers; the handler fills shown by reference in
        // the meantime.
        view->slotProperties();
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        // A format string that lacks a place for an argument is a fault.
        QTest::failOnWarning(QRegularExpression("QString::arg"));
        f.setUp();
        list = new FilesListView(nullptr);
    }

    void cleanup()
    {
        delete list;
        f.tearDown();
    }

    void aFileShowsItsPropertiesAndKeepsItsName()
    {
        f.file("a.py", "12345");
        list->setDir(f.path() + "/");
        list->setCurrentItem(item("a.py"));
        // A null name types nothing, so OK is pressed with the name untouched.
        const Shown shown = properties(list, QString(), true);
        QVERIFY(shown.seen);
        QCOMPARE(shown.caption, QStringLiteral("File properties..."));
        QCOMPARE(shown.name, QStringLiteral("a.py"));
        QVERIFY(shown.readOnly);
        QCOMPARE(shown.location, f.path() + "/");
        // The file holds the five bytes "12345", so the size reads "5 bytes".
        QCOMPARE(shown.size, QStringLiteral("5 bytes"));
        QCOMPARE(shown.modified, QFileInfo(f.path("a.py")).lastModified().toString(Qt::ISODate));
        // The pattern is anchored at both ends: seconds precision with no fraction and no zone
        // suffix.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(shown.modified).hasMatch());
        QCOMPARE(shown.tabs, QStringList({"&General"}));
        // A file's properties have a single tab and no creation date.
        QVERIFY(!shown.createdVisible);
        QVERIFY(QFileInfo::exists(f.path("a.py")));
    }

    // Each row gives what is typed (null types nothing), OK or Cancel, the folder that must hold
    // a.py afterwards, how many message boxes appear and a fragment of the first box's text. The
    // box text is markup, so the words in each fragment are joined by &nbsp;. A name holding "/"
    // is refused, as are "." and "..", an empty name and the name of the existing folder "other".
    void aFolderIsRenamedOnlyWhenAskedFor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("says");
        QTest::newRow("ok") << "renamed" << true << "renamed" << 0 << "";
        QTest::newRow("cancel") << "renamed" << false << "old" << 0 << "";
        QTest::newRow("untouched") << QString() << true << "old" << 0 << "";
        QTest::newRow("a path") << "../away" << true << "old" << 1 << "without&nbsp;\"/\"";
        QTest::newRow("absolute") << "/tmp/away" << true << "old" << 1 << "without&nbsp;\"/\"";
        QTest::newRow("dot dot") << ".." << true << "old" << 1 << "the&nbsp;folder&nbsp;above";
        QTest::newRow("dot") << "." << true << "old" << 1 << "the&nbsp;folder&nbsp;above";
        QTest::newRow("empty") << "" << true << "old" << 1 << "name&nbsp;is&nbsp;empty";
        QTest::newRow("existing") << "other" << true << "old" << 1 << "exists&nbsp;already";
    }

    void aFolderIsRenamedOnlyWhenAskedFor()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, result);
        QFETCH(int, boxes);
        QFETCH(QString, says);
        f.file("old/a.py");
        f.file("other/b.py");
        list->setDir(f.path() + "/");
        list->setCurrentItem(item("old"));
        const Shown shown = properties(list, typed, accept);
        QCOMPARE(shown.caption, QStringLiteral("Folder properties..."));
        QVERIFY(!shown.readOnly);
        // Only a refused rename raises a box; OK with a valid name, Cancel and an untouched name
        // raise none.
        QCOMPARE(f.modal.boxes.size(), boxes);
        if (boxes)
            QVERIFY2(f.modal.boxes.first().text.contains(says), qPrintable(f.modal.boxes.first().text));
        // a.py is found under the new name only on the "ok" row; every other row leaves it under
        // "old".
        QVERIFY(QFileInfo::exists(f.path(result + "/a.py")));
        QVERIFY(QFileInfo::exists(f.path("other/b.py")));
        // The view was read again either way.
        QVERIFY(item(result));
    }

    // A name as long as a folder takes wraps in the refusal, which stays whole.
    void theRefusalWrapsALongName()
    {
        // The name is 255 characters long. Making a folder with that name first forces the refusal
        // for a name that already exists.
        const QString name = QString(255, 'n');
        f.file("old/a.py");
        f.folder(name);
        list->setDir(f.path() + "/");
        list->setCurrentItem(item("old"));
        properties(list, name, true);
        QCOMPARE(f.modal.boxes.size(), 1);
        const QString text = f.modal.boxes.first().text;
        // The full sentence compared below proves that the long name was kept whole, not cut, in
        // what the box shows.
        QVERIFY(f.fitsInABox(text));
        QCOMPARE(f.shownText(text),
                 "Can't rename '" + f.path("old") + "' to '" + name + "': that name exists already.");
    }

    // What is neither a file nor a folder shows what it is, with a name that cannot be
    // edited: a change there would be dropped.
    void specialEntriesShowWhatTheyAre_data()
    {
        // made picks how "entry" is created below. size is the text the dialog's size field must
        // show: for a link, its target followed by the kind of entry or the system's error text
        // for it.
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("size");
        QTest::newRow("FIFO") << "fifo" << "named pipe";
        QTest::newRow("socket") << "socket" << "socket";
        QTest::newRow("device") << "/dev/null" << "link to '/dev/null': character device";
        QTest::newRow("link to a FIFO") << "to fifo" << "link to 'target': named pipe";
        QTest::newRow("dangling link") << "gone.py" << "link to 'gone.py': No such file or directory";
        QTest::newRow("link loop") << "entry" << "link to 'entry': Too many levels of symbolic links";
    }

    void specialEntriesShowWhatTheyAre()
    {
        QFETCH(QString, made);
        QFETCH(QString, size);
        // The POSIX calls below take the path as local 8-bit bytes.
        const QByteArray entry = QFile::encodeName(f.path("entry"));
        // Removes any leftover "entry", because mkfifo, bind and link all fail when the path
        // exists.
        QFile::remove(f.path("entry"));
        if (made == "fifo") {
            QCOMPARE(::mkfifo(entry.constData(), 0644), 0);
        } else if (made == "socket") {
            // Binding a Unix socket to a path creates a socket entry there, and the entry stays
            // after the descriptor is closed. qstrncpy cuts a path longer than sun_path to fit and
            // always ends it with a zero.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, entry.constData(), sizeof address.sun_path);
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
        } else if (made == "to fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(f.path("target")).constData(), 0644), 0);
            // The link text "target" is relative, so it resolves beside "entry" to the FIFO just
            // made.
            QVERIFY(QFile::link("target", f.path("entry")));
        } else {
            // The remaining rows link "entry" to made as written: an absolute device path, a
            // missing "gone.py", or "entry" itself, which makes a loop.
            QVERIFY(QFile::link(made, f.path("entry")));
        }
        list->setDir(f.path() + "/");
        QVERIFY(item("entry"));
        list->setCurrentItem(item("entry"));
        QVERIFY(!static_cast<ravo::FilesTreeFile *>(item("entry"))->isFolder);
        // The name field is read-only, so the typed "renamed" never reaches it and OK renames
        // nothing.
        const Shown shown = properties(list, QStringLiteral("renamed"), true);
        QCOMPARE(shown.caption, QStringLiteral("File properties..."));
        QVERIFY(shown.readOnly);
        QCOMPARE(shown.name, QStringLiteral("entry"));
        QCOMPARE(shown.size, size);
        QVERIFY(!shown.modified.isEmpty());
        QCOMPARE(f.modal.boxes.size(), 0);
        // exists() follows the link and is false on the dangling and looping rows, so isSymLink
        // covers those.
        QVERIFY(QFileInfo(f.path("entry")).exists() || QFileInfo(f.path("entry")).isSymLink());
    }

    void theTreeShowsARenamedFolder()
    {
        f.file("old/a.py");
        FilesTreeView tree(f.path() + "/", QStringList(), nullptr);
        tree.setCurrentItem(f.child(&tree, tree.homeItem(), "old"));
        // The tree was read when it was built; after the rename, home lists the folder only under
        // its new name.
        properties(&tree, QStringLiteral("new"), true);
        QVERIFY(QFileInfo::exists(f.path("new/a.py")));
        QCOMPARE(f.texts(&tree, tree.homeItem()), QStringList({"new"}));
    }

    void theParentEntryOpensNoDialog()
    {
        list->setDir(f.path() + "/");
        // ".." names no entry whose properties could be shown.
        list->setCurrentItem(item(".."));
        const Shown shown = properties(list, QString(), true);
        QVERIFY(!shown.seen);
        // The pending answer meets the next modal widget; close one to end it.
        QDialog other;
        // The handler finds no PropertiesDialog and closes this dialog, so exec returns and no
        // handler is left waiting for the next test.
        other.exec();
    }

    void aTopLevelFolderShowsNoName()
    {
        FilesTreeView tree(f.path() + "/", QStringList(), nullptr);
        // The home item is a top-level folder item with no name of its own to edit.
        tree.setCurrentItem(tree.homeItem());
        const Shown shown = properties(&tree, QStringLiteral("x"), true);
        QCOMPARE(shown.caption, QStringLiteral("Folder properties..."));
        QCOMPARE(shown.name, QString());
        QCOMPARE(shown.location, f.path() + "/");
        // Nothing to rename: said so, and nothing changed.
        QCOMPARE(f.modal.boxes.size(), 1);
        QVERIFY(!QFileInfo::exists(f.path("x")));
    }
};

NB_TEST_MAIN(TestFileProperties)
#include "tst_fileproperties.moc"
