// Scripts run in interpreters of their own, their output not read.

#include "debugger/nbpythonmanager.h"

#include "debugger/pylist.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "part/nbpart.h"
#include "base/pathgate.h"
#include "base/utils.h"

#include <QFileInfo>
#include <QProcess>

namespace ravo {

// Runs the current editor's file with no arguments, in the file's own directory; with no editors,
// no current editor or an empty file name it does nothing.
void NBPythonManager::runScript()
{
    Editors *editors = Editors::self();
    Editor *editor = editors ? editors->currentEditor() : nullptr;
    const QString fileName = editor ? editor->fileName() : QString();
    if (fileName.isEmpty())
        return;
    runProcess(fileName, QString(), QFileInfo(fileName).path());
}

void NBPythonManager::runProcess(const QString &script, const QString &arguments, const QString &directory)
{
    // The process is a child of the manager, so one that starts is left to the manager to delete,
    // while one that fails is deleted here at once.
    auto *process = new QProcess(this);
    process->setWorkingDirectory(directory);
    // Nobody reads the output: a pipe would fill up and stop the script.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessEnvironment(Utils::childProcessEnvironment());
    connect(process, &QProcess::finished, this, &NBPythonManager::handleDeath);
    // "-u" asks Python for unbuffered output; the arguments are split as a command line. When
    // PathGate refuses the start, the process is dropped without telling the user.
    if (!PathGate::start(process, NBPart::pythonPath(), QStringList{QStringLiteral("-u"), script} + splitArguments(arguments))) {
        delete process;
        return;
    }
    // Blocks until the process starts or the default wait of QProcess runs out; only this failure
    // is reported, naming the script.
    if (!process->waitForStarted()) {
        delete process;
        Utils::information(tr("Run Script"), tr("There was an error trying to run:\n%1").arg(script));
    }
}

} // namespace ravo
