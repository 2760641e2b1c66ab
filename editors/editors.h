#pragma once

#include "base/movedpath.h"

#include <QList>
#include <QObject>

#include <functional>

class QMdiSubWindow;

namespace ravo {

class Editor;
class EditorFactory;

// The one editor manager of the IDE: the open editors in tab order and the current
// one, made through the registered factory inside the main window's workspace. It
// opens files into editors, saves and closes them with the questions that protect
// unsaved text, and relays the editors' events. Every road by which a file reaches an
// editor goes through open(const QString &). Made by the main window as it builds its
// layout, before the editor tab bar; it goes with that main window.
class Editors : public QObject
{
    Q_OBJECT
public:
    ~Editors() override;

    // Needs the main window and its workspace; deletes itself when the window goes,
    // before the window's children.
    Editors();
    // The manager the main window made, or null; never makes one.
    static Editors *self();

    // The current editor; there is one from construction on, as long as a factory is
    // registered, except right after closeAll() returned true. Commands given with
    // none do nothing.
    Editor *currentEditor() const;
    // The editor whose load fileLoaded() tells of, while it is told; else the current
    // one. A file read on a thread ends its load when another editor may be current.
    Editor *loadedEditor() const;
    // The open editors in tab order.
    QList<Editor *> editors() const;
    // The editor on the file `path` names, by that path or another leading through
    // symbolic links to the same file; null when none is.
    Editor *editorFor(const QString &path) const;

    bool replaceTabs() const;
    int tabWidth() const;

    // Makes `factory` the one that new editors come from; the manager keeps it.
    void registerFactory(EditorFactory *factory);

    // For programs and tests that bring their own kind of editor: every manager made
    // after this call also registers a factory from `make`, after the IDE's own and
    // before it makes its first editor. An empty function stops it.
    using FactoryMaker = std::function<EditorFactory *()>;
    static void setFactoryMaker(FactoryMaker make);

    // For a service that writes a file of its own (the project its project file): the
    // check says why a text may not be written to `path` (by Save As, or by a save of a
    // text open on it under another name), as the text of the box that refuses it, or
    // nothing. One check at a time; an empty function removes it.
    using WriteCheck = std::function<QString(const QString &path)>;
    static void setWriteCheck(WriteCheck check);

public Q_SLOTS:
    // An editor that is already current, or that is not in the list, changes nothing.
    void setCurrentEditor(Editor *editor);
    void newEditor();
    // File > Open: the files chosen open in their order, the last one current, a slice
    // at a time from the event loop so that the window answers meanwhile. Closing all
    // editors or quitting drops those not yet open.
    void open();
    // The path is made absolute first; an editor on that file, by this path or another
    // leading through symbolic links to the same file, is made current. A path holding
    // the bytes of a name that is no UTF-8 (SystemName::usable) is refused.
    void open(const QString &path);
    void save();
    void saveAs();
    void saveAs(const QString &path);
    void saveAll();
    // Writes every modified editor that has a file, asking no name of untitled ones;
    // false when one of them was not written.
    bool saveModifiedFiles();
    void close();
    // True when every editor is closed; false when the user cancelled or a save did
    // not happen, and then every editor stays open.
    bool closeAll();
    // closeAll() in two steps, for a caller that has more to write before the editors
    // go (quitting writes the project): the questions and saves first, true when none
    // was cancelled or failed; then the closing, which asks nothing.
    bool askToSaveAll();
    void closeAllUnasked();
    // True when the editor is closed. It stays open after Cancel, and after "Yes" when
    // its text could not be written.
    bool close(Editor *editor);
    // Writes the text of `editor` to its file as Save does, with Save's questions (Save
    // As for an untitled one); true when the file holds the text.
    bool saveText(Editor *editor);

    // The IDE moved or renamed the entry at `from` (a file, or a folder with all it
    // holds) to `to`, absolute and clean paths: every editor on it or on a file below it
    // reads its file at the new place from now on, with its text, its unsaved edits and
    // its breakpoints; an editor on a file the move replaced is closed (after its own
    // question when it is modified), the recent files follow, and fileMoved() tells the
    // others. `copied` names the files that the move copied to another file system.
    void followMove(const QString &from, const QString &to,
                    const MovedPath::CopiedVersions &copied = MovedPath::CopiedVersions());

    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void indent();
    void unindent();
    void completeWordNext();
    void completeWordPrev();
    void configure();
    void find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor, bool inSelection,
              bool wrap = true);
    void findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor = false,
                    bool inSelection = false);
    void replaceFound(const QString &text);
    void setWrap(bool on);
    bool getWrap();
    bool hasFound();

    void nextEditor();
    void prevEditor();
    // Swaps two editors' places in the list.
    void changeEditorsOrder(Editor *first, Editor *second);

Q_SIGNALS:
    void currentChanged(Editor *editor);
    void listChanged();
    void fileLoaded();
    // `editor` read its file again, whose text is about to replace the one it shows:
    // that one can still be read. fileLoaded() follows.
    void aboutToReload(Editor *editor);
    // The IDE moved the entry at `from` to `to`, and the editors followed (followMove).
    void fileMoved(const QString &from, const QString &to);
    // The marker margin of the current editor was pressed; the cursor stands on the
    // pressed line (the debugger switches its breakpoint).
    void markerMarginClicked();
    // The text of `editor` was written to its file, by whichever command or question
    // (Save, Save As, Save All, closing, quitting, the save before a run): the file on
    // disk holds the text shown.
    void textWritten(Editor *editor);
    // After a successful write through Save, Save As or a close question.
    void fileSaved();
    void editorChanged();
    void editorModified(Editor *editor, bool modified);

protected Q_SLOTS:
    void toEditor();
    void updateEditorsPopup();
    void editorsPopupActivated(int id);
    // The caption and icon of an editor whose file name changed, and the lists told.
    void updateTabName(Editor *editor);
    void closeEditor();
    void showEditorsPopupMenu();
    void workspaceWidgetRaised(QWidget *widget);
    void modifiedEditor(bool modified);
    void wrap();

private:
    void createCommands();
    bool saveEditor(Editor *editor, bool announce);
    bool saveEditorAs(Editor *editor);
    // Every write of a text to a file passes here first: false, after the box, where the
    // write check refuses `path`.
    bool writeAllowed(const QString &path);
    // Every Save As passes here before it writes: a target the write check refuses is
    // told in a box; an existing file is replaced only when the user says so, if
    // `askToReplace`.
    bool mayWriteAs(const QString &path, bool askToReplace);
    bool writeAs(Editor *editor, const QString &path);
    // Closes `other`, which shows the file `editor` shows now or is about to write,
    // after its own question when it is modified; `editor` is current then. False when
    // it stays.
    bool closeInFavourOf(Editor *other, Editor *editor);
    bool writeTextAs(Editor *editor, const QString &path);
    bool writeToName(Editor *editor);
    // The question before writing over a file another program changed: true for "Yes".
    bool overwriteAgreed(const QString &path, const QString &detail = QString());
    void reportFailedWrite(const Editor *editor, const QString &path);
    void deleteEditor(Editor *editor);
    // Opens the next slice of the files chosen in File > Open.
    void openChosen();
    // Forgets the files chosen not yet open: no editor may come after closing all or
    // quitting, whose questions run the event loop meanwhile.
    void dropChosen();
    // The deferred maximising of the first editor's window.
    void maximizeFirst(QMdiSubWindow *window);

    class Private;
    Private *d;
};

} // namespace ravo
