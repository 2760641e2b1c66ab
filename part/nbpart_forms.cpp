// New forms from the installed templates, and new projects from the installed examples.
#include "part/nbpart_p.h"

#include "base/filewriting.h"
#include "base/localwait.h"
#include "base/pathgate.h"
#include "base/shellinterface.h"
#include "base/utils.h"
#include "part/newformdialog.h"
#include "project/filecopyjob.h"
#include "project/project.h"
#include "project/projectfromexampledialog.h"

#include <QDir>
#include <QMainWindow>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace ravo {

namespace {
// Waits, handling events, until the job has finished (it deletes itself then): at most
// 10 s, as long as a missing file would be waited for.
void waitForJob(FileCopyJob *job)
{
    LocalWait wait(10000);
    wait.endOn(job, &FileCopyJob::finished);
    wait.endOn(job, &QObject::destroyed);
    wait.exec();
}

} // namespace

bool askRewrite(const QString &text)
{
    return Utils::warning(NBPart::tr("Warning"), text, NBPart::tr("Rewrite"), NBPart::tr("Cancel"), QString(), 1, 1)
        == 0;
}

bool NBPart::copyTemplate(const QString &form, const QString &destination, bool replacing)
{
    // The copy lands under the template's name in a folder of its own beside the
    // target, made new so that nothing of the user's is in it; the rename gives the
    // chosen name.
    const QString folder = QFileInfo(destination).absolutePath();
    PathGate::makeFolders(folder);
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".nbform-XXXXXX")));
    staging.setAutoRemove(false);
    // Shared with the job's handlers, which a job that outlasts the wait still calls.
    struct Outcome
    {
        bool done = false;
        QString reason;
    };
    const auto outcome = std::make_shared<Outcome>();
    if (!staging.isValid()) {
        outcome->reason = staging.errorString();
    } else {
        const QString stagingPath = staging.path();
        auto *job = new FileCopyJob({NewFormDialog::templatesDir() + form}, stagingPath, this);
        connect(job, &FileCopyJob::copied, this, [destination, replacing, outcome](const QString &, const QString &copy) {
            // One rename over the target: the old form stays until the new one takes
            // its place, and a refused rename leaves it and no copy. A new form takes
            // no file's place.
            const int error =
                replacing ? PathGate::renameOver(copy, destination) : PathGate::rename(copy, destination);
            if (error == 0) {
                outcome->done = true;
                return;
            }
            outcome->reason = PathGate::reason(error);
            PathGate::remove(copy);
        });
        connect(job, &FileCopyJob::failed, this,
                [outcome](const QString &, const QString &, const QString &error) { outcome->reason = error; });
        connect(job, &FileCopyJob::finished, this, [stagingPath] { PathGate::removeFolder(stagingPath); });
        job->start();
        waitForJob(job);
    }
    if (outcome->done)
        return true;
    Utils::information(tr("Error"),
                       Utils::richText(tr("Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;writing."), destination)
                           + FileWriteResult::richText(outcome->reason));
    return false;
}

void NBPart::newForm()
{
    if (d->formFolder.isEmpty())
        d->formFolder = QDir::homePath();
    auto *dialog = new NewFormDialog(ShellInterface::self()->widget());
    dialog->lineFileName->setText(d->formFolder + QStringLiteral("/newform.ui"));
    if (dialog->exec() != QDialog::Accepted || !dialog->templatesIconView->currentItem()) {
        delete dialog;
        return;
    }
    const QString form = NewFormDialog::formFileOf(dialog->templatesIconView->currentItem()->text());
    QString destination = dialog->lineFileName->text();
    delete dialog;
    if (!destination.endsWith(QLatin1String(".ui")))
        destination += QStringLiteral(".ui");
    const bool exists = QFileInfo::exists(destination);
    if (exists && !askRewrite(tr("File: ") + destination + tr("\nalready exist.")))
        return;
    d->formFolder = QFileInfo(destination).absolutePath();
    if (copyTemplate(form, destination, exists))
        runDesigner(destination);
}

void NBPart::addForm()
{
    Project *project = Project::self();
    if (!project || !project->isOpen())
        return;
    // A file item puts the form beside its file; no item, into the project folder.
    const QString path = project->pathOfNode(folderElementOf(project->currentNode()));
    const QString folder = QDir::cleanPath(project->projectDir() + QLatin1Char('/') + path);

    auto *dialog = new NewFormDialog(ShellInterface::self()->widget());
    dialog->setInProject();
    if (dialog->exec() != QDialog::Accepted || !dialog->templatesIconView->currentItem()) {
        delete dialog;
        return;
    }
    const QString form = NewFormDialog::formFileOf(dialog->templatesIconView->currentItem()->text());
    const QString typed = dialog->lineFileName->text();
    QString destination = folder + QLatin1Char('/') + typed;
    // Folders typed with the name hold the form's element too, so that the project
    // does not copy the form into the current folder.
    const QString formFolder = QDir::cleanPath(path + QLatin1Char('/') + QFileInfo(typed).path());
    delete dialog;
    if (!destination.endsWith(QLatin1String(".ui")))
        destination += QStringLiteral(".ui");
    const bool exists = QFileInfo::exists(destination);
    if (exists && !askRewrite(tr("File:\n") + destination + tr("\nalready exist.")))
        return;
    Utils::mkdirPath(QFileInfo(destination).absolutePath());
    if (!copyTemplate(form, destination, exists))
        return;
    project->addFiles({destination}, formFolder, QDomNode());
    runDesigner(destination);
}

void NBPart::createProjectFromExample()
{
    auto *dialog = new ProjectFromExampleDialog(ShellInterface::self()->widget());
    dialog->setModal(true);
    if (dialog->exec() != QDialog::Accepted) {
        delete dialog;
        return;
    }
    auto *item = static_cast<ExampleListBoxItem *>(dialog->listBoxExamples->currentItem());
    if (!item) {
        delete dialog;
        return;
    }
    const QString source = ProjectFromExampleDialog::examplesDir() + item->dir;
    QString target = dialog->lineFolder->text();
    delete dialog;

    Utils::mkdirPath(target);
    const QStringList entries = QDir(source).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QString projectFile;
    QStringList files;
    QStringList existing;
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1String(".pro")))
            projectFile = entry;
        files.append(source + QLatin1Char('/') + entry);
        if (QFileInfo::exists(QDir(target).filePath(entry)))
            existing.append(entry);
    }
    // Files of the folder are the user's: they are replaced only when the user says so.
    if (!existing.isEmpty()
        && !askRewrite(tr("Folder: %1\nalready holds: %2").arg(target, existing.join(QStringLiteral(", ")))))
        return;
    auto *job = new FileCopyJob(files, target, this);
    job->start();
    if (projectFile.isEmpty())
        return;
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    const QString path = target + projectFile;
    waitForJob(job);
    if (Project *project = Project::self())
        project->load(path);
}

} // namespace ravo
