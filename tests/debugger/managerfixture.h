#pragma once
// A process manager over a chosen interpreter, with everything it emits recorded and
// its message boxes answered from `modal`. The stand-in interpreter fakepython.py logs
// its starts and the bytes it receives to a file that `log()` reads back.

#include "tests/common/testmain.h"
#include "tests/editors/modalanswers.h"

#include "debugger/nbpythonmanager.h"
#include "base/settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

// One event of the stand-in interpreter's log.
struct FakeEvent
{
    QString event;
    qint64 pid = 0;
    QStringList argv;
    QString cwd;
    QString token;
    bool tokenInEnvironment = false;
    QByteArray data;
};

// What the manager emitted, in order.
struct ManagerRecord
{
    QString output; // all console text, joined
    QStringList outputPieces; // the same, one item per emission
    QList<bool> running;
    QStringList replies; // one line per reply signal, in a readable form
    QList<NBStackTrace> lastTrace;
    QString lastThread; // of the last stop, empty for the main thread
    QList<NBPyVariable> lastVariables;

    void watch(ravo::NBPythonManager *manager)
    {
        using M = ravo::NBPythonManager;
        QObject::connect(manager, &M::clientOutput, manager, [this](const QString &text) {
            output += text;
            outputPieces << text;
        });
        QObject::connect(manager, qOverload<bool>(&M::remoteRunning), manager,
                         [this](bool value) { running.append(value); });
        QObject::connect(manager, &M::sysPath, manager, [this](const QStringList &paths) {
            replies << QStringLiteral("sysPath ") + paths.join(QLatin1Char('|'));
        });
        QObject::connect(manager, &M::programLine, manager, [this, manager](QList<NBStackTrace> &trace) {
            lastTrace = trace;
            lastThread = manager->stopThread();
            replies << QStringLiteral("line ") + traceText(trace);
        });
        QObject::connect(manager, &M::except, manager,
                         [this](const QString &type, const QString &value, QList<NBStackTrace> &trace) {
                             lastTrace = trace;
                             replies << QStringLiteral("except %1|%2 %3").arg(type, value, traceText(trace));
                         });
        QObject::connect(manager, &M::syntaxError, manager,
                         [this](const QString &file, unsigned line, unsigned column, const QString &text) {
                             replies << QStringLiteral("syntax %1|%2|%3|%4|%5")
                                            .arg(file, QString::number(line), QString::number(column), text,
                                                 file.isNull() ? QStringLiteral("null") : QStringLiteral("set"));
                         });
        QObject::connect(manager, &M::variables, manager,
                         [this](NBPyVariable::PyScope scope, bool hide, const QString &name,
                                QList<NBPyVariable> &found) {
                             lastVariables = found;
                             QStringList parts;
                             for (const NBPyVariable &variable : found)
                                 parts << QStringLiteral("%1=%2:%3:%4")
                                              .arg(variable.name, variable.value, variable.type)
                                              .arg(variable.typeCode);
                             replies << QStringLiteral("variables %1 %2 %3 %4")
                                            .arg(int(scope))
                                            .arg(hide)
                                            .arg(name, parts.join(QLatin1Char(' ')));
                         });
    }

    static QString traceText(const QList<NBStackTrace> &trace)
    {
        QStringList frames;
        for (const NBStackTrace &frame : trace)
            frames << QStringLiteral("%1:%2:%3:%4").arg(frame.file).arg(frame.line).arg(frame.function).arg(frame.index);
        return frames.join(QLatin1Char(' '));
    }

    void clear()
    {
        output.clear();
        outputPieces.clear();
        running.clear();
        replies.clear();
    }
};

struct ManagerFixture
{
    QTemporaryDir dir;
    ModalAnswers modal;
    ravo::NBPythonManager *manager = nullptr;
    ManagerRecord record;

    static QString fakePython() { return NbTest::sourceDir() + QStringLiteral("/tests/debugger/fakepython.py"); }

