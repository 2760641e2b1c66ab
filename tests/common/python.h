#pragma once
// Tests that run Debian's interpreter with PyQt6 (python3-pyqt6, which scripts/deps
// installs) fail, not skip, where it is missing: a machine without it is not ready.

#include <QDeadlineTimer>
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

// The Python function reads(path): the text Python reads from the file at `path`
// (tokenize.detect_encoding, then the bytes decoded in that coding), as UTF-8 bytes,
// after it compiled the file; b'refused' where it reads none.
inline const char *const readsFunction =
    "import sys, tokenize\n"
    "def reads(path):\n"
    "    data = open(path, 'rb').read()\n"
    "    try:\n"
    "        with open(path, 'rb') as file:\n"
    "            name, lines = tokenize.detect_encoding(file.readline)\n"
    "        text = data.decode(name)\n"
    "        compile(data, path, 'exec')\n"
    "    except (SyntaxError, LookupError, UnicodeError):\n"
    "        text = 'refused'\n"
    "    return text.encode('utf-8', 'surrogateescape')\n";

// The text Python reads from the file at `path` (readsFunction); "python3 failed" and why
// where it did not run.
inline QByteArray textPythonReads(const QString &path)
{
    const QByteArray script = QByteArray(readsFunction) + "sys.stdout.buffer.write(reads(sys.argv[1]))\n";
    return pythonOutput(script.constData(), {path});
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

// One python3 that tells the text Python reads from file after file, as
// textPythonReads does, for a test that asks of many files: started once.
class PythonReader
{
public:
    PythonReader()
    {
        m_python.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QLatin1String(readsFunction)
                            + "for path in iter(sys.stdin.readline, ''):\n"
                              "    print(reads(path[:-1]).hex(), flush=True)\n"});
    }
    ~PythonReader()
    {
        m_python.closeWriteChannel();
        if (!m_python.waitForFinished(30000))
            m_python.kill();
    }

    // The text Python reads from the file at `path` (a name without a line break);
    // "python3 failed" where no answer came within 30 s.
    QByteArray textRead(const QString &path)
    {
        m_python.write(path.toUtf8() + '\n');
        QDeadlineTimer deadline(30000);
        while (!m_python.canReadLine()) {
            if (deadline.hasExpired() || !m_python.waitForReadyRead(int(deadline.remainingTime())))
                return "python3 failed: " + m_python.readAllStandardError();
        }
        return QByteArray::fromHex(m_python.readLine().trimmed());
    }

private:
    QProcess m_python;
};

} // namespace NbTest

// Fails the test when `python` cannot import `modules`.
#define NB_REQUIRE_PYTHON(python, modules)                                                                     \
    QVERIFY2(NbTest::pythonImports(python, QStringLiteral(modules)),                                           \
             qPrintable(QString(python) + QStringLiteral(" cannot import " modules " (scripts/deps installs it)")))
