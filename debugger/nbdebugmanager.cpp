#include "debugger/nbdebugmanager.h"
#include "debugger/nbdebugmanager_p.h"

#include "debugger/nbframestack.h"
#include "debugger/nbpythonmanager.h"
#include "debugger/nbwatch.h"
#include "debugger/projectlink.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/dockpages.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "editors/editors.h"

#include <QMainWindow>
#include <QPixmap>

namespace ravo {

namespace {

struct Command
{
    const char *key;
    const char *text;
    QKeyCombination accel;
    const char *picture;
    const char *slot;
};

// The menu commands, in the order of the Debug section of the Run menu; a separator
// stands before and after the breakpoint command.
const Command menuCommands[] = {
    {"NBDebug/debugScript", "Debug f&ile", QKeyCombination(), nullptr, SLOT(debugScript())},
    {"NBDebug/debugProject", "Debug p&roject", QKeyCombination(), nullptr, SLOT(debugProject())},
    {"NBDebug/continue", "Run/Continue &execution", QKeyCombination(Qt::CTRL, Qt::Key_F5), "16x16_Continue",
     SLOT(continueExecution())},
    {"NBDebug/singleStep", "Single &step", QKeyCombination(Qt::Key_F6), "16x16_StepInto", SLOT(singleStep())},
    {"NBDebug/stepOver", "Step &over", QKeyCombination(Qt::Key_F7), "16x16_StepOver", SLOT(stepOver())},
    {"NBDebug/stopDebug", "S&top debug", QKeyCombination(), "16x16_StopDebug", SLOT(cancel())},
    {"NBDebug/breakpoint", "Set/Clear &breakpoint", QKeyCombination(Qt::CTRL, Qt::Key_B), "16x16_Breakpoint",
     SLOT(switchBreakpoint())},
};

// Their twins of the Run tool bar; a separator stands before the breakpoint command.
const Command toolbarCommands[] = {
    {"NBDebug/toolbar/continue", "Run/Continue execution", QKeyCombination(), "22x22_Continue",
     SLOT(continueExecution())},
    {"NBDebug/toolbar/singleStep", "Single step", QKeyCombination(), "22x22_StepInto", SLOT(singleStep())},
    {"NBDebug/toolbar/stepOver", "Step over", QKeyCombination(), "22x22_StepOver", SLOT(stepOver())},
    {"NBDebug/toolbar/stopDebug", "Stop debug", QKeyCombination(), "22x22_StopDebug", SLOT(cancel())},
    {"NBDebug/toolbar/breakpoint", "Set/Clear breakpoint", QKeyCombination(), "22x22_Breakpoint",
     SLOT(switchBreakpoint())},
};

// The commands a run disables while the interpreter executes.
const char *const executionCommands[] = {
    "NBDebug/continue",         "NBDebug/singleStep",         "NBDebug/stepOver",
    "NBDebug/breakpoint",       "NBDebug/toolbar/continue",   "NBDebug/toolbar/singleStep",
    "NBDebug/toolbar/stepOver", "NBDebug/toolbar/breakpoint",
};

QIcon pictureIcon(const char *name)
{
    return QIcon(*Utils::icon(QString::fromLatin1(name)));
}

Action *makeCommand(const Command &command, QObject *receiver)
{
    return Action::create(QString::fromLatin1(command.text), command.key, QKeySequence(command.accel), receiver,
                          command.slot);
}

} // namespace

NBDebugManager::NBDebugManager(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<NBDebugManager>::set(this);

    // The interpreter serves the console and the debugger from start-up on.
    d->python = NBPythonManager::self();
    connect(d->python, &NBPythonManager::programLine, this, &NBDebugManager::programLine);
    connect(d->python, &NBPythonManager::except, this, &NBDebugManager::except);
    connect(d->python, &NBPythonManager::syntaxError, this, &NBDebugManager::syntaxError);
    connect(d->python, qOverload<bool>(&NBPythonManager::remoteRunning), this, &NBDebugManager::remoteStateChanged);

    // A press in an editor's marker margin is the breakpoint command on that line.
    connect(Editors::self(), &Editors::markerMarginClicked, this, &NBDebugManager::switchBreakpoint);

    ShellInterface *shell = ShellInterface::self();
    ActionGroup *menu = shell->group(QStringLiteral("menu/Run/Debug"));
    QList<Action *> pictured;
    for (const Command &command : menuCommands) {
        const QByteArray key(command.key);
        if (key == "NBDebug/breakpoint")
            menu->addSeparator();
        Action *action = makeCommand(command, this);
        menu->add(action);
        if (key == "NBDebug/debugProject") {
            ProjectLink::watchProject(this, SLOT(cancel()), action);
            action->setEnabled(false);
        }
        if (command.picture)
            pictured.append(action);
    }
    menu->addSeparator();
    for (int i = 0; i < pictured.size(); ++i)
        pictured.at(i)->setIcon(pictureIcon(menuCommands[i + 2].picture));

    ActionGroup *toolbar = shell->group(QStringLiteral("toolbar/Run"));
    toolbar->addSeparator();
    QList<Action *> twins;
    for (const Command &command : toolbarCommands) {
        if (QByteArray(command.key) == "NBDebug/toolbar/breakpoint")
            shell->group(QStringLiteral("toolbar/Run/Debug"))->addSeparator();
        twins.append(makeCommand(command, this));
        toolbar->add(twins.constLast());
    }
    for (int i = 0; i < twins.size(); ++i)
        twins.at(i)->setIcon(pictureIcon(toolbarCommands[i].picture));

    for (const char *key : {"NBDebug/stopDebug", "NBDebug/toolbar/stopDebug"}) {
        Action *stop = Action::find(QString::fromLatin1(key));
        connect(this, &NBDebugManager::debugging, stop, &QAction::setEnabled);
        stop->setEnabled(false);
    }

    QMainWindow *window = shell->widget();
    d->watch = new NBWatch(window);
    d->watch->setWindowIcon(pictureIcon("16x16_Watch"));
    d->frameStack = new NBFrameStack(window);
    d->frameStack->setWindowIcon(pictureIcon("16x16_Watch"));

    // Both toggles carry the text "Watch".
    Action *watchToggle =
        Action::create(QStringLiteral("Watch"), "leftDock/watch", QKeySequence(), this, SLOT(makeVisible()));
    watchToggle->setIcon(pictureIcon("22x22_Watch"));
    watchToggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, watchToggle, d->watch);

