#pragma once

#include <QAction>
#include <QKeySequence>
#include <QPointer>

class QMenu;
class QToolBar;
class QToolButton;

namespace ravo {

// A command of the documentation browser: the IDE's command class made simpler. It
// remembers only the last tool button it was put into, shows that button's text
// beside its icon only when asked, keeps no menus and sets no button size. Commands
// are made and registered under a slash-separated key by create() and found by find().
class BrowserAction : public QAction
{
    Q_OBJECT
public:
    BrowserAction(const QString &text, const QString &menuText, const QKeySequence &accel, QObject *parent,
                  const char *name);

    // Makes a command as a child of the browser's main window and registers it under
    // `name` (a later one under the same name is found instead). `text` is the menu
    // text; the plain text drops every "&" and ".". `slot` is a member in connect
    // notation; a signature with "bool" makes a toggle.
    static BrowserAction *create(const QString &text, const char *name, const QKeySequence &accel,
                                 QObject *receiver, const char *slot);
    static BrowserAction *find(const QString &name);

    void addTo(QToolBar *bar);
    void addTo(QMenu *menu);

    // The tool button the command was last put into, or null.
    QToolButton *toolButton() const;
    // Shows the remembered button's text beside its icon; nothing without a button.
    void showTextLabel();

private:
    QPointer<QToolButton> m_toolButton;
};

} // namespace ravo
