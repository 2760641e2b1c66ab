/*
 * Implements the command type. create() strips mnemonics and dots from the menu text for the
 * tool-button label, and connects toggled(bool) or triggered() depending on whether the slot's
 * signature mentions "bool". It then parents the action to the main window and records it in a
 * process-wide name registry that find() reads. addTo() puts the action into a tool bar or menu,
 * and the two addedTo overloads record the tool button made or the menu and index. A tool button
 * takes the label style held at the moment it is made; later setter calls do not restyle existing
 * buttons.
 */
#include "base/action.h"

#include "base/mainwindowhook.h"

#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

namespace ravo {

class Action::Private
{
public:
    // Defaults mean a new command's buttons show only the icon, and the label would sit beside it
    // once switched on.
    bool usesTextLabel = false;
    int textPosition = 0;
};

namespace {
// Keys are case-sensitive; a second action under a key hides the first. The registry
// does not own the actions, and forgets one that is destroyed.
QHash<QString, QPointer<Action>> &registry()
{
    static QHash<QString, QPointer<Action>> actions;
    return actions;
}
} // namespace

Action::Action(QObject *parent, const char *name, bool toggle)
    : QAction(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    setCheckable(toggle);
}

Action::Action(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &accel,
               QObject *parent, const char *name, bool toggle)
    : Action(text, menuText, accel, parent, name, toggle)
{
    setIcon(icon);
}

Action::Action(const QString &text, const QString &menuText, const QKeySequence &accel, QObject *parent,
               const char *name, bool toggle)
    : Action(parent, name, toggle)
{
    setText(menuText);
    setIconText(text);
    setToolTip(text);
    // An empty key combination stands for "no key", not for an unknown key nobody types.
    if (!accel.isEmpty() && accel[0].key() != Qt::Key_unknown && accel[0].key() != Qt::Key(0))
        setShortcut(accel);
}

Action::~Action()
{
    delete d;
}

Action *Action::create(const QString &text, const char *name, const QKeySequence &accel, QObject *receiver,
                       const char *slot)
{
    // Removes every '&' and '.', so "&Save As..." becomes "Save As" for the icon text and tool
    // tip, while the menu keeps the original text.
    static const QRegularExpression mnemonicsAndDots(QStringLiteral("[\\&\\.]"));
    QString plain = text;
    plain.replace(mnemonicsAndDots, QString());
    // A slot string such as "1setVisible(bool)" makes a checkable command wired to toggled(bool);
    // "1exit()" wires to triggered().
    const bool toggle = QByteArray(slot).contains("bool");

    // With no main window the action is made without a parent and is not added to any window, so
    // its shortcut has no widget to live on.
    QMainWindow *window = mainWindowInstance();
    auto *action = new Action(plain, text, accel, window, name, toggle);
    if (toggle)
        connect(action, SIGNAL(toggled(bool)), receiver, slot);
    else
        connect(action, SIGNAL(triggered()), receiver, slot);
    // Shortcuts only work while the action sits on a visible widget; the main window
    // is always one, whatever menu or panel the command is in.
    if (window)
        window->addAction(action);
    registry().insert(QString::fromUtf8(name), action);
    return action;
}

Action *Action::find(const QString &name)
{
    // A missing key and a destroyed action both give a null QPointer here, so find() returns null
    // in either case.
    return registry().value(name).data();
}

void Action::setUsesTextLabel(bool on)
{
    d->usesTextLabel = on;
}

void Action::setTextPosition(int position)
{
    d->textPosition = position;
}

bool Action::usesTextLabel() const
{
    return d->usesTextLabel;
}

int Action::textPosition() const
{
    return d->textPosition;
}

void Action::addTo(QWidget *container)
{
    if (auto *bar = qobject_cast<QToolBar *>(container)) {
        bar->addAction(this);
        // widgetForAction gives the tool button the bar made for this action; without one, nothing
        // is recorded.
        if (QWidget *widget = bar->widgetForAction(this))
            addedTo(widget, bar);
    } else if (auto *menu = qobject_cast<QMenu *>(container)) {
        menu->addAction(this);
        // The index counts all actions of the menu, separators included: a menu that already held
        // three entries records 3.
        addedTo(int(menu->actions().indexOf(this)), menu);
    } else if (container) {
        // Other widgets get the action, but no button or menu is recorded for it.
        container->addAction(this);
    }
}

void Action::setButtonTextLabel(QToolButton *button, bool on, int position)
{
    // Any position other than 0 puts the text under the icon.
    if (!on)
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        button->setToolButtonStyle(position == 0 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
}

void Action::addedTo(QWidget *actionWidget, QWidget *)
{
    auto *button = qobject_cast<QToolButton *>(actionWidget);
    // Adding the command to the same bar again must not record or connect its button twice.
    if (!button || toolButtons.contains(button))
        return;
    connect(button, &QObject::destroyed, this, &Action::objectDestroyed, Qt::UniqueConnection);
    toolButtons.append(button);
    setButtonTextLabel(button, d->usesTextLabel, d->textPosition);
    button->setMinimumSize(24, 24);
}

void Action::addedTo(int index, QMenu *menu)
{
    // Menus and indices are appended together on every addition, so popups and menuIds stay
    // parallel lists of equal length.
    popups.append(menu);
    menuIds.append(index);
}

void Action::objectDestroyed()
{
    // The button is mid-destruction, so it is only compared by address and never used.
    const QObject *gone = sender();
    toolButtons.removeIf([gone](QToolButton *button) { return static_cast<QObject *>(button) == gone; });
}

} // namespace ravo
