#pragma once

#include <QTreeWidget>

class QMenu;

namespace ravo {

class FileCopyJob;

// The common base of the file explorer's two views, the folder tree and the
// one-folder list: the file and folder popup menus with their commands (open, copy
// the path, paste, delete, properties, reload) and the background file jobs, after
// which the view refreshes itself. The subclasses say what reload means and which
// path the current item stands for.
class FileManage : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FileManage(QWidget *parent, const char *name = nullptr);
    ~FileManage() override;

    QMenu *fileMenu() const;
    QMenu *folderMenu() const;

    // The absolute path the current item stands for; empty in the base.
    virtual QString currentFile() const;

public Q_SLOTS:
    void slotOpen();
    // Puts currentFile() on the clipboard as plain text.
    void slotCopy();
    // Copies the paths on the clipboard into the folder part of currentFile().
    void slotPaste();
    // Asks, then removes the entry currentFile() names (a folder only when empty).
    void slotDelete();
    void slotProperties();
    virtual void slotReload();
    // A file job has ended; the base reloads.
    virtual void slotFinished();

Q_SIGNALS:
    void open(QTreeWidgetItem *item);
    void changeMode();
    // Return or Enter on the current item.
    void returnPressed(QTreeWidgetItem *item);
    // An image was chosen: the views have no viewer of their own.
    void activatePreview();
    void openImage(const QString &path);

protected:
    // False, after a box saying why, when `item` stands for an entry whose name is no
    // UTF-8 (FilesTreeFile::isUnusable): a path made from its name would name another
    // file, or none. Every command asks first; a path of a drop or the clipboard is
    // refused the same way (SystemName::localPathOf).
    bool usable(QTreeWidgetItem *item);

    // Opens `path` through the file-type registry; an image goes to openImage instead.
    void openByType(const QString &path);

    // Follows a started job: when it ends slotFinished() runs with the job at hand
    // through finishedJob(), and then its failures are shown in one box.
    void watch(FileCopyJob *job);
    // The job whose end is being handled, else null.
    FileCopyJob *finishedJob() const;

    void keyPressEvent(QKeyEvent *event) override;

private:
    class Private;
    Private *d;
};

} // namespace ravo
