/*
 * Sets up the debug manager and holds its run state. The constructor registers the manager as the
 * singleton and wires the process manager's stop, exception, syntax-error and connection reports
 * to its slots. It also creates the Run menu and tool bar commands from the table and builds the
 * watch and frame-stack pages with their panel toggles. setDebugging and setExecuting store their
 * flag in Private and then emit the matching signal. The executing signal loops back to
 * changeStateForExecuting, which enables or disables the stepping commands, and the running-on
 * timer started with each command clears the current-line marks when no stop comes within its
 * interval.
 */
#include "debugger/nbdebugmanager.h"
#include "debugger/nbdebugmanager_p.h"

#include "debugger/nbframestack.h"
#include "debugger/nbpythonmanager.h"
#include "debugger/nbwatch.h"
#include "debugger/projectlink.h"

#include "base/action.h"
#include "base/commandtable.h"
#include "base/dockpages.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "editors/editors.h"

#include <QMainWindow>
#include <QPixmap>

namespace ravo {

namespace {

// The Debug section of the Run menu, a separator before and after the breakpoint
// command, and the twins of the Run tool bar.
const QList<Command> commands = {
    {"Debug f&ile", "NBDebug/debugScript", {}, nullptr, SLOT(debugScript()), {"menu/Run/Debug"}},
    {"Debug p&roject", "NBDebug/debugProject", {}, nullptr, SLOT(debugProject()), {"menu/Run/Debug"}},
    {"Run/Continue &execution", "NBDebug/continue", Qt::CTRL | Qt::Key_F5, "16x16_Continue",
     SLOT(continueExecution()), {"menu/Run/Debug"}},
    {"Single &step", "NBDebug/singleStep", Qt::Key_F6, "16x16_StepInto", SLOT(singleStep()), {"menu/Run/Debug"}},
    {"Step &over", "NBDebug/stepOver", Qt::Key_F7, "16x16_StepOver", SLOT(stepOver()), {"menu/Run/Debug"}},
    {"S&top debug", "NBDebug/stopDebug", {}, "16x16_StopDebug", SLOT(cancel()), {"menu/Run/Debug"}},
    separatorIn("menu/Run/Debug"),
    {"Set/Clear &breakpoint", "NBDebug/breakpoint", Qt::CTRL | Qt::Key_B, "16x16_Breakpoint",
     SLOT(switchBreakpoint()), {"menu/Run/Debug"}},
    separatorIn("menu/Run/Debug"),
    separatorIn("toolbar/Run"),
    {"Run/Continue execution", "NBDebug/toolbar/continue", {}, "22x22_Continue", SLOT(continueExecution()),
     {"toolbar/Run"}},
    {"Single step", "NBDebug/toolbar/singleStep", {}, "22x22_StepInto", SLOT(singleStep()), {"toolbar/Run"}},
    {"Step over", "NBDebug/toolbar/stepOver", {}, "22x22_StepOver", SLOT(stepOver()), {"toolbar/Run"}},
    {"Stop debug", "NBDebug/toolbar/stopDebug", {}, "22x22_StopDebug", SLOT(cancel()), {"toolbar/Run"}},
    separatorIn("toolbar/Run/Debug"),
    {"Set/Clear breakpoint", "NBDebug/toolbar/breakpoint", {}, "22x22_Breakpoint", SLOT(switchBreakpoint()),
     {"toolbar/Run"}},
};

// The commands a run disables while the interpreter executes.
const char *const executionCommands[] = {
    "NBDebug/continue",         "NBDebug/singleStep",         "NBDebug/stepOver",
    "NBDebug/breakpoint",       "NBDebug/toolbar/continue",   "NBDebug/toolbar/singleStep",
    "NBDebug/toolbar/stepOver", "NBDebug/toolbar/breakpoint",
};

// A step comes back within this time as a rule: the current line's mark stays
// meanwhile, so that stepping does not make it blink.
const int runningOnDelay = 150;

// Wraps the named picture from Utils::icon in a QIcon.
QIcon pictureIcon(const char *name)
{
    return QIcon(*Utils::icon(QString::fromLatin1(name)));
}

} // namespace

NBDebugManager::NBDebugManager(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    // From here on self() returns this manager, until the destructor releases it.
    Singleton<NBDebugManager>::set(this);

    // The interpreter serves the console and the debugger from start-up on.
    d->python = NBPythonManager::self();
    connect(d->python, &NBPythonManager::programLine, this, &NBDebugManager::programLine);
    connect(d->python, &NBPythonManager::except, this, &NBDebugManager::except);
    connect(d->python, &NBPythonManager::syntaxError, this, &NBDebugManager::syntaxError);
    // qOverload picks the bool overload of remoteRunning; a lost connection reaches
    // remoteStateChanged, which cancels the run.
    connect(d->python, qOverload<bool>(&NBPythonManager::remoteRunning), this, &NBDebugManager::remoteStateChanged);

    // A press in an editor's marker margin is the breakpoint command on that line.
    connect(Editors::self(), &Editors::markerMarginClicked, this, &NBDebugManager::switchBreakpoint);

    ShellInterface *shell = ShellInterface::self();
    makeCommands(commands, this);
    // The lambda handed to ProjectLink::watchProject cancels any run; the project command itself
    // starts disabled.
    if (Action *debugProject = Action::find(QStringLiteral("NBDebug/debugProject"))) {
        ProjectLink::watchProject(this, [this] { cancel(); }, debugProject);
        debugProject->setEnabled(false);
    }

    // Both stop commands, menu and tool bar, follow the debugging signal, so they are enabled
    // while a run is on; a key with no action is skipped.
    for (const char *key : {"NBDebug/stopDebug", "NBDebug/toolbar/stopDebug"}) {
        Action *stop = Action::find(QString::fromLatin1(key));
        if (!stop)
            continue;
        connect(this, &NBDebugManager::debugging, stop, &QAction::setEnabled);
        stop->setEnabled(false);
    }

    // Both pages are children of the main window and both take the 16x16 watch picture as their
    // window icon.
    QMainWindow *window = shell->widget();
    d->watch = new NBWatch(window);
    d->watch->setWindowIcon(pictureIcon("16x16_Watch"));
    d->frameStack = new NBFrameStack(window);
    d->frameStack->setWindowIcon(pictureIcon("16x16_Watch"));

    // Both toggles carry the text "Watch".
    Action *watchToggle = makeCommand({"Watch", "leftDock/watch", {}, "22x22_Watch", SLOT(makeVisible()), {}}, this);
    // The left panel's toggle shows its text label, the bottom panel's toggle only its icon.
    watchToggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, watchToggle, d->watch);