    QString logPath() const { return dir.filePath(QStringLiteral("fake.log")); }

    // Writes `text` to `name` in the fixture's folder; its path, or empty when it failed.
    QString write(const QString &name, const QByteArray &text)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return file.fileName();
    }

    // For initTestCase.
    void setUpOnce()
    {
        ravo::Settings::setKeyRoot(QStringLiteral("/nb"));
        modal.install();
    }

    // Makes the manager over `python` with the environment variables `environment`
    // set for its children.
    void start(const QString &python, const QList<QPair<QByteArray, QByteArray>> &environment = {})
    {
        start(python, environment, [] { return new ravo::NBPythonManager(nullptr); });
    }

    // The same with the manager that `make` makes or finds.
    void start(const QString &python, const QList<QPair<QByteArray, QByteArray>> &environment,
               const std::function<ravo::NBPythonManager *()> &make)
    {
        modal.clear();
        record.clear();
        QFile::remove(logPath());
        qputenv("FAKE_PYTHON_LOG", logPath().toLocal8Bit());
        for (const auto &variable : environment)
            qputenv(variable.first.constData(), variable.second);
        ravo::Settings::writeEntry(QStringLiteral("/paths/python"), python);
        manager = make();
        record.watch(manager);
        for (const auto &variable : environment)
            qunsetenv(variable.first.constData());
    }

    void tearDown()
    {
        delete manager;
        manager = nullptr;
    }

    QList<FakeEvent> log() const
    {
        QList<FakeEvent> events;
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return events;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.isEmpty())
                continue;
            FakeEvent event;
            event.event = object.value(QStringLiteral("event")).toString();
            event.pid = object.value(QStringLiteral("pid")).toInteger();
            for (const auto &value : object.value(QStringLiteral("argv")).toArray())
                event.argv << value.toString();
            event.cwd = object.value(QStringLiteral("cwd")).toString();
            event.token = object.value(QStringLiteral("token")).toString();
            event.tokenInEnvironment = object.value(QStringLiteral("environment")).toBool();
            event.data = QByteArray::fromHex(object.value(QStringLiteral("data")).toString().toLatin1());
            events.append(event);
        }
        return events;
    }

    QList<FakeEvent> events(const QString &kind) const
    {
        QList<FakeEvent> found;
        for (const FakeEvent &event : log()) {
            if (event.event == kind)
                found.append(event);
        }
        return found;
    }

    // Everything the interpreter `pid` received, joined.
    QByteArray received(qint64 pid) const
    {
        QByteArray data;
        for (const FakeEvent &event : events(QStringLiteral("recv"))) {
            if (event.pid == pid)
                data += event.data;
        }
        return data;
    }

    // Sends `marker` as a statement and waits for the stand-in's answer to it: whatever
    // was sent before it has reached the interpreter then, and is in its log. A test
    // that something was not sent asserts after this, not after a fixed wait. False
    // when no answer came.
    bool roundTrip(const QString &marker)
    {
        manager->remoteStatement(marker);
        const QString answer = QStringLiteral("got ") + marker + QLatin1Char('\n');
        return QTest::qWaitFor([&] { return record.output.contains(answer); }, 20000);
    }

    qint64 lastStartedPid() const
    {
        const QList<FakeEvent> starts = events(QStringLiteral("start"));
        return starts.isEmpty() ? 0 : starts.constLast().pid;
    }

    // `text` with the token of the interpreter started last after each reply marker,
    // as the debugger script writes its replies.
    QString signedReplies(QString text) const
    {
        const QList<FakeEvent> starts = events(QStringLiteral("start"));
        const QString token = starts.isEmpty() ? QString() : starts.constLast().token;
        for (const char *marker : {">SysPath<", ">Exception<", ">Syntax<", ">Line<", ">Variables<", ">Exit<", ">Thread<"}) {
            const QString name = QString::fromLatin1(marker);
            text.replace(name, name + token);
        }
        return text;
    }
};
