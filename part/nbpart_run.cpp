// Running the user's programs and the tools, and relaying their output.
#include "part/nbpart_p.h"

#include "base/filewriting.h"
#include "base/installpaths.h"
#include "base/messageline.h"
#include "base/messagemarkup.h"
#include "base/messageoutput.h"
#include "base/pathgate.h"
#include "base/readablefile.h"
#include "base/shellinterface.h"
#include "base/systemname.h"
#include "base/utils.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "part/childpipes.h"
#include "part/childstreams.h"
#include "part/formnames.h"
#include "part/pythoncode.h"
#include "part/pythonname.h"
#include "project/selecttargetdialog.h"
#include "project/project.h"

#include <QDir>
#include <QDomNode>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>

#include <unistd.h>

namespace ravo {

namespace {
const QString outputColour = QStringLiteral("#color{#000000}");
const QString errorColour = QStringLiteral("#color{#800000}");

// A program's text shows as written; a line it leaves open is continued only by more
// of the same stream of the same run.
void show(const QString &stream, const QString &colour, const QString &text)
{
    // An empty block would only end a line another stream left open.
    MessageOutput *pane = MessageOutput::self();
    if (pane && !text.isEmpty())
        pane->showMessage(colour + MessageMarkup::literal(text), stream);
}

// The children's environment, with the data directory's "run" folder first on
// PYTHONPATH: its sitecustomize has a Python child write the names in its output (a
// traceback's file) as their bytes, so that a row names the file whose name is no UTF-8
// and the pane's gate refuses it in its box, and leaves the path as it found it.
QProcessEnvironment runEnvironment()
{
    QProcessEnvironment environment = Utils::childProcessEnvironment();
    const QString key = QStringLiteral("PYTHONPATH");
    const QString own = InstallPaths::dataDir() + QStringLiteral("run");
    const QString given = environment.value(key);
    environment.insert(key, given.isEmpty() ? own : own + QLatin1Char(':') + given);
    return environment;
}

// A line of the IDE's own in the pane, in the error colour.
void sayInPane(const QString &text)
{
    if (MessageOutput *pane = MessageOutput::self())
        pane->insertItem(MessageLine().addTag(errorColour).addText(text).markup());
}

void sayCannotRun(const QString &program, const QString &reason)
{
    sayInPane(NBPart::tr("Can't run '%1': %2").arg(program, reason));
}

// Marks a pyuic the IDE started for its own work, which it ends at its time limit and
// at quit; holds the form it works on.
const char *const pyuicFormKey = "pyuicForm";

// pyuic holds a form many times over in memory (some 150 bytes for each byte of a form
// of labels) and works about 2 s on each MiB of it: a larger form is not given to it.
// The adaptor in the data directory refuses the same forms itself.
constexpr qint64 formBound = 4 * 1024 * 1024;

int pyuicLimit = 30000;

// Why pyuic is not run on `form`, whose element is `element` (null when the form is no
// element of the open project), or an empty string.
QString formRefusal(const QString &form, const QDomNode &element)
{
    if (const Project *project = Project::self()) {
        const QString broken = project->brokenReason(element);
        if (!broken.isEmpty())
            return broken;
    }
    // A link to a form is the form; a FIFO, a folder or a link to nothing is none.
    QString reason;
    qint64 size = 0;
    const int fd = ReadableFile::openDescriptor(form, &reason, &size);
    if (fd < 0)
        return reason;
    ::close(fd);
    if (size <= formBound)
        return QString();
    const QLocale figures(QLocale::English);
    return NBPart::tr("It holds %1 bytes; pyuic is given forms of %2 bytes at most.")
        .arg(figures.toString(size), figures.toString(formBound));
}
} // namespace

int NBPart::pyuicTimeLimit()
{
    return pyuicLimit;
}

void NBPart::setPyuicTimeLimit(int ms)
{
    pyuicLimit = ms;
}

void NBPart::endOwnHelpers()
{
    const QList<QProcess *> children = findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
    for (QProcess *child : children) {
        const QString form = child->property(pyuicFormKey).toString();
        if (form.isEmpty() || child->state() == QProcess::NotRunning)
            continue;
        sayInPane(tr("pyuic on '%1' was ended as the IDE quit.").arg(form));
        child->disconnect(this);
        child->kill();
        child->waitForFinished(1000);
    }
}

QProcess *NBPart::newChild()
{
    auto *process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process] { releaseWhenDone(process); });
    connect(process, &QProcess::errorOccurred, this, [process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        sayCannotRun(process->program(), process->errorString());
        process->deleteLater();
    });
    process->setProcessEnvironment(runEnvironment());
    // Programs run from here have no standard input: input() ends with EOFError.
    process->setStandardInputFile(QProcess::nullDevice());
    return process;
}

