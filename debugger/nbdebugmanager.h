#pragma once

#include "debugger/nbpytypes.h"

#include <QList>
#include <QObject>

namespace ravo {

class NBFrameStack;
class NBPythonManager;
class NBWatch;

// The IDE side of the debugger: the debug commands of the Run menu and tool bar, the
// watch page of the left panel and the frame-stack page of the bottom panel, and the
// state of the current debugging run. A run is Idle (not debugging), Stopped
// (debugging, waiting for a command) or Running (a step or continue command was sent
// and no report came yet). The interpreter is reached only through the process
// manager, whose reports of stops, exceptions and syntax errors drive the run.
class NBDebugManager : public QObject
{
    Q_OBJECT
public:
    explicit NBDebugManager(QObject *parent, const char *name = nullptr);
    ~NBDebugManager() override;

    // The debug manager the main window made, or null; never makes one.
    static NBDebugManager *self();

    bool isDebugging() const;
    void setDebugging(bool on);
    void setExecuting(bool on);

    // Starts a run of `script` in `folder`: ends the run before, loads the script and
    // sends the breakpoints, those of the project for a project run, else those of
    // the current editor. The run is stopped before the program's first line until
    // a step or continue command starts the program.
    void startSession(const QString &script, const QString &arguments, const QString &folder, bool projectRun);
    // Starts a run when none is active: of the current file, or of the project's
    // target when a project is open. True when it started one.
    bool ensureSession();

    NBWatch *watch() const;
    NBFrameStack *frameStack() const;

public Q_SLOTS:
    void debugScript();
    void debugProject();
    void cancel();
    void singleStep();
    void stepOver();
    void continueExecution();
    void switchBreakpoint();
    // `line` counts from 1.
    void setBreakpoint(const QString &file, unsigned int line, bool set);
    void makeVisible();
    void makeVisibleStack();

private Q_SLOTS:
    void programLine(QList<NBStackTrace> &trace);
    void syntaxError(const QString &file, unsigned int line, unsigned int column, const QString &text);
    void except(const QString &type, const QString &value, QList<NBStackTrace> &trace);
    void remoteStateChanged(bool running);
    void showFrame(int row);
    void changeStateForExecuting(bool executing);

Q_SIGNALS:
    void executing(bool on);
    void debugging(bool on);
    void acceptingCommands(bool on);
    void clearTrace();

private:
    // Start a run of the current file or of the project's target, as ensureSession();
    // true when they did.
    bool loadScript();
    bool loadProject();
    // Sends the step or continue command when the run is stopped.
    void execute(void (NBPythonManager::*command)());
    // Whether a run waits for the report of a step or continue command.
    bool awaitsReport() const;

    class Private;
    Private *d;
};

} // namespace ravo
