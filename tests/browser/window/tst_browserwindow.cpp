/*
 * Tests the browser's main window through QtTest slots, each building a window with the fixture's
 * makeShell and reading what it wrote back through stored(). init empties the store before every
 * test, so each one begins as a first start, and resets the message box handler. Several tests
 * destroy the window at the end of an inner block, because its settings are written when it is
 * destroyed, and only then check the store. A second writer is imitated by opening another store
 * with Settings::openStore while the window is still alive. Tests that narrow PATH rely on
 * initTestCase having saved it and on cleanup putting it back.
 */
#include "browserfixture.h"
#include "base/installpaths.h"
#include "browser/browseraction.h"
#include "tests/common/testmain.h"
#include "tests/common/unresolvedrows.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace BrowserTest;

namespace {
// The stored width of a first start, kept to the screen.
int defaultWidth()
{
    // Takes the width of the whole virtual desktop, not only the primary screen: on a 1280 wide
    // desktop this gives 900, on an 800 wide one 800.
    return qMin(900, QGuiApplication::primaryScreen()->availableVirtualGeometry().width());
}
} // namespace

// The browser's main window: its first start, its settings, and the pages it shows
// through links and the history.
class TestBrowserWindow : public QObject
{
    Q_OBJECT

    QByteArray m_path;

private Q_SLOTS:
    // Read once, before any test changes it, so cleanup can put it back after every test.
    void initTestCase()
    {
        m_path = qgetenv("PATH");
    }

    void init()
    {
        // Each test starts from an empty store, so a window made without further setup shows the
        // first-start values.
        clearStore();
        // Drops any handler an earlier test installed, so message boxes go back to their default
        // handling.
        Utils::setMessageBoxHandler({});
    }

    void cleanup()
    {
        Utils::setMessageBoxHandler({});
        // The web browser tests point PATH at temporary folders, so later tests would otherwise
        // find no system programs.
        qputenv("PATH", m_path);
    }

