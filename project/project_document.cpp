// The project's document: path queries over the element tree and the rule that keeps
// every path read from a project file inside the project folder.
#include "project/domlistview.h"
#include "project/filepaths.h"
#include "project/project_p.h"
#include "base/pathgate.h"

#include <QDir>
#include <QFileInfo>

namespace ravo {

namespace {

// The deepest folder or file of `path` that exists, resolved through symbolic links.
QString canonicalExisting(const QString &path)
{
    // Walks up from `path` until a name exists on disk, even as a link, and resolves that one: for
    // "/p/src/new.py" not yet created, with "/p/src" present, the result is the canonical form of
    // "/p/src"; the walk ends with null once info.path() gives back the same text.
    QString probe = path;
    while (!probe.isEmpty()) {
        const QFileInfo info(probe);
        if (info.exists() || info.isSymLink()) {
            const QString canonical = PathGate::canonical(probe);
            // A dangling link resolves to nothing: it leads nowhere we could check.
            return canonical.isEmpty() ? QString() : canonical;
        }
        const QString parent = info.path();
        if (parent == probe)
            break;
        probe = parent;
    }
    return QString();
}

// The prefix with a trailing separator keeps a sibling out: "/p/ab" is not within "/p/a", while
// "/p/a" itself and "/p/a/x" are.
bool within(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path == folder || path.startsWith(prefix);
}

// Files of the elements below `node`, depth first in document order.
void collectFiles(const Project *project, const QDomNode &node, QStringList &files)
{
    // Elements whose type is not "file" are skipped but still searched, as are the children of a
    // broken file; each isBroken() call checks the disk again.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.toElement().attribute(typeKey) == QLatin1String("file") && !project->isBroken(child))
            files.append(project->urlOfNode(child));
        collectFiles(project, child, files);
    }
}

// Only folders and containers are entered, and each path is built from its ancestors' names: with
// `path` empty, folder "src" holding folder "lib" gives "/src" then "/src/lib".
void collectFolders(const QDomNode &node, const QString &path, QStringList &folders)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement element = child.toElement();
        if (element.isNull())
            continue;
        if (element.tagName() == QLatin1String("folder") || element.attribute(typeKey) == QLatin1String("container")) {
            const QString folder = path + QLatin1Char('/') + element.attribute(nameKey);
            folders.append(folder);
            collectFolders(element, folder, folders);
        }
    }
}

// The first file element below `node`, depth first in document order, whose file is
// `real` once symbolic links are resolved.
QDomNode findByRealPath(const Project *project, const QDomNode &node, const QString &real)
{
    // Every file element met is resolved on disk through PathGate::canonical until the first whose
    // result equals `real`.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.toElement().attribute(typeKey) == QLatin1String("file")
            && PathGate::canonical(project->urlOfNode(child)) == real)
            return child;
        const QDomNode found = findByRealPath(project, child, real);
        if (!found.isNull())
            return found;
    }
    return QDomNode();
}

// Compares the raw "url" attribute as written, of any element and not only of files; the first
// match in document order wins.
QDomNode findByUrl(const QDomNode &node, const QString &url)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.toElement().attribute(urlKey) == url)
            return child;
        const QDomNode found = findByUrl(child, url);
        if (!found.isNull())
            return found;
    }
    return QDomNode();
}
} // namespace

// Open is defined by a non-empty project file path alone.
bool Project::isOpen() const
{
    return !d->projectFile.isEmpty();
}

QString Project::projectFile() const
{
    return d->projectFile;
}

QString Project::projectDir() const
{
    if (d->projectFile.isEmpty())
        return QString();
    return QFileInfo(d->projectFile).absolutePath();
}

QDomNode Project::projectNode() const
{
    return d->projectNode;
}

QDomDocument Project::document() const
{
    return d->document;
}

DomListView *Project::view() const
{
    return d->view;
}

// A null string both while no project is open and when the project element lacks the attribute.
QString Project::attribute(const QString &name) const
{
    if (d->projectNode.isNull())
        return QString();
    const QDomElement element = d->projectNode.toElement();
    return element.hasAttribute(name) ? element.attribute(name) : QString();
}

void Project::setAttribute(const QString &name, const QString &value)
{
    if (!d->projectNode.isNull())
        d->projectNode.toElement().setAttribute(name, value);
}

