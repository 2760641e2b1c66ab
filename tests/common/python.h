#pragma once
// Tests that run Debian's interpreter with PyQt6 (python3-pyqt6, which scripts/deps
// installs) fail, not skip, where it is missing: a machine without it is not ready.

#include <QProcess>
#include <QString>

namespace NbTest {

// Whether `python` runs and imports `modules` ("PyQt6.QtCore, PyQt6.uic").
inline bool pythonImports(const QString &python, const QString &modules)
{
    QProcess check;
    check.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + modules});
    return check.waitForFinished(30000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

} // namespace NbTest

// Fails the test when `python` cannot import `modules`.
#define NB_REQUIRE_PYTHON(python, modules)                                                                     \
    QVERIFY2(NbTest::pythonImports(python, QStringLiteral(modules)),                                           \
             qPrintable(QString(python) + QStringLiteral(" cannot import " modules " (scripts/deps installs it)")))
