// The Python outline in the project tree: temporary "pyclass", "pyfunction" and
// "pyfunctionprivate" elements below a file element, which the project never writes,
// and the two sort modes of the tree.
#include "part/nbpart_p.h"

#include "base/action.h"
#include "base/settings.h"
#include "project/domlistview.h"
#include "project/project.h"
#include "pymodel/node.h"
#include "pymodel/pythonparser.h"

#include <QDomElement>
#include <QFileInfo>

namespace ravo {

namespace {
const QString typeKey = QStringLiteral("type");
const QString tempType = QStringLiteral("temp");
const QString sortModeKey = QStringLiteral("/project/sortMode");
const QString byName = QStringLiteral("name");
const QString byLine = QStringLiteral("line");
const char *const byNameActions[] = {"Project/pyclass/sortByName", "Project/pyfunction/sortByName"};
const char *const byLineActions[] = {"Project/pyclass/sortByLineNumber", "Project/pyfunction/sortByLineNumber"};

bool hasOutline(const QDomElement &element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.attribute(typeKey) == tempType)
            return true;
    }
    return false;
}

// Removes the temporary children with everything below them; breakpoints and other
// children stay in their order.
void removeOutline(QDomElement element)
{
    QDomElement child = element.firstChildElement();
    while (!child.isNull()) {
        const QDomElement next = child.nextSiblingElement();
        if (child.attribute(typeKey) == tempType)
            element.removeChild(child);
        child = next;
    }
}

QString tagOf(const Node *node)
{
    if (node->kind == Node::Class)
        return QStringLiteral("pyclass");
    return node->name.startsWith(QLatin1String("__")) ? QStringLiteral("pyfunctionprivate")
                                                       : QStringLiteral("pyfunction");
}

void appendNodes(QDomDocument document, const QString &fileName, const Node *first, QDomElement parent)
{
    for (const Node *node = first; node; node = node->next) {
        QDomElement element = document.createElement(tagOf(node));
        element.setAttribute(QStringLiteral("name"), node->name);
        element.setAttribute(typeKey, tempType);
        element.setAttribute(QStringLiteral("filename"), fileName);
        // Six digits at least, so that the tree's text keys sort by line.
        element.setAttribute(QStringLiteral("line"), QString::asprintf("%06d", node->line));
        // A node starts at the start of its line.
        element.setAttribute(QStringLiteral("column"), 0);
        element.setAttribute(QStringLiteral("open"), QStringLiteral("1"));
        parent.appendChild(element);
        if (node->firstChild)
            appendNodes(document, fileName, node->firstChild, element);
    }
}

void switchOn(const char *const (&names)[2])
{
    for (const char *name : names) {
        if (Action *action = Action::find(QString::fromLatin1(name)))
            action->setChecked(true);
    }
}

void sortProjectBy(const QString &attribute)
{
    Project *project = Project::self();
    if (project && project->view())
        project->view()->setSortAttribute(attribute);
}
} // namespace

void NBPart::buildPyfileNodes(const QString &fileName, const Node *first, QDomElement parent)
{
    appendNodes(Project::self()->document(), fileName, first, parent);
}

void NBPart::openClosePyfileInTree(const QString &path)
{
    Project *project = Project::self();
    QString &outlineFile = d->outlineFile;
    // The same file again, or one of its outline items. Paths compare by whole names:
    // "/main.py" does not hold "/main.pyx".
    if (!outlineFile.isEmpty() && outlineFile != QLatin1String("/")
        && (path == outlineFile || path.startsWith(outlineFile + QLatin1Char('/'))))
        return;

    if (!outlineFile.isEmpty()) {
        QDomElement previous = project->nodeForPath(outlineFile).toElement();
        const QString open = previous.attribute(QStringLiteral("open"));
        // An expanded file keeps its outline.
        if (previous.tagName() == QLatin1String("pyfile") && (open.isEmpty() || open == QLatin1String("0")))
            removeOutline(previous);
    }
    project->updateProject();

    outlineFile.clear();
    if (project->selectedUrls().size() > 1)
        return;
    QDomElement element = project->nodeForPath(path).toElement();
    if (element.isNull() || project->isBroken(element))
        return;
    const QString file = project->urlOfNode(element);
    const QFileInfo info(file);
    if (!info.isFile() && !info.isSymLink())
        return;

    // Held while the elements are made; a reparse announced during this call already
    // refreshes an outline the element still shows, which is replaced below.
    const PythonParser::Outline outline = PythonParser::self()->parseFileShared(file);
    if (!outline)
        return;
    removeOutline(element);
    buildPyfileNodes(file, outline.data(), element);
    project->updateProject();
    outlineFile = path;
}

void NBPart::closePyfileInTree(QDomNode node, bool open)
{
    if (open)
        return;
    QDomElement element = node.toElement();
    if (element.tagName() != QLatin1String("pyfile"))
        return;
    Project *project = Project::self();
    // A selected file keeps its outline while it is collapsed.
    if (project->selectedPaths().contains(project->pathOfNode(node)))
        return;
    if (hasOutline(element)) {
        removeOutline(element);
        project->updateProject();
    }
}

void NBPart::pyfileInTreeUpdate(QString fileName)
{
    Project *project = Project::self();
    QDomElement element = project->nodeForFile(fileName).toElement();
    // Outlines shown are refreshed; none is made here.
    if (element.isNull() || !hasOutline(element))
        return;
    removeOutline(element);
    const PythonParser::Outline outline = PythonParser::self()->stored(fileName);
    if (outline)
        buildPyfileNodes(fileName, outline.data(), element);
    project->updateProject();
}

void NBPart::setSortingByNameInProject()
{
    switchOn(byNameActions);
    sortProjectBy(byName);
}

void NBPart::setSortingByLineNumberInProject()
{
    switchOn(byLineActions);
    sortProjectBy(byLine);
}

void NBPart::connectOutline()
{
    for (const char *const *names : {byNameActions, byLineActions}) {
        for (int i = 0; i < 2; ++i) {
            if (Action *action = Action::find(QString::fromLatin1(names[i])))
                action->setCheckable(true);
        }
    }
    if (Project *project = Project::self()) {
        // The tree reports selection and expansion in the middle of its own updates
        // (an item removed with its file moves the selection); the outline changes the
        // document and makes the tree re-read it, so it waits until the tree is done.
        // Nor while the project is busy: a thread may be writing the document.
        connect(project, &Project::selectionChanged, this, [this, project](const QString &path) {
            QMetaObject::invokeMethod(
                this, [=] { project->whenIdle(this, [=] { openClosePyfileInTree(path); }); }, Qt::QueuedConnection);
        });
        connect(project, &Project::setNodeOpen, this, [this, project](const QDomNode &node, bool open) {
            QMetaObject::invokeMethod(
                this, [=] { project->whenIdle(this, [=] { closePyfileInTree(node, open); }); }, Qt::QueuedConnection);
        });
        connect(PythonParser::self(), &PythonParser::reparsed, this, [this, project](const QString &fileName) {
            project->whenIdle(this, [=] { pyfileInTreeUpdate(fileName); });
        });
    }
}

void NBPart::restoreSortMode()
{
    const int mode = Settings::readNumEntry(sortModeKey, 0);
    // Any other value leaves the tree's own order and no sort command on.
    if (mode == 1)
        setSortingByNameInProject();
    else if (mode == 0)
        setSortingByLineNumberInProject();
}

void NBPart::writeSortMode()
{
    Project *project = Project::self();
    if (!project || !project->view())
        return;
    Settings::writeEntry(sortModeKey, project->view()->sortAttribute() == byName ? 1 : 0);
}

} // namespace ravo
