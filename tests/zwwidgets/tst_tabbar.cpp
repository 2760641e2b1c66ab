/*
 * Exercises the zwwidgets TabBar with Qt Test. The areas covered are id allocation and order,
 * lookups that skip disabled tabs, the currentChanged rules, tab widths and mnemonics, arrow
 * scrolling and its repeat timer, drag reordering, drag-out signals, mouse and key handling, size
 * hints and painting. ProbeBar exposes the protected geometry. It maps points from a strip frame
 * into widget coordinates, with "along" running the length of the bar and "across" measured from
 * the edge away from the page, so each geometric test body can run unchanged in every orientation.
 * Mouse input is sent as QMouseEvents through sendEvent, so each press, move and release is
 * handled before the next check runs.
 */
#include "tests/common/testmain.h"

#include "zwwidgets/tabbar.h"

#include <QImage>
#include <QPainter>
#include <QShortcut>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using zwwidgets::TabBar;

namespace {

// Opens the protected geometry so tests can aim at tabs and arrows.
class ProbeBar : public TabBar
{
public:
    using TabBar::tabAt;
    using TabBar::tabRect;

    // Left and Right come after Above and Below, so ">= Left" selects the vertical orientations,
    // where the strip runs down the widget's height.
    int length() const { return orientation() >= Left ? height() : width(); }
    int thickness() const { return orientation() >= Left ? width() : height(); }
    // These widths agree with buttonCenter, where glyph k starts 10 + 14*k past the start of the
    // area: 10 + 2*14 = 38 holds the back and forward arrows, and 10 + 3*14 = 52 adds the close
    // glyph.
    int buttonAreaWidth() const { return options() & CloseButton ? 52 : 38; }

    // A point in the strip frame (x along, y across) as a widget position.
    QPoint toWidget(int along, int across) const
    {
        // Across 0 is the edge away from the page and last is the page side, which is where
        // painting() expects the base line.
        const int last = thickness() - 1;
        // Above keeps the frame as it is. Below mirrors across, Left swaps the axes so along runs
        // downwards, and Right swaps and mirrors. For example, with thickness 24, Right maps
        // (along 50, across 3) to (20, 50).
        switch (orientation()) {
        case Below:
            return QPoint(along, last - across);
        case Left:
            return QPoint(across, along);
        case Right:
            return QPoint(last - across, along);
        default:
            return QPoint(along, across);
        }
    }

    // tabRect is in strip coordinates, so its centre gives the along position, and half the
    // thickness gives the middle across.
    QPoint tabCenter(int id) const { return toWidget(tabRect(id).center().x(), thickness() / 2); }

    // Centre of a button glyph: 0 back, 1 forward, 2 close.
    QPoint buttonCenter(int button) const
    {
        // For thickness 26, y0 = (26 - 11) / 2 + 2 = 9, so glyph centres lie at across 14. With
        // options that leave no close button, the forward arrow then sits at along = length - 38 +
        // 10 + 14 + 4 = length - 10.
        const int y0 = (thickness() - 11) / 2 + 2;
        return toWidget(length() - buttonAreaWidth() + 10 + 14 * button + 4, y0 + 5);
    }

    // Returns the scroll position: tabs scrolled out before it report an invalid rect, as
    // scrollingStopsAtTheEnd checks.
    int firstVisible() const
    {
        for (int id = firstTab(); id != -1; id = nextTab(id)) {
            if (tabRect(id).isValid())
                return id;
        }
        return -1;
    }

    // Lists ids in display order, which changes when tabs are dragged.
    QList<int> ids() const
    {
        QList<int> result;
        for (int id = firstTab(); id != -1; id = nextTab(id))
            result << id;
        return result;
    }

    // findChild returns the first QTimer child; the tests take it to be the arrow repeat timer.
    QTimer *repeatTimer() const { return findChild<QTimer *>(); }
};

// The global position comes from mapToGlobal, so handlers that report screen coordinates, such as
// tabRightButtonPressed, can be compared against real values.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint &pos)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void pressAt(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // On a press, the changed button is also the only held button.
    sendMouse(widget, QEvent::MouseButtonPress, button, button, pos);
}

void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // A move changes no button. buttons defaults to left held; rightButton passes the right button
    // instead.
    sendMouse(widget, QEvent::MouseMove, Qt::NoButton, buttons, pos);
}

void release(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // After a release no button is held any more.
    sendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, pos);
}

// Measures with the application font, which the expected tab widths assume; bold is used for the
// current tab under some option sets.
int textWidth(const QString &text, bool bold)
{
    QFont font = QApplication::font();
    font.setBold(bold);
    return QFontMetrics(font).horizontalAdvance(text);
}

