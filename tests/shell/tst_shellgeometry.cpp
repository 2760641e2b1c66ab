#include "tests/common/testmain.h"

#include "base/settings.h"
#include "shell/shell.h"

#include <QDir>
#include <QScreen>
#include <QSplitter>

using ravo::Settings;
using ravo::Shell;

namespace {
QSplitter *vSplitter(Shell &shell)
{
    return qobject_cast<QSplitter *>(shell.centralWidget());
}

QSplitter *hSplitter(Shell &shell)
{
    return qobject_cast<QSplitter *>(vSplitter(shell)->widget(1));
}

void showAndWait(Shell &shell)
{
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
}

QStringList numbers(const QList<int> &sizes)
{
    QStringList list;
    for (int size : sizes)
        list.append(QString::number(size));
    return list;
}
} // namespace

// The window's position, size and splitters, restored at start and kept at exit.
class TestShellGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Settings::self()->clear();
        Settings::flush();
    }

    void firstStartUsesTheDefaults()
    {
        Shell shell;
        QCOMPARE(shell.pos(), QPoint(50, 50));
        QCOMPARE(shell.size(), QSize(900, 700));
        showAndWait(shell);
        // 200 : 700 across the width, 600 : 100 down the height, less the handles.
        const QList<int> v = vSplitter(shell)->sizes();
        QVERIFY2(qAbs(v.at(0) - 200) <= 5 && qAbs(v.at(1) - 700) <= 5, qPrintable(numbers(v).join(',')));
        const QList<int> h = hSplitter(shell)->sizes();
        QCOMPARE(h.size(), 2);
        QVERIFY2(qAbs(h.at(0) * 100 - h.at(1) * 600) <= 600 * 5, qPrintable(numbers(h).join(',')));
    }

    void exitWritesTheKeys()
    {
        QList<int> v;
        QList<int> h;
        {
            Shell shell;
            showAndWait(shell);
            shell.move(70, 90);
            shell.resize(640, 480);
            vSplitter(shell)->setSizes({150, 300});
            v = vSplitter(shell)->sizes();
            h = hSplitter(shell)->sizes();
        }
        QCOMPARE(Settings::readNumEntry("/geometry/x"), 70);
        QCOMPARE(Settings::readNumEntry("/geometry/y"), 90);
        QCOMPARE(Settings::readNumEntry("/geometry/w"), 640);
        QCOMPARE(Settings::readNumEntry("/geometry/h"), 480);
        QCOMPARE(Settings::readListEntry("/geometry/vSplitter"), numbers(v));
        QCOMPARE(Settings::readListEntry("/geometry/hSplitter"), numbers(h));
        bool found = false;
        QCOMPARE(Settings::readBoolEntry("/versions/NB11", false, &found), true);
        QVERIFY(found);
        // The services destroyed after the window's own flush still reach the disk.
        QCOMPARE(Settings::readNumEntry("/fileexplorer/listMode", -1), 1);
        QCOMPARE(Settings::readEntry("/project/lastLoadDir"), QDir::homePath());
    }

    void secondStartRestoresTheStoredGeometry()
    {
        QList<int> v;
        QList<int> h;
        {
            Shell shell;
            showAndWait(shell);
            shell.move(120, 80);
            shell.resize(700, 500);
            QTest::qWait(0);
            vSplitter(shell)->setSizes({250, 300});
            hSplitter(shell)->setSizes({200, 150});
            v = vSplitter(shell)->sizes();
            h = hSplitter(shell)->sizes();
        }
        Shell shell;
        QCOMPARE(shell.pos(), QPoint(120, 80));
        QCOMPARE(shell.size(), QSize(700, 500));
        showAndWait(shell);
        QCOMPARE(vSplitter(shell)->sizes(), v);
        QCOMPARE(hSplitter(shell)->sizes(), h);
    }

    void storedSplitterEntryThatIsNoNumberAsksForZero()
    {
        Settings::writeEntry("/geometry/vSplitter", QStringList{"wide", "700"});
        Settings::flush();
        Shell shell;
        showAndWait(shell);
        QCOMPARE(vSplitter(shell)->sizes().at(0), 0);
    }

    void positionOffEveryScreenMovesOntoThePrimaryScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Settings::writeEntry("/geometry/x", screen.right() + 5000);
        Settings::writeEntry("/geometry/y", -3000);
        Settings::writeEntry("/geometry/w", 300);
        Settings::writeEntry("/geometry/h", 200);
        Settings::flush();
        Shell shell;
        QCOMPARE(shell.pos(), screen.topLeft() + QPoint(50, 50));
        QCOMPARE(shell.size(), QSize(300, 200));
    }

    void positionPartlyOnAScreenIsKept()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        Settings::writeEntry("/geometry/x", screen.right() - 100);
        Settings::writeEntry("/geometry/y", 10);
        Settings::flush();
        Shell shell;
        QCOMPARE(shell.pos(), QPoint(screen.right() - 100, 10));
    }
};

NB_TEST_MAIN(TestShellGeometry)
#include "tst_shellgeometry.moc"
