#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

namespace ravo {

// The recently opened files and projects, most recent first, kept in the settings
// (ten of each) and offered in the sub-menus "Open recent" and "Open recent project"
// and on the drop-down of the Open tool button. Choosing an entry opens it by its kind.
// A path longer than the system takes is not listed, and a project name that long is
// replaced by the name of the project's file.
class RecentFiles : public QObject
{
    Q_OBJECT
public:
    // Made by the main window, whose widget carries the menus.
    explicit RecentFiles(QObject *parent);
    // Writes the lists and flushes the settings store.
    ~RecentFiles() override;

    // The lists the main window made, or null; never makes one.
    static RecentFiles *self();

    // Puts the menus in place once the main window's menus and tool bars exist; returns
    // the drop-down menu of the Open tool button (null without that button).
    QMenu *installMenus();
    QMenu *recentFilesMenu() const;
    QMenu *recentProjectsMenu() const;

    QStringList recentProjects() const;
    QStringList recentProjectNames() const;

public Q_SLOTS:
    void updateRecentMenu();
    void addRecent(const QString &path);
    void removeRecent(const QString &path);
    void addRecentProject(const QString &path, const QString &name);
    void removeRecentProject(const QString &path);
    // The IDE moved the entry at `from` (a file, or a folder with all it holds) to
    // `to`: the entries of both lists at it or below it name the new places.
    void followMove(const QString &from, const QString &to);

protected Q_SLOTS:
    void openInternal(QAction *item);

private:
    class Private;
    Private *d;
};

} // namespace ravo
