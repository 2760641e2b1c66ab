#pragma once

#include <QObject>

class QAction;
class QMenu;
class QToolBar;

namespace ravo {

// An ordered group of commands for a menu, a tool bar or a context menu: actions,
// separators and nested groups, in the order they were added. Adding the group to a
// menu or a tool bar adds its entries in that order, nested groups inline, except a
// drop-down group, which stands as one titled sub-menu. In an exclusive group at most
// one of its toggle commands is on: switching one on switches the others off.
class ActionGroup : public QObject
{
    Q_OBJECT
public:
    explicit ActionGroup(QObject *parent, const QString &name = QString());
    ~ActionGroup() override;

    void add(QAction *action);
    void add(ActionGroup *group);
    void addSeparator();

    // The title of the group where it shows as one entry (a drop-down group).
    QString text() const;
    void setText(const QString &text);

    // Groups are exclusive from the start.
    bool isExclusive() const;
    void setExclusive(bool on);

    bool usesDropDown() const;
    void setUsesDropDown(bool on);

    // The direct actions of the group, in order; separators and nested groups left out.
    QList<QAction *> actions() const;

    void addTo(QMenu *menu) const;
    void addTo(QToolBar *bar) const;

private Q_SLOTS:
    void actionToggled(bool on);

private:
    class Private;
    Private *d;
};

} // namespace ravo
