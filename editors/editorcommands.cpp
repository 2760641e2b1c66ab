// The commands of the File, Edit and Options menus that work on editors, their
// tool-bar twins and the "Show Editor" button with its menu of open editors.

#include "editors/editors.h"
#include "editors/editors_p.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/shellinterface.h"
#include "base/utils.h"

#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace ravo {

namespace {
struct Command
{
    const char *text;
    const char *key;
    QKeySequence accel;
    const char *slot;
    const char *icon; // null for none
};

// A separator in a group's list.
constexpr const char *separator = nullptr;

// Makes the commands in the order given, each calling the manager's slot.
void make(Editors *receiver, std::initializer_list<Command> commands)
{
    for (const Command &command : commands) {
        Action *action =
            Action::create(Editors::tr(command.text), command.key, command.accel, receiver, command.slot);
        if (command.icon)
            action->setIcon(QIcon(*Utils::icon(QString::fromLatin1(command.icon))));
    }
}

void fill(ShellInterface *shell, const char *path, std::initializer_list<const char *> keys)
{
    ActionGroup *group = shell->group(QString::fromLatin1(path));
    for (const char *key : keys) {
        if (key == separator)
            group->addSeparator();
        else
            group->add(Action::find(QString::fromLatin1(key)));
    }
}
} // namespace

void Editors::createCommands()
{
    ShellInterface *shell = ShellInterface::self();
    make(this, {{"Show Editor", "Editors/toEditor", {}, SLOT(toEditor()), "22x22_ToEditor"}});
    Action *toEditor = Action::find(QStringLiteral("Editors/toEditor"));
    toEditor->addTo(shell->stackButtonsBar());
    fill(shell, "stackButtons", {"Editors/toEditor"});

    // The menu of open editors opens as soon as the button is pressed.
    if (QToolButton *button = toEditor->toolButtons.value(0)) {
        d->editorsPopup = new QMenu(button);
        button->setMenu(d->editorsPopup);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMinimumWidth(36);
        connect(d->editorsPopup, &QMenu::aboutToShow, this, &Editors::updateEditorsPopup);
        connect(d->editorsPopup, &QMenu::triggered, this,
                [this](QAction *item) { editorsPopupActivated(item->data().toInt()); });
        connect(button, &QToolButton::clicked, this, &Editors::showEditorsPopupMenu);
    }

    // Activating an editor window in the workspace makes it the current editor.
    connect(d->workspace, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow *window) { workspaceWidgetRaised(window ? window->widget() : nullptr); });

    make(this, {{"&New", "Editors/new", Qt::ALT | Qt::Key_N, SLOT(newEditor()), "16x16_New"},
                       {"New", "Editors/toolbar/new", {}, SLOT(newEditor()), "22x22_New"}});
    fill(shell, "menu/File/New", {"Editors/new"});
    fill(shell, "toolbar/File/New", {"Editors/toolbar/new"});

    make(this, {{"&Open", "Editors/open", Qt::CTRL | Qt::Key_O, SLOT(open()), "16x16_Open"},
                       {"Open", "Editors/toolbar/open", {}, SLOT(open()), "22x22_Open"}});
    fill(shell, "menu/File/Open", {"Editors/open"});
    fill(shell, "toolbar/File/Open", {"Editors/toolbar/open"});
    Action *openButton = Action::find(QStringLiteral("Editors/toolbar/open"));
    openButton->setUsesTextLabel(true);
    openButton->setTextPosition(0); // beside the icon

    make(this, {{"&Close", "Editors/close", Qt::CTRL | Qt::Key_W, SLOT(close()), nullptr}});
    fill(shell, "menu/File/Close", {separator, "Editors/close"});

    make(this, {{"&Save", "Editors/save", Qt::CTRL | Qt::Key_S, SLOT(save()), "16x16_Save"},
                       {"Save", "Editors/toolbar/save", {}, SLOT(save()), "22x22_Save"},
                       {"Save &as...", "Editors/saveAs", {}, SLOT(saveAs()), nullptr},
                       {"Save a&ll", "Editors/saveAll", {}, SLOT(saveAll()), nullptr}});
    fill(shell, "menu/File/Save", {separator, "Editors/save", "Editors/saveAs", "Editors/saveAll"});
    fill(shell, "toolbar/File/Save", {"Editors/toolbar/save"});

    make(this, {
                          {"&Undo", "Editors/undo", Qt::CTRL | Qt::Key_Z, SLOT(undo()), "16x16_Undo"},
                          {"&Redo", "Editors/redo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, SLOT(redo()), "16x16_Redo"},
                          {"Undo", "Editors/toolbar/undo", {}, SLOT(undo()), "22x22_Undo"},
                          {"Redo", "Editors/toolbar/redo", {}, SLOT(redo()), "22x22_Redo"},
                          {"Cu&t", "Editors/cut", Qt::CTRL | Qt::Key_X, SLOT(cut()), "16x16_Cut"},
                          {"&Copy", "Editors/copy", Qt::CTRL | Qt::Key_C, SLOT(copy()), "16x16_Copy"},
                          {"&Paste", "Editors/paste", Qt::CTRL | Qt::Key_V, SLOT(paste()), "16x16_Paste"},
                          {"Cut", "Editors/toolbar/cut", {}, SLOT(cut()), "22x22_Cut"},
                          {"Copy", "Editors/toolbar/copy", {}, SLOT(copy()), "22x22_Copy"},
                          {"Paste", "Editors/toolbar/paste", {}, SLOT(paste()), "22x22_Paste"},
                          {"&Select All", "Editors/selectAll", Qt::CTRL | Qt::Key_A, SLOT(selectAll()), nullptr},
                          {"&Indent", "Editors/indent", Qt::CTRL | Qt::Key_I, SLOT(indent()), "16x16_Indent"},
                          {"U&nindent", "Editors/unindent", Qt::CTRL | Qt::Key_U, SLOT(unindent()), "16x16_Unindent"},
                          {"&Word wrap", "Editors/wrap", Qt::Key_F2, SLOT(wrap()), nullptr},
                          {"Next completion", "Editors/complete_next", Qt::CTRL | Qt::Key_N,
                           SLOT(completeWordNext()), nullptr},
                          {"Prev completion", "Editors/complete_prev", Qt::CTRL | Qt::Key_P,
                           SLOT(completeWordPrev()), nullptr},
                          {"P&rev Editor", "Editors/prev", Qt::ALT | Qt::Key_Left, SLOT(prevEditor()), nullptr},
                          {"N&ext Editor", "Editors/next", Qt::ALT | Qt::Key_Right, SLOT(nextEditor()), nullptr},
                      });
    fill(shell, "menu/Edit/std",
         {"Editors/undo", "Editors/redo", separator, "Editors/cut", "Editors/copy", "Editors/paste", separator,
          "Editors/selectAll", separator, "Editors/indent", "Editors/unindent", "Editors/wrap", separator,
          "Editors/complete_next", "Editors/complete_prev", separator, "Editors/prev", "Editors/next"});
    fill(shell, "toolbar/Edit",
         {"Editors/toolbar/undo", "Editors/toolbar/redo", separator, "Editors/toolbar/cut", "Editors/toolbar/copy",
          "Editors/toolbar/paste"});

    make(this, {{"Configure &editor", "Editors/configure", {}, SLOT(configure()), "16x16_EditorSetup"}});
    fill(shell, "menu/Options/std", {"Editors/configure"});
}

} // namespace ravo
