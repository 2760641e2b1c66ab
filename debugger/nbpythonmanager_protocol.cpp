// The debugger line protocol: the commands the manager writes and the reading of the
// interpreter's standard output into console text and replies.

#include "debugger/nbpythonmanager.h"
#include "debugger/nbpythonmanager_p.h"

#include "debugger/pylist.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QDir>

#include <utility>

namespace ravo {

namespace {

// The reply markers, in the order of Private::handleReply.
const QString markers[] = {
    QStringLiteral(">SysPath<"), QStringLiteral(">Exception<"), QStringLiteral(">Syntax<"),
    QStringLiteral(">Line<"),    QStringLiteral(">Variables<"), QStringLiteral(">Exit<"),
    QStringLiteral(">Thread<"),
};
const int markerCount = int(sizeof(markers) / sizeof(markers[0]));

// The type codes of the values the variable views never show.
const QString hiddenTypes = QStringLiteral("0.1.2.12.13.14.16.17.22.23.24.26");

// Whether `text` begins with `marker` and `token`, or, when `partial`, with a
// beginning of the two.
bool startsReply(QStringView text, const QString &marker, const QString &token, bool partial)
{
    if (!text.startsWith(marker))
        return partial && QStringView(marker).startsWith(text);
    const QStringView rest = text.mid(marker.size());
    return rest.startsWith(token) || (partial && QStringView(token).startsWith(rest));
}

// The reply in `line`: the index of its marker, and where the marker begins in `*at`;
// -1 when the line holds none. Only a marker followed by the interpreter's token
// begins a reply, so nothing the program prints is taken for one; a reply glued to
// program output without a newline is still found.
int findReply(QStringView line, const QString &token, qsizetype *at)
{
    if (token.isEmpty())
        return -1;
    for (qsizetype index = line.indexOf(token); index >= 0; index = line.indexOf(token, index + 1)) {
        for (int kind = 0; kind < markerCount; ++kind) {
            const qsizetype begin = index - markers[kind].size();
            if (begin >= 0 && line.mid(begin, markers[kind].size()) == markers[kind]) {
                *at = begin;
                return kind;
            }
        }
    }
    return -1;
}

// Where a reply may begin in text that has no newline yet: the end of the text, or
// the first marker that the token follows or may follow. The text before it can be
// shown.
qsizetype possibleReplyStart(QStringView text, const QString &token)
{
    for (qsizetype index = text.indexOf(QLatin1Char('>')); index >= 0; index = text.indexOf(QLatin1Char('>'), index + 1)) {
        for (const QString &marker : markers) {
            if (startsReply(text.mid(index), marker, token, true))
                return index;
        }
    }
    return text.size();
}

bool isUnsigned(const QString &text, unsigned int *value)
{
    bool ok = false;
    *value = text.toUInt(&ok, 10);
    return ok && !text.startsWith(QLatin1Char('+'));
}

} // namespace

void NBPythonManager::remoteStatement(const QString &text)
{
    d->send(text + QLatin1Char('\n'));
}

void NBPythonManager::remoteVariables(int frame, NBPyVariable::PyScope scope, bool, const QString &name)
{
    const QStringList items = {QString::number(frame),
                               scope == NBPyVariable::Globals ? QStringLiteral("1") : QStringLiteral("0"),
                               name.isNull() ? QLatin1String("") : name, hiddenTypes};
    d->send(QStringLiteral(">Variables<") + pyListString(items) + QLatin1Char('\n'));
}

void NBPythonManager::remoteLoad(const QString &script, const QStringList &files, const QString &arguments,
                                 const QDir &directory)
{
    const QStringList program = QStringList{directory.absolutePath(), script} + splitArguments(arguments);
    d->send(QStringLiteral(">Load<(") + pyListString(files) + QLatin1Char(',') + pyListString(program)
            + QStringLiteral(")\n"));
}

void NBPythonManager::remoteStep()
{
    remoteStatement(QStringLiteral(">Step<"));
}

void NBPythonManager::remoteStepOver()
{
    remoteStatement(QStringLiteral(">StepOver<"));
}

void NBPythonManager::remoteContinue()
{
    remoteStatement(QStringLiteral(">Continue<"));
}

void NBPythonManager::remoteBreakpoint(const QString &file, unsigned int line, bool set)
{
    const QStringList items = {file, QString::number(line), set ? QStringLiteral("1") : QStringLiteral("0")};
    d->send(QStringLiteral(">Break<") + pyListString(items) + QLatin1Char('\n'));
}

void NBPythonManager::handleStdout(const QString &chunk)
{
    d->outputBuffer += chunk;
    // The output lines up to a reply go to the console in one piece. A handler may
    // show a modal box, during which more output arrives and this runs again: the text
    // up to and including a reply is cut out of the buffer before the reply is handed
    // on, and the buffer is looked at afresh afterwards.
    qsizetype from = 0;
    for (qsizetype newline = d->outputBuffer.indexOf(QLatin1Char('\n')); newline >= 0;
         newline = d->outputBuffer.indexOf(QLatin1Char('\n'), from)) {
        const QString token = QString::fromLatin1(d->token);
        qsizetype at = -1;
        const int kind = findReply(QStringView(d->outputBuffer).mid(from, newline - from), token, &at);
        if (kind < 0) {
            from = newline + 1;
            continue;
        }
        const qsizetype restStart = from + at + markers[kind].size() + token.size();
        const QString shown = d->outputBuffer.left(from + at);
        const QString rest = d->outputBuffer.mid(restStart, newline - restStart);
        d->outputBuffer.remove(0, newline + 1);
        from = 0;
        if (!shown.isEmpty())
            emit clientOutput(shown);
        d->handleReply(kind, rest);
    }

    const qsizetype shown =
        from + possibleReplyStart(QStringView(d->outputBuffer).mid(from), QString::fromLatin1(d->token));
    if (shown > 0) {
        const QString text = d->outputBuffer.left(shown);
        d->outputBuffer.remove(0, shown);
        emit clientOutput(text);
    }
}

void NBPythonManager::Private::handleReply(int kind, const QString &rest)
{
    // A thread named just before a stop is that stop's; any other reply forgets it.
    const QString thread = std::exchange(nextStopThread, QString());
    if (kind == 3)
        stopThread = thread;
    switch (kind) {
    case 0:
        handleSysPath(rest);
        break;
    case 1:
        handleException(rest);
        break;
    case 2:
        handleSyntax(rest);
        break;
    case 3:
        handleLine(rest);
        break;
    case 4:
        handleVariables(rest);
        break;
    case 5:
        handleExit(rest);
        break;
    case 6:
        handleThread(rest);
        break;
    }
}

void NBPythonManager::Private::handleThread(const QString &rest)
{
    nextStopThread = parsePyList(rest).value(0);
}

void NBPythonManager::Private::handleSysPath(const QString &rest)
{
    sysPathList = parsePyList(rest);
    emit NBPythonManager::self()->sysPath(sysPathList);
}

void NBPythonManager::Private::handleException(const QString &rest)
{
    const QStringList list = parsePyList(rest);
    QList<NBStackTrace> trace;
    if (parseStackTrace(list, trace, 2))
        emit NBPythonManager::self()->except(list.value(0), list.value(1), trace);
}

void NBPythonManager::Private::handleSyntax(const QString &rest)
{
    const QStringList list = parsePyList(rest);
    if (list.isEmpty()) {
        emit NBPythonManager::self()->syntaxError(QString(), 0, 0, QString());
        return;
    }
    unsigned int line = 0;
    unsigned int column = 0;
    if (list.size() == 4 && isUnsigned(list.at(1), &line) && isUnsigned(list.at(2), &column))
        emit NBPythonManager::self()->syntaxError(list.at(0), line, column, list.at(3));
}

void NBPythonManager::Private::handleLine(const QString &rest)
{
    QList<NBStackTrace> trace;
    if (parseStackTrace(parsePyList(rest), trace, 0))
        emit NBPythonManager::self()->programLine(trace);
}

void NBPythonManager::Private::handleVariables(const QString &rest)
{
    const QStringList list = parsePyList(rest);
    bool ok = false;
    const int code = list.value(0).toInt(&ok, 10);
    QList<NBPyVariable> found;
    if (!ok || !parseVariables(list, found, 2))
        return;
    emit NBPythonManager::self()->variables(code == 1 ? NBPyVariable::Globals : NBPyVariable::Locals, code == 2, list.value(1),
                              found);
}

void NBPythonManager::Private::handleExit(const QString &rest)
{
    setRunning(false);
    // The run is over, and an interpreter that ends with its program (SystemExit in a
    // PyQt slot) has said so: its death is no surprise to report.
    stopInterpreter(false);
    Utils::information(NBPythonManager::tr("Debugger"),
                       NBPythonManager::tr("The script being debugged terminated with an exit status of %1.").arg(rest));
    NBPythonManager::self()->remoteRestart();
}

bool NBPythonManager::Private::parseStackTrace(const QStringList &list, QList<NBStackTrace> &trace, int start)
{
    if (list.size() < start)
        return false;
    for (int index = start; index < list.size(); index += 3) {
        if (list.size() - index < 3)
            return false;
        NBStackTrace frame;
        frame.file = list.at(index);
        if (!isUnsigned(list.at(index + 1), &frame.line))
            return false;
        frame.function = list.at(index + 2);
        frame.index = int(trace.size());
        trace.append(frame);
    }
    return true;
}

bool NBPythonManager::Private::parseVariables(const QStringList &list, QList<NBPyVariable> &variables, int start)
{
    if (list.size() < start)
        return false;
    for (int index = start; index < list.size(); index += 3) {
        if (list.size() - index < 3)
            return false;
        NBPyVariable variable;
        variable.name = list.at(index);
        variable.value = list.at(index + 1);
        bool ok = false;
        const int code = list.at(index + 2).toInt(&ok, 10);
        variable.typeCode = ok ? code : 26;
        variable.type = ok ? pyTypeName(unsigned(code)) : list.at(index + 2);
        variables.append(variable);
    }
    return true;
}

} // namespace ravo
