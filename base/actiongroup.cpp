/*
 * Implements ActionGroup as an ordered list of entries kept in private data. add() and
 * addSeparator() only append; nothing reaches a widget until addTo() walks the list. addTo()
 * either spills the entries straight into the menu or bar, or, for a drop-down group, builds a
 * titled sub-menu first and fills that. In a bar, that sub-menu hangs behind an instant-popup tool
 * button. Exclusivity comes from actionToggled, which receives the toggled signal of every action
 * added.
 */
#include "base/actiongroup.h"

#include "base/action.h"

#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace ravo {

namespace {
struct Entry
{
    enum Kind { Command, Group, Separator };
    Kind kind;
    // Guarded pointers let a destroyed action or group be skipped at addTo() time instead of being
    // dereferenced.
    QPointer<QAction> action;
    QPointer<ActionGroup> group;
};

// Commands go through Action::addTo, so they record the menus and buttons they get.
void addAction(QAction *action, QWidget *container)
{
    // Plain QActions are added directly and leave no record of where they went.
    if (auto *command = qobject_cast<Action *>(action))
        command->addTo(container);
    else
        container->addAction(action);
}

// QMenu and QToolBar alike.
template<typename Container>
void addEntries(const QList<Entry> &entries, Container *container)
{
    for (const Entry &entry : entries) {
        switch (entry.kind) {
        case Entry::Command:
            if (entry.action)
                addAction(entry.action, container);
            break;
        case Entry::Group:
            // The nested group decides its own form, so a nested drop-down group becomes a
            // sub-menu inside this container.
            if (entry.group)
                entry.group->addTo(container);
            break;
        case Entry::Separator:
            container->addSeparator();
            break;
        }
    }
}
} // namespace

class ActionGroup::Private
{
public:
    QList<Entry> entries;
    QString text;
    bool exclusive = true;
    bool dropDown = false;
};

ActionGroup::ActionGroup(QObject *parent, const QString &name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(name);
}

ActionGroup::~ActionGroup()
{
    delete d;
}

void ActionGroup::add(QAction *action)
{
    if (!action)
        return;
    // Adding the same action twice makes two entries, so it shows twice, while UniqueConnection
    // keeps a single toggled connection.
    d->entries.append({Entry::Command, action, nullptr});
    connect(action, &QAction::toggled, this, &ActionGroup::actionToggled, Qt::UniqueConnection);
}

void ActionGroup::add(ActionGroup *group)
{
    if (group)
        d->entries.append({Entry::Group, nullptr, group});
}

void ActionGroup::addSeparator()
{
    d->entries.append({Entry::Separator, nullptr, nullptr});
}

QString ActionGroup::text() const
{
    return d->text;
}

void ActionGroup::setText(const QString &text)
{
    d->text = text;
}

bool ActionGroup::isExclusive() const
{
    return d->exclusive;
}

void ActionGroup::setExclusive(bool on)
{
    d->exclusive = on;
}

bool ActionGroup::usesDropDown() const
{
    return d->dropDown;
}

void ActionGroup::setUsesDropDown(bool on)
{
    d->dropDown = on;
}

QList<QAction *> ActionGroup::actions() const
{
    QList<QAction *> list;
    for (const Entry &entry : d->entries) {
        // Group and separator entries carry a null action, as does a destroyed one, so none of
        // them is listed.
        if (entry.action)
            list.append(entry.action);
    }
    return list;
}

void ActionGroup::addTo(QMenu *menu) const
{
    if (!d->dropDown) {
        addEntries(d->entries, menu);
        return;
    }
    // The sub-menu lives as long as the menu that shows it.
    auto *sub = new QMenu(d->text, menu);
    menu->addMenu(sub);
    addEntries(d->entries, sub);
}

void ActionGroup::addTo(QToolBar *bar) const
{
    if (!d->dropDown) {
        addEntries(d->entries, bar);
        return;
    }
    // The bar owns the button and the button owns the sub-menu, so both go away with the bar.
    auto *button = new QToolButton(bar);
    button->setText(d->text);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *sub = new QMenu(d->text, button);
    button->setMenu(sub);
    bar->addWidget(button);
    addEntries(d->entries, sub);
}

void ActionGroup::actionToggled(bool on)
{
    // Switching a command off never touches the others.
    if (!on || !d->exclusive)
        return;
    const QObject *switchedOn = sender();
    for (const Entry &entry : d->entries) {
        // Only direct actions are unchecked, not those in nested groups. For example, with A on
        // and B switched on, A is set off; A's toggled(false) re-enters here and returns at once.
        if (entry.action && entry.action != switchedOn && entry.action->isChecked())
            entry.action->setChecked(false);
    }
}

} // namespace ravo
