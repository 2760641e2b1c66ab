#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>

class QMenu;
class QToolButton;

namespace ravo {

// A command of the IDE: a QAction that remembers the tool buttons and popup menus it
// was put into, so other components can reach those widgets later. Commands are made
// and registered under a slash-separated key by create() and found by find().
class Action : public QAction
{
    Q_OBJECT
public:
    explicit Action(QObject *parent, const char *name = nullptr, bool toggle = false);
    Action(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &accel,
           QObject *parent, const char *name = nullptr, bool toggle = false);
    Action(const QString &text, const QString &menuText, const QKeySequence &accel, QObject *parent,
           const char *name = nullptr, bool toggle = false);
    ~Action() override;

    // Makes, connects and registers a command. `text` is the menu text with its
    // mnemonic, `name` the registry key, `slot` a member in connect notation
    // ("1exit()"); a slot whose signature mentions "bool" makes a toggle.
    static Action *create(const QString &text, const char *name, const QKeySequence &accel,
                          QObject *receiver, const char *slot);
    static Action *find(const QString &name);

    // Options for tool buttons made after the call.
    void setUsesTextLabel(bool on);
    void setTextPosition(int position);
    bool usesTextLabel() const;
    int textPosition() const;

    // Puts the command into a tool bar (making a tool button) or a menu.
    void addTo(QWidget *container);

    // Shows or hides the text label of a tool button; position 0 is beside the icon,
    // 1 below it.
    static void setButtonTextLabel(QToolButton *button, bool on, int position = 0);

    // Tool buttons made for the command, oldest first; a destroyed one leaves the list.
    QList<QToolButton *> toolButtons;
    // Every menu the command was added to, one entry per addition, and its index there.
    QList<QPointer<QMenu>> popups;
    QList<int> menuIds;

protected:
    virtual void addedTo(QWidget *actionWidget, QWidget *container);
    virtual void addedTo(int index, QMenu *menu);

private Q_SLOTS:
    void objectDestroyed();

private:
    class Private;
    Private *d;
};

} // namespace ravo