bool NBPart::startChild(QProcess *process, const QString &program, const QStringList &arguments)
{
    QString reason;
    ChildPipes *pipes = ChildPipes::attach(process, &reason);
    if (!pipes) {
        sayCannotRun(program, reason);
        process->deleteLater();
        return false;
    }
    connect(pipes, &ChildPipes::readyReadStandardOutput, this, &NBPart::toStdout);
    connect(pipes, &ChildPipes::readyReadStandardError, this, &NBPart::toStderr);
    connect(pipes, &ChildPipes::closed, this, [this, process](QProcess::ProcessChannel channel) {
        // The end of the stream ends its last line.
        if (channel == QProcess::StandardError)
            relayError(process, true);
        releaseWhenDone(process);
    });
    const bool started = PathGate::start(process, program, arguments);
    pipes->started();
    if (!started)
        process->deleteLater();
    return started;
}

void NBPart::releaseWhenDone(QProcess *process)
{
    // Output may still come from a child the program left running, which holds the
    // pipes: the process object goes once they are closed too.
    const ChildPipes *pipes = ChildPipes::of(process);
    if (process->state() == QProcess::NotRunning && (!pipes || pipes->atEnd()))
        process->deleteLater();
}

void NBPart::startPython(const QString &script)
{
    QProcess *process = newChild();
    process->setWorkingDirectory(QFileInfo(script).absolutePath());
    startChild(process, pythonPath(), {QStringLiteral("-u"), script});
}

void NBPart::runPyEditorFile()
{
    Editors *editors = Editors::self();
    editors->save();
    const Editor *editor = editors->currentEditor();
    if (!editor)
        return;
    const QString file = editor->fileName();
    if (file.isEmpty()) {
        Utils::information(tr("Warning"),
                           Utils::richText(tr("Can't&nbsp;run&nbsp;the&nbsp;<b>Untitled</b>&nbsp;file.<br>"
                                              "Save&nbsp;the&nbsp;file&nbsp;before&nbsp;start.")));
        return;
    }
    // Text still modified was not written (the user was told why): the file on disk
    // is not what the user sees.
    if (editor->isModified())
        return;
    startPython(file);
}

void NBPart::runPyProject()
{
    Project *project = Project::self();
    if (!project || !project->isOpen())
        return;
    Editors *editors = Editors::self();
    if (const Editor *editor = editors->currentEditor(); editor && editor->isModified()) {
        editors->save();
        if (editor->isModified())
            return;
    }

    const QString targetKey = QStringLiteral("target");
    if (project->attribute(targetKey).isEmpty())
        selectTarget();
    const QString target = project->attribute(targetKey);
    if (target.isEmpty())
        return;
    // A target read from the project file runs only inside the project folder.
    const QString script = project->safePath(target);
    if (script.isEmpty()) {
        // A name the system cannot be given had the gate's box: it may lie inside.
        if (!project->refusesName(target))
            Utils::information(tr("Error"),
                               Utils::richText(tr("Can't&nbsp;run&nbsp;the&nbsp;target&nbsp;<b>'%1'</b>:&nbsp;it&nbsp;lies&nbsp;"
                                                  "outside&nbsp;the&nbsp;project&nbsp;folder."),
                                               target));
        return;
    }
    startPython(script);
}

void NBPart::runPyFileOrProject()
{
    Project *project = Project::self();
    if (project && project->isOpen())
        runPyProject();
    else
        runPyEditorFile();
}

