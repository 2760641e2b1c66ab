#pragma once
// The commands of a tool bar that the user cannot see at its present size: those the
// bar moved into its overflow menu or that stand outside its rectangle.

#include <QAction>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

namespace NbTest {

inline QStringList hiddenInBar(QToolBar *bar)
{
    QStringList hidden;
    const QList<QAction *> actions = bar->actions();
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget *widget = bar->widgetForAction(action);
        if (!widget || widget->inherits("QToolBarSeparator") || action->text().isEmpty())
            continue;
        if (!widget->isVisible() || !bar->rect().contains(widget->geometry()))
            hidden.append(action->text());
    }
    return hidden;
}

} // namespace NbTest
