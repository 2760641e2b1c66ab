#include "debugger/nbpythonmanager.h"
#include "debugger/nbpythonmanager_p.h"

#include "part/nbpart.h"
#include "base/pathgate.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

namespace ravo {

namespace {

// A token line longer than this is not from our script.
const qint64 maxTokenLine = 128;

// Our script sends the token as soon as it connects; a connection that has not shown
// it by then is closed.
const int tokenWait = 3000;

QByteArray newToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex();
}

} // namespace

NBPythonManager::NBPythonManager(QObject *parent, const char *name)
    : QTcpServer(parent)
{
    setObjectName(QString::fromUtf8(name));
    listen(QHostAddress::LocalHost, 0);
    d = new Private;
    Singleton<NBPythonManager>::set(this);

    connect(this, &NBPythonManager::dataStdout, this, &NBPythonManager::handleStdout);
    connect(this, &NBPythonManager::dataStderr, this, &NBPythonManager::clientOutput);
    configurationRead();
}

NBPythonManager::~NBPythonManager()
{
    d->stopInterpreter(false);
    // Killed interpreters and script runs still going end with us; their exit notices
    // must not reach a manager that is half gone.
    const QList<QProcess *> processes = findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
    for (QProcess *process : processes) {
        disconnect(process, nullptr, this, nullptr);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
        delete process;
    }
    Singleton<NBPythonManager>::release(this);
    delete d;
}

NBPythonManager *NBPythonManager::self()
{
    return Singleton<NBPythonManager>::instance();
}

QStringList NBPythonManager::sysPathList() const
{
    return d->sysPathList;
}

QString NBPythonManager::stopThread() const
{
    return d->stopThread;
}

bool NBPythonManager::hasInterpreter() const
{
    return d->interpreter != nullptr;
}

void NBPythonManager::configurationRead()
{
    d->startInterpreter();
}

void NBPythonManager::remoteRestart()
{
    // The commands still waiting belong to the run being cancelled.
    d->pendingCommands.clear();
    d->stopInterpreter(false);
    d->ensureRunning(true);
}

bool NBPythonManager::remoteRunning() const
{
    return d->running;
}

void NBPythonManager::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (d->client || !d->interpreter) {
        delete socket;
        return;
    }
    d->candidates.append(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { d->checkToken(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { d->refuse(socket); });
    QTimer::singleShot(tokenWait, socket, [this, socket]() { d->refuse(socket); });
    d->checkToken(socket);
}

void NBPythonManager::handleDeath()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    if (process == d->interpreter) {
        d->setRunning(false);
        d->stopInterpreter(true);
        const int status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        if (status == 8) {
            Utils::information(tr("Python Version"),
                               tr("Nimbrel requires Python version 3 or later with PyQt6 to be installed.\n"
                                  "The version found was earlier than this."));
        } else if (status == 9) {
            Utils::information(tr("Qt Installation"),
                               tr("The Python Qt module cannot be loaded. This means that you will not be\n"
                                  "able to access either the interactive Python interpreter or the debugger\n"
                                  "within Nimbrel."));
        } else {
            d->ensureRunning(false);
        }
    }
    process->deleteLater();
}

void NBPythonManager::readDataStdout()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process || process != d->interpreter)
        return;
    const QString text = d->stdoutDecoder.decode(process->readAllStandardOutput());
    if (!text.isEmpty())
        emit dataStdout(text);
}

void NBPythonManager::readDataStderr()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process || process != d->interpreter)
        return;
    const QString text = d->stderrDecoder.decode(process->readAllStandardError());
    if (!text.isEmpty())
        emit dataStderr(text);
}

NBPythonManager::Private::~Private()
{
    qDeleteAll(candidates);
}

