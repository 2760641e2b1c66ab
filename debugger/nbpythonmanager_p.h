#pragma once

#include "debugger/nbpythonmanager.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>

class QProcess;
class QTcpSocket;

namespace ravo {

// The manager's state and operations. It keeps no pointer to the manager: it reaches
// it, to emit its signals and parent new processes, through the process-wide slot.
class NBPythonManager::Private
{
public:
    ~Private();

    // Starts a fresh interpreter with the debugger script; the waiting commands stay.
    void startInterpreter();
    // Forgets the interpreter and the connection; unless `detachOnly`, kills the one
    // and closes the other.
    void stopInterpreter(bool detachOnly);
    // Starts an interpreter when none exists; unless `silent`, asks the user first.
    void ensureRunning(bool silent);
    // Writes `command` to the script, or keeps it until the script connects.
    void send(const QString &command);
    void setRunning(bool value);

    // A connection that has not yet shown the token of the current interpreter.
    void checkToken(QTcpSocket *socket);
    void refuse(QTcpSocket *socket);
    void accept(QTcpSocket *socket);

    // The reply handlers: each takes the text after its marker.
    void handleSysPath(const QString &rest);
    void handleException(const QString &rest);
    void handleSyntax(const QString &rest);
    void handleLine(const QString &rest);
    void handleVariables(const QString &rest);
    void handleExit(const QString &rest);
    void handleThread(const QString &rest);
    // Hands a reply to the handler of its marker, which `kind` indexes.
    void handleReply(int kind, const QString &rest);

    static bool parseStackTrace(const QStringList &list, QList<NBStackTrace> &trace, int start);
    static bool parseVariables(const QStringList &list, QList<NBPyVariable> &variables, int start);

    QString outputBuffer;
    QString pendingCommands;
    QStringList sysPathList;
    bool running = false;
    QTcpSocket *client = nullptr;
    QProcess *interpreter = nullptr;

    // The secret the current interpreter must send first on its connection.
    QByteArray token;
    // The thread a >Thread< reply named for the stop that follows it, and the thread of
    // the last stop.
    QString nextStopThread;
    QString stopThread;
    // Connections that have not shown the token yet.
    QList<QTcpSocket *> candidates;
    // Output of the current interpreter is UTF-8; a character may be split across reads.
    QStringDecoder stdoutDecoder{QStringConverter::Utf8};
    QStringDecoder stderrDecoder{QStringConverter::Utf8};
};

} // namespace ravo
