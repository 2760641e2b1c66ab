/*
 * Gives the file views a shared base: a tree widget with a file menu (Open plus the shared
 * entries) and a folder menu, and actions that work on the path currentFile() gives. Copy and
 * paste go through the clipboard as URLs and text, paste and delete run a FileCopyJob, and watch()
 * gathers that job's failures and moves so that open editors follow moved files before the view
 * reloads. The properties dialog shows a file's size, kind and times and renames folders only.
 */
#include "project/filemanage.h"

#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/mainwindowhook.h"
#include "base/pathgate.h"
#include "base/systemname.h"
#include "base/utils.h"
#include "editors/editors.h"
#include "project/deletequestion.h"
#include "project/filecopyjob.h"
#include "project/filepaths.h"
#include "project/filestreefile.h"
#include "project/namedicon.h"
#include "project/propertiesdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTabWidget>
#include <QUrl>

#include <memory>

#include <cerrno>
#include <sys/stat.h>

namespace ravo {

namespace {

// A clipboard entry as a local path: a plain path, or a file URL. Other URLs name
// nothing on this machine and give an empty string, as does a URL of a name that is
// no UTF-8, which `*refused` then gets as it is shown.
QString localPath(const QString &entry, QString *refused)
{
    if (entry.startsWith(QLatin1Char('/')))
        return entry;
    const QUrl url(entry);
    return url.isLocalFile() ? SystemName::localPathOf(url, refused) : QString();
}

// What the entry at `path` is, said in place of a size, when it is neither a regular
// file nor a folder (links followed): a FIFO, a socket, a device, or a link to one or
// to nowhere. Empty for the others.
QString specialKind(const QString &path)
{
    // stat follows links, so a link to a regular file or folder counts as one and gets no kind.
    const QByteArray native = PathGate::nameOf(path);
    struct stat target;
    const bool reached = ::stat(native.constData(), &target) == 0;
    if (reached && (S_ISREG(target.st_mode) || S_ISDIR(target.st_mode)))
        return QString();
    // When stat fails, as for a link that leads nowhere, the system's error text for errno stands
    // in for the kind.
    const QString said = !reached    ? qt_error_string(errno)
        : S_ISFIFO(target.st_mode)   ? FileManage::tr("named pipe")
        : S_ISSOCK(target.st_mode)   ? FileManage::tr("socket")
        : S_ISCHR(target.st_mode)    ? FileManage::tr("character device")
        : S_ISBLK(target.st_mode)    ? FileManage::tr("block device")
                                     : FileManage::tr("special file");
    QByteArray link;
    // readLink succeeds only for a link; then its text is put in front, as in "link to 'x': named
    // pipe".
    if (!PathGate::readLink(path, &link))
        return said;
    return FileManage::tr("link to '%1': %2").arg(QFile::decodeName(link), said);
}

// The entry's own times where it leads nowhere (a link), else those of what it is.
QDateTime timeOf(const QString &path, const QDateTime &followed, bool modified)
{
    // Qt gives an invalid time where a link leads nowhere; only then lstat supplies the link's own
    // time, and when lstat fails too the invalid time is returned.
    struct stat own;
    if (followed.isValid() || ::lstat(PathGate::nameOf(path).constData(), &own) != 0)
        return followed;
    return QDateTime::fromSecsSinceEpoch(modified ? own.st_mtime : own.st_atime);
}

} // namespace

class FileManage::Private
{
public:
    QMenu *fileMenu = nullptr;
    QMenu *folderMenu = nullptr;
    // Set only while slotFinished runs from the finished handler in watch(), and null at all other
    // times.
    FileCopyJob *finishedJob = nullptr;
};

FileManage::FileManage(QWidget *parent, const char *name)
    : QTreeWidget(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    setIndentation(16);

    d->fileMenu = new QMenu(this);
    d->folderMenu = new QMenu(this);
    d->fileMenu->addAction(namedIcon("16x16_Open"), tr("&Open"), this, &FileManage::slotOpen);
    d->fileMenu->addSeparator();
    // Both menus get the same Copy, Paste, Delete, Properties and Reload entries; only the file
    // menu has Open in front of them.
    for (QMenu *menu : {d->fileMenu, d->folderMenu}) {
        menu->addAction(namedIcon("16x16_Copy"), tr("&Copy"), this, &FileManage::slotCopy);
        menu->addAction(namedIcon("16x16_Paste"), tr("&Paste"), this, &FileManage::slotPaste);
        menu->addAction(namedIcon("16x16_Delete"), tr("&Delete"), this, &FileManage::slotDelete);
        menu->addSeparator();
        menu->addAction(tr("Properties"), this, &FileManage::slotProperties);
        menu->addSeparator();
        menu->addAction(namedIcon("16x16_Reload"), tr("Reload"), this, &FileManage::slotReload);
    }
}

FileManage::~FileManage()
{
    delete d;
}

QMenu *FileManage::fileMenu() const
{
    return d->fileMenu;
}

QMenu *FileManage::folderMenu() const
{
    return d->folderMenu;
}

QString FileManage::currentFile() const
{
    return QString();
}

bool FileManage::usable(QTreeWidgetItem *item)
{
    // An unusable item is reported by its shown text through SystemName::refuse and stops the
    // action.
    if (!FilesTreeFile::isUnusable(item))
        return true;
    SystemName::refuse(item->text(0));
    return false;
}

void FileManage::slotOpen()
{
    if (QTreeWidgetItem *item = currentItem())
        Q_EMIT open(item);
}

void FileManage::slotCopy()
{
    if (!currentItem() || !usable(currentItem()))
        return;
    // The file as a URL (a name may hold a line break, which the text would split), and
    // as text for the programs that take only text.
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(currentFile())});
    data->setText(currentFile());
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void FileManage::slotPaste()
{
    if (!currentItem() || !usable(currentItem()))
        return;
    QStringList paths;
    QString refused;
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // URLs take precedence over text; non-local URLs are skipped, and a URL that names no local
    // path adds nothing but leaves its name in `refused`.
    if (data && data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = SystemName::localPathOf(url, &refused);
            if (!path.isEmpty())
                paths.append(path);
        }
    } else {
        // Only line feeds separate entries; a carriage return stays part of one.
        const QStringList entries = QApplication::clipboard()->text(QClipboard::Clipboard)
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &entry : entries) {
            const QString path = localPath(entry, &refused);
            if (!path.isEmpty())
                paths.append(path);
        }
    }
    // The refusal is reported once, after gathering, and the paths that did convert are still
    // pasted.
    if (!refused.isEmpty())
        SystemName::refuse(refused);
    if (paths.isEmpty())
        return;
    // The destination is the folder of the current file: "/home/u/a.txt" has its slash at 7 and
    // gives "/home/u"; "/a" (slash at 0) and a path without a slash both give "/".
    const QString file = currentFile();
    const int slash = int(file.lastIndexOf(QLatin1Char('/')));
    const QString destination = slash <= 0 ? QStringLiteral("/") : file.left(slash);
    // A copy, not a move: FileCopyJob::copy asks before replacing an existing file and refuses a
    // folder onto a folder.
    watch(FileCopyJob::copy(paths, destination, false, this));
}

