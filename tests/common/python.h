#pragma once
// Tests that run Debian's interpreter with PyQt6 (python3-pyqt6, which scripts/deps
// installs) fail, not skip, where it is missing: a machine without it is not ready.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace NbTest {

// Whether `python` runs and imports `modules` ("PyQt6.QtCore, PyQt6.uic").
inline bool pythonImports(const QString &python, const QString &modules)
{
    QProcess check;
    check.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + modules});
    return check.waitForFinished(30000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

// What `script` writes to its standard output, run by Debian's python3 with `arguments`
// and `input` on its standard input; "python3 failed: " and why where it did not run.
inline QByteArray pythonOutput(const char *script, const QStringList &arguments = {}, const QByteArray &input = {})
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QLatin1String(script)} + arguments);
    python.write(input);
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return "python3 failed: " + python.readAllStandardError();
    return python.readAllStandardOutput();
}

// The text Python reads from the file at `path` (tokenize.detect_encoding, then the
// bytes decoded in that coding), as UTF-8, after it compiled the file; "refused" where it
// reads none, "python3 failed" and why where it did not run.
inline QByteArray textPythonReads(const QString &path)
{
    static const char *const script =
        "import sys, tokenize\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "try:\n"
        "    with open(sys.argv[1], 'rb') as file:\n"
        "        name, lines = tokenize.detect_encoding(file.readline)\n"
        "    text = data.decode(name)\n"
        "    compile(data, sys.argv[1], 'exec')\n"
        "except (SyntaxError, LookupError, UnicodeError):\n"
        "    text = 'refused'\n"
        "sys.stdout.buffer.write(text.encode('utf-8', 'surrogateescape'))\n";
    return pythonOutput(script, {path});
}

// Why Python does not compile `source` (its SyntaxError), empty when it does.
inline QByteArray pythonCompileError(const QByteArray &source)
{
    static const char *const script =
        "import sys\n"
        "try:\n"
        "    compile(sys.stdin.buffer.read(), 'source', 'exec')\n"
        "except SyntaxError as error:\n"
        "    print(error)\n";
    return pythonOutput(script, {}, source);
}

} // namespace NbTest

// Fails the test when `python` cannot import `modules`.
#define NB_REQUIRE_PYTHON(python, modules)                                                                     \
    QVERIFY2(NbTest::pythonImports(python, QStringLiteral(modules)),                                           \
             qPrintable(QString(python) + QStringLiteral(" cannot import " modules " (scripts/deps installs it)")))