QIcon someIcon()
{
    // A solid 16x16 pixmap gives a non-null icon for width and lookup checks.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

// Each slot is one test case. Geometric tests build a shown bar through makeBar; pure model tests
// use an unshown TabBar on the stack.
class TestTabBar : public QObject
{
    Q_OBJECT

private:
    // A shown bar of `tabs` tabs "Tab 0", "Tab 1", ... whose length is `length`.
    std::unique_ptr<ProbeBar> makeBar(int tabs, int length, int orientation = TabBar::Above,
                                      unsigned int options = TabBar::Icons)
    {
        // Options and orientation are set before any tab is added, so the tabs are sized under the
        // final settings.
        auto bar = std::make_unique<ProbeBar>();
        bar->setOptions(options);
        bar->setOrientation(orientation);
        for (int i = 0; i < tabs; ++i)
            bar->addTab(QStringLiteral("Tab %1").arg(i));
        // The thickness comes from the bar's own size hint and only the length is chosen, so glyph
        // positions follow the real layout.
        const QSize hint = bar->sizeHint();
        if (orientation >= TabBar::Left)
            bar->resize(hint.width(), length);
        else
            bar->resize(length, hint.height());
        bar->show();
        // Hit-testing and grabbing need an exposed window. A null return makes each caller's
        // QVERIFY fail instead of running on an unmapped widget.
        if (!QTest::qWaitForWindowExposed(bar.get()))
            return nullptr;
        return bar;
    }

private Q_SLOTS:
    // Registers QMouseEvent* with the meta-type system, so that spied signals carrying that type
    // can be recorded.
    void initTestCase() { qRegisterMetaType<QMouseEvent *>(); }

    void ids()
    {
        TabBar bar;
        QCOMPARE(bar.addTab(QStringLiteral("a")), 0);
        QCOMPARE(bar.addTab(QStringLiteral("b")), 1);
        // A requested id that is already in use moves up to the next free one: 1 gives 2 here, and
        // a second request for 7 gives 8.
        QCOMPARE(bar.addTab(QStringLiteral("c"), 1), 2);
        QCOMPARE(bar.addTab(QStringLiteral("d"), 7), 7);
        QCOMPARE(bar.addTab(QStringLiteral("e"), 7), 8);
        // -1 requests no id, so the lowest free one is used: 0, 1 and 2 are taken, which gives 3.
        QCOMPARE(bar.addTab(QStringLiteral("f"), -1), 3);
        // Inserted after the tab 1, and at the front for an unknown afterId.
        QCOMPARE(bar.insertTab(QStringLiteral("g"), QIcon(), 1, 20), 20);
        // Tab "h" had no id requested, so it gets the lowest free id, 4, and its unknown afterId
        // puts it at the front.
        QCOMPARE(bar.insertTab(QStringLiteral("h"), QIcon(), 99), 4);
        QList<int> order;
        for (int id = bar.firstTab(); id != -1; id = bar.nextTab(id))
            order << id;
        // a, b, c, d, e and f were appended as 0, 1, 2, 7, 8 and 3. Then 20 went in after 1, and 4
        // went to the front.
        QCOMPARE(order, (QList<int>{4, 0, 1, 20, 2, 7, 8, 3}));
        QCOMPARE(bar.count(), 8);

        bar.removeTab(0);
        // A removed id no longer resolves, and the next addTab reuses it.
        QCOMPARE(bar.tab(0), nullptr);
        QCOMPARE(bar.addTab(QStringLiteral("i")), 0);
        QCOMPARE(bar.tabLabel(0), QStringLiteral("i"));
        QCOMPARE(bar.tab(20)->label(), QStringLiteral("g"));
        QCOMPARE(bar.tab(20)->id(), 20);
    }

    void lookups()
    {
        TabBar bar;
        for (int i = 0; i < 5; ++i)
            bar.addTab(QString::number(i));
        // With 0, 2 and 4 disabled, only 1 and 3 are enabled; the "true" argument restricts the
        // walk to enabled tabs.
        bar.setTabEnabled(0, false);
        bar.setTabEnabled(2, false);
        bar.setTabEnabled(4, false);
        bar.setTabIconSet(3, someIcon());

        QCOMPARE(bar.firstTab(), 0);
        QCOMPARE(bar.firstTab(true), 1);
        QCOMPARE(bar.lastTab(), 4);
        QCOMPARE(bar.lastTab(true), 3);
        QCOMPARE(bar.nextTab(1), 2);
        QCOMPARE(bar.nextTab(1, true), 3);
        QCOMPARE(bar.prevTab(3, true), 1);
        // Tab 0 is disabled, so nothing enabled precedes 1.
        QCOMPARE(bar.prevTab(1, true), -1);
        QCOMPARE(bar.nextTab(4), -1);
        // Unknown ids end the walk with -1 instead of starting it at either end.
        QCOMPARE(bar.nextTab(42), -1);
        QCOMPARE(bar.prevTab(42), -1);
        QVERIFY(!bar.isTabEnabled(2));
        QVERIFY(bar.isTabEnabled(3));
        QVERIFY(!bar.isTabEnabled(42));
        QVERIFY(bar.tabLabel(42).isNull());
        QVERIFY(bar.tabIconSet(42).isNull());
        // A tab added without an icon reports a null icon, just like an unknown id.
        QVERIFY(bar.tabIconSet(1).isNull());
        QVERIFY(!bar.tabIconSet(3).isNull());
        QCOMPARE(bar.tab(42), nullptr);
    }

    void currentChangedRules()
    {
        TabBar bar;
        QSignalSpy spy(&bar, &TabBar::currentChanged);
        bar.addTab(QStringLiteral("a"));
        bar.addTab(QStringLiteral("b"));
        bar.addTab(QStringLiteral("c"));
        // Insertion leaves the current tab alone.
        QCOMPARE(bar.currentTab(), -1);
        QCOMPARE(spy.count(), 0);

        bar.setCurrentTab(1);
        bar.setCurrentTab(1);
        // Selecting the already current tab still emits, so the spy counts two emissions.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);

        // An unknown id is ignored, with no signal.
        bar.setCurrentTab(42);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(bar.currentTab(), 1);

        bar.addTab(QStringLiteral("d"));
        QCOMPARE(bar.currentTab(), 1);
        QCOMPARE(spy.count(), 2);
    }

    void polishPicksFirstEnabledTab()
    {
        TabBar bar;
        bar.addTab(QStringLiteral("a"));
        bar.addTab(QStringLiteral("b"));
        bar.setTabEnabled(0, false);
        QSignalSpy spy(&bar, &TabBar::currentChanged);
        // Showing a bar with no current tab selects the first enabled one, here tab 1, and emits
        // once.
        bar.show();
        QCOMPARE(bar.currentTab(), 1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
    }

    void clear()
    {
        auto bar = makeBar(6, 200);
        QVERIFY(bar);
        // A mnemonic label creates a QShortcut child, which clear() must delete along with the
        // tab.
        bar->setTabLabel(1, QStringLiteral("&Open"));
        QSignalSpy spy(bar.get(), &TabBar::currentChanged);
        bar->clear();
        // Clearing emits a single -1, not one signal per removed tab.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), -1);
        QCOMPARE(bar->count(), 0);
        QCOMPARE(bar->currentTab(), -1);
        QVERIFY(bar->findChildren<QShortcut *>().isEmpty());
        QCOMPARE(bar->tabAt(bar->toWidget(10, 10)), -1);

        // Tabs added afterwards are shown from the first one, with ids from 0 again.
        QCOMPARE(bar->addTab(QStringLiteral("again")), 0);
        QCOMPARE(bar->firstVisible(), 0);
        QCOMPARE(bar->currentTab(), -1);
    }

    void removeTabPicksNeighbour()
    {
        TabBar bar;
        for (int i = 0; i < 5; ++i)
            bar.addTab(QString::number(i));
        bar.setTabEnabled(1, false);
        // Tab 1 is disabled, so it can never be chosen as the replacement.
        QSignalSpy spy(&bar, &TabBar::currentChanged);

        // The nearest enabled tab before the removed current one...
        bar.setCurrentTab(2);
        bar.removeTab(2);
        QCOMPARE(bar.currentTab(), 0);
        // ...else the nearest enabled one after it...
        bar.removeTab(0);
        QCOMPARE(bar.currentTab(), 3);
        // ...and a tab that is not current changes nothing.
        bar.removeTab(4);
        QCOMPARE(bar.currentTab(), 3);
        // With no enabled tab left the bar has no current tab.
        bar.removeTab(3);
        QCOMPARE(bar.currentTab(), -1);
        QCOMPARE(bar.count(), 1);
        // The four emissions are: 2 from setCurrentTab, then 0 (nearest enabled before 2, with 1
        // disabled), then 3 (nothing enabled before 0, and the first enabled after it), then -1
        // when only the disabled tab 1 remains.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.at(1).at(0).toInt(), 0);
        QCOMPARE(spy.at(2).at(0).toInt(), 3);
        QCOMPARE(spy.at(3).at(0).toInt(), -1);
    }

    void removeFirstVisibleKeepsTabsShown()
    {
        auto bar = makeBar(10, 200);
        QVERIFY(bar);
        // A quick click on the forward arrow scrolls by exactly one tab.
        pressAt(bar.get(), bar->buttonCenter(1));
        release(bar.get(), bar->buttonCenter(1));
        QCOMPARE(bar->firstVisible(), 1);
        // Removing the first visible tab makes its successor first, so the bar does not jump back
        // to the start.
        bar->removeTab(1);
        QCOMPARE(bar->firstVisible(), 2);
        QCOMPARE(bar->tabAt(bar->tabCenter(2)), 2);
    }

    void tabWidths_data()
    {
        QTest::addColumn<unsigned int>("options");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<bool>("bold");

        // The expected width is the measured text width plus allowance plus 8. The label is bold
        // only in the "ide, current" row, and an icon adds 19 only when the row's options show
        // icons ("icon shown" versus "icon hidden").
        QTest::newRow("ide, current") << 12u << true << false << 4 << true;
        QTest::newRow("ide, other") << 12u << false << false << 4 << false;
        QTest::newRow("plain, current") << 0u << true << false << 4 << false;
        QTest::newRow("plain, other") << 0u << false << false << 12 << false;
        QTest::newRow("grip, current") << 16u << true << false << 12 << false;
        QTest::newRow("grip flat, other") << 24u << false << false << 4 << false;
        QTest::newRow("icon shown") << 1u << false << true << 12 + 19 << false;
        QTest::newRow("icon hidden") << 0u << false << true << 12 << false;
    }

    void tabWidths()
    {
        QFETCH(unsigned int, options);
        QFETCH(bool, current);
        QFETCH(bool, icon);
        QFETCH(int, allowance);
        QFETCH(bool, bold);

        TabBar bar;
        bar.setOptions(options);
        bar.addTab(QStringLiteral("other"));
        // "&&" stays as a literal ampersand and the single "&" marks a mnemonic and is dropped, so
        // the measured text is "Save & Quit".
        const int id = icon ? bar.addTab(QStringLiteral("Save && &Quit"), someIcon())
                            : bar.addTab(QStringLiteral("Save && &Quit"));
        // Tab 0 exists so the tested tab can be made non-current.
        bar.setCurrentTab(current ? id : 0);
        // For "plain, other" the expected width is textWidth("Save & Quit") + 12 + 8.
        QCOMPARE(bar.tab(id)->width(), textWidth(QStringLiteral("Save & Quit"), bold) + allowance + 8);
    }

    void widthFollowsCurrentTab()
    {
        TabBar bar;
        // These are the "ide" options of tabWidths, where the current tab is bold and the extra
        // width is 4 + 8 = 12.
        bar.setOptions(12);
        bar.addTab(QStringLiteral("alpha"));
        bar.addTab(QStringLiteral("beta"));
        bar.setCurrentTab(0);
        bar.setCurrentTab(1);
        // Tab 0 lost the current state, so its width was recomputed without bold.
        QCOMPARE(bar.tab(0)->width(), textWidth(QStringLiteral("alpha"), false) + 12);
        QCOMPARE(bar.tab(1)->width(), textWidth(QStringLiteral("beta"), true) + 12);
        bar.setTabLabel(1, QStringLiteral("gamma"));
        // A new label on the current tab is measured again in bold.
        QCOMPARE(bar.tab(1)->width(), textWidth(QStringLiteral("gamma"), true) + 12);
    }

    void mnemonics_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QKeySequence>("key");

        // A single "&" before a character gives Alt plus that character. A doubled one, or one
        // with nothing after it, gives no shortcut.
        QTest::newRow("leading") << QStringLiteral("&File") << QKeySequence(Qt::ALT | Qt::Key_F);
        QTest::newRow("inside") << QStringLiteral("E&dit") << QKeySequence(Qt::ALT | Qt::Key_D);
        QTest::newRow("doubled") << QStringLiteral("Save && Quit") << QKeySequence();
        QTest::newRow("trailing") << QStringLiteral("Save&") << QKeySequence();
        QTest::newRow("none") << QStringLiteral("Plain") << QKeySequence();
    }

    void mnemonics()
    {
        QFETCH(QString, label);
        QFETCH(QKeySequence, key);

        TabBar bar;
        // "first" has no mnemonic, so any shortcut found comes from the tested label.
        bar.addTab(QStringLiteral("first"));
        bar.addTab(label);
        const QList<QShortcut *> shortcuts = bar.findChildren<QShortcut *>();
        if (key.isEmpty()) {
            QVERIFY(shortcuts.isEmpty());
        } else {
            QCOMPARE(shortcuts.size(), 1);
            QCOMPARE(shortcuts.first()->key(), key);
        }
    }

    void mnemonicSelectsTab()
    {
        auto bar = makeBar(2, 300);
        QVERIFY(bar);
        bar->setTabLabel(1, QStringLiteral("&File"));
        bar->activateWindow();
        // A QShortcut with its default window context only fires in the active window, so
        // activation is awaited.
        QVERIFY(QTest::qWaitForWindowActive(bar.get()));
        QSignalSpy spy(bar.get(), &TabBar::currentChanged);

        QTest::keyClick(bar.get(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(bar->currentTab(), 1);
        QCOMPARE(spy.count(), 1);

        // A disabled tab cannot be reached by its mnemonic.
        bar->setCurrentTab(0);
        bar->setTabEnabled(1, false);
        // The shortcut still exists, but it must not select a disabled tab.
        QTest::keyClick(bar.get(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(bar->currentTab(), 0);

        // A new label replaces the mnemonic.
        bar->setTabEnabled(1, true);
        bar->setTabLabel(1, QStringLiteral("&Go"));
        QTest::keyClick(bar.get(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(bar->currentTab(), 0);
        QTest::keyClick(bar.get(), Qt::Key_G, Qt::AltModifier);
        QCOMPARE(bar->currentTab(), 1);
        // Relabelling deletes the old shortcut instead of adding a second one.
        QCOMPARE(bar->findChildren<QShortcut *>().size(), 1);
    }

    void quickClickScrollsOnce_data()
    {
        QTest::addColumn<int>("orientation");
        // The rows run through every value from Above to Right, which relies on the four
        // orientations being consecutive.
        for (int o = TabBar::Above; o <= TabBar::Right; ++o)
            QTest::newRow(qPrintable(QStringLiteral("orientation %1").arg(o))) << o;
    }

    void quickClickScrollsOnce()
    {
        QFETCH(int, orientation);
        auto bar = makeBar(10, 200, orientation);
        QVERIFY(bar);
        QCOMPARE(bar->firstVisible(), 0);

        // A press only arms the repeat timer; the scroll happens on release.
        pressAt(bar.get(), bar->buttonCenter(1));
        QCOMPARE(bar->firstVisible(), 0);
        QVERIFY(bar->repeatTimer()->isActive());
        release(bar.get(), bar->buttonCenter(1));
        QCOMPARE(bar->firstVisible(), 1);
        QVERIFY(!bar->repeatTimer()->isActive());

        pressAt(bar.get(), bar->buttonCenter(0));
        release(bar.get(), bar->buttonCenter(0));
        QCOMPARE(bar->firstVisible(), 0);
        // Tab 0 was picked when the bar was shown, and scrolling leaves the selection alone.
        QCOMPARE(bar->currentTab(), 0);

        // The back arrow cannot be held while nothing is scrolled out.
        pressAt(bar.get(), bar->buttonCenter(0));
        // Nothing is scrolled out, so the back arrow is not usable and a press does not arm the
        // timer.
        QVERIFY(!bar->repeatTimer()->isActive());
        release(bar.get(), bar->buttonCenter(0));
        QCOMPARE(bar->firstVisible(), 0);
    }

    void heldArrowRepeats()
    {
        auto bar = makeBar(10, 200);
        QVERIFY(bar);
        QTimer *timer = bar->repeatTimer();

        pressAt(bar.get(), bar->buttonCenter(1));
        QVERIFY(timer->isActive());
        // The press arms a repeating 250 ms timer.
        QCOMPARE(timer->interval(), 250);
        QVERIFY(!timer->isSingleShot());
        // Each timeout scrolls by one tab, and the release once more.
        QMetaObject::invokeMethod(bar.get(), "breakTimeout");
        QMetaObject::invokeMethod(bar.get(), "breakTimeout");
        QCOMPARE(bar->firstVisible(), 2);
        release(bar.get(), bar->buttonCenter(1));
        QCOMPARE(bar->firstVisible(), 3);

        // Left to the event loop, the held arrow scrolls by itself.
        pressAt(bar.get(), bar->buttonCenter(0));
        // QTRY_VERIFY spins the event loop until the timer has fired at least once.
        QTRY_VERIFY(bar->firstVisible() < 3);
        const int reached = bar->firstVisible();
        release(bar.get(), bar->buttonCenter(0));
        // The release scrolls one more tab back, but never past the first tab.
        QCOMPARE(bar->firstVisible(), qMax(0, reached - 1));
        QVERIFY(!timer->isActive());
    }

    void scrollingStopsAtTheEnd()
    {
        auto bar = makeBar(10, 200);
        QVERIFY(bar);
        pressAt(bar.get(), bar->buttonCenter(1));
        // Twenty timeouts are more than ten tabs could use; scrolling must stop on its own.
        for (int i = 0; i < 20; ++i)
            QMetaObject::invokeMethod(bar.get(), "breakTimeout");
        release(bar.get(), bar->buttonCenter(1));
        // The last tab ends inside the tab area, and the one before it would not.
        QCOMPARE(bar->tabRect(9).right() < bar->length() - 38 - 5, true);
        const int first = bar->firstVisible();
        QVERIFY(first > 0 && first < 9);
        // The tab just before the first visible one is scrolled out and reports a null rect.
        QVERIFY(bar->tabRect(bar->prevTab(first)).isNull());
        pressAt(bar.get(), bar->buttonCenter(1));
        // At the end the forward arrow is not usable, so a press does not arm the timer.
        QVERIFY(!bar->repeatTimer()->isActive());
        release(bar.get(), bar->buttonCenter(1));
        QCOMPARE(bar->firstVisible(), first);
    }

    void moveOverArrowRestartsRepeat()
    {
        auto bar = makeBar(10, 200);
        QVERIFY(bar);
        QTimer *timer = bar->repeatTimer();
        const QPoint forward = bar->buttonCenter(1);
        pressAt(bar.get(), forward);
        move(bar.get(), forward);
        // A move over the pressed arrow restarts the timer with a 500 ms interval, not the 250 ms
        // set by the press.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // Off the arrows (the back one is not usable yet) the repeat stops.
        move(bar.get(), bar->buttonCenter(0));
        QVERIFY(!timer->isActive());
        move(bar.get(), forward);
        QVERIFY(timer->isActive());
        // One timeout plus the release scrolls by two in total.
        QMetaObject::invokeMethod(bar.get(), "breakTimeout");
        QCOMPARE(bar->firstVisible(), 1);
        release(bar.get(), forward);
        QCOMPARE(bar->firstVisible(), 2);
    }

    void draggingOffIgnoresMoves()
    {
        auto bar = makeBar(10, 200);
        QVERIFY(bar);
        // With dragging turned off, moves neither reorder tabs nor start a drag-out.
        bar->setAllowDragging(false);
        QSignalSpy order(bar.get(), &TabBar::changeTabsOrder);
        QSignalSpy started(bar.get(), &TabBar::startTabDrag);
        QSignalSpy current(bar.get(), &TabBar::currentChanged);

        pressAt(bar.get(), bar->tabCenter(0));
        move(bar.get(), bar->tabCenter(1));
        move(bar.get(), QPoint(-30, -30));
        release(bar.get(), QPoint(-30, -30));
        QCOMPARE(order.count(), 0);
        QCOMPARE(started.count(), 0);
        QCOMPARE(bar->ids().first(), 0);
        // The press still selects the tab on release, wherever that happens.
        QCOMPARE(current.count(), 1);

        pressAt(bar.get(), bar->buttonCenter(1));
        move(bar.get(), bar->buttonCenter(1));
        // With dragging off, a move over the arrow does not restart the timer, so the interval
        // stays at 250 ms instead of 500 ms.
        QCOMPARE(bar->repeatTimer()->interval(), 250);
        move(bar.get(), bar->tabCenter(1));
        QVERIFY(bar->repeatTimer()->isActive());
        // Moving onto a tab keeps the repeat running, and the release still scrolls once.
        release(bar.get(), bar->tabCenter(1));
        QCOMPARE(bar->firstVisible(), 1);
    }

    void reorderByDragging()
    {
        auto bar = makeBar(3, 400);
        QVERIFY(bar);
        QSignalSpy order(bar.get(), &TabBar::changeTabsOrder);
        QSignalSpy current(bar.get(), &TabBar::currentChanged);

        pressAt(bar.get(), bar->tabCenter(0));
        const QPoint target = bar->tabCenter(2);
        move(bar.get(), target);
        // The reorder happens as soon as the pointer is over another tab, before the release.
        QCOMPARE(order.count(), 1);
        QCOMPARE(order.at(0).at(0).toInt(), 0);
        QCOMPARE(order.at(0).at(1).toInt(), 2);
        QCOMPARE(bar->ids(), (QList<int>{1, 2, 0}));
        // After the move the dragged tab is under the pointer, which stops the next move from
        // swapping back.
        QCOMPARE(bar->tabAt(target), 0);
        // Moving on over the same tab changes nothing more.
        move(bar.get(), target + QPoint(1, 0));
        QCOMPARE(order.count(), 1);
        release(bar.get(), target);
        // The release selects the dragged tab, which emits once.
        QCOMPARE(bar->currentTab(), 0);
        QCOMPARE(current.count(), 1);

        pressAt(bar.get(), bar->tabCenter(0));
        // In the order {1, 2, 0}, tabCenter(1) is the first slot, so tab 0 goes back to the front.
        move(bar.get(), bar->tabCenter(1));
        QCOMPARE(bar->ids(), (QList<int>{0, 1, 2}));
        QCOMPARE(order.at(1).at(0).toInt(), 2);
        QCOMPARE(order.at(1).at(1).toInt(), 0);
        release(bar.get(), bar->tabCenter(0));
    }

    void reorderKeepsPointerOnDraggedTab()
    {
        auto bar = std::make_unique<ProbeBar>();
        // A wide and a narrow tab make the swap depend on where the pointer lies inside the wider
        // tab.
        bar->addTab(QStringLiteral("A rather wide tab label"));
        bar->addTab(QStringLiteral("n"));
        bar->resize(400, bar->sizeHint().height());
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        QSignalSpy order(bar.get(), &TabBar::changeTabsOrder);

        // Over the far end of the wide tab, the narrow one would not end up under the
        // pointer: the move is undone.
        pressAt(bar.get(), bar->tabCenter(1));
        const QRect wide = bar->tabRect(0);
        // Near the far end of the wide tab, the swapped narrow tab would not be under the pointer,
        // so it would swap straight back; no move happens.
        move(bar.get(), bar->toWidget(wide.right() - 3, 10));
        QCOMPARE(order.count(), 0);
        QCOMPARE(bar->ids(), (QList<int>{0, 1}));
        move(bar.get(), bar->toWidget(wide.left() + 3, 10));
        QCOMPARE(order.count(), 1);
        QCOMPARE(bar->ids(), (QList<int>{1, 0}));
        release(bar.get(), bar->toWidget(wide.left() + 3, 10));
    }

    void reorderMovesFirstVisible()
    {
        auto bar = makeBar(10, 200);
        QVERIFY(bar);
        pressAt(bar.get(), bar->buttonCenter(1));
        release(bar.get(), bar->buttonCenter(1));
        QCOMPARE(bar->firstVisible(), 1);

        // A tab dragged onto the first visible one becomes the first visible one.
        pressAt(bar.get(), bar->tabCenter(2));
        move(bar.get(), bar->tabCenter(1));
        // Tab 2 took the slot of the first visible tab, so the scroll position follows it.
        QCOMPARE(bar->ids().mid(0, 4), (QList<int>{0, 2, 1, 3}));
        QCOMPARE(bar->firstVisible(), 2);
        release(bar.get(), bar->tabCenter(2));

        // The first visible tab dragged on leaves its successor first.
        pressAt(bar.get(), bar->tabCenter(2));
        move(bar.get(), bar->tabCenter(1));
        QCOMPARE(bar->ids().mid(0, 4), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(bar->firstVisible(), 1);
        release(bar.get(), bar->tabCenter(2));
    }

    void dragOutSignals()
    {
        auto bar = makeBar(3, 400);
        QVERIFY(bar);
        QSignalSpy started(bar.get(), &TabBar::startTabDrag);
        QSignalSpy continued(bar.get(), &TabBar::continueTabDrag);
        QSignalSpy finished(bar.get(), &TabBar::finishTabDrag);
        QSignalSpy cancelled(bar.get(), &TabBar::cancelTabDrag);
        QSignalSpy current(bar.get(), &TabBar::currentChanged);
        // A point above the bar, outside the widget in every orientation checked.
        const QPoint outside(20, -40);

        pressAt(bar.get(), bar->tabCenter(1));
        // Leaving the bar with a tab pressed starts a drag-out for that tab.
        move(bar.get(), outside);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(0).toInt(), 1);
        move(bar.get(), outside + QPoint(0, -5));
        QCOMPARE(continued.count(), 1);
        // Coming back over the bar cancels the drag, and leaving again starts a new one.
        move(bar.get(), bar->tabCenter(1));
        QCOMPARE(cancelled.count(), 1);
        move(bar.get(), outside);
        QCOMPARE(started.count(), 2);
        release(bar.get(), outside);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(continued.count(), 1);
        // A release that ends a drag-out finishes it and does not select the tab.
        QCOMPARE(current.count(), 0);

        // A drag that did not start on a tab reports -1.
        pressAt(bar.get(), bar->buttonCenter(1));
        move(bar.get(), outside);
        // The third start comes from a press on the arrow, so it carries -1.
        QCOMPARE(started.at(2).at(0).toInt(), -1);
        release(bar.get(), outside);
        // A drag-out also stops the arrow repeat.
        QVERIFY(!bar->repeatTimer()->isActive());
    }

    void rightButton()
    {
        auto bar = makeBar(3, 400);
        QVERIFY(bar);
        QSignalSpy current(bar.get(), &TabBar::currentChanged);
        QSignalSpy right(bar.get(), &TabBar::tabRightButtonPressed);

        pressAt(bar.get(), bar->tabCenter(2), Qt::RightButton);
        // A right press selects the tab at once, without waiting for the release.
        QCOMPARE(bar->currentTab(), 2);
        QCOMPARE(current.count(), 1);
        QCOMPARE(right.count(), 0);
        // Moves with the right button held never drag.
        bar->setAllowDragging(true);
        move(bar.get(), bar->tabCenter(0), Qt::RightButton);
        QCOMPARE(bar->ids(), (QList<int>{0, 1, 2}));
        release(bar.get(), bar->tabCenter(0), Qt::RightButton);
        // The signal comes on release. It carries the pressed tab and the global release position,
        // not the pressed one.
        QCOMPARE(right.count(), 1);
        QCOMPARE(right.at(0).at(0).toInt(), 2);
        QCOMPARE(right.at(0).at(1).toPoint(), bar->mapToGlobal(bar->tabCenter(0)));
        QCOMPARE(current.count(), 1);

        pressAt(bar.get(), bar->buttonCenter(1), Qt::RightButton);
        release(bar.get(), bar->buttonCenter(1), Qt::RightButton);
        // A right click off the tabs reports -1.
        QCOMPARE(right.at(1).at(0).toInt(), -1);
    }

    void disabledTabCannotBePressed()
    {
        auto bar = makeBar(3, 400);
        QVERIFY(bar);
        bar->setTabEnabled(1, false);
        QSignalSpy current(bar.get(), &TabBar::currentChanged);
        // Neither button may select a disabled tab.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            pressAt(bar.get(), bar->tabCenter(1), button);
            release(bar.get(), bar->tabCenter(1), button);
        }
        QCOMPARE(bar->currentTab(), 0);
        QCOMPARE(current.count(), 0);
    }

    void closeButton()
    {
        // Options 12: no close button, and nothing in the button area emits closeTab.
        auto bar = makeBar(3, 300, TabBar::Above, 12);
        QVERIFY(bar);
        QSignalSpy closed(bar.get(), &TabBar::closeTab);
        // Without the close option the button area is 38 px, and every along position in it is
        // pressed.
        const int area = bar->length() - 38;
        for (int along = area; along < bar->length(); ++along) {
            pressAt(bar.get(), bar->toWidget(along, bar->thickness() / 2));
            release(bar.get(), bar->toWidget(along, bar->thickness() / 2));
        }
        QCOMPARE(closed.count(), 0);
        QCOMPARE(bar->currentTab(), 0);
        // The button area is never hit-tested as a tab, even when tabs would extend under it.
        QCOMPARE(bar->tabAt(bar->toWidget(bar->length() - 3, 10)), -1);

        // Changing the options at runtime widens the area to 52, which buttonCenter picks up
        // through options().
        bar->setOptions(TabBar::CloseButton);
        bar->setCurrentTab(1);
        pressAt(bar.get(), bar->buttonCenter(2));
        // closeTab fires on release, not on press.
        QCOMPARE(closed.count(), 0);
        release(bar.get(), bar->buttonCenter(2));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), 1);
        // The bar only reports the close; it does not remove or change the current tab.
        QCOMPARE(bar->currentTab(), 1);
    }

    void keys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("emitted");

        // Tab 1 and tab 4 are disabled.
        QTest::newRow("home") << 3 << int(Qt::Key_Home) << 0 << true;
        QTest::newRow("home on first") << 0 << int(Qt::Key_Home) << 0 << false;
        QTest::newRow("end") << 0 << int(Qt::Key_End) << 3 << true;
        QTest::newRow("right skips disabled") << 0 << int(Qt::Key_Right) << 2 << true;
        QTest::newRow("down") << 2 << int(Qt::Key_Down) << 3 << true;
        QTest::newRow("right at last enabled") << 3 << int(Qt::Key_Right) << 3 << false;
        QTest::newRow("left skips disabled") << 2 << int(Qt::Key_Left) << 0 << true;
        QTest::newRow("up at first") << 0 << int(Qt::Key_Up) << 0 << false;
        QTest::newRow("other key") << 2 << int(Qt::Key_A) << 2 << false;
    }

    void keys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(bool, emitted);

        TabBar bar;
        for (int i = 0; i < 5; ++i)
            bar.addTab(QString::number(i));
        bar.setTabEnabled(1, false);
        bar.setTabEnabled(4, false);
        bar.setCurrentTab(start);
        // The spy is created after setCurrentTab so it counts only what the key causes.
        QSignalSpy spy(&bar, &TabBar::currentChanged);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
        QCOMPARE(bar.currentTab(), expected);
        QCOMPARE(spy.count(), emitted ? 1 : 0);
        // Every navigation key is accepted even when the current tab stays; keys the bar does not
        // handle stay unaccepted.
        QCOMPARE(event.isAccepted(), key != Qt::Key_A);
    }

    void doubleClick()
    {
        auto bar = makeBar(3, 400);
        QVERIFY(bar);
        QSignalSpy spy(bar.get(), &TabBar::tabDoubleClick);
        // A double click on a tab reports its id; on the arrows it reports -1.
        sendMouse(bar.get(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, bar->tabCenter(2));
        sendMouse(bar.get(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, bar->buttonCenter(0));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), -1);
    }

    void ensureVisible()
    {
        auto bar = makeBar(10, 200);
        QVERIFY(bar);
        // The right edge a tab may reach: the length minus the arrow area minus 5.
        const int limit = bar->length() - 38 - 5;
        bar->setCurrentTab(6);
        // Selecting a tab that is scrolled out scrolls forward until it ends within the limit.
        QVERIFY(bar->tabRect(6).isValid());
        QVERIFY(bar->tabRect(6).right() <= limit);
        QVERIFY(bar->firstVisible() > 0);
        // Back to a scrolled-out tab: it becomes the first visible one.
        bar->setCurrentTab(1);
        // Going back, the selected tab becomes the first visible one rather than the last.
        QCOMPARE(bar->firstVisible(), 1);
        // Once every tab fits, the first tab is shown first again.
        bar->resize(2000, bar->height());
        QCOMPARE(bar->firstVisible(), 0);
    }

    void sizeHint_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<unsigned int>("options");
        QTest::addColumn<int>("length");

        // The length is the arrow area plus 28. The rows named "close" expect the 52 px area with
        // the close glyph, and the others expect 38.
        QTest::newRow("above") << int(TabBar::Above) << 1u << 38 + 28;
        QTest::newRow("below, close") << int(TabBar::Below) << 2u << 52 + 28;
        QTest::newRow("left") << int(TabBar::Left) << 12u << 38 + 28;
        QTest::newRow("right, close") << int(TabBar::Right) << 3u << 52 + 28;
    }

    void sizeHint()
    {
        QFETCH(int, orientation);
        QFETCH(unsigned int, options);
        QFETCH(int, length);

        TabBar bar;
        bar.setOptions(options);
        bar.setOrientation(orientation);
        // The thickness is the font height, at least 14 when icons are shown, plus 12.
        int thickness = bar.fontMetrics().height();
        if (options & TabBar::Icons)
            thickness = qMax(thickness, 14);
        thickness += 12;
        const bool vertical = orientation >= TabBar::Left;
        QCOMPARE(bar.sizeHint(), vertical ? QSize(thickness, length) : QSize(length, thickness));
        // Fixed across the strip and preferred along it, for both axes.
        QCOMPARE(bar.sizePolicy().horizontalPolicy(), vertical ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        QCOMPARE(bar.sizePolicy().verticalPolicy(), vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    }

    void painting_data()
    {
        // Reuses the one-row-per-orientation table.
        quickClickScrollsOnce_data();
    }

    // The strip frame lands on the right side of the widget in each orientation: the
    // current tab opens towards the page, the others are closed by the base line, and
    // the arrows sit where the mouse finds them.
    void painting()
    {
        QFETCH(int, orientation);
        // One scroll step, then tab 2 is selected; it is already visible, so the scroll stays at
        // 1.
        auto bar = makeBar(10, 300, orientation);
        QVERIFY(bar);
        pressAt(bar.get(), bar->buttonCenter(1));
        release(bar.get(), bar->buttonCenter(1));
        bar->setCurrentTab(2);
        QCOMPARE(bar->firstVisible(), 1);

        const QImage image = bar->grab().toImage();
        const QPalette palette = bar->palette();
        const bool darkPageSide = orientation == TabBar::Below || orientation == TabBar::Right;
        // The base line on the page side uses Dark for Below and Right and Light for Above and
        // Left.
        const QRgb base = palette.color(darkPageSide ? QPalette::Dark : QPalette::Light).rgba();
        const QRgb body = palette.color(QPalette::Window).rgba();
        QVERIFY(base != body);
        // Across coordinate of the page side, as defined by toWidget.
        const int page = bar->thickness() - 1;
        auto pixel = [&](int along, int across) { return image.pixel(bar->toWidget(along, across)); };

        const QRect current = bar->tabRect(2);
        const QRect other = bar->tabRect(3);
        // The current tab is open towards the page, so its page edge shows the body colour; a
        // non-current tab's page edge shows the base line.
        QCOMPARE(pixel(current.center().x(), page), body);
        // Near the outer edge, the current tab shows the base colour at across 3, while a
        // non-current tab still shows the body at across 2.
        QCOMPARE(pixel(current.center().x(), 3), base);
        QCOMPARE(pixel(other.center().x(), page), base);
        QCOMPARE(pixel(other.center().x(), 2), body);
        // Both arrows are usable and drawn in the foreground colour.
        const QRgb foreground = palette.color(QPalette::WindowText).rgba();
        // Both glyph centres are drawn in the foreground colour, which also proves that
        // buttonCenter lands on the painted glyphs.
        QCOMPARE(image.pixel(bar->buttonCenter(0)), foreground);
        QCOMPARE(image.pixel(bar->buttonCenter(1)), foreground);
        // The torn edge at the start shows that tabs are scrolled out.
        QCOMPARE(pixel(0, 7), palette.color(QPalette::Light).rgba());
    }
};

NB_TEST_MAIN(TestTabBar)
#include "tst_tabbar.moc"
