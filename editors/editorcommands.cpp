// The commands of the File, Edit and Options menus that work on editors, their
// tool-bar twins and the "Show Editor" button with its menu of open editors.

#include "editors/editors.h"
#include "editors/editors_p.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/commandtable.h"
#include "base/shellinterface.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace ravo {

namespace {
// The commands of the File, Edit and Options menus and their tool-bar twins.
const QList<Command> editorCommands = {
    {"&New", "Editors/new", Qt::ALT | Qt::Key_N, "16x16_New", SLOT(newEditor()), {"menu/File/New"}},
    {"New", "Editors/toolbar/new", {}, "22x22_New", SLOT(newEditor()), {"toolbar/File/New"}},
    {"&Open", "Editors/open", Qt::CTRL | Qt::Key_O, "16x16_Open", SLOT(open()), {"menu/File/Open"}},
    {"Open", "Editors/toolbar/open", {}, "22x22_Open", SLOT(open()), {"toolbar/File/Open"}},
    separatorIn("menu/File/Close"),
    {"&Close", "Editors/close", Qt::CTRL | Qt::Key_W, nullptr, SLOT(close()), {"menu/File/Close"}},
    separatorIn("menu/File/Save"),
    {"&Save", "Editors/save", Qt::CTRL | Qt::Key_S, "16x16_Save", SLOT(save()), {"menu/File/Save"}},
    {"Save", "Editors/toolbar/save", {}, "22x22_Save", SLOT(save()), {"toolbar/File/Save"}},
    {"Save &as...", "Editors/saveAs", {}, nullptr, SLOT(saveAs()), {"menu/File/Save"}},
    {"Save a&ll", "Editors/saveAll", {}, nullptr, SLOT(saveAll()), {"menu/File/Save"}},
    {"&Undo", "Editors/undo", Qt::CTRL | Qt::Key_Z, "16x16_Undo", SLOT(undo()), {"menu/Edit/std"}},
    {"&Redo", "Editors/redo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, "16x16_Redo", SLOT(redo()), {"menu/Edit/std"}},
    {"Undo", "Editors/toolbar/undo", {}, "22x22_Undo", SLOT(undo()), {"toolbar/Edit"}},
    {"Redo", "Editors/toolbar/redo", {}, "22x22_Redo", SLOT(redo()), {"toolbar/Edit"}},
    separatorIn("menu/Edit/std"),
    {"Cu&t", "Editors/cut", Qt::CTRL | Qt::Key_X, "16x16_Cut", SLOT(cut()), {"menu/Edit/std"}},
    {"&Copy", "Editors/copy", Qt::CTRL | Qt::Key_C, "16x16_Copy", SLOT(copy()), {"menu/Edit/std"}},
    {"&Paste", "Editors/paste", Qt::CTRL | Qt::Key_V, "16x16_Paste", SLOT(paste()), {"menu/Edit/std"}},
    separatorIn("toolbar/Edit"),
    {"Cut", "Editors/toolbar/cut", {}, "22x22_Cut", SLOT(cut()), {"toolbar/Edit"}},
    {"Copy", "Editors/toolbar/copy", {}, "22x22_Copy", SLOT(copy()), {"toolbar/Edit"}},
    {"Paste", "Editors/toolbar/paste", {}, "22x22_Paste", SLOT(paste()), {"toolbar/Edit"}},
    separatorIn("menu/Edit/std"),
    {"&Select All", "Editors/selectAll", Qt::CTRL | Qt::Key_A, nullptr, SLOT(selectAll()), {"menu/Edit/std"}},
    separatorIn("menu/Edit/std"),
    {"&Indent", "Editors/indent", Qt::CTRL | Qt::Key_I, "16x16_Indent", SLOT(indent()), {"menu/Edit/std"}},
    {"U&nindent", "Editors/unindent", Qt::CTRL | Qt::Key_U, "16x16_Unindent", SLOT(unindent()), {"menu/Edit/std"}},
    {"&Word wrap", "Editors/wrap", Qt::Key_F2, nullptr, SLOT(wrap()), {"menu/Edit/std"}},
    separatorIn("menu/Edit/std"),
    {"Next completion", "Editors/complete_next", Qt::CTRL | Qt::Key_N, nullptr, SLOT(completeWordNext()),
     {"menu/Edit/std"}},
    {"Prev completion", "Editors/complete_prev", Qt::CTRL | Qt::Key_P, nullptr, SLOT(completeWordPrev()),
     {"menu/Edit/std"}},
    separatorIn("menu/Edit/std"),
    {"P&rev Editor", "Editors/prev", Qt::ALT | Qt::Key_Left, nullptr, SLOT(prevEditor()), {"menu/Edit/std"}},
    {"N&ext Editor", "Editors/next", Qt::ALT | Qt::Key_Right, nullptr, SLOT(nextEditor()), {"menu/Edit/std"}},
    {"Configure &editor", "Editors/configure", {}, "16x16_EditorSetup", SLOT(configure()), {"menu/Options/std"}},
};
} // namespace

// Builds the Show Editor button and its popup of open editors, makes an activated workspace window
// the current editor, and creates the commands in editorCommands. ShellInterface::self() and
// d->workspace are used without a null check, so both must exist before this runs.
void Editors::createCommands()
{
    ShellInterface *shell = ShellInterface::self();
    // makeCommands returns the actions it creates, so a one-entry table yields the Show Editor
    // action first. Its empty last field names no menu or tool bar, so it is placed by hand below.
    Action *toEditor = makeCommands({{"Show Editor", "Editors/toEditor", {}, "22x22_ToEditor", SLOT(toEditor()), {}}},
                                    this)
                           .constFirst();
    // The action goes on the shell's stack-buttons bar and also joins the shell's "stackButtons"
    // group.
    toEditor->addTo(shell->stackButtonsBar());
    shell->group(QStringLiteral("stackButtons"))->add(toEditor);

    // The menu of open editors opens as soon as the button is pressed.
    if (QToolButton *button = toEditor->toolButtons.value(0)) {
        // Parented to the button, the menu is deleted with it.
        d->editorsPopup = new QMenu(button);
        button->setMenu(d->editorsPopup);
        // InstantPopup opens the menu on press, with no hold and no separate arrow.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMinimumWidth(36);
        // The list is rebuilt each time the menu is about to show, so it lists the editors open at
        // that moment.
        connect(d->editorsPopup, &QMenu::aboutToShow, this, &Editors::updateEditorsPopup);
        // Each entry's data holds an int that editorsPopupActivated uses to pick the editor.
        connect(d->editorsPopup, &QMenu::triggered, this,
                [this](QAction *item) { editorsPopupActivated(item->data().toInt()); });
        connect(button, &QToolButton::clicked, this, &Editors::showEditorsPopupMenu);
    }

    // Activating an editor window in the workspace makes it the current editor.
    connect(d->workspace, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow *window) { workspaceWidgetRaised(window ? window->widget() : nullptr); });

    // This must run before Action::find below, which looks up the tool-bar Open action by the name
    // given in the table.
    makeCommands(editorCommands, this);
    // When no action has that name, the label setup is skipped.
    if (Action *openButton = Action::find(QStringLiteral("Editors/toolbar/open"))) {
        openButton->setUsesTextLabel(true);
        openButton->setTextPosition(0); // beside the icon
    }
}

} // namespace ravo
