/*
 * Builds a window of three panels side by side, each a centred label ringed by four TabBar
 * instances, one per orientation, with a different option mix per panel. It shows the window,
 * gives focus to a bar and saves the window as tabbar.png through the shared screenshot helper.
 * Every bar gets the same six labels, an icon on tab 1 and a disabled tab 4. The current tab is 2,
 * except on the Left bar, where it is 0. One picture therefore shows icons, a disabled tab,
 * current tabs, mnemonics and an escaped ampersand in all four placements.
 */
#include "tests/common/screenshot.h"
#include "tests/common/testmain.h"

#include "zwwidgets/tabbar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using zwwidgets::TabBar;

namespace {

// Paints a blue filled diamond on a transparent 16 by 16 pixmap; it becomes the icon on tab 1 of
// every bar.
QIcon diamond()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 120, 200));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({{8, 1}, {15, 8}, {8, 15}, {1, 8}}));
    return QIcon(pixmap);
}

// A page with a tab bar on each of its four sides.
QWidget *framedPage(const QString &title, unsigned int options, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    auto *grid = new QGridLayout(panel);
    // With no spacing the four bars sit right against the page, which holds the centre cell (1, 1)
    // of a 3 by 3 grid.
    grid->setSpacing(0);
    auto *page = new QLabel(title, panel);
    page->setAlignment(Qt::AlignCenter);
    page->setAutoFillBackground(true);
    page->setMinimumSize(200, 120);
    grid->addWidget(page, 1, 1);

    const QStringList labels = {QStringLiteral("&File"), QStringLiteral("Edit"), QStringLiteral("Search && Replace"),
                                QStringLiteral("Tools"), QStringLiteral("Window"), QStringLiteral("Help")};
    // The loop steps through the orientation values as plain ints from Above to Right, so it
    // visits every value between them; the switch below puts each bar in the grid cell on that
    // side of the page.
    for (int orientation = TabBar::Above; orientation <= TabBar::Right; ++orientation) {
        auto *bar = new TabBar(panel);
        bar->setOptions(options);
        bar->setOrientation(orientation);
        for (const QString &label : labels)
            bar->addTab(label);
        // Index 1 and index 4 refer to the six tabs just added, so the label list must keep at
        // least five entries.
        bar->setTabIconSet(1, diamond());
        bar->setTabEnabled(4, false);
        bar->setCurrentTab(orientation == TabBar::Left ? 0 : 2);
        switch (orientation) {
        case TabBar::Above:
            grid->addWidget(bar, 0, 1);
            break;
        case TabBar::Below:
            grid->addWidget(bar, 2, 1);
            break;
        case TabBar::Left:
            grid->addWidget(bar, 1, 0);
            break;
        default:
            grid->addWidget(bar, 1, 2);
            break;
        }
    }
    return panel;
}

} // namespace

class TestTabBarScreenshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenshot()
    {
        NB_SKIP_WITHOUT_DISPLAY();

        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->addWidget(framedPage(QStringLiteral("options 1"), TabBar::Icons, &window));
        row->addWidget(framedPage(QStringLiteral("options 12"), TabBar::BoldCurrent | TabBar::Flat, &window));
        row->addWidget(framedPage(QStringLiteral("options 23"),
                                  TabBar::Icons | TabBar::CloseButton | TabBar::BoldCurrent | TabBar::Grip,
                                  &window));
        window.resize(1300, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The focus rectangle shows on the current tab of the first bar.
        window.activateWindow();
        window.findChild<TabBar *>()->setFocus();
        // The short wait gives the focus change time to repaint before the window is grabbed.
        QTest::qWait(100);

        QVERIFY(NbTest::saveScreenshot(&window, QStringLiteral("tabbar.png")));
    }
};

NB_TEST_MAIN(TestTabBarScreenshot)
#include "tst_tabbarscreenshot.moc"
