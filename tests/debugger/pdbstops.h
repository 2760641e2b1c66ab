#pragma once
// Stops in the form pdbtrace.py prints them: those of Python's own pdb over a program,
// and the one the process manager of a fixture reported last, so that a test can
// compare the debugger with pdb.

#include "tests/debugger/managerfixture.h"

#include <QProcess>
#include <QRegularExpression>

namespace PdbStops {

inline const QString python = QStringLiteral("/usr/bin/python");

// pdb's stops over `path` with `breakpoints` ("4,9") and `commands` ("s,n,c") after the
// program was started by `start` ("s" to its first line, "c" to its first breakpoint).
inline QStringList underPdb(const QString &path, const QString &breakpoints, const QString &commands,
                            const QString &start = QStringLiteral("s"))
{
    QProcess pdb;
    pdb.start(python,
              {NbTest::sourceDir() + QStringLiteral("/tests/debugger/pdbtrace.py"), path, breakpoints, commands, start});
    if (!pdb.waitForFinished(20000))
        return {QStringLiteral("pdb did not finish")};
    return QString::fromUtf8(pdb.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Objects show their address, which differs between the two processes.
inline QStringList withoutAddresses(QStringList stops)
{
    static const QRegularExpression address(QStringLiteral(" at 0x[0-9a-f]+"));
    for (QString &stop : stops)
        stop.replace(address, QStringLiteral(" at 0x"));
    return stops;
}

// The stop `fixture`'s manager reported last; inside a function with the function's
// local variables, which it asks the interpreter for.
inline QString lastStop(ManagerFixture &fixture)
{
    QStringList frames;
    for (const NBStackTrace &frame : std::as_const(fixture.record.lastTrace))
        frames << QStringLiteral("%1:%2:%3").arg(frame.file).arg(frame.line).arg(frame.function);
    QString text = QStringLiteral("line ") + frames.join(QLatin1Char(' '));
    if (fixture.record.lastTrace.value(0).function != QLatin1String("<module>")) {
        const qsizetype before = fixture.record.replies.size();
        fixture.manager->remoteVariables(0, NBPyVariable::Locals);
        if (!QTest::qWaitFor([&] { return fixture.record.replies.size() > before; }, 20000))
            return QStringLiteral("no variables");
        QStringList values;
        for (const NBPyVariable &variable : std::as_const(fixture.record.lastVariables))
            values << variable.name + QLatin1Char('=') + variable.value;
        text += QStringLiteral(" | ") + values.join(QLatin1Char(' '));
    }
    return text;
}

} // namespace PdbStops