void NBPart::selectTarget()
{
    Project *project = Project::self();
    if (!project || !project->isOpen())
        return;
    auto *dialog = new SelectTargetDialog(ShellInterface::self()->widget());
    if (dialog->exec() == QDialog::Accepted && dialog->targetListView->currentItem())
        project->setAttribute(QStringLiteral("target"),
                              QLatin1Char('/') + dialog->targetListView->currentItem()->text(0));
    delete dialog;
}

void NBPart::startTool(const QString &program, const QStringList &arguments, const QString &failure)
{
    QProcess *process = newChild();
    connect(process, &QProcess::errorOccurred, this, [failure, program](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Utils::information(tr("Error"), Utils::richText(failure, program));
    });
    startChild(process, program, arguments);
}

void NBPart::runDesigner(const QStringList &arguments)
{
    startTool(designerPath(), QStringList{QStringLiteral("-client")} + arguments,
              tr("Can't&nbsp;run&nbsp;form&nbsp;editor&nbsp;<br><b>'%1'</b>."));
}

void NBPart::runDesigner(const QString &file)
{
    runDesigner(file.isEmpty() ? QStringList() : QStringList{file});
}

void NBPart::runFolian()
{
    startTool(folianPath(), QStringList(), tr("Can't&nbsp;run&nbsp;documentation&nbsp;system<br><b>'%1'</b>."));
}

void NBPart::openUiImplInternal()
{
    Project *project = Project::self();
    const QString form = project ? project->currentUrl() : QString();
    if (!form.isEmpty())
        runPyuic(form, project->pathOfNode(project->currentNode()));
}

bool NBPart::runPyuic(const QString &form, const QString &formPath)
{
    Project *project = Project::self();
    const QString pyuic = pyuicPath();
    const QString output =
        (form.endsWith(QLatin1String(".ui")) ? form.chopped(3) : form) + QStringLiteral(".py");
    // Before the form is read for its names: a FIFO would never give them, a huge
    // form would hold the window while read.
    const QString refusal = formRefusal(form, project ? project->nodeForPath(formPath) : QDomNode());
    if (!refusal.isEmpty()) {
        Utils::information(tr("Error"),
                           Utils::richText(tr("Can't&nbsp;run&nbsp;<b>pyuic</b>&nbsp;on&nbsp;the&nbsp;form&nbsp;<b>'%1'</b>."),
                                           form)
                               + FileWriteResult::richText(refusal));
        return false;
    }
    // pyuic writes the form's names into the module as they are.
    const FormNames::Names names = FormNames::ofFile(form);
    PythonName::Fault fault;
    if (!names.formClass.isEmpty())
        fault = PythonName::firstFault({names.formClass}, PythonName::FormClass);
    if (!fault)
        fault = PythonName::firstFault(names.objects, PythonName::Name);
    if (fault) {
        Utils::information(tr("Error"),
                           Utils::richText(tr("The form <b>'%1'</b> cannot be compiled to Python: it names "
                                              "<b>'%2'</b>, which is not a Python name: %3."),
                                           form, fault.name, fault.why));
        return false;
    }
    if (!saveEditorOf(output, tr("pyuic writes the form's module over it")) || !mayReplaceModule(output))
        return false;

    QProcess *process = newChild();
    process->setWorkingDirectory(QFileInfo(form).absolutePath());
    Editors *editors = Editors::self();
    const int indent = editors->replaceTabs() ? editors->tabWidth() : 0;
    const QStringList arguments = {QStringLiteral("-p"), QString::number(indent), form, QStringLiteral("-o"), output};

    // The module's element comes with the module: a pyuic that refuses the form writes none.
    const QString projectFile = project->projectFile();
    connect(process, &QProcess::finished, this,
            [this, projectFile, formPath, output](int code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || code != 0 || !QFileInfo(output).isFile())
                    return;
                reloadEditorOf(output);
                Project *project = Project::self();
                if (!project)
                    return;
                project->whenIdle(this, [projectFile, formPath, output] {
                    addBelowForm(output, formElementAgain(projectFile, formPath));
                });
            });
    d->pyuic = process;
    process->setProperty("finished", false);
    // The IDE's own helper, on this form: ended at its time limit and at quit.
    process->setProperty(pyuicFormKey, form);
    connect(process, &QProcess::finished, this, &NBPart::pyuicFinished);
    connect(process, &QProcess::errorOccurred, this, [process, pyuic](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        // A converter that never ran ends every wait for it at once.
        process->setProperty("finished", true);
        Utils::information(tr("Error"),
                           Utils::richText(tr("Can't&nbsp;run&nbsp;<b>pyuic</b>&nbsp;converter<br><b>'%1'</b>."), pyuic));
    });
    if (!startChild(process, pyuic, arguments)) {
        process->setProperty("finished", true);
        return false;
    }
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, this, [process, form, ms = pyuicLimit] {
        if (process->state() == QProcess::NotRunning)
            return;
        sayInPane(tr("pyuic on '%1' was ended after %2 s without finishing.").arg(form, QString::number(ms / 1000.0)));
        process->kill();
    });
    limit->start(pyuicLimit);
    return true;
}