    Action *stackToggle = Action::create(QStringLiteral("Watch"), "bottomDock/frameStack", QKeySequence(), this,
                                         SLOT(makeVisibleStack()));
    stackToggle->setIcon(pictureIcon("16x16_Stack"));
    stackToggle->setUsesTextLabel(false);
    DockPages::add(DockPages::Bottom, stackToggle, d->frameStack);

    connect(d->frameStack, &NBFrameStack::frameIndex, this, &NBDebugManager::showFrame);
    connect(d->python, &NBPythonManager::variables, d->watch, &NBWatch::variables);
    connect(this, &NBDebugManager::executing, this, &NBDebugManager::changeStateForExecuting);
}

NBDebugManager::~NBDebugManager()
{
    Singleton<NBDebugManager>::release(this);
    delete d;
}

NBDebugManager *NBDebugManager::self()
{
    return Singleton<NBDebugManager>::instance();
}

bool NBDebugManager::isDebugging() const
{
    return d->debugging;
}

void NBDebugManager::setDebugging(bool on)
{
    d->debugging = on;
    emit debugging(on);
}

void NBDebugManager::setExecuting(bool on)
{
    d->executing = on;
    emit executing(on);
    emit acceptingCommands(!on);
}

NBWatch *NBDebugManager::watch() const
{
    return d->watch;
}

NBFrameStack *NBDebugManager::frameStack() const
{
    return d->frameStack;
}

void NBDebugManager::changeStateForExecuting(bool on)
{
    for (const char *key : executionCommands) {
        if (Action *action = Action::find(QString::fromLatin1(key)))
            action->setEnabled(!on);
    }
}

void NBDebugManager::makeVisible()
{
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/watch"), d->watch);
    makeVisibleStack();
}

void NBDebugManager::makeVisibleStack()
{
    DockPages::raise(DockPages::Bottom, QStringLiteral("bottomDock/frameStack"), d->frameStack);
}

} // namespace ravo