void NBPythonManager::Private::startInterpreter()
{
    NBPythonManager *owner = NBPythonManager::self();
    outputBuffer.clear();
    emit owner->clientOutput(QStringLiteral("\n"));

    // Connections made for an earlier interpreter can no longer show the right token.
    qDeleteAll(candidates);
    candidates.clear();
    token = newToken();
    stdoutDecoder = QStringDecoder(QStringConverter::Utf8);
    stderrDecoder = QStringDecoder(QStringConverter::Utf8);

    const QString python = NBPart::pythonPath();
    const QString script = NBPart::debuggerScript();
    if (!owner->isListening())
        owner->listen(QHostAddress::LocalHost, 0);

    interpreter = new QProcess(owner);
    interpreter->setProcessEnvironment(Utils::childProcessEnvironment());
    connect(interpreter, &QProcess::readyReadStandardOutput, owner, &NBPythonManager::readDataStdout);
    connect(interpreter, &QProcess::readyReadStandardError, owner, &NBPythonManager::readDataStderr);
    connect(interpreter, &QProcess::finished, owner, &NBPythonManager::handleDeath);

    // A refused name had its own box.
    const bool refused = owner->isListening()
        && !PathGate::start(interpreter, python, {QStringLiteral("-u"), script, QString::number(owner->serverPort())});
    if (refused || !owner->isListening() || !interpreter->waitForStarted()) {
        delete interpreter;
        interpreter = nullptr;
        // Nothing can serve the commands that were waiting, and the state must not
        // claim a running interpreter.
        pendingCommands.clear();
        setRunning(false);
        if (!refused)
            Utils::information(NBPythonManager::tr("Debugger"),
                               NBPythonManager::tr("There was an error trying to start the Python interpreter."));
        return;
    }
    // The token is the one line of the script's standard input, which the script then
    // empties: not on the command line nor in the environment, where other users of
    // the machine, or the program, could read it. The console and the debugged
    // programs get no other input: input() ends at once with EOFError instead of
    // waiting for what nobody can type.
    interpreter->write(token + '\n');
    interpreter->closeWriteChannel();
}

void NBPythonManager::Private::stopInterpreter(bool detachOnly)
{
    if (interpreter) {
        NBPythonManager *owner = NBPythonManager::self();
        disconnect(interpreter, &QProcess::readyReadStandardOutput, owner, &NBPythonManager::readDataStdout);
        disconnect(interpreter, &QProcess::readyReadStandardError, owner, &NBPythonManager::readDataStderr);
        QProcess *process = interpreter;
        interpreter = nullptr;
        if (!detachOnly)
            process->kill();
    }
    // A connection whose interpreter is gone is never used again: close it either way.
    delete client;
    client = nullptr;
}

void NBPythonManager::Private::ensureRunning(bool silent)
{
    if (interpreter)
        return;
    if (!silent) {
        const int answer = Utils::information(
            NBPythonManager::tr("Restart Python"),
            NBPythonManager::tr("The Python interpreter has terminated unexpectedly. Do you want to restart it?"),
            NBPythonManager::tr("&Restart"), NBPythonManager::tr("&Cancel"), QString(), 0, 1);
        if (answer != 0)
            return;
    }
    startInterpreter();
}

void NBPythonManager::Private::send(const QString &command)
{
    ensureRunning(true);
    if (client) {
        client->write(command.toUtf8());
        client->flush();
    } else if (interpreter) {
        pendingCommands += command;
    }
}

void NBPythonManager::Private::setRunning(bool value)
{
    running = value;
    emit NBPythonManager::self()->remoteRunning(value);
}

void NBPythonManager::Private::checkToken(QTcpSocket *socket)
{
    if (client || !interpreter) {
        refuse(socket);
        return;
    }
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxTokenLine)
            refuse(socket);
        return;
    }
    const QByteArray line = socket->readLine(maxTokenLine + 1);
    if (line.trimmed() == token)
        accept(socket);
    else
        refuse(socket);
}

void NBPythonManager::Private::refuse(QTcpSocket *socket)
{
    if (!candidates.removeOne(socket))
        return;
    disconnect(socket, nullptr, NBPythonManager::self(), nullptr);
    socket->abort();
    // We may be inside one of its own signals.
    socket->deleteLater();
}

void NBPythonManager::Private::accept(QTcpSocket *socket)
{
    candidates.removeOne(socket);
    // From now on nothing is read from the connection.
    disconnect(socket, nullptr, NBPythonManager::self(), nullptr);
    client = socket;
    if (!pendingCommands.isEmpty()) {
        const QString commands = pendingCommands;
        pendingCommands.clear();
        send(commands);
    }
    setRunning(true);
}

} // namespace ravo
