// The debugging runs: starting them, the stepping commands, the reports of stops,
// exceptions and syntax errors, the choice of a frame and the breakpoints.

#include "debugger/nbdebugmanager.h"
#include "debugger/nbdebugmanager_p.h"

#include "debugger/nbframestack.h"
#include "debugger/nbpythonmanager.h"
#include "debugger/nbwatch.h"
#include "debugger/projectlink.h"

#include "base/messageline.h"
#include "base/messageoutput.h"
#include "base/pathgate.h"
#include "base/systemname.h"
#include "base/utils.h"
#include "editors/editor.h"
#include "editors/editors.h"

#include <QDir>
#include <QFileInfo>

namespace ravo {

namespace {

Editor *currentEditor()
{
    Editors *editors = Editors::self();
    return editors ? editors->currentEditor() : nullptr;
}

// A line in the message pane, shown as written.
void tell(const QString &text)
{
    if (MessageOutput *pane = MessageOutput::self())
        pane->insertItem(MessageLine().addText(text).markup());
}

// Opens the file of `frame` (an editor already on it becomes current), puts the
// cursor on the frame's line at `column` and marks the line, the only mark in any
// editor. The line is the program's, of the file as the run started with it: it is
// found in the text as edits since have moved it (`lines`), and a line they took out
// is marked nowhere. A file whose name is no UTF-8 is passed over (Python writes its
// bytes escaped, which the toolkit would encode as another name): the call stack
// names it. A name that is no absolute path of a file (the text of an exec(), a file
// gone since) is said to be not found: a relative one is never looked for in the
// IDE's own folder, which is not the program's.
void showPlace(RunLines &lines, const NBStackTrace &frame, int column = 0)
{
    clearCurrentLineMarks();
    if (frame.line < 1 || !SystemName::usable(frame.file))
        return;
    if (QDir::isRelativePath(frame.file) || !QFileInfo(frame.file).isFile()) {
        tell(NBDebugManager::tr("Can't show line %1 of '%2': the file was not found.").arg(frame.line).arg(frame.file));
        return;
    }
    Editors::self()->open(frame.file);
    Editor *editor = currentEditor();
    if (!editor || PathGate::canonical(editor->fileName()) != PathGate::canonical(frame.file))
        return;
    const int line = lines.line(editor, int(frame.line) - 1);
    if (line < 0)
        return;
    editor->setCursorPosition(line, column);
    editor->markLine(line);
}

// A box text as rich text. The parts that come from the program or the file system
// were escaped by the caller, so that no markup of theirs reaches the box.
Utils::RichText richText(QString text)
{
    return {QStringLiteral("<qt>") + text.replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</qt>")};
}

// The marks must point at the code that runs, and the program may import any file
// open in an editor: when one was not written, nothing runs.
bool saveProgramFiles()
{
    return Editors::self()->saveModifiedFiles();
}

} // namespace

void clearCurrentLineMarks()
{
    if (Editors *editors = Editors::self()) {
        const QList<Editor *> open = editors->editors();
        for (Editor *editor : open)
            editor->clearMarkedLine();
    }
}

void NBDebugManager::debugScript()
{
    if (loadScript())
        execute(&NBPythonManager::remoteStep);
}

void NBDebugManager::debugProject()
{
    if (loadProject())
        execute(&NBPythonManager::remoteStep);
}

bool NBDebugManager::loadScript()
{
    Editor *editor = currentEditor();
    const QString fileName = editor ? editor->fileName() : QString();
    if (fileName.isEmpty()) {
        Utils::information(tr("Warning"), tr("Can't debug the Untitled file.\nSave the file before start debug mode."));
        return false;
    }
    if (!saveProgramFiles())
        return false;
    startSession(fileName, QString(), QFileInfo(fileName).path(), false);
    return d->debugging;
}

bool NBDebugManager::loadProject()
{
    QString target = ProjectLink::target();
    if (target.isEmpty()) {
        ProjectLink::selectTarget();
        target = ProjectLink::target();
    }
    if (target.isEmpty())
        return false;
    if (!saveProgramFiles())
        return false;
    // A target read from the project file runs only inside the project folder.
    if (ProjectLink::targetScript(target).isEmpty()) {
        // A name the system cannot be given had the gate's box: it may lie inside.
        if (!ProjectLink::targetNameRefused(target))
            Utils::information(tr("Error"), tr("Can't debug the target\n%1\nIt lies outside the project folder.").arg(target));
        return false;
    }
    const QString folder = ProjectLink::projectDir();
    startSession(folder + target, QString(), folder, true);
    return d->debugging;
}

void NBDebugManager::startSession(const QString &script, const QString &arguments, const QString &folder,
                                  bool projectRun)
{
    // A connected interpreter is restarted for the run; when that start fails the user
    // has been told, and trying again at once would only say it twice.
    const bool restarts = d->remoteRunning;
    cancel();
    if (restarts && !d->python->hasInterpreter())
        return;
    Editor *editor = currentEditor();
    const QString editorFile = editor ? editor->fileName() : QString();
    const QStringList files = projectRun ? ProjectLink::files() : QStringList{editorFile};
    // The files were saved for the run: the texts shown now are what it runs.
    d->runLines.begin();
    setDebugging(true);
    d->projectRun = projectRun;
    d->python->remoteLoad(script, files, arguments, QDir(folder));
    // An interpreter that could not start has cancelled the run and said so once.
    if (!d->debugging)
        return;
    if (projectRun) {
        const QList<QPair<QString, int>> stored = ProjectLink::breakpoints();
        for (const auto &breakpoint : stored)
            setBreakpoint(breakpoint.first, unsigned(breakpoint.second + 1), true);
    } else if (editor) {
        const QList<int> lines = editor->breakpoints();
        for (int line : lines)
            setBreakpoint(editorFile, unsigned(line + 1), true);
    }
    // The program starts with the first execution command, after its breakpoints.
}

bool NBDebugManager::ensureSession()
{
    if (d->debugging)
        return false;
    return ProjectLink::isOpen() ? loadProject() : loadScript();
}

void NBDebugManager::singleStep()
{
    // A run that this starts stops at the program's first line.
    ensureSession();
    execute(&NBPythonManager::remoteStep);
}

void NBDebugManager::stepOver()
{
    ensureSession();
    execute(&NBPythonManager::remoteStepOver);
}

void NBDebugManager::continueExecution()
{
    // A run that this starts stops at its first breakpoint, on the first line too.
    ensureSession();
    execute(&NBPythonManager::remoteContinue);
}

void NBDebugManager::execute(void (NBPythonManager::*command)())
{
    if (d->executing || !d->debugging)
        return;
    setExecuting(true);
    (d->python->*command)();
}

void NBDebugManager::cancel()
{
    emit clearTrace();
    d->frameStack->clear();
    d->watch->clear();
    d->trace.clear();
    d->watchedRow = -1;
    d->runLines.end();
    if (d->remoteRunning)
        d->python->remoteRestart();
    d->executing = false;
    d->runningOn.stop();
    emit executing(false);
    emit acceptingCommands(false);
    setDebugging(false);
    clearCurrentLineMarks();
}

void NBDebugManager::remoteStateChanged(bool running)
{
    d->remoteRunning = running;
    if (!running)
        cancel();
}

bool NBDebugManager::awaitsReport() const
{
    // The program writes where the replies come, and it can learn the token: a report
    // that no step or continue command waits for is none of ours.
    return d->debugging && d->executing;
}

void NBDebugManager::programLine(QList<NBStackTrace> &trace)
{
    if (!awaitsReport())
        return;
    setExecuting(false);
    const QString thread = d->python->stopThread();
    if (!thread.isEmpty())
        tell(tr("The program stopped in its thread '%1', not in its main thread.").arg(thread));
    if (trace.isEmpty())
        clearCurrentLineMarks();
    d->trace = trace;
    d->watchedRow = -1;
    // Row 0 is the innermost frame, where the program stands: choosing it shows the
    // stop, whatever file it is in.
    d->frameStack->setTrace(d->trace);
    makeVisibleStack();
}

void NBDebugManager::showFrame(int row)
{
    makeVisible();
    if (row < 0 || row >= d->trace.size())
        return;
    const NBStackTrace frame = d->trace.at(row);
    showPlace(d->runLines, frame);
    // A row chosen again (a double click, Return) shows its place again; its values
    // are asked for once, a slow value costing its time once.
    if (row == d->watchedRow)
        return;
    d->watchedRow = row;
    d->watch->setFrame(frame.index);
}

void NBDebugManager::except(const QString &type, const QString &value, QList<NBStackTrace> &trace)
{
    // An exception ends a run also while it stands at a stop (an interrupt), never
    // when no run is on.
    if (!d->debugging)
        return;
    // The program runs on no more: the place stays marked while the box shows.
    d->runningOn.stop();
    if (!trace.isEmpty()) {
        // The exception was raised in the innermost frame.
        const NBStackTrace frame = trace.constFirst();
        const QString place = frame.function.isEmpty()
            ? QString()
            : tr("in function <tt>%1</tt> ").arg(ShownName::inRichText(frame.function));
        showPlace(d->runLines, frame);
        Utils::information(tr("Exception"),
                           richText(tr("An exception %1: %2 was raised %3 in:\n%4 at line %5.")
                                        .arg(ShownName::inRichText(type), ShownName::inRichText(value), place,
                                             ShownName::inRichText(SystemName::shownPath(frame.file)),
                                             QString::number(frame.line))));
    } else {
        clearCurrentLineMarks();
        Utils::information(tr("Exception"), richText(tr("An exception %1: %2 was raised.")
                                                         .arg(ShownName::inRichText(type), ShownName::inRichText(value))));
    }
    cancel();
}

void NBDebugManager::syntaxError(const QString &file, unsigned int line, unsigned int column, const QString &text)
{
    if (!awaitsReport())
        return;
    d->runningOn.stop();
    if (file.isEmpty()) {
        clearCurrentLineMarks();
        Utils::information(tr("Syntax Error"), tr("There was a syntax error but no other information is available."));
    } else {
        NBStackTrace place;
        place.file = file;
        place.line = line;
        showPlace(d->runLines, place, int(column));
        Utils::information(text, richText(tr("A syntax error ' %1 ' was found in:\n%2 at line %3.")
                                              .arg(ShownName::inRichText(text),
                                                   ShownName::inRichText(SystemName::shownPath(file)),
                                                   QString::number(line))));
    }
    cancel();
}

void NBDebugManager::switchBreakpoint()
{
    Editor *editor = currentEditor();
    if (!editor)
        return;
    const QString file = editor->fileName();
    const int line = editor->cursorLine();
    // Such a line never runs, so a breakpoint there would never stop; one that is
    // there already can still be cleared.
    const QString code = editor->textLine(line).trimmed();
    if (!editor->breakpoints().contains(line) && (code.isEmpty() || code.startsWith(QLatin1Char('#')))) {
        Utils::information(tr("Breakpoint"), tr("Blank or comment"));
        return;
    }
    // The store and the program run the text on disk: a breakpoint switched on a text
    // not saved yet reaches them with its save (the store) and the next run. The
    // interpreter learns of a change only during a run, and in a run of the project
    // only of the project's breakpoints.
    const bool onDisk = !file.isEmpty() && !editor->isModified();
    if (d->debugging && onDisk && (!d->projectRun || ProjectLink::storesBreakpoints(file)))
        setBreakpoint(file, unsigned(line + 1), !editor->breakpoints().contains(line));
    if (onDisk)
        ProjectLink::toggleBreakpoint(file, line);
    editor->toggleBreakpoint();
}

void NBDebugManager::setBreakpoint(const QString &file, unsigned int line, bool set)
{
    d->python->remoteBreakpoint(file, line, set);
}

} // namespace ravo