void FileManage::slotDelete()
{
    if (!currentItem() || !usable(currentItem()))
        return;
    if (!askToDelete(currentFile()))
        return;
    QString path = currentFile();
    // A trailing slash is dropped so "/home/u/dir/" names "dir"; "/" becomes empty, has no slash,
    // and so is never removed.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0 || path.mid(slash + 1).isEmpty())
        return;
    watch(FileCopyJob::remove(path, this));
}

void FileManage::slotProperties()
{
    if (!usable(currentItem()))
        return;
    PropertiesDialog dialog(mainWindowInstance());
    const QString path = currentFile();
    const QFileInfo info(path);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A ".." entry gets no dialog at all, though the dialog was already built.
    if (name == QLatin1String(".."))
        return;
    // Only a folder (or a link to one) is renamed here; anything else shows its name
    // as it stands.
    const bool folder = info.isDir();
    if (!folder) {
        dialog.setWindowTitle(tr("File properties..."));
        dialog.eName->setReadOnly(true);
    } else {
        dialog.setWindowTitle(tr("Folder properties..."));
    }
    dialog.eName->setText(name);
    dialog.eName->selectAll();
    // The location keeps its trailing slash: "/home/u/a.txt" with name "a.txt" shows "/home/u/".
    dialog.lLocation->setText(path.left(path.size() - name.size()));
    const QString kind = specialKind(path);
    dialog.lSize->setTextFormat(Qt::PlainText);
    // Plain text, since a special kind can carry a link's text; regular files and folders show
    // their size in bytes instead.
    dialog.lSize->setText(kind.isEmpty() ? QString::number(info.size()) + tr(" bytes") : kind);
    dialog.lModified->setText(timeOf(path, info.lastModified(), true).toString(Qt::ISODate));
    dialog.lAccessed->setText(timeOf(path, info.lastRead(), false).toString(Qt::ISODate));
    dialog.labelCreated->hide();
    dialog.lCreated->hide();
    dialog.tabWidget2->removeTab(dialog.tabWidget2->indexOf(dialog.permissions));

    // exec() runs an event loop in which the view may be deleted; the guard makes the method stop
    // then without touching members.
    QPointer<FileManage> self(this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!self)
        return;
    const QString newName = dialog.eName->text();
    // The rename runs only when the dialog was accepted, the name was edited and differs, and the
    // entry is a folder; the checks run in order, and the first that fails sets the message.
    if (accepted && dialog.eName->isModified() && newName != name && folder) {
        const QString parent = info.absolutePath();
        QString failure;
        if (newName.isEmpty())
            // Each message takes both names; here the second is empty.
            failure = tr("Can't&nbsp;rename&nbsp;<b>'%1'</b>:&nbsp;the&nbsp;new&nbsp;name&nbsp;is&nbsp;empty.%2");
        else if (newName == QLatin1String(".") || newName == QLatin1String(".."))
            failure = tr("Can't&nbsp;rename&nbsp;<b>'%1'</b>&nbsp;to&nbsp;<b>'%2'</b>:&nbsp;that&nbsp;name&nbsp;stands&nbsp;"
                         "for&nbsp;a&nbsp;folder&nbsp;itself&nbsp;or&nbsp;the&nbsp;folder&nbsp;above&nbsp;it.");
        else if (newName.contains(QLatin1Char('/')) || name.isEmpty())
            failure = tr("Can't&nbsp;rename&nbsp;<b>'%1'</b>&nbsp;to&nbsp;<b>'%2'</b>:&nbsp;give&nbsp;one&nbsp;name&nbsp;"
                         "without&nbsp;\"/\".");
        else if (QFileInfo::exists(parent + QLatin1Char('/') + newName) || QFileInfo(parent + QLatin1Char('/') + newName).isSymLink())
            failure = tr("Can't&nbsp;rename&nbsp;<b>'%1'</b>&nbsp;to&nbsp;<b>'%2'</b>:&nbsp;that&nbsp;name&nbsp;exists&nbsp;already.");
        else if (PathGate::rename(parent + QLatin1Char('/') + name, parent + QLatin1Char('/') + newName) != 0)
            failure = tr("Can't&nbsp;rename&nbsp;<b>'%1'</b>&nbsp;to&nbsp;<b>'%2'</b>.");
        else if (Editors *editors = Editors::self())
            editors->followMove(QDir(parent).filePath(name), QDir(parent).filePath(newName));
        // Every message gets the full path and the new name as its two arguments.
        if (!failure.isEmpty())
            Utils::information(tr("Properties"), Utils::richText(failure, path, newName));
    }
    // Runs after any closing of the dialog, accepted, cancelled or failed.
    slotReload();
}

