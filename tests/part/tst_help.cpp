// The help pages in their one window, and the about box.
#include "tests/common/testmain.h"
#include "tests/common/mainwindow.h"

#include "base/action.h"
#include "base/settings.h"
#include "part/helpbrowserbase.h"
#include "part/nbabout.h"
#include "part/nbpart.h"
#include "shell/shell.h"

#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QWindow>

using ravo::Action;
using ravo::Shell;

namespace {
// Searches only the shell's children, so the tests count help windows that hang under the shell;
// one entry means every page went to the same window.
QList<HelpBrowserBase *> helpWindows()
{
    return Shell::self()->findChildren<HelpBrowserBase *>();
}
} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds the main window before any slot runs, since each test finds its actions through
    // Action::find and its windows under Shell::self().
    void initTestCase() { NbTest::mainWindow(); }

    void helpPagesShareOneWindow()
    {
        Action::find("NBPart/subClassing")->trigger();
        QCOMPARE(helpWindows().size(), 1);
        HelpBrowserBase *window = helpWindows().at(0);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->titleLabel->text(), QString("Subclassing"));
        QCOMPARE(window->browser->source().toLocalFile(), ravo::Settings::dataDir() + "docs/NB/subclassing.html");
        // The page installed in the data directory is shown.
        QVERIFY(window->browser->toPlainText().contains("Inherit"));

        // Asking for the page already shown must not add a window: the count stays at 1.
        Action::find("NBPart/subClassing")->trigger();
        QCOMPARE(helpWindows().size(), 1);

        // A different page reuses the window taken above, so that same pointer is checked for the
        // new title and source.
        Action::find("NBPart/usingQtDesigner")->trigger();
        QCOMPARE(helpWindows().size(), 1);
        QCOMPARE(window->titleLabel->text(), QString("Using Qt Designer"));
        QCOMPARE(window->browser->source().toLocalFile(),
                 ravo::Settings::dataDir() + "docs/NB/using_qt_designer.html");
        QVERIFY(window->browser->toPlainText().contains("pyuic"));

        // Hidden rather than closed, so the later tests still find exactly one help window.
        window->hide();
    }

    // OK hides the window; the next page shows the same one at the size and place the
    // user gave it (through the window system, as a window manager moves it), each time.
    void helpWindowComesBackWhereItWas()
    {
        Action::find("NBPart/subClassing")->trigger();
        HelpBrowserBase *window = helpWindows().at(0);
        // Geometry is set through the native window, which must exist and be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Two different rectangles, so a window that kept only its first placement fails the
        // second round.
        for (const QRect &placed : {QRect(37, 53, 500, 400), QRect(211, 97, 430, 360)}) {
            window->windowHandle()->setGeometry(placed);
            // Waits because the window system applies the new geometry later, not inside
            // setGeometry.
            QTRY_COMPARE(window->geometry(), placed);
            window->buttonOk->click();
            QVERIFY(!window->isVisible());
            Action::find("NBPart/usingQtDesigner")->trigger();
            // Comparing the whole list proves both that no window was added and that the page went
            // to the same object.
            QCOMPARE(helpWindows(), QList<HelpBrowserBase *>{window});
            QVERIFY(window->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->geometry(), placed);
        }
        window->hide();
    }

    void missingPageLeavesTheBrowserEmpty()
    {
        const QString dataDir = ravo::Settings::dataDir();
        // A data directory that doesn't exist leaves the page file missing; the title is still set
        // from the action.
        ravo::Settings::setDataDir(NbTest::homeDir() + "/nothing");
        Action::find("NBPart/subClassing")->trigger();
        HelpBrowserBase *window = helpWindows().at(0);
        QVERIFY(window->isVisible());
        QCOMPARE(window->titleLabel->text(), QString("Subclassing"));
        QVERIFY(window->browser->toPlainText().isEmpty());
        window->hide();
        // Put back so the later tests load pages from the real data directory.
        ravo::Settings::setDataDir(dataDir);
    }

    void aboutBoxIsModalAndNewEachTime()
    {
        QStringList seen;
        QList<QObject *> boxes;
        // Kept to restore at the end; round 1 scales it by 1.6, so a 10 point font becomes 16
        // points.
        const QFont font = QApplication::font();
        for (int round = 0; round < 2; ++round) {
            // The second box with a large font, as a desktop may set it.
            if (round == 1) {
                QFont large = font;
                large.setPointSizeF(font.pointSizeF() * 1.6);
                QApplication::setFont(large);
            }
            // The handler runs while trigger() shows the modal box, records what it sees, and
            // clicks OK so the modal loop ends and trigger() returns.
            NbTest::answerNextModal([&](QWidget *modal) {
                auto *about = qobject_cast<NBAbout *>(modal);
                QVERIFY(about);
                boxes.append(about);
                QCOMPARE(about->parentWidget(), Shell::self());
                seen = {about->objectName(), about->windowTitle(), about->textLabel3->text(),
                        about->buttonOk->text()};
                QVERIFY(!about->textLabel1->pixmap().isNull());
                QVERIFY(!about->pixmapLabel2->pixmap().isNull());
                QVERIFY(about->textLabel4->text().contains("Nimbrel"));
                // Every line of the wrapped text shows at the box's first size.
                QVERIFY(about->textLabel4->height() >= about->textLabel4->heightForWidth(about->textLabel4->width()));
                about->buttonOk->click();
            });
            Action::find("NBPart/about")->trigger();
            // seen is only filled by the handler, so this also proves a box was shown in this
            // round.
            QCOMPARE(seen, QStringList({"NBAbout", "About", "<h2>Version 1.1</h2>", "&OK"}));
            // The box is gone once it closed.
            QVERIFY(Shell::self()->findChildren<NBAbout *>().isEmpty());
        }
        QApplication::setFont(font);
        // Two boxes recorded and none left after each round: every trigger builds a new box.
        QCOMPARE(boxes.size(), 2);
    }

    void helpMenuOrder()
    {
        const QStringList keys = {"NBPart/about", "NBPart/subClassing", "NBPart/usingQtDesigner"};
        for (const QString &key : keys)
            QCOMPARE(Action::find(key)->popups.size(), 2); // the menu bar is built twice
        // The later of the two builds holds the menu checked here.
        QMenu *help = Action::find("NBPart/about")->popups.last();
        const QList<QAction *> entries = help->actions();
        // The following checks go by position after About, so entries placed before it don't
        // affect them.
        const int about = int(entries.indexOf(Action::find("NBPart/about")));
        QVERIFY(entries.value(about + 1)->isSeparator());
        QCOMPARE(entries.value(about + 2), Action::find("NBPart/subClassing"));
        QCOMPARE(entries.value(about + 3), Action::find("NBPart/usingQtDesigner"));
    }
};

NB_TEST_MAIN(TestHelp)
#include "tst_help.moc"