// Each component takes the first child element with that name, so a duplicate name hides its later
// siblings: "/src/a.py" goes from the project element to its child "src", then to that one's child
// "a.py". Empty parts are dropped, so "/src//a.py" finds the same element and "" finds none.
QDomNode Project::nodeForPath(const QString &path) const
{
    if (path == QLatin1String("/"))
        return d->projectNode;
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.isEmpty() || d->projectNode.isNull())
        return QDomNode();
    QDomNode current = d->projectNode;
    for (const QString &component : components) {
        QDomNode match;
        for (QDomNode child = current.firstChild(); !child.isNull() && match.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.toElement().attribute(nameKey) == component)
                match = child;
        }
        if (match.isNull())
            return QDomNode();
        current = match;
    }
    return current;
}

// Built by recursion up to the project element: "src" under it gives "/" + "src", and "a.py" below
// that gives "/src" + "/" + "a.py".
QString Project::pathOfNode(const QDomNode &node) const
{
    if (node.isNull())
        return QString();
    if (node == d->projectNode)
        return QStringLiteral("/");
    const QString parent = pathOfNode(node.parentNode());
    const QString name = node.toElement().attribute(nameKey);
    return parent == QLatin1String("/") ? parent + name : parent + QLatin1Char('/') + name;
}

// A "url" attribute is appended to the folder as it stands, otherwise the element's path: with the
// folder "/home/u/p", a url "/lib/x.py" gives "/home/u/p/lib/x.py", and the project element gives
// "/home/u/p/".
QString Project::urlOfNode(const QDomNode &node) const
{
    const QString url = node.toElement().attribute(urlKey);
    if (!url.isEmpty())
        return projectDir() + url;
    return projectDir() + pathOfNode(node);
}

// Only the text is compared, with no link resolution: "/home/u/p/src/a.py" leaves "/src/a.py",
// tried as a path and then as a "url" value; another spelling of the same file fails here, and
// nodeForSameFile() goes further.
QDomNode Project::nodeForFile(const QString &file) const
{
    const QString dir = projectDir();
    if (dir.isEmpty())
        return QDomNode();
    const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    if (!file.startsWith(prefix))
        return QDomNode();
    const QString rest = file.mid(dir.size());
    const QDomNode byPath = nodeForPath(rest);
    if (!byPath.isNull())
        return byPath;
    return findByUrl(d->projectNode, rest);
}

QDomNode Project::nodeForSameFile(const QString &file) const
{
    const QDomNode byPath = nodeForFile(file);
    if (!byPath.isNull())
        return byPath;
    // Only files of the project folder can be the project's: an element that leads out
    // of it is refused (isBroken()).
    const QString real = PathGate::canonical(file);
    const QString realDir = PathGate::canonical(projectDir());
    // The project folder is not a file of itself, and a name that resolves to nothing is refused.
    if (real.isEmpty() || realDir.isEmpty() || real == realDir || !within(real, realDir))
        return QDomNode();
    if (real != file) {
        // The real path is mapped back under the folder as the project spells it: with the project
        // at "/home/u/p" resolving to "/data/p", a file resolving to "/data/p/src/a.py" is looked
        // up as "/home/u/p/src/a.py".
        const QDomNode byRealPath = nodeForFile(projectDir() + real.mid(realDir.size()));
        if (!byRealPath.isNull())
            return byRealPath;
    }
    return findByRealPath(this, d->projectNode, real);
}

QStringList Project::files(const QString &folder) const
{
    // An empty folder means the project element; a folder path that names no element gives an
    // empty list.
    QStringList result;
    const QDomNode start = folder.isEmpty() ? d->projectNode : nodeForPath(folder);
    if (!start.isNull())
        collectFiles(this, start, result);
    return result;
}

bool Project::isProjectFile(const QString &path) const
{
    if (!isOpen() || path.isEmpty())
        return false;
    // Compared first as text, after making the path absolute and cleaning both, then through
    // FilePaths::isSameFile for names that differ in text.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == QDir::cleanPath(d->projectFile)
           || FilePaths::isSameFile(path, d->projectFile);
}

QStringList Project::folderPaths() const
{
    // "/" comes first even while no project is open; collectFolders starts with an empty path, so
    // the children follow as "/src" and the like.
    QStringList folders{QStringLiteral("/")};
    if (!d->projectNode.isNull())
        collectFolders(d->projectNode, QString(), folders);
    return folders;
}

QDomNode Project::currentNode() const
{
    if (!d->view || !d->view->currentDomItem())
        return QDomNode();
    return d->view->currentDomItem()->node;
}

QString Project::currentUrl() const
{
    if (!d->view || !d->view->currentDomItem())
        return QString();
    return urlOfNode(d->view->currentDomItem()->node);
}

