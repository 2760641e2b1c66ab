// The breakpoint store: the project document holds the breakpoints as "breakpoint"
// elements below the file elements; nothing is cached here. They are those of the
// text on disk: an editor's breakpoints follow its markers as edits move them, and
// reach the store, and the project file, when its text is written; a text closed
// unsaved shows the stored ones again, a reloaded text its own where the reload moved
// their lines (and stores them), and a project loaded over an unsaved text shows them
// where its edits moved their lines. The IDE's moves take the stored lines along,
// and the elements it removes take theirs out of the editors.
#include "part/linematch.h"
#include "part/nbpart_p.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "project/project.h"

#include "base/messageline.h"
#include "base/messageoutput.h"
#include "base/movedpath.h"
#include "base/offthread.h"
#include "base/pathgate.h"
#include "base/readablefile.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/textlines.h"

#include <QDomElement>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <limits>

namespace ravo {

namespace {
const QString breakpointTag = QStringLiteral("breakpoint");
const QString lineKey = QStringLiteral("line");

// The element of the project's file that `file` reads, by whatever path, or a null
// element when no project is open or the project holds no such file (a folder's path
// names no file).
QDomElement fileElement(const QString &file)
{
    Project *project = Project::self();
    if (!project || !project->isOpen() || file.isEmpty())
        return QDomElement();
    const QDomElement element = project->nodeForSameFile(file).toElement();
    return element.attribute(QStringLiteral("type")) == QLatin1String("file") ? element : QDomElement();
}

// The line a breakpoint element names when its text is a number as the store writes
// it (decimal, no sign, no leading zero); -1 for any other text ("", "x", "-1", "007").
int lineNamed(const QDomElement &breakpoint)
{
    const QString text = breakpoint.attribute(lineKey);
    bool number = false;
    const int line = text.toInt(&number);
    return number && line >= 0 && QString::number(line) == text ? line : -1;
}

// The lines the breakpoint elements below a file element name, in document order.
QList<int> namedLines(const QDomElement &element)
{
    QList<int> lines;
    for (QDomElement child = element.firstChildElement(breakpointTag); !child.isNull();
         child = child.nextSiblingElement(breakpointTag)) {
        const int line = lineNamed(child);
        if (line >= 0)
            lines.append(line);
    }
    return lines;
}

// The stored lines below a file element, in document order, that name one of the
// file's lines (`countLines` tells how many, asked only when needed). An element that
// names no line of the file, by its text or beyond the end, stays in the project file
// as it is, shown nowhere and sent to no debugger.
QList<int> storedLines(const QDomElement &element, const std::function<int()> &countLines)
{
    QList<int> lines = namedLines(element);
    if (lines.isEmpty())
        return lines;
    const int count = countLines();
    lines.removeIf([count](int line) { return line >= count; });
    return lines;
}

int linesOf(const Editor *editor)
{
    int count = 0;
    editor->readLines([&count](QStringView) { ++count; });
    return count;
}

// The lines of `file` as its editor has them, or as an editor would read them from
// disk (zwwidgets::forEachLine): a final line end makes no extra line, and "\n", "\r\n"
// and a lone "\r" each end a line.
int linesOf(const QString &file)
{
    const QList<Editor *> editors = Editors::self()->editors();
    const auto open = std::find_if(editors.cbegin(), editors.cend(),
                                   [&file](const Editor *editor) { return editor->fileName() == file; });
    if (open != editors.cend())
        return linesOf(*open);
    QFile in;
    if (!ReadableFile::open(&in, file))
        return 0;
    qsizetype ended = 0;
    char last = 0;
    QByteArray block;
    while (!(block = in.read(64 * 1024)).isEmpty()) {
        // A "\r\n" is one line end, also where a block parts it.
        ended += block.count('\n') + block.count('\r') - block.count("\r\n") - (last == '\r' && block.front() == '\n');
        last = block.back();
    }
    const bool rest = last != '\n' && last != '\r';
    return int(std::min<qsizetype>(ended + (rest || ended == 0 ? 1 : 0), std::numeric_limits<int>::max()));
}

void appendBreakpoint(QDomElement &element, int line)
{
    QDomElement breakpoint = Project::self()->document().createElement(breakpointTag);
    breakpoint.setAttribute(lineKey, QString::number(line));
    element.appendChild(breakpoint);
}

// The editor shows exactly the stored lines its text has.
void showStoredLines(Editor *editor, const QDomElement &element)
{
    editor->clearBreakpoints();
    for (int line : storedLines(element, [editor] { return linesOf(editor); }))
        editor->setBreakpoint(line);
}
} // namespace

void NBPart::toggleBreakpoint(const QString &file, int line)
{
    const QDomElement element = fileElement(file);
    if (element.isNull())
        return;
    // The text compares as it stands: a hand-written "007" is not line 7.
    const QString text = QString::number(line);
    for (QDomElement child = element.firstChildElement(breakpointTag); !child.isNull();
         child = child.nextSiblingElement(breakpointTag)) {
        if (child.attribute(lineKey) == text) {
            removeBreakpoint(file, line);
            return;
        }
    }
    addBreakpoint(file, line);
}

void NBPart::addBreakpoint(const QString &file, int line)
{
    QDomElement element = fileElement(file);
    if (!element.isNull())
        appendBreakpoint(element, line);
}

void NBPart::removeBreakpoint(const QString &file, int line)
{
    QDomElement element = fileElement(file);
    if (element.isNull())
        return;
    const QString text = QString::number(line);
    QDomElement child = element.firstChildElement(breakpointTag);
    while (!child.isNull()) {
        const QDomElement next = child.nextSiblingElement(breakpointTag);
        if (child.attribute(lineKey) == text)
            element.removeChild(child);
        child = next;
    }
}

QList<QPair<QString, int>> NBPart::breakpoints() const
{
    QList<QPair<QString, int>> list;
    Project *project = Project::self();
    if (!project)
        return list;
    const QStringList files = project->files(QString());
    for (const QString &file : files) {
        for (int line : storedLines(project->nodeForFile(file).toElement(), [&file] { return linesOf(file); }))
            list.append({file, line});
    }
    return list;
}

bool NBPart::storesBreakpoints(const QString &file) const
{
    return !fileElement(file).isNull();
}

void NBPart::loadBreakpoints()
{
    Editor *editor = Editors::self()->loadedEditor();
    if (!editor)
        return;
    // A reload keeps the text's own breakpoints, on the lines they were on.
    if (followReload(editor))
        return;
    const QDomElement element = fileElement(editor->fileName());
    if (!element.isNull())
        showStoredLines(editor, element);
}

namespace {
// A text with unsaved edits of a file the loading project holds: the lines stored for
// the file on disk, and where they stand in the text.
struct UnsavedText
{
    QPointer<Editor> editor;
    QString file;
    Editor::LineSource text;
    QList<int> stored;
    QList<int> shown;
};

// On any thread: the stored lines moved from the file on disk to the text. Those of
// lines the edits took out go with them, as a marker goes with its line; a file that
// cannot be read leaves them where they are.
void moveStoredLines(UnsavedText &unsaved)
{
    const QList<size_t> text = LineMatch::keys(unsaved.text);
    QString read;
    zwwidgets::TextFileFormat format;
    QList<size_t> disk;
    if (zwwidgets::readTextFile(unsaved.file, &read, &format))
        zwwidgets::forEachLine(read, [&disk](QStringView line) { disk.append(LineMatch::key(line)); });
    else
        disk = text;
    const QList<int> moved = LineMatch::follow(disk, text);
    for (int line : std::as_const(unsaved.stored)) {
        if (line < moved.size() && moved.at(line) >= 0)
            unsaved.shown.append(moved.at(line));
    }
}
} // namespace

void NBPart::loadBreakpointsForOpenedFiles()
{
    QList<UnsavedText> unsaved;
    const QList<Editor *> editors = Editors::self()->editors();
    for (Editor *editor : editors) {
        const QDomElement element = fileElement(editor->fileName());
        if (element.isNull())
            continue;
        // The stored lines are those of the file on disk: an unsaved text has them
        // where its edits moved them, which it takes reading the file to tell.
        const QList<int> stored = editor->isModified() ? namedLines(element) : QList<int>();
        if (stored.isEmpty())
            showStoredLines(editor, element);
        else
            unsaved.append({editor, editor->fileName(), editor->linesSnapshot(), stored, {}});
    }
    if (unsaved.isEmpty())
        return;
    runOffGuiThread([&unsaved] {
        for (UnsavedText &text : unsaved)
            moveStoredLines(text);
    });
    for (const UnsavedText &text : std::as_const(unsaved)) {
        if (!text.editor)
            continue;
        text.editor->clearBreakpoints();
        for (int line : text.shown)
            text.editor->setBreakpoint(line);
    }
}

// The editor's breakpoints replace the stored ones in their order, each element kept
// where its line stays, so a save costs the file's breakpoints and no more. An element
// whose text names no line was never the editor's: it stays as the user wrote it. When
// that changed the store, the project file is written too: the text on disk and its
// breakpoints on disk agree, also after a crash.
void NBPart::storeBreakpoints(Editor *editor)
{
    Project *project = Project::self();
    if (!project)
        return;
    // A save or a load writes or reads the document on a thread meanwhile.
    project->whenIdle(editor, [editor] {
        QDomElement element = fileElement(editor->fileName());
        if (element.isNull())
            return;
        const QList<int> lines = editor->breakpoints();
        bool changed = false;
        qsizetype next = 0;
        QDomElement child = element.firstChildElement(breakpointTag);
        while (!child.isNull()) {
            const QDomElement following = child.nextSiblingElement(breakpointTag);
            if (lineNamed(child) < 0) {
                // Left as it is.
            } else if (next < lines.size()) {
                const QString text = QString::number(lines.at(next++));
                if (child.attribute(lineKey) != text) {
                    child.setAttribute(lineKey, text);
                    changed = true;
                }
            } else {
                element.removeChild(child);
                changed = true;
            }
            child = following;
        }
        for (; next < lines.size(); ++next) {
            appendBreakpoint(element, lines.at(next));
            changed = true;
        }
        if (changed)
            Project::self()->save();
    });
}

void NBPart::keepReloadedBreakpoints(Editor *editor)
{
    d->reloads.removeIf([editor](const Private::Reload &text) { return !text.editor || text.editor == editor; });
    d->reloads.append({editor, editor->linesSnapshot(), editor->breakpoints()});
}

// The lines of the text as it was are matched to the reloaded text's, as a project
// loaded over an unsaved text matches the file's. The text is the file's now: what its
// breakpoints became is stored.
QList<int> followLines(const Editor::LineSource &before, const Editor::LineSource &after)
{
    QList<int> moved;
    runOffGuiThread([&] { moved = LineMatch::follow(LineMatch::keys(before), LineMatch::keys(after)); });
    return moved;
}

int placeOf(const QList<int> &moved, int line)
{
    while (line >= 0 && line < moved.size() && moved.at(line) < 0)
        ++line;
    return line >= 0 && line < moved.size() ? moved.at(line) : -1;
}

bool NBPart::followReload(Editor *editor)
{
    const auto at = std::find_if(d->reloads.begin(), d->reloads.end(),
                                 [editor](const Private::Reload &text) { return text.editor == editor; });
    if (at == d->reloads.end())
        return false;
    const Private::Reload reload = *at;
    d->reloads.erase(at);
    QList<int> kept;
    // Each line gone, and where its place is in the new text.
    QList<QPair<int, int>> gone;
    const QList<int> moved = followLines(reload.before, editor->linesSnapshot());
    for (int line : reload.breakpoints) {
        if (line < moved.size() && moved.at(line) >= 0)
            kept.append(moved.at(line));
        else
            gone.append({line, placeOf(moved, line)});
    }
    if (!reload.editor)
        return true;
    editor->clearBreakpoints();
    for (int line : std::as_const(kept))
        editor->setBreakpoint(line);
    if (MessageOutput *pane = MessageOutput::self()) {
        for (const auto &[line, place] : std::as_const(gone)) {
            const QString text = tr("The breakpoint on line %1 of %2 is removed: the file read again no longer has "
                                    "that line.")
                                     .arg(line + 1)
                                     .arg(editor->fileName());
            pane->insertItem(MessageLine().addText(text).markup(), place < 0 ? linesOf(editor) : place + 1,
                             editor->fileName());
        }
    }
    if (!editor->isModified())
        storeBreakpoints(editor);
    return true;
}

void NBPart::moveStoredBreakpoints(const QString &from, const QString &to)
{
    Project *project = Project::self();
    if (!project || !project->isOpen())
        return;
    project->whenIdle(this, [from, to] {
        Project *project = Project::self();
        if (!project->isOpen())
            return;
        bool changed = false;
        const QStringList files = project->files();
        for (const QString &file : files) {
            const QString moved = MovedPath::after(file, from, to);
            if (moved.isNull())
                continue;
            QDomElement source = project->nodeForFile(file).toElement();
            QDomElement target = fileElement(moved);
            if (source.isNull() || target.isNull() || target == source || namedLines(source).isEmpty())
                continue;
            // The target's own lines were those of the file the move replaced.
            for (QDomElement child = target.firstChildElement(breakpointTag); !child.isNull();) {
                const QDomElement next = child.nextSiblingElement(breakpointTag);
                if (lineNamed(child) >= 0)
                    target.removeChild(child);
                child = next;
            }
            for (QDomElement child = source.firstChildElement(breakpointTag); !child.isNull();) {
                const QDomElement next = child.nextSiblingElement(breakpointTag);
                if (lineNamed(child) >= 0)
                    target.appendChild(child);
                child = next;
            }
            changed = true;
        }
        if (changed)
            project->save();
    });
}

void NBPart::dropTakenOutBreakpoints(const QStringList &files)
{
    QStringList real;
    for (const QString &file : files)
        real.append(PathGate::canonical(file));
    const QList<Editor *> editors = Editors::self()->editors();
    for (Editor *editor : editors) {
        const QString file = editor->fileName();
        if (file.isEmpty() || !fileElement(file).isNull())
            continue;
        const QString realFile = PathGate::canonical(file);
        if (files.contains(file) || (!realFile.isEmpty() && real.contains(realFile)))
            editor->clearBreakpoints();
    }
}

void NBPart::connectBreakpoints()
{
    Editors *editors = Editors::self();
    connect(editors, &Editors::fileLoaded, this, &NBPart::loadBreakpoints);
    connect(editors, &Editors::textWritten, this, &NBPart::storeBreakpoints);
    connect(editors, &Editors::aboutToReload, this, &NBPart::keepReloadedBreakpoints);
    connect(editors, &Editors::fileMoved, this, &NBPart::moveStoredBreakpoints);
    if (Project *project = Project::self()) {
        connect(project, &Project::loaded, this, &NBPart::loadBreakpointsForOpenedFiles);
        connect(project, &Project::filesTakenOut, this, &NBPart::dropTakenOutBreakpoints);
    }
}

} // namespace ravo
