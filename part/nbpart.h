#pragma once

#include "base/fileversion.h"

#include <QDomNode>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

class QProcess;

namespace ravo {

struct FormClass;

class Editor;
struct Node;

// The integration part: ties the IDE to Python work. It registers the Python commands
// in the menus, tool bars and project context menus, runs the current file or the
// project's target in the interpreter, starts the form designer, pyuic and the
// documentation browser with their output in the message pane, shows the help pages
// and the about box, and keeps the general configuration and the widget style. It
// keeps the breakpoints in the project document and shows the Python outline of the
// selected file in the project tree.
// Made once by the main window, which deletes it before the settings are flushed.
class NBPart : public QObject
{
    Q_OBJECT
public:
    explicit NBPart(QObject *parent, const char *name = nullptr);
    // Writes "/project/sortMode". The user's programs still running are left running
    // (their pipes closed); a pyuic still running is ended.
    ~NBPart() override;

    // The part the main window made, or null; never makes one.
    static NBPart *self();

    // The interpreter (the part's runs and the debugger's) and pyuic: "/paths/python"
    // and "/paths/pyuic", with their defaults. Read and written here only.
    static QString pythonPath();
    static void setPythonPath(const QString &path);
    static QString pyuicPath();
    static void setPyuicPath(const QString &path);
    // The debugger script in the data directory; warns when it is missing and still
    // gives the path.
    static QString debuggerScript();
    // The form designer launcher and the documentation browser in the data directory.
    static QString designerPath();
    static QString folianPath();

    // Builds the "Select &style" sub-menu of the widget styles, applies the stored style
    // and puts the menu right after "NBPart/configure" in the last menu that command
    // was added to. Called once, after the menu bar is built.
    void createStyleMenu();

    // True unless the last pyuic started is still running: set when it exits and when
    // it cannot be started at all.
    bool isPyuicFinished() const;
    // Compiles the form (absolute path) whose element has the project path `formPath`
    // into the module beside it, which enters the project below the form's element.
    // An existing module that pyuic did not write is replaced only when the user says
    // so; false when they keep it, when a name of the form that pyuic writes into the
    // module is no Python name, and when the form is no regular file (a link to one is
    // the form), is larger than pyuic is given, or has an element that is broken (a box
    // says why each time): nothing runs then. pyuic is the IDE's own helper: it is
    // ended, with a line in the message pane, after pyuicTimeLimit() ms and at quit.
    bool runPyuic(const QString &form, const QString &formPath);
    // 30 s; the tests shorten it.
    static int pyuicTimeLimit();
    static void setPyuicTimeLimit(int ms);

    // The breakpoint store: "breakpoint" elements with a 0-based "line" below the
    // elements of the project's files, those of the text on disk. A file is found by
    // the file it reads, whatever path leads to it. A file that the project does not
    // hold, or no open project, stores nothing. Lines beyond the end of a file are kept.
    void toggleBreakpoint(const QString &file, int line);
    void addBreakpoint(const QString &file, int line);
    void removeBreakpoint(const QString &file, int line);
    // Every stored breakpoint as (absolute file path, line), files in project order.
    QList<QPair<QString, int>> breakpoints() const;
    // Whether the open project holds the file that `file` reads (by any path), whose
    // breakpoints it stores.
    bool storesBreakpoints(const QString &file) const;

    // Appends the outline elements of `first` and its siblings (and below them their
    // children) to `parent`.
    void buildPyfileNodes(const QString &fileName, const Node *first, QDomElement parent);
    // Generated code: `n` indentation units (the current editor's tab width in blanks
    // when it replaces tabs, else tabs) and the stub of one method with the decorators
    // `slotArguments` (see PythonCode::methodStub).
    static QString indentString(int n);
    static QString methodStub(const QString &className, const QString &method, const QStringList &slotArguments = {});
    // The top-level classes of the project's Python files; with ";" and the file's
    // absolute path in the form list.
    QStringList projectClassNames() const;
    QStringList projectFormList() const;

public Q_SLOTS:
    void runPyEditorFile();
    void runPyProject();
    void runPyFileOrProject();
    void runDesigner(const QStringList &arguments);
    void runDesigner(const QString &file = QString());
    void runFolian();
    void openUiImplInternal();
    void openUiSubClass();
    void createProjectFromExample();
    void addClass();
    void addForm();
    void newForm();
    void addMainpy();
    void releaseNotes();
    void about();
    void pyuicFinished();
    void selectTarget();
    void configure();
    void toStdout();
    void toStderr();
    void setStyle(int index);
    void helpSubClassing();
    void helpUsingQtDesigner();

