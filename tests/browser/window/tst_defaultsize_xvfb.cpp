// At its default size with the default fonts, the browser shows every command of its
// tool bar (none in the bar's overflow menu) and every tab of its left panel. On a real
// X server (ctest runs it there too) it leaves a screenshot beside the program.
#include "tests/browser/window/browserfixture.h"
#include "tests/common/screenshot.h"
#include "tests/common/testmain.h"
#include "tests/common/visibleinbar.h"

#include "base/startup.h"
#include "browser/browseraction.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

using namespace BrowserTest;

class TestDefaultSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { clearStore(); }

    void everyCommandAndTabIsInSight_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("allLabelled");
        QTest::newRow("default font") << 0 << true;
        QTest::newRow("9 pt") << 9 << true;
        QTest::newRow("20 pt") << 20 << false;
    }

    void everyCommandAndTabIsInSight()
    {
        QFETCH(int, pointSize);
        QFETCH(bool, allLabelled);
        QFont font = ravo::Startup::applicationFont();
        if (pointSize)
            font.setPointSize(pointSize);
        QApplication::setFont(font);
        auto shell = makeShell(false);
        shell->setFont(font);
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        QCOMPARE(shell->size(), QSize(900, 700));

        auto *bar = child<QToolBar>(shell.get(), "navToolbar");
        QVERIFY(bar);
        // The layout timer fits the bar to its frame.
        QTRY_COMPARE(bar->width(), child<QWidget>(shell.get(), "toolbarFrame")->width());
        QTRY_VERIFY2(NbTest::hiddenInBar(bar).isEmpty(), qPrintable(NbTest::hiddenInBar(bar).join(", ")));
        QCOMPARE(bar->actions().size() > 10, true);
        // The five labels show in full beside their pictures.
        if (allLabelled) {
            for (const char *name : {"Shell/Back", "Shell/Home", "Shell/Forward", "Shell/FontSelect", "Shell/Print"}) {
                QToolButton *button = ravo::BrowserAction::find(QString::fromLatin1(name))->toolButton();
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
                QVERIFY2(button->width() >= bar->iconSize().width() + 4 + button->fontMetrics().horizontalAdvance(button->text()),
                         name);
            }
        }

        auto *tabs = child<QTabWidget>(shell.get(), "leftTabs");
        QTabBar *tabBar = tabs->tabBar();
        for (int i = 0; i < tabBar->count(); ++i)
            QVERIFY2(tabBar->rect().contains(tabBar->tabRect(i)), qPrintable(tabBar->tabText(i)));
        if (!pointSize)
            NbTest::saveScreenshot(shell.get(), QStringLiteral("folian-900x700.png"));
    }

    // With a 24 pt font the tool bar's labels and the status line are not cut.
    void bigFontIsNotCut()
    {
        QFont font = ravo::Startup::applicationFont();
        font.setPointSize(24);
        QApplication::setFont(font);
        auto shell = makeShell(false);
        shell->setFont(font);
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        auto *bar = child<QToolBar>(shell.get(), "navToolbar");
        QTRY_VERIFY(bar->height() >= bar->sizeHint().height());
        for (QAction *action : bar->actions()) {
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            if (button && button->isVisible())
                QVERIFY2(button->height() >= button->sizeHint().height(), qPrintable(action->text()));
        }
        auto *status = child<QLabel>(shell.get(), "statusLabel");
        QTRY_VERIFY(status->height() >= status->sizeHint().height());
        QApplication::setFont(ravo::Startup::applicationFont());
    }

    // A bar wide enough shows the texts beside the icons again.
    void wideBarShowsTheTexts()
    {
        QApplication::setFont(ravo::Startup::applicationFont());
        auto shell = makeShell();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        shell->resize(1260, 700);
        child<QSplitter>(shell.get(), "splitter")->setSizes({200, 1050});
        auto *bar = child<QToolBar>(shell.get(), "navToolbar");
        QTRY_VERIFY(bar->width() > 900);
        QTRY_COMPARE(qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(2)))->toolButtonStyle(),
                     Qt::ToolButtonTextBesideIcon);
        QVERIFY(NbTest::hiddenInBar(bar).isEmpty());
    }
};

NB_TEST_MAIN(TestDefaultSize)
#include "tst_defaultsize_xvfb.moc"
