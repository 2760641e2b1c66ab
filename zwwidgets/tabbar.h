#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QPainter;
class QPalette;

namespace zwwidgets {

// One tab of a TabBar. The bar owns the record and is the only one to change it;
// `width` caches the tab's extent along the bar.
class Tab
{
public:
    QString label() const { return m_label; }
    QIcon iconSet() const { return m_iconSet; }
    int id() const { return m_id; }
    int width() const { return m_width; }
    bool isEnabled() const { return m_enabled; }

private:
    friend class TabBar;
    Tab(const QString &label, const QIcon &iconSet, int id)
        : m_label(label)
        , m_iconSet(iconSet)
        , m_id(id)
    {
    }

    QString m_label;
    QIcon m_iconSet;
    int m_id;
    int m_width = 0;
    bool m_enabled = true;
};

// A strip of labelled tabs with integer ids, one of them current. It scrolls with two
// arrows when the tabs do not fit, may show a close button, selects tabs by key and
// mnemonic, reorders them by dragging and reports drags out of the bar. It lies along
// any side of a page: everything is painted into an off-screen strip whose x runs
// along the bar and y across it, then mirrored or rotated into place.
class TabBar : public QWidget
{
    Q_OBJECT

public:
    enum Option : unsigned int {
        Icons = 1,
        CloseButton = 2,
        BoldCurrent = 4,
        Flat = 8,
        Grip = 16,
    };

    // 0: above the page, 1: below it, 2: left of it, 3: right of it.
    enum Orientation { Above, Below, Left, Right };

    explicit TabBar(QWidget *parent = nullptr, const QString &name = QString());
    ~TabBar() override;

    int addTab(const QString &label, int id = -1);
    int addTab(const QString &label, const QIcon &iconSet, int id = -1);
    // Inserts after the tab afterId, at the front when no tab has that id. The id is
    // the first free one counting up from the requested id.
    int insertTab(const QString &label, const QIcon &iconSet, int afterId, int id = -1);
    void removeTab(int id);
    void clear();

    void setTabLabel(int id, const QString &label);
    QString tabLabel(int id) const;
    void setTabIconSet(int id, const QIcon &iconSet);
    QIcon tabIconSet(int id) const;
    void setTabEnabled(int id, bool enabled);
    bool isTabEnabled(int id) const;

    Tab *tab(int id) const;
    int count() const;
    int firstTab(bool enabledOnly = false) const;
    int lastTab(bool enabledOnly = false) const;
    int prevTab(int id, bool enabledOnly = false) const;
    int nextTab(int id, bool enabledOnly = false) const;
    int currentTab() const;

    void setOptions(unsigned int bits);
    unsigned int options() const;
    void setOrientation(int orientation);
    int orientation() const;

    QSize sizeHint() const override;

public Q_SLOTS:
    void setCurrentTab(int id);
    void setAllowDragging(bool allow);

Q_SIGNALS:
    void currentChanged(int id);
    void closeTab(int id);
    void changeTabsOrder(int from, int to);
    void startTabDrag(int id, QMouseEvent *event);
    void continueTabDrag(QMouseEvent *event);
    void finishTabDrag(QMouseEvent *event);
    void cancelTabDrag(QMouseEvent *event);
    void tabRightButtonPressed(int id, const QPoint &globalPos);
    void tabDoubleClick(int id);

protected Q_SLOTS:
    void breakTimeout();

protected:
    // Paints one tab into the strip at x = 0; `colorGroup` is the palette with the colour
    // group the tab is drawn in as its current group. A foreground of exactly
    // RGB(0, 0, 200) marks a tab: it is kept where other tabs get the bar's label colour.
    virtual void paintLabel(QPainter *painter, const QPalette &colorGroup, Tab *tab);

    // The tab's rectangle in the strip frame; invalid for a tab scrolled out at the start.
    QRect tabRect(int id) const;
    // The id of the tab under a widget position, -1 for none.
    int tabAt(const QPoint &pos) const;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool selectTab(int id);
    void ensureVisible(int id);
    void updateArrows();
    int tabWidth(const Tab *tab) const;
    void updateTabWidth(Tab *tab);
    int tabStart() const;
    void scrollTabs(bool forward);
    void layoutTabs();
    void moveDraggedTab(int over, const QPoint &pos);

    class Private;
    Private *d;
};

} // namespace zwwidgets
