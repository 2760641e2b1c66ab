/*
 * Ties the panel pages to their toggle commands through the shell singleton. add() places a page
 * in its dock's stack and its toggle on the dock bar. raise() shows a page and syncs the check
 * state of the dock's toggles, found by a fixed list of keys. On the left dock, raise() also shows
 * the text label only on the raised page's button.
 */
#include "base/dockpages.h"

#include "base/action.h"
#include "base/shellinterface.h"

#include <QStackedWidget>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

namespace ravo {
namespace DockPages {

namespace {
QStringList toggleKeys(Dock dock)
{
    // A toggle registered under a key missing from these lists is never switched off by raise().
    if (dock == Left) {
        return {QStringLiteral("leftDock/files"), QStringLiteral("leftDock/project"),
                QStringLiteral("leftDock/classes"), QStringLiteral("leftDock/watch")};
    }
    return {QStringLiteral("bottomDock/messages"), QStringLiteral("bottomDock/frameStack"),
            QStringLiteral("bottomDock/pythonConsole")};
}

QStackedWidget *stack(Dock dock)
{
    ShellInterface *shell = ShellInterface::self();
    return dock == Left ? shell->leftStack() : shell->bottomStack();
}
} // namespace

void add(Dock dock, Action *toggle, QWidget *page)
{
    ShellInterface *shell = ShellInterface::self();
    // Checkable, so the setChecked calls in raise() show which page is up.
    toggle->setCheckable(true);
    toggle->addTo(dock == Left ? shell->leftDockBar() : shell->bottomDockBar());
    stack(dock)->addWidget(page);
}

void raise(Dock dock, const QString &key, QWidget *page)
{
    stack(dock)->setCurrentWidget(page);
    const QStringList keys = toggleKeys(dock);
    for (const QString &other : keys) {
        if (Action *toggle = Action::find(other))
            toggle->setChecked(other == key);
    }
    if (dock != Left)
        return;
    for (const QString &other : keys) {
        Action *toggle = Action::find(other);
        // Only the first button recorded for a toggle is restyled, using the toggle's own text
        // position.
        if (toggle && !toggle->toolButtons.isEmpty())
            Action::setButtonTextLabel(toggle->toolButtons.first(), other == key, toggle->textPosition());
    }
}

} // namespace DockPages
} // namespace ravo
