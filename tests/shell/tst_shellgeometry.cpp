/*
 * Checks that Shell takes its position, size and splitter sizes from Settings when it is
 * constructed, writes them back when it is destroyed, and keeps stored values that are off-screen,
 * overflowing or not numbers within usable bounds. init clears the stored settings before each
 * test. A test writes its keys, flushes them, and then constructs a Shell. Position and size are
 * checked right after construction, and splitter sizes only after the window is shown and laid
 * out. The entry function sets up one 1280 by 1024 screen for the offscreen platform before the
 * application starts.
 */
#include "tests/common/testmain.h"

#include "base/settings.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSplitter>

#include <limits>

using ravo::Settings;
using ravo::Shell;

namespace {
QSplitter *vSplitter(Shell &shell)
{
    // The central widget cast to a splitter, or null if it is not one.
    return qobject_cast<QSplitter *>(shell.centralWidget());
}

QSplitter *hSplitter(Shell &shell)
{
    // The second pane of the central splitter is the other splitter; vSplitter must not be null.
    return qobject_cast<QSplitter *>(vSplitter(shell)->widget(1));
}

void showAndWait(Shell &shell)
{
    shell.show();
    // A failed wait returns from this helper only; the test still counts as failed but goes on
    // running.
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
}

// Turns sizes into the string list form that readListEntry returns, and into readable failure
// messages.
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
        // Flushing too ensures that nothing stored on disk by an earlier test is read by this one.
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
        // Each pane may differ from its target by 5 pixels, which absorbs the splitter handle.
        QVERIFY2(qAbs(v.at(0) - 200) <= 5 && qAbs(v.at(1) - 700) <= 5, qPrintable(numbers(v).join(',')));
        const QList<int> h = hSplitter(shell)->sizes();
        QCOMPARE(h.size(), 2);
        // Compares 600:100 by cross-multiplying: 600 and 100 give 60000 on both sides, and the
        // allowance of 3000 equals 5 pixels on the second pane.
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
            // The splitter adjusts the requested 150 and 300 to fit, so the sizes it actually
            // holds are the expected values.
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
        // found shows the key was really stored and not just defaulted to true.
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
            // Lets the move and resize settle before the splitters are sized to fit the new
            // window.
            QTest::qWait(0);
            vSplitter(shell)->setSizes({250, 300});
            hSplitter(shell)->setSizes({200, 150});
            v = vSplitter(shell)->sizes();
            h = hSplitter(shell)->sizes();
        }
        // Built after the first window is destroyed, so it reads what that window wrote.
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
        // The non-numeric entry "wide" yields 0 for the first pane.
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
        // Off every screen, the window lands 50 pixels in from the primary screen's available
        // top-left, keeping its stored size.
        QCOMPARE(shell.pos(), screen.topLeft() + QPoint(50, 50));
        QCOMPARE(shell.size(), QSize(300, 200));
    }

    // Stored values are input: sizes are kept to the screens, positions that would
    // overflow or miss every screen go onto the primary one.
    void hostileGeometryIsClamped_data()
    {
        // 64-bit columns let rows such as big - 10 be computed without int overflow; -1 stands for
        // a non-numeric entry.
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<qint64>("w");
        QTest::addColumn<qint64>("h");
        const qint64 big = std::numeric_limits<int>::max();
        const qint64 small = std::numeric_limits<int>::min();
        QTest::newRow("huge size") << 0ll << 0ll << big << big;
        QTest::newRow("negative size") << 10ll << 10ll << -5ll << small;
        QTest::newRow("position near INT_MAX") << big - 10 << big - 1 << 640ll << 480ll;
        QTest::newRow("everything near INT_MAX") << big << big << big << big;
        QTest::newRow("position near INT_MIN") << small << small + 5 << 640ll << 480ll;
        QTest::newRow("no numbers") << -1ll << -1ll << -1ll << -1ll;
    }

    void hostileGeometryIsClamped()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        QFETCH(qint64, w);
        QFETCH(qint64, h);
        const auto store = [](const char *key, qint64 value) {
            Settings::writeEntry(key, value == -1 ? QString("lots") : QString::number(value));
        };
        store("/geometry/x", x);
        store("/geometry/y", y);
        store("/geometry/w", w);
        store("/geometry/h", h);
        // Each entry is INT_MAX, so adding the two as ints would overflow.
        Settings::writeEntry("/geometry/vSplitter", QStringList{"2147483647", "2147483647"});
        Settings::flush();
        Shell shell;
        // Size must fit the virtual desktop and be at least 100 by 100, and the window must
        // overlap the primary screen.
        const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        QVERIFY2(shell.width() <= area.width() && shell.height() <= area.height(),
                 qPrintable(QString("%1x%2").arg(shell.width()).arg(shell.height())));
        QVERIFY(shell.width() >= 100 && shell.height() >= 100);
        QVERIFY(QRect(shell.pos(), shell.size()).intersects(QGuiApplication::primaryScreen()->geometry()));
        showAndWait(shell);
        // Two panes of the largest size share the width, without overflow.
        const QList<int> v = vSplitter(shell)->sizes();
        QVERIFY2(v.at(0) >= 0 && v.at(1) >= 0 && v.at(0) + v.at(1) <= shell.width(), qPrintable(numbers(v).join(',')));
    }

    void positionPartlyOnAScreenIsKept()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Leaves about 100 pixels of the window on the screen, enough for the position to be kept.
        Settings::writeEntry("/geometry/x", screen.right() - 100);
        Settings::writeEntry("/geometry/y", 10);
        Settings::flush();
        Shell shell;
        QCOMPARE(shell.pos(), QPoint(screen.right() - 100, 10));
    }
};

// One screen of 1280 by 1024, larger than the default window, as on a real desktop.
static int runShellGeometry(int argc, char **argv)
{
    NbTest::prepareEnvironment();
    const QString screens = NbTest::homeDir() + "/screens.json";
    QFile config(screens);
    // If the screen file cannot be written, the runner returns 1 without running any test.
    if (!config.open(QIODevice::WriteOnly)
        || config.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                           "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})")
            < 0)
        return 1;
    config.close();
    // Only an already chosen offscreen platform is pointed at the file; it must be set before
    // QApplication is created.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QApplication app(argc, argv);
    // Pins the logical DPI at 96 so pixel sizes do not depend on the host.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestShellGeometry test;
    return QTest::qExec(&test, argc, argv);
}
NB_TEST_MAIN_FUNCTION(runShellGeometry)
#include "tst_shellgeometry.moc"
