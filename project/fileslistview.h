#pragma once

#include "project/filemanage.h"

#include <QElapsedTimer>

namespace ravo {

// The list page of the file explorer: one folder as a flat list, its folders (with
// "..") first, then its files by type and name. A click on a folder enters it, a
// double click on a file opens it by its type.
class FilesListView : public FileManage
{
    Q_OBJECT
public:
    explicit FilesListView(QWidget *parent, const char *name = nullptr);

    // Lists `dir` (which ends with "/"); the filters do not change the listing. A
    // folder the system cannot be given by that name is refused in a box, and the list
    // stays as it was.
    void setDir(QString dir, const QStringList &filters = QStringList());
    QString dir() const;
    // The folder that holds `dir`, ending with "/"; the root for the root.
    static QString parentDir(const QString &dir);
    // Adds the entries of the stored folder; nothing for a folder that cannot be read.
    void readDir(const QString &dir);

    QString currentFile() const override;

public Q_SLOTS:
    void slotMenu(QTreeWidgetItem *item, const QPoint &point, int column);
    void slotSelectFile(QTreeWidgetItem *item);
    void slotSelectImage(QTreeWidgetItem *item);
    // Enters a folder item; the list is read again from the event loop, so the item
    // is not dropped inside its own signal.
    void slotClicked(QTreeWidgetItem *item);
    void slotChangeDir();
    void slotNewMode();
    void slotReload() override;

Q_SIGNALS:
    void newDir(const QString &dir);

private:
    bool selectable(QTreeWidgetItem *item) const;
    void mouseClicked(QTreeWidgetItem *item);

    QString m_dir;
    // Since the last folder entered by a click: the second click of a double click
    // lands on the new listing and must not enter a second folder.
    QElapsedTimer m_entered;
};

} // namespace ravo
