// At its default size with the default fonts, the IDE's main window shows every command
// of its tool bars and dock bars: none is in a bar's overflow menu. It leaves a
// screenshot beside the program.
#include "tests/common/screenshot.h"
#include "tests/common/testmain.h"
#include "tests/common/visibleinbar.h"

#include "base/settings.h"
#include "base/startup.h"
#include "shell/shell.h"

#include <QApplication>
#include <QToolBar>

class TestDefaultSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCommandIsInSight()
    {
        ravo::Settings::self()->clear();
        ravo::Settings::flush();
        QApplication::setFont(ravo::Startup::applicationFont());
        ravo::Shell shell;
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QCOMPARE(shell.size(), QSize(900, 700));
        const QList<QToolBar *> bars = shell.findChildren<QToolBar *>();
        QVERIFY(!bars.isEmpty());
        for (QToolBar *bar : bars) {
            if (bar->isVisible())
                QTRY_VERIFY2(NbTest::hiddenInBar(bar).isEmpty(),
                             qPrintable(bar->objectName() + ": " + NbTest::hiddenInBar(bar).join(", ")));
        }
        NbTest::saveScreenshot(&shell, QStringLiteral("nimbrel-900x700.png"));
    }
};

NB_TEST_MAIN(TestDefaultSize)
#include "tst_defaultsize_xvfb.moc"
