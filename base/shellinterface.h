#pragma once

class QGridLayout;
class QMainWindow;
class QMdiArea;
class QStackedWidget;
class QString;
class QToolBar;

namespace ravo {

class ActionGroup;

// What the subsystems use of the IDE's main window: its group registry, its panels
// with their dock bars, the workspace and the editor area. The main window sits above
// every subsystem and implements this; the subsystems see only this interface.
class ShellInterface
{
public:
    // The main window the program made; null before it is made and once its
    // destruction has ended. Nothing below the program makes one.
    static ShellInterface *self();

    // The window itself, to parent dialogs, boxes and menus on.
    virtual QMainWindow *widget() = 0;

    // The group of a slash path ("menu/File/New"), made with its missing ancestors on
    // first use; null for a path with an empty component.
    virtual ActionGroup *group(const QString &path) = 0;

    virtual QStackedWidget *leftStack() const = 0;
    virtual QStackedWidget *bottomStack() const = 0;
    virtual QToolBar *leftDockBar() const = 0;
    virtual QToolBar *bottomDockBar() const = 0;
    virtual QMdiArea *workspace() const = 0;
    virtual QToolBar *stackButtonsBar() const = 0;
    virtual QGridLayout *editorAreaLayout() const = 0;

protected:
    virtual ~ShellInterface() = default;
};

} // namespace ravo