namespace {
// The selected items below the project item, in display order, through `take`.
template<typename Take>
void collectSelected(const QTreeWidgetItem *item, QStringList &out, Take take)
{
    // Starts below the given item, so the item passed in is never collected; each child is taken
    // as a DomListViewItem.
    for (int i = 0; i < item->childCount(); ++i) {
        const auto *child = static_cast<const DomListViewItem *>(item->child(i));
        if (child->isSelected())
            out.append(take(child->node));
        collectSelected(child, out, take);
    }
}
} // namespace

QStringList Project::selectedUrls() const
{
    QStringList out;
    // Only the descendants of the first top-level item are searched.
    if (d->view && d->view->topLevelItemCount() > 0)
        collectSelected(d->view->topLevelItem(0), out, [this](const QDomNode &node) { return urlOfNode(node); });
    return out;
}

QStringList Project::selectedPaths() const
{
    QStringList out;
    if (d->view && d->view->topLevelItemCount() > 0)
        collectSelected(d->view->topLevelItem(0), out, [this](const QDomNode &node) { return pathOfNode(node); });
    return out;
}

namespace {
// The absolute path of the project-relative `path` below the folder `dir`.
QString absoluteBelow(const QString &dir, const QString &path)
{
    // A separator is inserted when the path lacks one: "src/a.py" and "/src/a.py" both give dir +
    // "/src/a.py"; ".." stays in for safePath() to judge.
    return dir + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}
} // namespace

QString Project::safePath(const QString &path) const
{
    const QString dir = projectDir();
    if (dir.isEmpty())
        return QString();
    const QString absolute = absoluteBelow(dir, path);
    // By the text first (".." and names with separators), then through links on disk.
    if (!within(QDir::cleanPath(absolute), QDir::cleanPath(dir)))
        return QString();
    // The deepest existing part is resolved, so a file not yet created is judged by its folder:
    // with "/src" a link to a folder elsewhere, "/src/new.py" is refused though its text passed.
    const QString real = canonicalExisting(absolute);
    const QString realDir = PathGate::canonical(dir);
    if (real.isEmpty() || realDir.isEmpty() || !within(real, realDir))
        return QString();
    // The path as built is returned, not the resolved one.
    return absolute;
}

bool Project::refusesName(const QString &path) const
{
    const QString dir = projectDir();
    // False while no project is open; otherwise true exactly when PathGate::checked() rejects the
    // absolute name.
    return !dir.isEmpty() && !PathGate::checked(absoluteBelow(dir, path));
}

QString Project::brokenReason(const QDomNode &node) const
{
    // The project element, a null node and every node while no project is open are never broken.
    if (d->projectNode.isNull() || node.isNull() || node == d->projectNode)
        return QString();
    // Only elements of the open project carry paths of it.
    bool inProject = false;
    // Walks the ancestors until the project element is met; a node outside the project's tree
    // never meets it.
    for (QDomNode up = node.parentNode(); !up.isNull() && !inProject; up = up.parentNode())
        inProject = up == d->projectNode;
    if (!inProject)
        return QString();
    const QString outside =
        tr("This element's path leads outside the project folder: it is not opened, run, written or deleted.");
    const QString url = node.toElement().attribute(urlKey);
    // Without a "url" the name is joined into the path, so a name holding "/", such as "../x",
    // counts as leaving the folder.
    if (url.isEmpty() && node.toElement().attribute(nameKey).contains(QLatin1Char('/')))
        return outside;
    const QString dir = projectDir();
    const QString absolute = urlOfNode(node);
    // Plain concatenation: a "url" without its leading separator names a sibling folder.
    if (!absolute.startsWith(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/')))
        return outside;
    // A path safePath() accepts is not broken; the checks below only choose which reason a refused
    // one gives. For example a url "/../x" starts with the folder, safePath() refuses it since
    // cleaning gives a sibling of the folder, and unless its name or a dangling link explains it,
    // the text says it leads outside.
    if (!safePath(absolute.mid(dir.size())).isNull())
        return QString();
    if (PathGate::nameOf(absolute).isEmpty())
        return tr("This element's name, or a name beside it that would be taken for it, is not UTF-8: it is not "
                  "opened, run, written or deleted.");
    const QFileInfo file(absolute);
    if (file.isSymLink() && !file.exists())
        return tr("This element's file is a link that leads nowhere: it is not opened, run, written or deleted.");
    return outside;
}

bool Project::isBroken(const QDomNode &node) const
{
    // Recomputes the whole reason, disk checks included, on each call.
    return !brokenReason(node).isEmpty();
}

} // namespace ravo