void FileManage::slotReload()
{
}

void FileManage::slotFinished()
{
    slotReload();
}

void FileManage::openByType(const QString &path)
{
    // Images go to the preview, activated first so it is shown when openImage arrives; every other
    // type opens through FileTypeManager.
    if (FileTypeManager::self()->typeForFile(path)->name() == QLatin1String("image")) {
        Q_EMIT activatePreview();
        Q_EMIT openImage(path);
        return;
    }
    FileTypeManager::open(path);
}

void FileManage::watch(FileCopyJob *job)
{
    // Shared pointers let each handler append to and read the same lists; they live as long as the
    // job's connections, which end when the job deletes itself after finished.
    auto failures = std::make_shared<QStringList>();
    auto moves = std::make_shared<QList<QPair<QString, QString>>>();
    connect(job, &FileCopyJob::failed, this,
            [failures](const QString &source, const QString &, const QString &error) {
                failures->append(Utils::richText(tr("<b>'%1'</b>:&nbsp;%2"), source, error).html);
            });
    // Only a move collects its copied pairs; a copy or removal has nothing for editors to follow.
    if (job->kind() == FileCopyJob::Move)
        connect(job, &FileCopyJob::copied, this,
                [moves](const QString &source, const QString &destination) { moves->append({source, destination}); });
    connect(job, &FileCopyJob::finished, this, [this, job, failures, moves] {
        // The editors on what moved follow it before anyone can save them again.
        if (Editors *editors = Editors::self(); editors && !moves->isEmpty()) {
            const MovedPath::CopiedVersions copied = job->copiedVersions();
            for (const auto &[source, destination] : std::as_const(*moves))
                editors->followMove(source, destination, copied);
        }
        // slotFinished and what it calls can ask finishedJob() for the job only within this
        // window.
        d->finishedJob = job;
        slotFinished();
        d->finishedJob = nullptr;
        // All failures of the job come in one message, one line each, after the reload.
        if (!failures->isEmpty())
            Utils::information(tr("Files"), Utils::RichText{failures->join(QStringLiteral("<br>"))});
    });
}

FileCopyJob *FileManage::finishedJob() const
{
    return d->finishedJob;
}

void FileManage::keyPressEvent(QKeyEvent *event)
{
    // "*" unfolds a whole branch, which from the root folder would read the whole
    // file system.
    if (event->key() == Qt::Key_Asterisk) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
    // Emitted after the base handling, for whichever item is current then.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem())
        Q_EMIT returnPressed(currentItem());
}

} // namespace ravo
