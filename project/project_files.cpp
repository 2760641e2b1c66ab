// Adding, removing and deleting the project's files and folders, and opening what the
// tree lists.
#include "project/deletequestion.h"
#include "project/domlistview.h"
#include "project/filecopyjob.h"
#include "project/project_p.h"
#include "project/projectformat.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "base/action.h"
#include "base/filetype.h"
#include "base/filewriting.h"
#include "base/filetypemanager.h"
#include "base/pathgate.h"
#include "base/readablefile.h"
#include "base/shellinterface.h"
#include "base/recentfiles.h"
#include "base/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>

#include <cerrno>

namespace ravo {

namespace {
// Attribute that lets an element other than a folder or the project element receive files and
// folders; addFileElements copies it from the matched file type.
const QString containerKey = QStringLiteral("container");

// Makes a project-relative path start with a slash: "src/a" becomes "/src/a", "/src" is returned
// as it is, and an empty path becomes "/".
QString normalised(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

// An item dialog (editable or not) or a text dialog on the main window; null when
// cancelled.
QString askItem(const QString &caption, const QString &label, const QStringList &items, int current,
                const char *objectName)
{
    QInputDialog dialog(ShellInterface::self()->widget());
    dialog.setObjectName(QString::fromLatin1(objectName));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    // Editable, so the user may type a folder that is not in the list. The item at `current`
    // starts in the field; an index out of range leaves the field empty.
    dialog.setComboBoxEditable(true);
    dialog.setTextValue(items.value(current));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString answer = dialog.textValue();
    // An accepted dialog never returns null. Callers can therefore tell a cancel (null) from an
    // accepted empty answer, which addFiles takes as the project root.
    return answer.isNull() ? QStringLiteral("") : answer;
}

// A plain line-edit dialog parented on the main window; null when cancelled.
QString askText(const QString &caption, const QString &label, const char *objectName)
{
    QInputDialog dialog(ShellInterface::self()->widget());
    dialog.setObjectName(QString::fromLatin1(objectName));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(QLineEdit::Normal);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// Only regular files are compared: a FIFO or a device would hold the window.
bool sameContents(const QString &a, const QString &b)
{
    QFile first;
    QFile second;
    // Either file failing to open, or a difference in size, ends the comparison before any byte is
    // read.
    if (!ReadableFile::open(&first, a) || !ReadableFile::open(&second, b) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        // Compares blocks of 64 KiB; the sizes are equal, so both files reach their end together.
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

// False, after a box saying why, when the project file could not hold `name` (of the
// file `file`, when one is chosen): the project would save but never open again.
bool holdable(const QString &name, const QString &file = QString())
{
    // ProjectFormat::unwritable gives an empty reason when the project file can store the name.
    QString why = ProjectFormat::unwritable(name);
    // The toolkit shows a name that is not UTF-8 with a replacement character, and no
    // file goes by the name it shows.
    if (why.isEmpty() && !file.isEmpty() && name.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(file))
        why = Project::tr("The name is not valid UTF-8: a project file cannot hold it.");
    if (why.isEmpty())
        return true;
    // Only reached with a reason, which is shown under the refused name.
    Utils::information(Project::tr("Error"),
                       Utils::richText(Project::tr("Can't&nbsp;add&nbsp;<b>'%1'</b>&nbsp;to&nbsp;the&nbsp;project."), name)
                           + FileWriteResult::richText(why));
    return false;
}

// The box of a file command that would give the project's own file, which the project
// writes itself, to something else: `what` in markup, the file's path for its "%1".
void refuseProjectFile(const char *what, const QString &path)
{
    Utils::information(Project::tr("Error"),
                       Utils::richText(Project::tr(what), path)
                           + FileWriteResult::richText(Project::tr("It is the file of the open project, which the "
                                                                   "project writes itself.")));
}

// Box for a path that climbs out of the project folder or that safePath refused.
void refuseOutside(const QString &path)
{
    Utils::information(Project::tr("Error"),
                       Utils::richText(Project::tr("The&nbsp;path&nbsp;<b>'%1'</b>&nbsp;leads&nbsp;outside&nbsp;the&nbsp;"
                                                   "project&nbsp;folder."),
                                       path));
}

// Tells why the project's `path`, which Project::safePath() refused, is not acted on:
// the gate's box for a name the system cannot be given, else that it leads outside.
void refuseUnsafe(const QString &path)
{
    // A false result from PathGate::checked is taken as the gate having shown its own box, so no
    // second box follows.
    if (PathGate::checked(path))
        refuseOutside(path);
}
} // namespace

// Turns a typed destination into a project path that starts with "/", or returns null after a box.
// Backslashes become slashes and the project folder's prefix is cut. With the project in
// "/home/u/p", both "/home/u/p/src" and "src" give "/src". A ".." segment is always refused. A
// path that safePath refuses shows refuseOutside only when refusesName returns false. A name the
// project file cannot hold is refused by holdable.
QString Project::checkedDestination(const QString &typed)
{
    QString dest = QString(typed).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The full path of a folder of the project, as the file dialogs show it.
    const QString dir = projectDir();
    // Only a prefix followed by a slash is cut. A sibling such as "/home/u/pp" is kept whole and
    // is then treated as a path below the project folder.
    if (dest.startsWith(dir + QLatin1Char('/')))
        dest = dest.mid(dir.size());
    dest = normalised(dest);
    const bool climbs = dest.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (climbs || safePath(dest).isNull()) {
        if (climbs || !refusesName(dest))
            refuseOutside(dest);
        return QString();
    }
    return holdable(dest) ? dest : QString();
}

// Context action that adds files under the current tree item; it acts only when `path` is empty. A
// folder, the project element, a container or a form ("uifile") qualifies. For a form, the file
// dialog is offered a mask of the form's base name, the files go to the nearest enclosing folder
// that is not a form, and the form is passed as `node`.
void Project::addFilesTo(const QString &path)
{
    if (!path.isEmpty())
        return;
    const QDomNode current = currentNode();
    if (current.isNull())
        return;
    const QDomElement element = current.toElement();
    const QString tag = element.tagName();
    if (tag != QLatin1String("folder") && current != d->projectNode && tag != QLatin1String("uifile")
        && !element.hasAttribute(containerKey))
        return;
    if (tag == QLatin1String("uifile")) {
        // For a form "main.ui" the mask becomes "main", so addFiles offers "main*.py" first; both
        // ".ui" and ".UI" are cut.
        d->formMask = element.attribute(nameKey);
        if (d->formMask.endsWith(QLatin1String(".ui")) || d->formMask.endsWith(QLatin1String(".UI")))
            d->formMask.chop(3);
    }
    QDomNode folder = current;
    // Climbs from a form, or from nested forms, to the node whose path is the folder on disk.
    while (folder.toElement().tagName() == QLatin1String("uifile"))
        folder = folder.parentNode();
    d->lastAddFilesDir = projectDir() + pathOfNode(folder);

    // An empty list makes addFiles ask for files. `node` stays null unless the current item is a
    // form; in that case the form receives the elements, and they get url attributes.
    addFiles(QStringList(), pathOfNode(folder), folder == current ? QDomNode() : current);
    // Opens the current tree item so that the added entries show.
    if (d->view && d->view->currentItem())
        d->view->currentDomItem()->setOpen(true);
    Q_EMIT projectChanged();
}

// Adds the `chosen` files, or those the user picks when the list is empty, to the project folder
// `destination`, which is asked for when empty. Files from elsewhere are copied in. Elements are
// then added under `node`, or under the destination's node when `node` is null. Nothing happens
// while no project is open or while the project is busy.
void Project::addFiles(const QStringList &chosen, const QString &destination, const QDomNode &node)
{
    if (!isOpen() || isBusy())
        return;
    QString dest = destination;
    // A given destination also becomes the start folder of the file dialog.
    if (!dest.isEmpty()) {
        dest = normalised(dest);
        d->lastAddFilesDir = projectDir() + dest;
    }

    QStringList files = chosen;
    if (files.isEmpty()) {
        QString filter =
            tr("Python files (*.py);;Project files (*.pro);;UI files (*.ui);;Text files (*.txt);;Any files (*)");
        // The form mask is used once and then cleared, so a later plain add shows the normal
        // filter list.
        if (!d->formMask.isEmpty()) {
            filter = tr("Form mask (") + d->formMask + QStringLiteral("*.py);;") + filter;
            d->formMask.clear();
        }
        const QStringList answer = Utils::getOpenFileNames(filter, d->lastAddFilesDir, tr("Please select files..."));
        for (const QString &file : answer) {
            // Uses the canonical path when PathGate gives one, and otherwise the name as picked.
            const QString resolved = PathGate::canonical(file);
            files.append(resolved.isEmpty() ? file : resolved);
        }
    }
    // Drops the project's own file and any file whose name the project file cannot hold, each with
    // its own box. This runs before the destination is asked for.
    files.removeIf([this](const QString &file) {
        // Listed, it could be deleted from the tree; the project writes it back at its close.
        if (isProjectFile(file)) {
            refuseProjectFile("Can't&nbsp;add&nbsp;<b>'%1'</b>&nbsp;to&nbsp;the&nbsp;project.", file);
            return true;
        }
        return !holdable(QFileInfo(file).fileName(), file);
    });
    if (files.isEmpty())
        return;

    if (dest.isEmpty()) {
        const QStringList folders = folderPaths();
        // Preselects the folder the first file already lies in. For "/home/u/p/src/a.py" with the
        // project in "/home/u/p" this is "/src". A folder not in the list falls back to the first
        // entry.
        const QString firstFolder = QFileInfo(files.first()).absolutePath().mid(projectDir().size());
        const QString typed = askItem(
            tr("Select project destination folder"),
            tr("<b>Folder:</b> (If you will enter you own, then it will be created; begins it from %1)")
                .arg(QLatin1Char('/')),
            folders, qMax(0, int(folders.indexOf(firstFolder))), "Project::selectDestDir");
        // Null means the dialog was cancelled. An accepted empty answer goes on and means the
        // project root.
        if (typed.isNull())
            return;
        dest = typed;
    }
    // `dest` is normalised and checked whatever its origin. The folder and its package elements
    // are made before any copy.
    dest = checkedDestination(dest.isEmpty() ? QStringLiteral("/") : dest);
    if (dest.isNull() || !createDirectory(dest) || !createPackageFolders(dest))
        return;

    // An explicit `node` (a form) takes the elements; otherwise the folder's element does, which
    // createPackageFolders has just ensured.
    const QDomNode parent = node.isNull() ? nodeForPath(dest) : node;
    if (parent.isNull())
        return;
    // The next file dialog opens where these files came from.
    d->lastAddFilesDir = QFileInfo(files.first()).absolutePath();

    // Files outside the destination folder are copied in; one of another content in the
    // way is replaced only when the user says so, and kept (and listed) otherwise.
    const QString target = QDir::cleanPath(projectDir() + dest);
    QStringList names;
    QStringList toCopy;
    for (const QString &file : std::as_const(files)) {
        const QFileInfo info(file);
        names.append(info.fileName());
        // A file that already lies in the destination folder is only listed, not copied.
        if (QDir::cleanPath(info.absolutePath()) == target)
            continue;
        const QString landing = target + QLatin1Char('/') + info.fileName();
        if (isProjectFile(landing)) {
            // A file that would land on the project's own file is neither copied nor listed.
            names.removeLast();
            refuseProjectFile("Can't&nbsp;copy&nbsp;a&nbsp;file&nbsp;over&nbsp;<b>'%1'</b>.", landing);
            continue;
        }
        // An existing landing file with the same bytes is not copied again. One with other bytes
        // is copied only when the user picks Replace (answer 0). In both cases the name stays in
        // `names`.
        if (QFileInfo::exists(landing)
            && (sameContents(file, landing)
                || Utils::warning(tr("Warning"),
                                  Utils::richText(
                                      tr("The&nbsp;file&nbsp;<b>'%1'</b>&nbsp;already&nbsp;exists.&nbsp;Replace&nbsp;it?"),
                                      landing),
                                  tr("&Replace"), tr("&Keep it"), QString(), 1, 1)
                       != 0))
            continue;
        toCopy.append(file);
    }
    // Element urls are built as dest + name, so the folder path needs its trailing slash: "/src"
    // gives "/src/a.py".
    if (!dest.endsWith(QLatin1Char('/')))
        dest += QLatin1Char('/');
    // With nothing to copy, the elements are added at once, without a job.
    if (toCopy.isEmpty()) {
        addFileElements(names, dest, parent, node);
        return;
    }

    // The elements follow the copies, in the order chosen, without those that failed.
    auto *job = new FileCopyJob(toCopy, target, this);
    // Shared, so the list the failure handler fills is still there when the finish handler runs.
    auto failedNames = std::make_shared<QStringList>();
    connect(job, &FileCopyJob::failed, this,
            [failedNames](const QString &source, const QString &destinationFile, const QString &error) {
                // Failures are recorded by file name, to match the entries of `names`. Each failed
                // file gets its own box.
                failedNames->append(QFileInfo(source).fileName());
                Utils::information(tr("Error"),
                                   Utils::richText(
                                       tr("Can't&nbsp;copy&nbsp;file&nbsp;<b>'%1'</b>&nbsp;to&nbsp;<b>'%2'</b>:&nbsp;%3"),
                                       source, destinationFile, error));
            });
    // The document handle seen now. A close or another load assigns a different one, which the
    // check below detects.
    const QDomDocument document = d->document;
    connect(job, &FileCopyJob::finished, this, [=] {
        // Deferred while the project is busy, so elements are not added in the middle of a save,
        // load or close.
        whenIdle(this, [=] {
            // The project may have changed in the meantime.
            if (d->document != document)
                return;
            QStringList arrived = names;
            // removeOne takes out one entry per failure, so two sources with the same name that
            // both failed drop both entries.
            for (const QString &name : std::as_const(*failedNames))
                arrived.removeOne(name);
            addFileElements(arrived, dest, parent, node);
        });
    });
    job->start();
}

// Adds or updates one element per name under `parent`, then resyncs the tree. The tag comes from
// the first entry of tagTypes whose file type matches the name, or is "file" when none does. Every
// element gets the type attribute "file". The url attribute (dest + name) is set only when `node`
// is non-null.
void Project::addFileElements(const QStringList &names, const QString &dest, const QDomNode &parent,
                              const QDomNode &node)
{
    QDomNode holder = parent;
    for (const QString &name : names) {
        FileType *matched = nullptr;
        QString tag = QStringLiteral("file");
        for (auto it = d->tagTypes.cbegin(); it != d->tagTypes.cend(); ++it) {
            if (it.value()->matches(name)) {
                matched = it.value();
                tag = it.key();
                break;
            }
        }
        // One of that name below the same parent is updated, not doubled: a form's module
        // generated again lands on its element.
        const QString holderPath = pathOfNode(holder);
        QDomElement element = nodeForPath(holderPath + QLatin1Char('/') + name).toElement();
        if (element.isNull()) {
            element = d->document.createElement(tag);
            element.setAttribute(nameKey, name);
            element.setAttribute(typeKey, QStringLiteral("file"));
            if (!node.isNull())
                element.setAttribute(urlKey, dest + name);
            // A new element becomes a container when its matched type carries the container
            // attribute.
            if (matched && matched->hasAttribute(containerKey))
                element.setAttribute(containerKey, QStringLiteral("1"));
            holder.appendChild(element);
        } else {
            // An existing element is retagged to the current match. It loses the container mark
            // only when a matched type lacks that mark; with no match it keeps it.
            element.setTagName(tag);
            element.setAttribute(typeKey, QStringLiteral("file"));
            if (!node.isNull())
                element.setAttribute(urlKey, dest + name);
            if (matched && element.hasAttribute(containerKey) && !matched->hasAttribute(containerKey))
                element.removeAttribute(containerKey);
        }
    }
    // Resynchronises the tree view once for the whole list.
    updateProject();
}

// Makes the folder `path`, relative to the project folder, on disk with Utils::mkdirPath. An empty
// path is refused without a box. An existing folder succeeds without being touched.
bool Project::createDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = projectDir() + normalised(path);
    // A file of that name (a form, a module) is no folder to put files in.
    if (!QFileInfo(absolute).isDir() && !Utils::mkdirPath(absolute)) {
        Utils::information(tr("Error"), Utils::richText(tr("Can't&nbsp;create&nbsp;directory&nbsp;<b>'%1'</b>."), absolute));
        return false;
    }
    return true;
}

// Gives each segment of `path` a folder element, creating the missing ones from the project
// element down. Each new folder gets an "__init__.py" on disk, written when absent, which is added
// to the project through addFiles. The method returns true for any non-empty path, also when a
// marker could not be written.
bool Project::createPackageFolders(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString folder = normalised(path);
    if (!nodeForPath(folder).isNull())
        return true;
    QDomNode current = d->projectNode;
    QString prefix = QStringLiteral("/");
    const QStringList components = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &component : components) {
        // The first segment goes straight after "/", later ones after a slash. For "/a/b" with
        // only "/a" present, the prefix runs "/a" then "/a/b", and only "b" is created.
        prefix += (prefix.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + component;
        const QDomNode found = nodeForPath(prefix);
        if (!found.isNull()) {
            current = found;
            continue;
        }
        QDomElement created = d->document.createElement(QStringLiteral("folder"));
        created.setAttribute(nameKey, component);
        current.appendChild(created);
        current = created;

        const QString init = projectDir() + pathOfNode(created) + QStringLiteral("/__init__.py");
        bool present = QFileInfo::exists(init);
        if (!present) {
            // A package marker that cannot be written is reported and gets no element;
            // the folder stands. One another program made meanwhile is kept as it is.
            const FileWriteResult written = writeNewFile(init, "\n");
            present = written.ok() || written.error == EEXIST;
            if (!present)
                Utils::information(tr("Error"), cannotWriteMessage(init, written.message()));
        }
        // The nested addFiles finds the marker already in its folder, so it only lists it. Its own
        // createPackageFolders call returns at once, because the folder element now exists.
        if (present)
            addFiles({init}, pathOfNode(created));
    }
    return true;
}

// Context action that asks for one folder name and creates it below the current folder, project
// element or container; it acts only when `path` is empty. A leading slash of the typed name is
// dropped, so "/x" under "/src" gives "/src/x".
void Project::addFolderTo(const QString &path)
{
    const QDomNode current = currentNode();
    if (!path.isEmpty() || current.isNull())
        return;
    const QDomElement element = current.toElement();
    if (element.tagName() != QLatin1String("folder") && current != d->projectNode
        && !element.hasAttribute(containerKey))
        return;
    QString name = askText(tr("Please enter name."), tr("<b>Folder&nbsp;name:</b>"), "Project::addFolderTo");
    if (name.isEmpty())
        return;
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    const QString base = pathOfNode(current);
    // At the project root the base "/" is dropped, so the join gives "/x" and not "//x".
    const QString parentPath = base == QLatin1String("/") ? QString() : base;
    const QString created = checkedDestination(parentPath + QLatin1Char('/') + name);
    if (created.isNull())
        return;
    createDirectory(created);
    createPackageFolders(created);
    updateProject();
    if (d->view && d->view->currentItem())
        d->view->currentDomItem()->setOpen(true);
    Q_EMIT projectChanged();
}

// Creates a folder, possibly several levels deep such as "/a/b/c", from `given` or from an
// editable list of existing folders. A cancelled dialog does nothing.
void Project::addFolder(const QString &given)
{
    if (!isOpen() || isBusy())
        return;
    QString path = given;
    if (path.isEmpty()) {
        const QString separator = QStringLiteral("/");
        path = askItem(tr("New folder"),
                       tr("<b>Folder:</b> (You can create set of subfolders when enter %1folder%2folder2; begins it "
                          "from <b>%1</b> - it is relative to project directory)")
                           .arg(separator, separator),
                       folderPaths(), 0, "Project::addFolder");
        if (path.isNull())
            return;
    }
    path = checkedDestination(path);
    if (path.isNull() || !createDirectory(path))
        return;
    // The tree is resynced only after the elements exist.
    if (createPackageFolders(path))
        updateProject();
}

// Takes the element at `path` out of the document, or the element of the current tree item when
// `path` is empty; in that case `path` is filled in for the caller. The files it carries are
// announced through filesTakenOut: its own url first when it is an unbroken file element, then
// what files(path) returns. Nothing on disk changes.
bool Project::removeNode(QString &path)
{
    QDomNode node;
    DomListViewItem *item = nullptr;
    if (path.isEmpty()) {
        item = d->view ? d->view->currentDomItem() : nullptr;
        if (!item)
            return false;
        node = item->node;
        path = pathOfNode(node);
    } else {
        node = nodeForPath(path);
    }
    // The project element stays: without it the file would no longer be a project.
    if (node.isNull() || node.parentNode().isNull() || node == d->projectNode)
        return false;
    QStringList taken = files(path);
    if (node.toElement().attribute(typeKey) == QLatin1String("file") && !isBroken(node))
        taken.prepend(urlOfNode(node));
    node.parentNode().removeChild(node);
    // The tree item must not keep pointing at a node that is no longer in the document.
    if (item)
        item->node = QDomNode();
    // No signal is sent when nothing was listed.
    if (!taken.isEmpty())
        Q_EMIT filesTakenOut(taken);
    return true;
}

// Removes the element only. The tree is resynced and projectChanged emitted only when `given` is
// empty.
void Project::removeFile(const QString &given)
{
    if (isBusy())
        return;
    QString path = given;
    if (removeNode(path) && given.isEmpty()) {
        updateProject();
        Q_EMIT projectChanged();
    }
}

void Project::removeFolder(const QString &given)
{
    // A folder goes the same way: removing its element takes everything below it out of the
    // document.
    removeFile(given);
}

// With a `given` path it only removes the element, without the update. With none, it deletes the
// current item's file from disk after the checks and a confirmation. The disk path comes from the
// element's url when set, and otherwise from its tree path.
void Project::deleteFile(const QString &given)
{
    if (isBusy())
        return;
    QString path = given;
    DomListViewItem *item = nullptr;
    if (path.isEmpty()) {
        item = d->view ? d->view->currentDomItem() : nullptr;
        if (!item)
            return;
        path = pathOfNode(item->node);
    }
    const QDomElement element = nodeForPath(path).toElement();
    const QString url = element.attribute(urlKey);
    const QString relative = url.isEmpty() ? path : url;
    const QString disk = projectDir() + relative;
    if (!given.isEmpty()) {
        removeNode(path);
        return;
    }

    // Only a file of the project's own folder goes, and only once the user agrees.
    if (element.isNull() || safePath(relative).isNull() || isBroken(element)) {
        // An element that is missing, refused by safePath or broken gets the refusal box, and
        // nothing is removed.
        refuseUnsafe(disk);
        return;
    }
    if (isProjectFile(disk)) {
        refuseProjectFile("Can't&nbsp;delete&nbsp;file:&nbsp;<b>'%1'</b>.", disk);
        return;
    }
    // The elements below a form (its module, its subclass) go with its element; their
    // files stay.
    QString more;
    if (const QStringList below = files(path); !below.isEmpty())
        more = tr("\nThese files leave the project with it; they stay on disk:\n %1\n").arg(below.join(QStringLiteral("\n ")));
    // Declining keeps both the element and the file.
    if (!askToDelete(disk, more))
        return;
    // Cleared first so the tree item no longer refers to the node; removeNode below works from the
    // path, not from the item.
    item->node = QDomNode();
    QString taken = path;
    // The element goes first, then the file. If deletion on disk fails, the element is already out
    // of the project and the box gives the reason.
    if (!removeNode(taken))
        return;
    // PathGate::remove gives zero on success and otherwise an error code, which PathGate::reason
    // turns into text.
    if (const int error = PathGate::remove(disk))
        Utils::information(tr("Error"), Utils::richText(tr("Can't&nbsp;delete&nbsp;file:&nbsp;<b>'%1'</b>."), disk)
                                            + FileWriteResult::richText(PathGate::reason(error)));
    updateProject();
    Q_EMIT projectChanged();
}

// Opens the current item. A recent-project entry loads that project. Any other element is opened
// through FileTypeManager by its url, or by its tree path when it has none, and is recorded as a
// recent file. A path safePath refuses, or a broken element, is not opened.
void Project::openFileInternal()
{
    const QDomNode node = currentNode();
    if (node.isNull())
        return;
    const QDomElement element = node.toElement();
    if (element.tagName() == QLatin1String("recentproject")) {
        load(element.attribute(urlKey));
        return;
    }
    const QString url = element.attribute(urlKey);
    const QString relative = url.isEmpty() ? pathOfNode(node) : url;
    const QString path = safePath(relative);
    if (path.isNull() || isBroken(node)) {
        refuseUnsafe(projectDir() + relative);
        return;
    }
    FileTypeManager::open(path);
    RecentFiles::self()->addRecent(path);
}

// Opens the file of a "temp" element and puts the cursor on the line its "line" attribute gives.
void Project::openTempInternal()
{
    const QDomElement element = currentNode().toElement();
    if (element.isNull() || element.attribute(typeKey) != QLatin1String("temp"))
        return;
    const QString file = element.attribute(QStringLiteral("filename"));
    // An outline element names a file of this project; anything else is not opened.
    const QString dir = projectDir();
    // The filename must lie under the project folder: "/home/u/p/a.py" with the project in
    // "/home/u/p" is checked as "/a.py". An empty project folder refuses every file.
    if (dir.isEmpty() || !file.startsWith(dir + QLatin1Char('/')) || safePath(file.mid(dir.size())).isNull()) {
        refuseUnsafe(file);
        return;
    }
    bool number = false;
    int line = element.attribute(QStringLiteral("line")).toInt(&number, 10);
    if (!number)
        line = 0;
    Editors::self()->open(file);
    // The cursor is set in whichever editor is current after the open; with none, only the recent
    // entry is added.
    if (Editor *editor = Editors::self()->currentEditor()) {
        editor->setCursorPosition(line, 0);
        editor->setFocus();
    }
    RecentFiles::self()->addRecent(file);
}

// Drops the current recent-project entry from the recent list and deletes its item from the tree.
void Project::openRemoveRecentInternal()
{
    DomListViewItem *item = d->view ? d->view->currentDomItem() : nullptr;
    if (!item)
        return;
    RecentFiles::self()->removeRecentProject(item->node.toElement().attribute(urlKey));
    delete item;
}

// A single click opens only outline ("temp") elements.
void Project::clickInternal(const QDomNode &node)
{
    if (node.toElement().attribute(typeKey) == QLatin1String("temp"))
        openTempInternal();
}

// Explains a click on an element the tree refused; nothing is shown when brokenReason is empty.
void Project::refusedClickInternal(const QDomNode &node)
{
    const QString reason = brokenReason(node);
    const QString path = urlOfNode(node);
    // A name the system cannot be given gets the gate's box; any other reason is the
    // element's own.
    if (!reason.isEmpty() && PathGate::checked(path))
        Utils::information(tr("Error"), Utils::richText(tr("Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1'</b>."), path)
                                            + FileWriteResult::richText(reason));
}

// A double click loads a recent project or opens a temp element. It then triggers the tag's open
// action when one exists, for example "Project/context/uifile/open" for a form. A temp element
// that has such an action gets both.
void Project::doubleClickInternal(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    if (element.tagName() == QLatin1String("recentproject")) {
        load(element.attribute(urlKey));
        return;
    }
    if (element.attribute(typeKey) == QLatin1String("temp"))
        openTempInternal();
    if (Action *open = Action::find(QStringLiteral("Project/context/") + element.tagName() + QStringLiteral("/open")))
        open->trigger();
}

} // namespace ravo
