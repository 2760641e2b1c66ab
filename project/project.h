#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QObject>
#include <QStringList>

#include <functional>

class QPixmap;

namespace ravo {

class ActionGroup;
class DomListView;
class FileType;

// The project service of the IDE: the one open project as an XML document held in
// memory, shown as a tree in the "Project" page of the left panel, with the commands
// that create, load, save and close it. Other subsystems read and extend the same
// element tree (breakpoints, the Python outline, generated files) and call
// updateProject() afterwards. Paths are project-relative ("/src/a.py", "/" the
// project element) or absolute (the project folder followed by the relative path, or
// by the element's "url").
//
// Paths read from a project file are trusted only inside the project folder: an
// element whose path leaves it is shown disabled, left out of files(), and never
// opened, run, written or deleted through the IDE (safePath() and isBroken()).
class Project : public QObject
{
    Q_OBJECT
public:
    explicit Project(QObject *parent, const char *name = nullptr);
    // Saves an open project, writes the three folder settings and flushes the store.
    ~Project() override;

    // The project made by the main window, or null; never makes one.
    static Project *self();

    bool isOpen() const;
    QString projectFile() const;
    // The folder of the project file without a trailing separator; null when closed.
    QString projectDir() const;
    QDomNode projectNode() const;
    QDomDocument document() const;
    DomListView *view() const;

    QString attribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);

    QDomNode nodeForPath(const QString &path) const;
    QString pathOfNode(const QDomNode &node) const;
    QString urlOfNode(const QDomNode &node) const;
    QDomNode nodeForFile(const QString &file) const;
    // The element of the file that `file` reads, by whatever path: nodeForFile() of the
    // path, else of the file it leads to through symbolic links, else the first file
    // element in document order that leads to that same file (an element that is a
    // link). A null node for a file outside the project folder.
    QDomNode nodeForSameFile(const QString &file) const;
    // Absolute paths of the file elements below the folder (the whole project when
    // empty), in document order; elements whose path leaves the project are left out.
    QStringList files(const QString &folder = QString()) const;
    // True when `path` names the open project's file, by whatever name (a link to it, a
    // hard link, another spelling of its path): the project writes that file itself.
    bool isProjectFile(const QString &path) const;
    QStringList folderPaths() const;
    QDomNode currentNode() const;
    QString currentUrl() const;
    QStringList selectedUrls() const;
    QStringList selectedPaths() const;

    // The absolute path of a project-relative path (such as the "target" attribute),
    // or a null string when it would lead outside the project folder, or the system
    // cannot be given its name (PathGate: a name that is no UTF-8, its look-alike, a
    // link to one).
    QString safePath(const QString &path) const;
    // True, after the path gate's box, when the system cannot be given the name of the
    // project-relative `path`: safePath() refuses it for that, whether or not it also
    // leads outside the folder.
    bool refusesName(const QString &path) const;
    // True when the element's file must not be acted on: it leaves the project folder
    // (its "url", or its chain of names), is a link that leads nowhere (which a write
    // would follow), or the system cannot be given its name.
    bool isBroken(const QDomNode &node) const;
    // Why the element is broken, as its item's tool tip says it; empty when it is not.
    QString brokenReason(const QDomNode &node) const;

    void addTag(const QString &tag, const QPixmap &pixmap, ActionGroup *group);
    void addTag(const QString &tag, FileType *type, ActionGroup *group);

    // The recent projects as free elements in the empty tree, ten at most.
    void showRecentProjects();

    // True while the project is loaded, created, saved or closed. Its file is read,
    // written and freed on a thread meanwhile, and the window goes on answering, but
    // the project takes no other command then: load, create, save, close, options and
    // the commands on files and folders do nothing (save and close give false), and
    // nobody may change the document, which that thread may be reading.
    bool isBusy() const;
    // Runs `change` (of the document) now, or once the project is no longer busy, in
    // the order asked; dropped when `context` is gone by then.
    void whenIdle(QObject *context, std::function<void()> change);

public Q_SLOTS:
    void create();
    void load(const QString &path = QString());
    // False when the file could not be written (the box has told the user).
    bool save(const QString &path = QString());
    // Writes and closes the open project. When the file cannot be written the user is
    // asked, and a project kept open gives false.
    bool close();
    void options();
    void updateProject();
    void makeVisible();
    void selectionChangedInternal();

    // Files and folders. The forms without a path work on the tree's current item.
    // Files lying outside the destination folder are copied into it first; their
    // elements follow once the copies have arrived.
    void addFilesTo(const QString &path = QString());
    void addFiles(const QStringList &files = QStringList(), const QString &dest = QString(),
                  const QDomNode &node = QDomNode());
    void addFolderTo(const QString &path = QString());
    void addFolder(const QString &path = QString());
    void removeFile(const QString &path = QString());
    void removeFolder(const QString &path = QString());
    void deleteFile(const QString &path = QString());
    void openFileInternal();
    void openTempInternal();
    void openRemoveRecentInternal();
    void clickInternal(const QDomNode &node);
    void doubleClickInternal(const QDomNode &node);
    // Says why the broken element cannot be acted on.
    void refusedClickInternal(const QDomNode &node);

Q_SIGNALS:
    void enabled(bool on);
    void loaded();
    void closed();
    void projectChanged();
    void saved();
    void message(const QString &text);
    void selectionChanged(const QString &path);
    void setNodeOpen(QDomNode node, bool open);
    // The elements of these files (absolute paths) left the document, with what they
    // held (their breakpoints): removed from the project, or deleted with a file.
    void filesTakenOut(const QStringList &files);
    // Hooks for the integration part: a new project with a form asks for the form
    // designer with these arguments; the options dialog asks for the target to be
    // chosen (the receiver writes "target" before it returns).
    void runDesignerRequested(const QStringList &arguments);
    void targetSelectionRequested();

private:
    // What became of a write that may find the project's file changed by another program.
    enum class Written { Done, Failed, Left, Reloaded };
    struct ReadFile;

    // The commands' work, without the busy check.
    void loadFile(const QString &path);
    // `ask`: a change another program made to the project's file is asked about;
    // otherwise the write fails on it with a box.
    bool saveTo(const QString &path, bool ask = true);
    bool closeOpen();
    // Writes the document to `path`, asking first when another program changed the
    // project's file since the project read or wrote it: the user may write over it,
    // reload the project from it, or leave it (`closing`: close without writing).
    Written writeAsked(const QString &path, bool closing, QString *error);
    // Reads the project file whole into `read`; false after the box that says why.
    bool readFile(const QString &path, ReadFile *read);
    // Makes `read` the open project's document, with its tree, and says it is loaded.
    void takeDocument(const QString &path, const ReadFile &read);
    // Reads the open project's file again, dropping the document in memory; false,
    // the project as it was, after the box that says why it could not be read.
    bool reloadOpen();
    void closeDocument();
    void createCommands();
    void createContextMenus();
    bool createDirectory(const QString &path);
    bool createPackageFolders(const QString &path);
    bool removeNode(QString &path);
    // The project-relative destination typed or chosen by the user, normalised; a null
    // string, after a message, when it leads outside the project.
    QString checkedDestination(const QString &typed);
    void addFileElements(const QStringList &names, const QString &dest, const QDomNode &parent, const QDomNode &node);

    class Private;
    Private *d;
};

} // namespace ravo