    Action *stackToggle =
        makeCommand({"Watch", "bottomDock/frameStack", {}, "16x16_Stack", SLOT(makeVisibleStack()), {}}, this);
    stackToggle->setUsesTextLabel(false);
    DockPages::add(DockPages::Bottom, stackToggle, d->frameStack);

    // A frame chosen in the stack reaches showFrame, which marks its place and asks the watch for
    // its values; the variables the interpreter reports go straight to the watch.
    connect(d->frameStack, &NBFrameStack::frameIndex, this, &NBDebugManager::showFrame);
    connect(d->python, &NBPythonManager::variables, d->watch, &NBWatch::variables);
    // Runs on every setExecuting and also on cancel, which emits executing(false) itself.
    connect(this, &NBDebugManager::executing, this, &NBDebugManager::changeStateForExecuting);

    // Single-shot, so it fires at most once per start; a stop reported within 150 ms stops it
    // before it can clear the mark.
    d->runningOn.setSingleShot(true);
    d->runningOn.setInterval(runningOnDelay);
    connect(&d->runningOn, &QTimer::timeout, this, &clearCurrentLineMarks);
}

NBDebugManager::~NBDebugManager()
{
    // Drops the registration made in the constructor, then frees the private state.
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
    // The flag is stored before the signal, so a handler calling isDebugging sees the new value.
    d->debugging = on;
    emit debugging(on);
}

void NBDebugManager::setExecuting(bool on)
{
    // QTimer::start restarts an interval still running, so each new command gets the full delay;
    // acceptingCommands always carries the inverse of executing.
    d->executing = on;
    if (on)
        d->runningOn.start();
    else
        d->runningOn.stop();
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
    // Action::find may return null for a key; such keys are passed over.
    for (const char *key : executionCommands) {
        if (Action *action = Action::find(QString::fromLatin1(key)))
            action->setEnabled(!on);
    }
}

void NBDebugManager::makeVisible()
{
    // Raising the watch page raises the frame-stack page too, so both panels show together.
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/watch"), d->watch);
    makeVisibleStack();
}

void NBDebugManager::makeVisibleStack()
{
    DockPages::raise(DockPages::Bottom, QStringLiteral("bottomDock/frameStack"), d->frameStack);
}

} // namespace ravo
