#pragma once

#include "debugger/nbpytypes.h"

#include <QList>
#include <QStringList>
#include <QTcpServer>

class QDir;

namespace ravo {

// The one Python interpreter of the IDE, which serves the console and the debugger.
// The manager listens on a loopback port, starts the interpreter with the debugger
// script and that port, and takes the script's connection back as the way its
// commands go out; commands sent before the script connected wait and go out in
// order once it has. Replies, prompts and program output come back on the
// interpreter's standard output, which the manager takes apart into console text and
// reply signals. When the interpreter dies the user is told why or asked whether to
// restart it. It also runs scripts in interpreters of their own, without reading
// their output.
class NBPythonManager : public QTcpServer
{
    Q_OBJECT
public:
    explicit NBPythonManager(QObject *parent, const char *name = nullptr);
    ~NBPythonManager() override;

    // The manager the main window made, or null; never makes one.
    static NBPythonManager *self();

    // The module search path the debugger script reported last.
    QStringList sysPathList() const;
    // The name of the thread the last stop (programLine) is in; empty for the
    // program's main thread.
    QString stopThread() const;
    // Whether an interpreter process exists, connected or still starting.
    bool hasInterpreter() const;

    // Starts `script` with `arguments` (split as a command line) in `directory`, in
    // an interpreter of its own whose output goes nowhere.
    void runProcess(const QString &script, const QString &arguments, const QString &directory);

public Q_SLOTS:
    // Runs the current editor's file without capturing its output.
    void runScript();

    // One line of console input.
    void remoteStatement(const QString &text);
    // Asks for the variables of `frame` (a position in the last trace) in `scope`, or,
    // with `name`, for the members of the variable at that dotted path.
    void remoteVariables(int frame, NBPyVariable::PyScope scope, bool notDictionary = true,
                         const QString &name = QString());
    // Loads `script` for debugging with `arguments`, run in `directory`; `files` are
    // the program's files.
    void remoteLoad(const QString &script, const QStringList &files, const QString &arguments,
                    const QDir &directory);
    void remoteStep();
    void remoteStepOver();
    void remoteContinue();
    // Sets or clears the breakpoint at `line` (counted from 1) of `file`.
    void remoteBreakpoint(const QString &file, unsigned int line, bool set);
    // Kills the interpreter and starts a fresh one; commands still waiting for the
    // old one are dropped.
    void remoteRestart();
    // True while a connected interpreter serves commands.
    bool remoteRunning() const;

Q_SIGNALS:
    void remoteRunning(bool running);
    void clientOutput(const QString &text);
    void sysPath(const QStringList &paths);
    void programLine(QList<NBStackTrace> &trace);
    void variables(NBPyVariable::PyScope scope, bool hideLocals, const QString &name,
                   QList<NBPyVariable> &variables);
    void syntaxError(const QString &file, unsigned int line, unsigned int column, const QString &text);
    void except(const QString &type, const QString &value, QList<NBStackTrace> &trace);
    void dataStdout(const QString &text);
    void dataStderr(const QString &text);

protected:
    void incomingConnection(qintptr descriptor) override;

private Q_SLOTS:
    void configurationRead();
    void handleStdout(const QString &chunk);
    void handleDeath();
    void readDataStdout();
    void readDataStderr();

private:
    class Private;
    Private *d;
};

} // namespace ravo