    // The recorder is made before the shell and read after it, so it spans the whole of the
    // shell's construction.
    void firstStartShowsTheDefaults()
    {
        // Every row of the window's command tables names a slot its receiver has.
        NbTest::UnresolvedRows unresolved;
        auto shell = makeShell(false);
        QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.reports()));
        // The shell registers itself, and self() returns the window just made.
        QCOMPARE(ravo::Shell::self(), shell.get());
        QCOMPARE(shell->windowTitle(), QStringLiteral("Folian: 2.0, Documentation: Qt 6.0.0 PyQt 6.0.1"));
        // The default place, moved left as far as the window needs to fit the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The x is at most 50 and smaller only when the window would cross the right edge: with a
        // right edge at 1279 and a width of 900 it is min(50, 380) = 50, while on a screen 920
        // wide it is 20.
        QCOMPARE(shell->pos(), QPoint(qMin(50, screen.right() + 1 - defaultWidth()), 50));
        QCOMPARE(shell->size(), QSize(defaultWidth(), 700));
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        // Sizes are read after the window is shown, when the splitter has real room to share out.
        const QList<int> sizes = child<QSplitter>(shell.get(), "splitter")->sizes();
        QCOMPARE(sizes.size(), 2);
        QCOMPARE(sizes.at(0) + sizes.at(1) > 0, true);
        // On a first start the left panel opens on the tab at index 3.
        QCOMPARE(child<QTabWidget>(shell.get(), "leftTabs")->currentIndex(), 3);
        QCOMPARE(view(shell.get())->font().family(), QStringLiteral("Unifont"));
        QCOMPARE(view(shell.get())->font().pointSize(), 11);
        QCOMPARE(child<QTreeWidget>(shell.get(), "bookmarksView")->topLevelItemCount(), 0);
        QCOMPARE(view(shell.get())->address(), QStringLiteral("index.html"));
        QCOMPARE(caption(shell.get()), QStringLiteral("Folian Start"));
        QVERIFY(view(shell.get())->toPlainText().contains(QStringLiteral("PyQt reference")));
        // The help list: 24 rows in their numbers' order, only the first column shown.
        auto *about = child<QTreeWidget>(shell.get(), "aboutView");
        // Row 0 carries "01" in column 2, and the last row carries a file name in column 1.
        QCOMPARE(about->topLevelItemCount(), 24);
        QCOMPARE(about->topLevelItem(0)->text(2), QStringLiteral("01"));
        QCOMPARE(about->topLevelItem(23)->text(1), QStringLiteral("zwbugs.html"));
        // The same rule holds for all five lists: no header, and every column after the first
        // hidden.
        for (const char *name : {"classesView", "membersView", "indexView", "bookmarksView", "aboutView"}) {
            auto *list = child<QTreeWidget>(shell.get(), name);
            QVERIFY2(list->isHeaderHidden(), name);
            for (int column = 1; column < list->columnCount(); ++column)
                QVERIFY2(list->isColumnHidden(column), name);
        }
        // Back and Forward follow the history.
        QVERIFY(!ravo::BrowserAction::find(QStringLiteral("Shell/Back"))->isEnabled());
        QVERIFY(!ravo::BrowserAction::find(QStringLiteral("Shell/Forward"))->isEnabled());
        // Five buttons show their texts where the bar has room; the window's timer drops
        // them from the end where it has not (a narrow window, a big font), so a label
        // shown never follows one dropped, and Back keeps its own.
        bool labelled = true;
        for (const char *name : {"Shell/Back", "Shell/Home", "Shell/Forward", "Shell/FontSelect", "Shell/Print"}) {
            const Qt::ToolButtonStyle style = ravo::BrowserAction::find(QString::fromLatin1(name))->toolButton()->toolButtonStyle();
            QVERIFY2(style == Qt::ToolButtonTextBesideIcon || style == Qt::ToolButtonIconOnly, name);
            QVERIFY2(labelled || style == Qt::ToolButtonIconOnly, name);
            labelled = style == Qt::ToolButtonTextBesideIcon;
        }
        QCOMPARE(ravo::BrowserAction::find(QStringLiteral("Shell/Back"))->toolButton()->toolButtonStyle(),
                 Qt::ToolButtonTextBesideIcon);
        // Search is always icon only, SearchNext has no tool button at all, and FontLarger answers
        // to Alt and the equals key.
        QCOMPARE(ravo::BrowserAction::find(QStringLiteral("Shell/Search"))->toolButton()->toolButtonStyle(),
                 Qt::ToolButtonIconOnly);
        QVERIFY(!ravo::BrowserAction::find(QStringLiteral("Shell/SearchNext"))->toolButton());
        QCOMPARE(ravo::BrowserAction::find(QStringLiteral("Shell/FontLarger"))->shortcut(),
                 QKeySequence(Qt::ALT | Qt::Key_Equal));
    }

    // Every change here is made on a window that is then destroyed, so the values checked below
    // can only come from the store.
    void settingsComeBackAfterARestart()
    {
        {
            auto shell = makeShell();
            QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
            shell->move(70, 80);
            shell->resize(600, 450);
            child<QSplitter>(shell.get(), "splitter")->setSizes({200, 580});
            child<QTabWidget>(shell.get(), "leftTabs")->setCurrentIndex(1);
            shell->zoomIn();
            shell->zoomIn();
            // Gives pending events 50 ms to run before the window goes out of scope and writes its
            // settings.
            QTest::qWait(50);
        }
        // Once destroyed, the window is no longer registered.
        QCOMPARE(ravo::Shell::self(), nullptr);
        QCOMPARE(stored(QStringLiteral("folian/geom/x")).toInt(), 70);
        QCOMPARE(stored(QStringLiteral("folian/geom/w")).toInt(), 600);
        QCOMPARE(stored(QStringLiteral("folian/geom/t")).toInt(), 1);
        // The splitter sizes are read back rather than expected as 200 and 580, because the
        // splitter fits the sizes it is given to its own width.
        const QList<int> sizes = {stored(QStringLiteral("folian/geom/s1")).toInt(),
                                  stored(QStringLiteral("folian/geom/s2")).toInt()};
        QVERIFY(sizes.at(0) > 0);
        // The application font's key is the IDE's: the browser never writes it.
        QVERIFY(!stored(QStringLiteral("nb/fonts/Application")).isValid());

        auto shell = makeShell(false);
        QCOMPARE(shell->pos(), QPoint(70, 80));
        QCOMPARE(shell->size(), QSize(600, 450));
        QCOMPARE(child<QTabWidget>(shell.get(), "leftTabs")->currentIndex(), 1);
        // The first-start size is 11 and each zoomIn adds one point, so two give 13.
        QCOMPARE(view(shell.get())->font().pointSize(), 13);
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        // Compared after show, when the splitter has its room back and lays out the stored sizes.
        QCOMPARE(child<QSplitter>(shell.get(), "splitter")->sizes(), sizes);
    }

    // Another browser beside this one stores its page font meanwhile. This one's quit
    // keeps that font, unless the page font was changed here.
    void pageFontIsWrittenOnlyWhenChangedHere_data()
    {
        QTest::addColumn<int>("zooms");
        // With no zoom the other browser's font must survive this window's quit.
        QTest::newRow("not changed here") << 0;
        // Two zooms change the font here, so this window's font wins over the other's.
        QTest::newRow("zoomed in here") << 2;
    }
    void pageFontIsWrittenOnlyWhenChangedHere()
    {
        QFETCH(int, zooms);
        const QString theirs = QFont(QStringLiteral("Serif"), 30).toString();
        QString mine;
        {
            auto shell = makeShell(false);
            for (int i = 0; i < zooms; ++i)
                shell->zoomIn();
            mine = view(shell.get())->font().toString();
            // Written after this window has read its settings and before it is destroyed at the
            // end of the block.
            const std::unique_ptr<ravo::SettingsStore> other(ravo::Settings::openStore());
            other->setValue(QStringLiteral("folian/font/f"), theirs);
        }
        // With 0 zooms the stored font is the Serif 30 one written by the other store; with 2 it
        // is the font this window showed.
        QCOMPARE(stored(QStringLiteral("folian/font/f")).toString(), zooms ? mine : theirs);
    }

    // Another browser beside this one stores a bookmark while this one adds, renames or
    // deletes one of its own: both changes are kept, in the file and in this window's
    // list, at once and after this one quits.
    void bookmarksOfAnotherBrowserStay_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("added here") << "add" << QStringList{"Mine", "QWidget Class Reference", "Theirs"}
                                    << QStringList{"mine.html", "qwidget.html", "theirs.html"};
        QTest::newRow("renamed here") << "rename" << QStringList{"Renamed", "Theirs"}
                                      << QStringList{"mine.html", "theirs.html"};
        QTest::newRow("deleted here") << "delete" << QStringList{"Theirs"} << QStringList{"theirs.html"};
    }
    void bookmarksOfAnotherBrowserStay()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, names);
        QFETCH(QStringList, pages);
        // The sync makes sure the other store's values are on disk before the window acts on the
        // bookmarks.
        const auto storeElsewhere = [](const QStringList &names, const QStringList &pages) {
            const std::unique_ptr<ravo::SettingsStore> other(ravo::Settings::openStore());
            other->setValue(QStringLiteral("folian/bookmarks/names"), names);
            other->setValue(QStringLiteral("folian/bookmarks/urls"), pages);
            QVERIFY(other->sync());
        };
        // Written before the window starts, so its list opens with this one bookmark.
        storeElsewhere({"Mine"}, {"mine.html"});
        {
            auto shell = makeShell(false);
            auto *bookmarks = child<QTreeWidget>(shell.get(), "bookmarksView");
            QCOMPARE(bookmarks->topLevelItemCount(), 1);
            // Theirs is written after the window has read its bookmarks, so the window learns of
            // it only when it merges on its next write.
            storeElsewhere({"Mine", "Theirs"}, {"mine.html", "theirs.html"});
            // Rename and delete act on the current item, which is Mine.
            bookmarks->setCurrentItem(bookmarks->topLevelItem(0));
            // The added bookmark takes the page's caption as its name, and the expected names fall
            // in alphabetical order with the pages in the same order.
            if (edit == QLatin1String("add")) {
                shell->load(QStringLiteral("qwidget.html"));
                shell->addBookmark();
            } else if (edit == QLatin1String("rename")) {
                // The answer is set up before renameBookmark, because the input dialog it opens is
                // modal.
                NbTest::answerNextModal([](QWidget *modal) {
                    auto *input = qobject_cast<QInputDialog *>(modal);
                    QVERIFY(input);
                    input->setTextValue(QStringLiteral("Renamed"));
                    input->accept();
                });
                shell->renameBookmark();
            } else {
                shell->deleteBookmark();
            }
            // Checked at once, while the window still lives, and again after it quits below.
            QCOMPARE(stored(QStringLiteral("folian/bookmarks/names")).toStringList(), names);
            QCOMPARE(stored(QStringLiteral("folian/bookmarks/urls")).toStringList(), pages);
            QStringList shown;
            for (int i = 0; i < bookmarks->topLevelItemCount(); ++i)
                shown.append(bookmarks->topLevelItem(i)->text(0));
            // The window's list shows the merged names too, not only the store.
            QCOMPARE(shown, names);
        }
        QCOMPARE(stored(QStringLiteral("folian/bookmarks/names")).toStringList(), names);
        QCOMPARE(stored(QStringLiteral("folian/bookmarks/urls")).toStringList(), pages);
    }

    void badStoredValuesGiveTheDefaults()
    {
        {
            const std::unique_ptr<ravo::SettingsStore> store(ravo::Settings::openStore());
            // Each key gets a bad value: a tab index past the tabs, a width that is no number, and
            // an empty font.
            store->setValue(QStringLiteral("folian/geom/t"), 7);
            store->setValue(QStringLiteral("folian/geom/w"), QStringLiteral("wide"));
            store->setValue(QStringLiteral("folian/font/f"), QString());
        }
        auto shell = makeShell(false);
        // An out of range tab falls back to the first one.
        QCOMPARE(child<QTabWidget>(shell.get(), "leftTabs")->currentIndex(), 0);
        // A width that cannot be read falls back to the first-start width.
        QCOMPARE(shell->width(), defaultWidth());
        // An empty page font: the view's own font one point larger.
        QCOMPARE(view(shell.get())->font().pointSize(), QApplication::font().pointSize() + 1);
    }

    // A stored size beyond the screen is clamped to it, and the splitter to the window,
    // so the page keeps its room.
    void hugeStoredGeometryIsClampedToTheScreen()
    {
        {
            const std::unique_ptr<ravo::SettingsStore> store(ravo::Settings::openStore());
            // The largest int in each size key, so no sum of position and size is taken at face
            // value.
            store->setValue(QStringLiteral("folian/geom/w"), 2147483647);
            store->setValue(QStringLiteral("folian/geom/h"), 2147483647);
            store->setValue(QStringLiteral("folian/geom/s1"), 2147483647);
        }
        auto shell = makeShell();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        QVERIFY(shell->width() <= screen.width());
        QVERIFY(shell->height() <= screen.height());
        // The page side of the splitter keeps more than 100 pixels although the stored left side
        // is as large as an int.
        QVERIFY(child<QSplitter>(shell.get(), "splitter")->sizes().value(1) > 100);
    }

    // A stored place is input too: the whole window lands on the screen, moved as
    // little as it takes; one that fits stays where it was.
    void storedPlaceIsMovedWhollyOntoTheScreen_data()
    {
        // The expected rectangles are built from the available geometry of the primary screen, so
        // they hold on any screen size.
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("fits") << QRect(30, 40, 300, 200) << QRect(30, 40, 300, 200);
        // With a right edge at 1919, a stored x of 1719 and a width of 500 would reach 300 pixels
        // past it, so the window moves to x 1420; the y is moved the same way.
        QTest::newRow("near the far corner") << QRect(a.right() - 200, a.bottom() - 100, 500, 400)
                                             << QRect(a.right() + 1 - 500, a.bottom() + 1 - 400, 500, 400);
        // A window as wide as the screen, stored 100 pixels right of its left edge, can only fit
        // at the left edge.
        QTest::newRow("screen wide, moved right") << QRect(a.left() + 100, a.top(), a.width(), 300)
                                                  << QRect(a.left(), a.top(), a.width(), 300);
        // A window above and left of the screen moves just to its top left corner.
        QTest::newRow("past the top left") << QRect(a.left() - 150, a.top() - 50, 400, 300)
                                           << QRect(a.left(), a.top(), 400, 300);
    }

    void storedPlaceIsMovedWhollyOntoTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        {
            const std::unique_ptr<ravo::SettingsStore> store(ravo::Settings::openStore());
            store->setValue(QStringLiteral("folian/geom/x"), stored.x());
            store->setValue(QStringLiteral("folian/geom/y"), stored.y());
            store->setValue(QStringLiteral("folian/geom/w"), stored.width());
            store->setValue(QStringLiteral("folian/geom/h"), stored.height());
        }
        auto shell = makeShell(false);
        // Position and size are compared together, so a clamp that shrinks the window instead of
        // moving it fails too.
        QCOMPARE(QRect(shell->pos(), shell->size()), placed);
    }

    // A store whose folder takes no file: a box says so once, and the browser goes on.
    void unwritableStoreIsReportedOnce()
    {
        // Only the folder is made read-only; the store file itself is not touched.
        const QString folder = QFileInfo(storeFile()).absolutePath();
        QList<Utils::MessageBoxRequest> boxes;
        answerBoxes(&boxes);
        auto shell = makeShell();
        // Read and execute without write, so the folder takes no new file.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        {
            // Root passes every permission: it works as the user nobody for files.
            FileUserNobody nobody;
            // Two writes that both fail must give a single box between them.
            shell->addBookmark();
            shell->addBookmark();
        }
        // Write is given back before the checks, so a failing check leaves no unwritable folder
        // for the tests after it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(boxes.size(), 1);
        // The box names the store's file right after its first line.
        QVERIFY(boxes.at(0).text.startsWith(QStringLiteral("The settings could not be written to\n") + storeFile()));
        // The list keeps both bookmarks although neither reached the store.
        QCOMPARE(child<QTreeWidget>(shell.get(), "bookmarksView")->topLevelItemCount(), 2);
    }

    // A store with a line it cannot parse is read as far as it goes and written.
    void unparsableStoreGivesNoWarning()
    {
        {
            QFile file(storeFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A group header without its closing bracket, followed by a key line.
            file.write("[folian\ngeom=1\n");
        }
        QList<Utils::MessageBoxRequest> boxes;
        answerBoxes(&boxes);
        // Static so that the lambda, which captures nothing and so converts to the function
        // pointer qInstallMessageHandler takes, can still reach the list; it is cleared because a
        // static keeps its contents across runs.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            // Only warnings about writing are gathered; other messages are dropped while the
            // handler is in place.
            if (type == QtWarningMsg && text.contains(QLatin1String("cannot write")))
                warnings.append(text);
        });
        {
            auto shell = makeShell();
            shell->addBookmark();
        }
        // The previous handler is restored before the checks, so their own output is reported as
        // usual.
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, QStringList());
        QCOMPARE(boxes.size(), 0);
        // The key exists after the quit, so the store was written despite the line it could not
        // parse.
        QVERIFY(stored(QStringLiteral("folian/bookmarks/names")).isValid());
    }

    void linksShowStoredPagesAnchorsAndEmptyPages()
    {
        auto shell = makeShell();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        // The same view shows every page, so this pointer stays valid across the loads below.
        ravo::PageView *page = view(shell.get());

        clickLink(shell.get(), QStringLiteral("qwidget.html"));
        QCOMPARE(page->address(), QStringLiteral("qwidget.html"));
        QCOMPARE(caption(shell.get()), QStringLiteral("QWidget Class Reference"));
        QVERIFY(ravo::BrowserAction::find(QStringLiteral("Shell/Back"))->isEnabled());

        // An anchor of the shown page: the view follows it itself, the caption stays.
        QCOMPARE(page->verticalScrollBar()->value(), 0);
        // A bare anchor is added to the address of the page shown.
        clickLink(shell.get(), QStringLiteral("#show"));
        QCOMPARE(page->address(), QStringLiteral("qwidget.html#show"));
        QCOMPARE(caption(shell.get()), QStringLiteral("QWidget Class Reference"));
        QVERIFY(page->verticalScrollBar()->value() > 0);

        // Another page at an anchor.
        clickLink(shell.get(), QStringLiteral("qpushbutton.html#setText"));
        QCOMPARE(page->address(), QStringLiteral("qpushbutton.html#setText"));
        QCOMPARE(caption(shell.get()), QStringLiteral("QPushButton Class Reference"));
        QVERIFY(page->verticalScrollBar()->value() > 0);

        // A page the store lacks: an empty page with an empty caption, no message.
        int boxes = 0;
        Utils::setMessageBoxHandler([&boxes](const Utils::MessageBoxRequest &) {
            ++boxes;
            return 0;
        });
        // Never from the disk, even where a file of the name lies at hand.
        QTemporaryDir folder;
        QFile onDisk(folder.filePath(QStringLiteral("qvaluelist.html")));
        QVERIFY(onDisk.open(QIODevice::WriteOnly));
        onDisk.write("<html><body>from the disk <img src=\"logo.png\"></body></html>");
        onDisk.close();
        QFile::copy(QStringLiteral(":/pictures/logo.png"), folder.filePath(QStringLiteral("missing.png")));
        const QString here = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // A picture the store lacks gives a valid value holding a null image, although a file of
        // that name lies in the current folder.
        const QVariant picture = page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("missing.png")));
        QVERIFY(picture.isValid() && picture.value<QImage>().isNull());
        // The logo is found without any file of its name on the disk, so it comes from the store.
        QVERIFY(!page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png"))).value<QPixmap>().isNull());
        // A page name the store lacks, an ftp address and a file address each give an empty page
        // and caption.
        for (const char *absent : {"qvaluelist.html", "ftp://ftp.example.org/x", "file:///etc/hostname"}) {
            clickLink(shell.get(), QString::fromLatin1(absent));
            QCOMPARE(caption(shell.get()), QString());
            QCOMPARE(page->toPlainText(), QString());
        }
        // Restored before the checks, so a failure below does not leave the current folder inside
        // the temporary one.
        QDir::setCurrent(here);
        // After the file address the address holds only its last part.
        QCOMPARE(page->address(), QStringLiteral("hostname"));
        QCOMPARE(boxes, 0);

        // A list row with an anchor of the page shown scrolls there without a new
        // history entry.
        shell->load(QStringLiteral("qwidget.html"));
        page->verticalScrollBar()->setValue(0);
        const QString before = page->address();
        // The target is set in column 1, which the lists hide, and itemClicked reads it from
        // there.
        QTreeWidgetItem row;
        row.setText(1, QStringLiteral("qwidget.html#show"));
        shell->itemClicked(&row);
        // The address stays qwidget.html without the anchor, so no history entry was added.
        QCOMPARE(page->address(), before);
        QVERIFY(page->verticalScrollBar()->value() > 0);
    }

    void historyRestoresScrollPositions()
    {
        auto shell = makeShell();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        ravo::PageView *page = view(shell.get());
        clickLink(shell.get(), QStringLiteral("qwidget.html"));
        // Each page's scroll position is recorded when the next link leaves it.
        page->verticalScrollBar()->setValue(300);
        clickLink(shell.get(), QStringLiteral("qpushbutton.html"));
        page->verticalScrollBar()->setValue(120);
        clickLink(shell.get(), QStringLiteral("qvaluelist.html"));
        // qvaluelist.html is not in the store, so going back starts from an empty page.
        QCOMPARE(caption(shell.get()), QString());

        shell->backward();
        QCOMPARE(page->address(), QStringLiteral("qpushbutton.html"));
        QCOMPARE(page->verticalScrollBar()->value(), 120);
        QCOMPARE(caption(shell.get()), QStringLiteral("QPushButton Class Reference"));
        shell->backward();
        QCOMPARE(page->address(), QStringLiteral("qwidget.html"));
        QCOMPARE(page->verticalScrollBar()->value(), 300);
        // After going back, Forward is enabled.
        QVERIFY(ravo::BrowserAction::find(QStringLiteral("Shell/Forward"))->isEnabled());
        shell->forward();
        QCOMPARE(page->address(), QStringLiteral("qpushbutton.html"));
        QCOMPARE(page->verticalScrollBar()->value(), 120);

        // Home: the first page of the run, through the command's key.
        ravo::BrowserAction::find(QStringLiteral("Shell/Home"))->trigger();
        // Home returns to the first page of the run, index.html, and its caption.
        QCOMPARE(page->address(), QStringLiteral("index.html"));
        QCOMPARE(caption(shell.get()), QStringLiteral("Folian Start"));
    }

    void acceleratorsRunTheirCommands()
    {
        auto shell = makeShell();
        // Made active so that the key clicks below reach the window's shortcuts.
        QApplication::setActiveWindow(shell.get());
        QVERIFY(QTest::qWaitForWindowActive(shell.get()));
        clickLink(shell.get(), QStringLiteral("qwidget.html"));
        // Alt and Left goes back, Alt and Right goes forward.
        QTest::keyClick(shell.get(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(view(shell.get())->address(), QStringLiteral("index.html"));
        QTest::keyClick(shell.get(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(view(shell.get())->address(), QStringLiteral("qwidget.html"));
        const int size = view(shell.get())->font().pointSize();
        // Alt and equals adds a point to the page font, Alt and minus takes it away.
        QTest::keyClick(shell.get(), Qt::Key_Equal, Qt::AltModifier);
        QCOMPARE(view(shell.get())->font().pointSize(), size + 1);
        QTest::keyClick(shell.get(), Qt::Key_Minus, Qt::AltModifier);
        QCOMPARE(view(shell.get())->font().pointSize(), size);
        // F9 hides the left panel.
        QTest::keyClick(shell.get(), Qt::Key_F9);
        QVERIFY(child<QTabWidget>(shell.get(), "leftTabs")->isHidden());
        // Alt and B adds a bookmark, and since the store was emptied it is the only one.
        QTest::keyClick(shell.get(), Qt::Key_B, Qt::AltModifier);
        QCOMPARE(child<QTreeWidget>(shell.get(), "bookmarksView")->topLevelItemCount(), 1);
    }

    void outsideAddressesGoToAWebBrowser_data()
    {
        QTest::addColumn<QString>("address");
        // The stand-ins on the search path; the first of them is the one started.
        QTest::addColumn<QStringList>("programs");
        // With both programs on the path the first one, xdg-open, is the one started.
        const QStringList both{QStringLiteral("xdg-open"), QStringLiteral("konqueror")};
        // The address holds spaces, a semicolon and shell syntax, all of which must reach the
        // program as one argument.
        QTest::newRow("http") << QStringLiteral("http://www.example.org/a b;c $(touch x)#top") << both;
        QTest::newRow("https") << QStringLiteral("https://www.example.org/?q=1&r=2") << both;
        QTest::newRow("mailto") << QStringLiteral("mailto:someone@example.org") << both;
        // With xdg-open absent, konqueror is started.
        QTest::newRow("no desktop opener") << QStringLiteral("http://www.example.org/")
                                           << QStringList{QStringLiteral("konqueror")};
    }

    void outsideAddressesGoToAWebBrowser()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, programs);
        QTemporaryDir bin;
        // Each script writes to record.part and then renames it to record, so the test never reads
        // a file only half written.
        const QString record = bin.filePath(QStringLiteral("record"));
        // Each stand-in writes its name, its arguments, one a line, then its environment.
        for (const QString &program : programs) {
            QFile script(bin.filePath(program));
            QVERIFY(script.open(QIODevice::WriteOnly));
            const QByteArray file = record.toLocal8Bit();
            script.write("#!/bin/sh\n{ echo " + program.toLocal8Bit()
                         + "; echo \"$#\"; printf '%s\\n' \"$@\"; /usr/bin/env; } > \"" + file + ".part\"\n"
                         + "/bin/mv \"" + file + ".part\" \"" + file + "\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Only the stand-ins: the real opener of /usr/bin is not reached.
        qputenv("PATH", bin.path().toLocal8Bit());
        qputenv("LD_LIBRARY_PATH", (ravo::InstallPaths::prefix() + "/lib:/opt/other").toLocal8Bit());

        auto shell = makeShell();
        // Starting on an anchored page shows that an outside link leaves the view on the page
        // without its anchor.
        clickLink(shell.get(), QStringLiteral("qwidget.html#show"));
        clickLink(shell.get(), address);
        // The view stays on the page shown, without its anchor.
        QCOMPARE(view(shell.get())->address(), QStringLiteral("qwidget.html"));
        QCOMPARE(caption(shell.get()), QStringLiteral("QWidget Class Reference"));

        // The program is started without waiting for it, so the test polls for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile out(record);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(out.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), programs.first());
        QCOMPARE(lines.value(1), QStringLiteral("1"));
        QCOMPARE(lines.value(2), address);
        QVERIFY(lines.contains(QStringLiteral("LD_LIBRARY_PATH=/opt/other")));
        // No file named x in the current folder: the $(touch x) in the address was never run by a
        // shell.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
        // cleanup restores only PATH, so this variable is removed here.
        qunsetenv("LD_LIBRARY_PATH");
    }

    void noWebBrowserGivesOneWarning()
    {
        QTemporaryDir empty;
        // An empty folder as the only path entry leaves no program to start.
        qputenv("PATH", empty.path().toLocal8Bit());
        QList<Utils::MessageBoxRequest> boxes;
        answerBoxes(&boxes);
        auto shell = makeShell();
        clickLink(shell.get(), QStringLiteral("qpushbutton.html"));
        // The first link loads a stored page; the second has nothing to run it.
        clickLink(shell.get(), QStringLiteral("http://www.example.org/"));
        // Exactly one box, a warning with a single OK button.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).kind, Utils::MessageBoxRequest::Warning);
        QCOMPARE(boxes.at(0).caption, QStringLiteral("Folian"));
        QCOMPARE(boxes.at(0).text, QStringLiteral("Failed to execute a browser."));
        QCOMPARE(boxes.at(0).buttonTexts, QStringList{QStringLiteral("OK")});
        // A failed start leaves the view on the page it showed.
        QCOMPARE(view(shell.get())->address(), QStringLiteral("qpushbutton.html"));
    }
};

NB_TEST_MAIN(TestBrowserWindow)
#include "tst_browserwindow.moc"
