// The breakpoint store: the project document holds the breakpoints as "breakpoint"
// elements below the file elements; nothing is cached here. They are those of the
// text on disk: an editor's breakpoints follow its markers as edits move them, and
// reach the store when its text is written; a text closed or reloaded unsaved shows
// the stored ones again.
#include "part/nbpart_p.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "project/project.h"

#include <QDomElement>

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

// The stored lines below a file element, in document order; a line that is no number
// reads as 0.
QList<int> storedLines(const QDomElement &element)
{
    QList<int> lines;
    for (QDomElement child = element.firstChildElement(breakpointTag); !child.isNull();
         child = child.nextSiblingElement(breakpointTag))
        lines.append(child.attribute(lineKey).toInt());
    return lines;
}

void appendBreakpoint(QDomElement &element, int line)
{
    QDomElement breakpoint = Project::self()->document().createElement(breakpointTag);
    breakpoint.setAttribute(lineKey, QString::number(line));
    element.appendChild(breakpoint);
}

// The editor shows exactly the stored lines, also after its text was reloaded. Lines
// beyond the end of the text are kept in the editor's list and shown nowhere: the
// editor sets no marker outside its text.
void showStoredLines(Editor *editor, const QDomElement &element)
{
    editor->clearBreakpoints();
    for (int line : storedLines(element))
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
        for (int line : storedLines(project->nodeForFile(file).toElement()))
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
    Editor *editor = Editors::self()->currentEditor();
    if (!editor)
        return;
    const QDomElement element = fileElement(editor->fileName());
    if (!element.isNull())
        showStoredLines(editor, element);
}

void NBPart::loadBreakpointsForOpenedFiles()
{
    const QList<Editor *> editors = Editors::self()->editors();
    for (Editor *editor : editors) {
        // The stored lines are those of the file on disk, which an unsaved text has
        // moved: it keeps its own breakpoints, which its save stores.
        if (editor->isModified())
            continue;
        const QDomElement element = fileElement(editor->fileName());
        if (element.isNull())
            continue;
        showStoredLines(editor, element);
    }
}

// The editor's breakpoints replace the stored ones in their order, each element kept
// where its line stays, so a save costs the file's breakpoints and no more.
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
        qsizetype next = 0;
        QDomElement child = element.firstChildElement(breakpointTag);
        while (!child.isNull()) {
            const QDomElement following = child.nextSiblingElement(breakpointTag);
            if (next < lines.size()) {
                const QString text = QString::number(lines.at(next++));
                if (child.attribute(lineKey) != text)
                    child.setAttribute(lineKey, text);
            } else {
                element.removeChild(child);
            }
            child = following;
        }
        for (; next < lines.size(); ++next)
            appendBreakpoint(element, lines.at(next));
    });
}

void NBPart::connectBreakpoints()
{
    connect(Editors::self(), &Editors::fileLoaded, this, &NBPart::loadBreakpoints);
    connect(Editors::self(), &Editors::textWritten, this, &NBPart::storeBreakpoints);
    if (Project *project = Project::self())
        connect(project, &Project::loaded, this, &NBPart::loadBreakpointsForOpenedFiles);
}

} // namespace ravo