bool NBPart::mayReplaceModule(const QString &module)
{
    if (!QFileInfo::exists(module))
        return true;
    // A module of the user's own, such as a start script named like the form, is
    // theirs: pyuic's output goes over it only when they say so. A file that cannot
    // be read is asked about too.
    if (PythonCode::isPyuicModuleFile(module))
        return true;
    return askRewrite(tr("File: %1\nwas not generated by pyuic and may hold your own code.\n"
                         "Rewrite it with the code generated from the form?")
                          .arg(module));
}

void NBPart::pyuicFinished()
{
    if (QObject *process = sender())
        process->setProperty("finished", true);
}

bool NBPart::isPyuicFinished() const
{
    return !d->pyuic || d->pyuic->property("finished").toBool();
}

void NBPart::toStdout()
{
    if (auto *pipes = qobject_cast<ChildPipes *>(sender()))
        relayOutput(static_cast<QProcess *>(pipes->parent()));
}

void NBPart::toStderr()
{
    if (auto *pipes = qobject_cast<ChildPipes *>(sender()))
        relayError(static_cast<QProcess *>(pipes->parent()), false);
}

void NBPart::relayOutput(QProcess *process)
{
    ChildStreams *streams = ChildStreams::of(process);
    const QByteArray block = ChildPipes::of(process)->readAll(QProcess::StandardOutput);
    show(streams->name(QProcess::StandardOutput), outputColour, streams->standardOutput(block));
}

void NBPart::relayError(QProcess *process, bool atEnd)
{
    ChildStreams *streams = ChildStreams::of(process);
    QStringList requests;
    QString text = streams->standardError(ChildPipes::of(process)->readAll(QProcess::StandardError), &requests);
    if (atEnd)
        text += streams->finishError(&requests);
    for (const QString &request : std::as_const(requests))
        addRequestedFile(ChildStreams::savedPath(request));
    show(streams->name(QProcess::StandardError), errorColour, text);
}

void NBPart::addRequestedFile(const QString &path)
{
    Project *project = Project::self();
    // A path holding the bytes of a name that is no UTF-8 would be taken for another
    // file (SystemName::usable).
    if (path.isEmpty() || !project || !project->isOpen() || !QDir::isAbsolutePath(path) || !SystemName::usable(path))
        return;
    // Only a file already inside the project folder: adding it then copies nothing
    // and cannot overwrite anything.
    const QFileInfo file(path);
    const QString folder = PathGate::canonical(project->projectDir());
    const QString canonical = PathGate::canonical(path);
    // The project's own file is the project, never one of its files (Add files leaves
    // it out too): as an element, deleting that file would delete the project.
    if (!file.isFile() || folder.isEmpty() || canonical.isEmpty() || project->isProjectFile(path))
        return;
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!canonical.startsWith(base))
        return;
    const QString relative = canonical.mid(base.size());
    const QString inside = QDir(project->projectDir()).filePath(relative);
    const QString dest = QLatin1Char('/') + QFileInfo(relative).path();
    project->addFiles({inside}, dest == QLatin1String("/.") ? QStringLiteral("/") : dest, QDomNode());
}

} // namespace ravo