    // Put the stored breakpoints into the current editor (a file was loaded) or into
    // every open editor of a project file whose text is saved (a project was loaded).
    void loadBreakpoints();
    void loadBreakpointsForOpenedFiles();
    // Stores the breakpoints of `editor`, whose text was just written to its file.
    void storeBreakpoints(Editor *editor);
    // `editor` is about to show its file read again: its breakpoints follow their lines
    // into the new text once it is loaded.
    void keepReloadedBreakpoints(Editor *editor);
    // The IDE moved the entry at `from` to `to`: the lines stored for the files there go
    // to the elements of their new places, where the project holds those.
    void moveStoredBreakpoints(const QString &from, const QString &to);
    // The project's elements of `files` went: the editors on those files no longer show
    // breakpoints of them.
    void dropTakenOutBreakpoints(const QStringList &files);

    // The Python outline in the project tree: built for the selected file, removed
    // when a collapsed file is left, rebuilt after each reparse of a shown outline.
    void openClosePyfileInTree(const QString &path);
    void closePyfileInTree(QDomNode node, bool open);
    void pyfileInTreeUpdate(QString fileName);
    void setSortingByNameInProject();
    void setSortingByLineNumberInProject();

private:
    void createActions();
    QProcess *newChild();
    // Starts the program of `process` with its output through pipes of the part's own
    // (ChildPipes), read until every writer has closed them; false when it could not.
    bool startChild(QProcess *process, const QString &program, const QStringList &arguments);
    // Frees the process object once the program has ended and its pipes are closed.
    void releaseWhenDone(QProcess *process);
    // Ends the pyuic still running, saying so: at quit.
    void endOwnHelpers();
    void relayOutput(QProcess *process);
    void relayError(QProcess *process, bool atEnd);
    void startPython(const QString &script);
    void startTool(const QString &program, const QStringList &arguments, const QString &failure);
    void showHelp(const QString &title, const QString &page);
    void addRequestedFile(const QString &path);
    bool mayReplaceModule(const QString &module);
    void connectOutline();
    void connectBreakpoints();
    // The breakpoints of a text before its reload, moved to the lines of the reloaded
    // text; those whose line went are said in the message pane. False when `editor`
    // was not reloaded.
    bool followReload(Editor *editor);
    void restoreSortMode();
    void writeSortMode();
    // Writes generated text (UTF-8), the whole of the file `path`, in the coding it
    // declares; tells the user when it cannot. Every generator's write into a file goes
    // through here. `read`: the version of the file the text was made from, which
    // another program's change since keeps (nothing is written then); with none, the
    // file is new and replaces none that comes meanwhile.
    bool writeGenerated(const QString &path, const QByteArray &text, const FileVersion &read);
    // Adds to the class `className` of the existing file `path`, read as `old` (UTF-8)
    // in its version `read` (its last definition at the top, which Python binds the
    // name to), the stubs of those of `methods` ("accept()") it lacks, with `decorators`
    // (see PythonCode::Decorators). NoClass when the file defines nothing of that name;
    // Failed, after a box saying why, when that definition is a function or the file
    // cannot be written. Given the `form` class it is to derive from (Inherit), a class
    // that derives from another, or a file importing names the form's module no longer
    // has, has its base and imports changed when the user says so, and the message pane
    // says what became of them.
    enum class Merge { NoClass, Merged, Failed };
    Merge mergeStubs(const QString &path, QByteArray old, const FileVersion &read, const QString &className,
                     const QStringList &methods, const QHash<QString, QStringList> &decorators,
                     const FormClass *form = nullptr);
    // A generator or pyuic is about to read and write the file at `path` (`writing` says
    // so, as the end of a sentence: "Add Class writes into it"): an editor showing it with
    // changes not saved yet has them saved first, when the user says so. False when they
    // stay unsaved (Cancel, or a save that failed): nothing is to be written then.
    bool saveEditorOf(const QString &path, const QString &writing);
    // The file at `path` was just written: an editor showing it, unmodified, reads it
    // again, its cursor and its breakpoints going with their lines.
    void reloadEditorOf(const QString &path);
    // Puts a copy of the template `form` in place of `destination` (`replacing`: over
    // the file there, which the user agreed to; otherwise over none that comes
    // meanwhile); false, after a box saying why, when it could not.
    bool copyTemplate(const QString &form, const QString &destination, bool replacing);

    class Private;
    Private *d;
};

} // namespace ravo
