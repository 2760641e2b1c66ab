// Moving between no project and one open project: create, load, save, close, the
// options dialog, re-synchronising the tree and the recent projects of the empty tree.
#include "project/domlistview.h"
#include "project/newprojectwizard.h"
#include "project/projectformat.h"
#include "project/projectoptions.h"
#include "project/project_p.h"

#include "base/filewriting.h"
#include "base/memoryrelease.h"
#include "base/offthread.h"
#include "base/pathgate.h"
#include "base/readablefile.h"
#include "base/shellinterface.h"
#include "base/recentfiles.h"
#include "base/utils.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <cmath>

namespace ravo {

namespace {
// Translates `text` and puts `path` into its %1.
Utils::RichText boxed(const char *text, const QString &path)
{
    return Utils::richText(Project::tr(text), path);
}
} // namespace

// Also used by createPackageFolders when a package marker cannot be written.
Utils::RichText cannotWriteMessage(const QString &path, const QString &reason)
{
    return boxed("Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;writing.", path)
        + FileWriteResult::richText(reason);
}

// Writes the document to `path` off the GUI thread and returns the result. For the project's own
// file, the expected version is the one last read or written, so ProjectFormat::write can tell a
// change made since. For another path it is whatever is there now, or a null version when nothing
// is. Only a write of the own file updates the stored version; every successful write emits saved.
ProjectFormat::Written Project::Private::write(Project *project, const QString &path)
{
    Q_EMIT project->message(Project::tr("Saving project file: ") + path);
    // Another file the caller names is written over as it is now; none there, made new.
    const bool own = project->isProjectFile(path);
    const FileVersion expected = own ? version : FileVersion::ofPath(PathGate::nameOf(path));
    ProjectFormat::Written written;
    // Only read there: the project is busy, nothing changes the document meanwhile.
    runOffGuiThread([&] { written = ProjectFormat::write(path, document, expected); });
    if (!written.ok())
        return written;
    if (own)
        version = written.version;
    Q_EMIT project->saved();
    return written;
}

namespace {
enum class Answer { Overwrite, Reload, Leave };

// What to do with the project's file that another program changed, or removed
// (`removed`), since the project read or wrote it; `found`, what the write found, when
// it had begun to write the file in place. Leaving it writes nothing; in a close
// (`closing`) the project then closes without writing.
Answer askAboutChange(const QString &path, bool removed, bool closing, const QString &found)
{
    // In a close, the leave button means closing without writing, and closeOpen then closes.
    const QString leave = closing ? Project::tr("Close &without writing") : Project::tr("&Leave it");
    // A removed file offers two buttons: 0 writes it again, and anything else leaves it.
    if (removed)
        return Utils::warning(Project::tr("Warning"),
                              boxed("The&nbsp;project&nbsp;file&nbsp;<b>'%1'</b>&nbsp;was&nbsp;removed&nbsp;or&nbsp;"
                                    "renamed&nbsp;by&nbsp;another&nbsp;program.<br>Write&nbsp;the&nbsp;project&nbsp;"
                                    "there&nbsp;again?",
                                    path),
                              Project::tr("&Write it"), leave, QString(), 1, 1)
                       == 0
                   ? Answer::Overwrite
                   : Answer::Leave;
    // A changed file offers three buttons: 0 overwrites, 1 reloads, and anything else, the third
    // button included, leaves it.
    switch (Utils::warning(Project::tr("Warning"),
                           boxed("The&nbsp;project&nbsp;file&nbsp;<b>'%1'</b>&nbsp;was&nbsp;changed&nbsp;by&nbsp;another&nbsp;"
                                 "program&nbsp;since&nbsp;the&nbsp;project&nbsp;read&nbsp;or&nbsp;wrote&nbsp;it.",
                                 path)
                               + FileWriteResult::richText(found) + QStringLiteral("<br>")
                               + Project::tr("Write&nbsp;the&nbsp;project&nbsp;over&nbsp;it,&nbsp;or&nbsp;reload&nbsp;"
                                             "the&nbsp;project&nbsp;from&nbsp;it?"),
                           Project::tr("&Overwrite"), Project::tr("&Reload"), leave, 2, 2)) {
    case 0:
        return Answer::Overwrite;
    case 1:
        return Answer::Reload;
    default:
        return Answer::Leave;
    }
}
} // namespace

// Writes `path` and, when the project's own file was changed on disk, asks what to do, repeating
// until a write succeeds or the user stops. Any other failure returns Failed with the reason in
// `error`. Overwrite adopts the file's present version as the expected one, so the next write goes
// over exactly what the user saw. If the file changes again first, the question is asked again.
Project::Written Project::writeAsked(const QString &path, bool closing, QString *error)
{
    for (;;) {
        const ProjectFormat::Written written = d->write(this, path);
        if (written.ok())
            return Written::Done;
        if (!written.changedOnDisk || !isProjectFile(path)) {
            *error = written.error;
            return Written::Failed;
        }
        // Asked about the file as it is now, which a write over it must still find.
        const FileVersion now = FileVersion::ofPath(PathGate::nameOf(path));
        // The write's error is shown only when a copy was kept, meaning the write had begun in
        // place. A null present version means the file is gone.
        switch (askAboutChange(path, now.isNull(), closing, written.keptCopy.isEmpty() ? QString() : written.error)) {
        case Answer::Overwrite:
            d->version = now;
            break;
        case Answer::Reload:
            // Reloading replaces the document from disk, and the caller writes nothing.
            reloadOpen();
            return Written::Reloaded;
        case Answer::Leave:
            return Written::Left;
        }
    }
}

// Scope guard that marks the project busy; guards nest through the counter.
Project::Private::Busy::Busy(Private *d)
    : d(d)
{
    ++d->busy;
}

Project::Private::Busy::~Busy()
{
    // Only the end of the outermost guard runs the queued changes.
    if (--d->busy > 0)
        return;
    // Changes run in the order they were queued, each only while its context is still set. The
    // counter is checked again before each one.
    while (!d->busy && !d->waiting.isEmpty()) {
        const auto [context, change] = d->waiting.takeFirst();
        if (context)
            change();
    }
}

bool Project::isBusy() const
{
    return d->busy > 0;
}

// Runs `change` at once when the project is idle; otherwise queues it with `context` until the
// last busy guard ends.
void Project::whenIdle(QObject *context, std::function<void()> change)
{
    if (d->busy)
        d->waiting.append({context, std::move(change)});
    else
        change();
}

// Asks for a new project with the wizard, closes any open one, writes the skeleton file and loads
// it. Busy is checked again after the wizard, because its dialog loop runs queued calls.
void Project::create()
{
    if (isBusy())
        return;
    NewProjectWizard wizard(ShellInterface::self()->widget(), "Project::create", true);
    if (wizard.exec() != QDialog::Accepted || isBusy())
        return;
    Private::Busy busy(d);
    // If the user declines the close, or its write fails, the old project stays and the new one is
    // dropped.
    if (isOpen() && !closeOpen())
        return;

    const QString name = wizard.lineName->text();
    const QString directory = wizard.lineDirectory->text();
    const QString fileName = wizard.lineFileName->text();
    // Joined with one slash: "/home/u/p" or "/home/u/p/" with "a.pro" both give "/home/u/p/a.pro".
    const QString file =
        directory.endsWith(QLatin1Char('/')) ? directory + fileName : directory + QLatin1Char('/') + fileName;

    if (!Utils::mkdirPath(directory)) {
        Utils::information(tr("Error"), boxed("Can't&nbsp;create&nbsp;directory:&nbsp;<b>'%1'</b>.", directory));
        return;
    }
    // The file replaced is the one asked about; where none was, none is replaced.
    const FileVersion asked = FileVersion::ofPath(PathGate::nameOf(file));
    // A null version means there is no file there, so no question is asked.
    if (!asked.isNull()
        && Utils::warning(tr("Warning"),
                          boxed("The&nbsp;file&nbsp;<b>'%1'</b>&nbsp;already&nbsp;exists.&nbsp;Replace&nbsp;it?", file),
                          tr("&Replace"), tr("&Cancel"), QString(), 1, 1)
            != 0)
        return;

    const QString absolute = QFileInfo(file).absoluteFilePath();
    d->projectFile = absolute;
    // The write below expects exactly the version the user agreed to replace.
    d->version = asked;
    d->document = QDomDocument();
    d->document.setContent(ProjectFormat::skeleton(name));
    d->projectNode = d->document.firstChild().firstChild();
    // Written without asking. On failure, the half-set project state is cleared.
    if (!saveTo(absolute, false)) {
        d->projectFile.clear();
        d->document = QDomDocument();
        d->projectNode = QDomNode();
        return;
    }
    // Read back through loadFile, which fills the tree and the recent list as for any load.
    loadFile(absolute);
    if (!isOpen())
        return;

    // The designer is started only for these two types, each with its wizard flag and the path of
    // the form to create.
    const QString type = wizard.projectType;
    if (type == QLatin1String("sdi"))
        Q_EMIT runDesignerRequested(
            {QStringLiteral("-MainWindowWizard"), projectDir() + QStringLiteral("/mainwindow.ui")});
    else if (type == QLatin1String("dialog_bot"))
        Q_EMIT runDesignerRequested({QStringLiteral("-DialogWizard"), projectDir() + QStringLiteral("/dialog.ui")});
    Q_EMIT projectChanged();
}

// Loads `requested`, or a file the user picks when it is empty; busy is checked again after the
// file dialog.
void Project::load(const QString &requested)
{
    if (isBusy())
        return;
    QString path = requested;
    if (path.isEmpty()) {
        path = Utils::getOpenFileName(tr("Ravo project files (*.pro);;All files (*)"), d->lastLoadDir,
                                      tr("Load project..."));
        if (path.isEmpty() || isBusy())
            return;
    }
    // A recent project of the empty tree comes here straight from the settings.
    if (!PathGate::checked(path))
        return;
    Private::Busy busy(d);
    loadFile(path);
}

// The result of readFile, held apart from the open project so that a failed read leaves the
// project untouched.
struct Project::ReadFile
{
    ProjectFormat::Read file;
    QDomElement projectNode;
};

void Project::loadFile(const QString &path)
{
    // The next load dialog opens in this file's folder.
    d->lastLoadDir = QFileInfo(path).path();

    QFile readable;
    // The file must open for reading before the current project is closed, so an unreadable name
    // leaves the open project alone.
    if (!ReadableFile::open(&readable, path)) {
        Utils::information(tr("Error"),
                           boxed("Can't&nbsp;open&nbsp;project&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;reading.", path));
        return;
    }
    // Read only after the close: it may have just rewritten this very file.
    if (isOpen() && !closeOpen())
        return;
    ReadFile read;
    // A failed read after the close leaves no document.
    if (!readFile(path, &read)) {
        d->document = QDomDocument();
        d->projectNode = QDomNode();
        return;
    }
    takeDocument(path, read);
}

// Fills `read` off the GUI thread. It reports, each with its own box, an unreadable file, a parse
// fault, or a document without a project element.
bool Project::readFile(const QString &path, ReadFile *read)
{
    // A big project file takes seconds to parse: the window goes on answering.
    runOffGuiThread([&] { read->file = ProjectFormat::readFile(path); });
    if (!read->file.unreadable.isEmpty()) {
        Utils::information(tr("Error"),
                           boxed("Can't&nbsp;open&nbsp;project&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;reading.", path)
                               + FileWriteResult::richText(read->file.unreadable));
        return false;
    }
    if (!read->file.ok) {
        Utils::information(tr("Error"),
                           boxed("Project&nbsp;file&nbsp;<b>'%1'</b>&nbsp;have&nbsp;wrong&nbsp;contents.", path)
                               + FileWriteResult::richText(read->file.fault));
        return false;
    }
    read->projectNode = ProjectFormat::projectElement(read->file.document);
    if (read->projectNode.isNull()) {
        Utils::information(tr("Error"),
                           boxed("XML&nbsp;file&nbsp;<b>'%1'</b>&nbsp;have&nbsp;wrong&nbsp;contents.", path));
        return false;
    }
    return true;
}

// Makes `read` the open project: document, project element, version and absolute file name. It
// then refills the tree, warns about a project from a newer version, and announces the load.
void Project::takeDocument(const QString &path, const ReadFile &read)
{
    d->document = read.file.document;
    d->projectNode = read.projectNode;
    d->version = read.file.version;
    // Known before the tree is filled: it tells which paths stay inside the project.
    d->projectFile = QFileInfo(path).absoluteFilePath();
    if (d->view) {
        d->view->clear();
        d->view->setRootNode(d->projectNode);
        if (auto *item = static_cast<DomListViewItem *>(d->view->topLevelItem(0)))
            item->setOpen(true);
    }

    bool number = false;
    const double version = d->projectNode.toElement().attribute(QStringLiteral("version")).toDouble(&number);
    // Only the whole part counts: "9.1" warns and "8.9" does not. A missing or non-numeric version
    // never warns.
    if (number && std::trunc(version) > 8) {
        Utils::information(tr("Warning"),
                           boxed("The&nbsp;project&nbsp;<b>'%1'</b>&nbsp;was&nbsp;created&nbsp;by&nbsp;highter&nbsp;"
                                 "version&nbsp;of&nbsp;<b>Ravo</b>.",
                                 path));
    }

    Q_EMIT message(tr("Project file loaded."));
    Q_EMIT enabled(true);
    Q_EMIT loaded();
    // The recent list records the project's name attribute together with its path.
    RecentFiles::self()->addRecentProject(d->projectFile, attribute(QStringLiteral("name")));
    makeVisible();
}

// Reads the project's file again. Only a successful read closes the document, without writing, and
// takes the new one, so a failure keeps the open project.
bool Project::reloadOpen()
{
    const QString path = d->projectFile;
    ReadFile read;
    if (!readFile(path, &read))
        return false;
    closeDocument();
    takeDocument(path, read);
    return true;
}

// Refused while busy. The save asks about changes made by other programs.
bool Project::save(const QString &path)
{
    if (isBusy())
        return false;
    Private::Busy busy(d);
    return saveTo(path);
}

// Writes to `path`, or to the project's file when `path` is empty. With `ask`, Left or Reloaded
// return false without an error box. Only a failed write shows one.
bool Project::saveTo(const QString &path, bool ask)
{
    const QString target = path.isEmpty() ? d->projectFile : path;
    if (d->projectNode.isNull() || target.isEmpty())
        return false;
    QString error;
    if (ask) {
        const Written written = writeAsked(target, false, &error);
        if (written != Written::Failed)
            return written == Written::Done;
    } else {
        const ProjectFormat::Written written = d->write(this, target);
        if (written.ok())
            return true;
        error = written.error;
    }
    Utils::information(tr("Error"), cannotWriteMessage(target, error));
    return false;
}

bool Project::close()
{
    if (isBusy())
        return false;
    Private::Busy busy(d);
    return closeOpen();
}

// Writes the project and closes it; returns true also when nothing was open. Left closes without
// writing, Reloaded keeps the project open, and a failed write closes only when the user confirms.
bool Project::closeOpen()
{
    if (!isOpen())
        return true;
    QString error;
    const Written written = writeAsked(d->projectFile, true, &error);
    // Reloaded, the project stays open: the user looks at what the other program wrote.
    if (written == Written::Reloaded)
        return false;
    if (written == Written::Failed) {
        // Closing would lose every change since the last save.
        const int answer = Utils::warning(
            tr("Error"),
            cannotWriteMessage(d->projectFile, error) + QStringLiteral("<br>")
                + tr("Close&nbsp;the&nbsp;project&nbsp;without&nbsp;saving&nbsp;it?"),
            tr("Close &without saving"), tr("&Keep it open"), QString(), 1, 1);
        if (answer != 0)
            return false;
    }
    closeDocument();
    return true;
}

// Drops the open project without writing. The state is reset first, then the old document is
// destroyed off the GUI thread.
void Project::closeDocument()
{
    if (d->view)
        d->view->clear();
    d->projectFile.clear();
    d->version = FileVersion();
    d->projectNode = QDomNode();
    // Freeing the nodes of a big project takes long too; the allocator keeps what they
    // took until it is asked to give it back.
    QDomDocument old = std::exchange(d->document, QDomDocument());
    runOffGuiThread([&old] {
        old = QDomDocument();
        MemoryRelease::handBack();
    });
    // Without a tree view, no signals are emitted and no recent projects are shown.
    if (!d->view)
        return;
    Q_EMIT enabled(false);
    Q_EMIT projectChanged();
    Q_EMIT closed();
    showRecentProjects();
}

// Shows the options dialog. Only the name is written back on accept; the target is only displayed.
// The recent entry is removed and added again so that it carries the current name.
void Project::options()
{
    if (!isOpen() || isBusy())
        return;
    // Its dialog's loop runs queued calls too: no other project comes in under it.
    Private::Busy busy(d);
    ProjectOptions dialog(ShellInterface::self()->widget(), nullptr, true);
    dialog.eNewName->setText(attribute(QStringLiteral("name")));
    dialog.eTarget->setText(attribute(QStringLiteral("target")));
    if (dialog.exec() == QDialog::Accepted)
        setAttribute(QStringLiteral("name"), dialog.eNewName->text());
    updateProject();
    RecentFiles::self()->removeRecentProject(d->projectFile);
    RecentFiles::self()->addRecentProject(d->projectFile, attribute(QStringLiteral("name")));
    Q_EMIT projectChanged();
}

void Project::updateProject()
{
    if (d->view)
        d->view->syncToDom();
}

void Project::showRecentProjects()
{
    if (!d->view)
        return;
    const QStringList paths = RecentFiles::self()->recentProjects();
    const QStringList names = RecentFiles::self()->recentProjectNames();
    // Shows at most ten recent projects; a missing name gives an empty name attribute. The
    // elements are created by the current document but not appended to it; only the tree items
    // hold them.
    for (int i = 0; i < 10 && i < paths.size(); ++i) {
        QDomElement element = d->document.createElement(QStringLiteral("recentproject"));
        element.setAttribute(QStringLiteral("url"), paths.at(i));
        element.setAttribute(QStringLiteral("name"), names.value(i));
        new DomListViewItem(d->view, element);
    }
}

} // namespace ravo
