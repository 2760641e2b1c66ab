#pragma once

#include "base/movedpath.h"

#include <QList>
#include <QStringView>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QPixmap;

namespace ravo {

// The abstract editor window of the IDE. Every kind of editor derives from it, and the
// rest of the IDE holds editors only through it: the text, the file, the cursor,
// search, line markers and indentation. The base class keeps the breakpoint lines with
// their picture and turns every request to close the window into closing(), so that
// the editor manager decides. Lines and columns are 0-based.
class Editor : public QWidget
{
    Q_OBJECT
public:
    explicit Editor(QWidget *parent = nullptr, const char *name = nullptr);
    ~Editor() override;

    // The whole text, lines joined with "\n".
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual QString textLine(int line) const = 0;
    // Hands every line, without its line end, to `read`, first to last, without
    // joining them into one text; a view lives only during its call.
    virtual void readLines(const std::function<void(QStringView line)> &read) const = 0;
    // The lines as they stand now: the source hands them to its reader as readLines()
    // does, later and on any thread, whatever edits come meanwhile.
    using LineSource = std::function<void(const std::function<void(QStringView line)> &read)>;
    virtual LineSource linesSnapshot() const = 0;
    // A number that every change of the text makes grow: the same number, the same text.
    virtual quint64 textRevision() const = 0;

    // Reads the file. On success the file name becomes `path` through setFileName()
    // and fileLoaded() follows. A path that names no readable file gives false after
    // the implementation told the user (checkReadable()); name and text stay.
    virtual bool load(const QString &path) = 0;
    // Write the text to fileName(), or to `path` (which then becomes the file name).
    // True only when the text reached the disk; a failed write leaves the editor
    // modified and tells the user nothing: the editor manager names the file.
    virtual bool save() = 0;
    virtual bool saveAs(const QString &path) = 0;
    // After a failed save: why, in the system's words (empty when it gave no reason),
    // and whether the user declined the write, which leaves nothing to report.
    virtual QString saveError() const { return QString(); }
    virtual bool saveDeclined() const { return false; }
    // After a failed save: another program had changed the file since this editor read
    // or wrote it, found just before the file was to be replaced; that program's file
    // was left as it is.
    virtual bool saveFoundChange() const { return false; }
    // The next save may write over the file as it is on disk now: the user said so.
    virtual void allowOverwrite() {}

    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;

    // Select the next match, or nothing; the caller asks hasFound().
    virtual void find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor, bool inSelection,
                      bool wrap) = 0;
    virtual void findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                            bool inSelection) = 0;
    // The line (from 0) on which the last search gave up, its regular expression taking
    // more steps there than the engine allows: whether that line matches is not known,
    // and the cursor stands at its end. -1 when the last search did not give up.
    virtual int searchGaveUpLine() const { return -1; }
    virtual void replaceFound(const QString &text) = 0;
    // A replace run (Search > Replace) walks the occurrences that one pass over the text
    // as it stands finds, as Python's re.sub finds them (see find and findRegexp for the
    // options; from the cursor with fromCursor, from the top when nothing follows it and
    // wrap is set; within the selection with inSelection). This starts the pass and marks
    // nothing. Where the search gave up on a line, the run holds the occurrences before
    // it, and once it walked them searchGaveUpLine() names the line, the cursor at its end.
    virtual void findOccurrences(const QString &text, bool caseSensitive, bool wholeWords, bool regExp,
                                 bool fromCursor, bool inSelection, bool wrap) = 0;
    // Goes on with the pass for about `milliseconds`; true while it goes on, so that the
    // window may answer between stretches of a long text.
    virtual bool findingOccurrences(int milliseconds) = 0;
    // Marks the run's current occurrence as a find marks a match; false when none is
    // left, or when the text changed otherwise since the run's last step
    // (occurrencesOutdated), which ends the run.
    virtual bool markOccurrence() = 0;
    // Replaces the current occurrence as one undo step (false where the run ended
    // instead), or leaves it; the next becomes current.
    virtual bool replaceOccurrence(const QString &replacement) = 0;
    virtual void skipOccurrence() = 0;
    // Replaces the current occurrence and every later one, from the last backwards, each
    // as one undo step, for about `milliseconds` (one at least); returns how many.
    virtual int replaceLaterOccurrences(const QString &replacement, int milliseconds) = 0;
    virtual bool occurrencesOutdated() const = 0;
    // While held, edits (a run of replacements) leave the view and the modified report
    // as they are; releasing shows the result once. Nothing to hold by default.
    virtual void holdUpdates(bool hold) { Q_UNUSED(hold) }
    virtual void setWrap(bool on) = 0;
    virtual bool getWrap() const = 0;
    virtual bool hasFound() const = 0;
    virtual void selectAll() = 0;
    virtual void indent() = 0;
    virtual void unindent() = 0;
    // Shows this kind's settings dialog and applies what the user accepts.
    virtual void configure() = 0;

    // The absolute path of the file, empty while the editor is untitled.
    virtual QString fileName() const = 0;
    // Sets the path (and what is chosen by it, such as highlighting) and emits
    // filenameChanged().
    virtual void setFileName(const QString &path) = 0;
    // The IDE moved or renamed the file this editor reads: it reads and writes it at
    // `path` from now on, its text, undo and modified state kept. `copied` holds the
    // versions when the move copied the file to another file system: an editor that
    // knew the original knows the copy. By default the name changes.
    virtual void fileMoved(const QString &path, const MovedPath::CopiedVersion *copied);
    virtual bool isModified() const = 0;
    // True when the file at fileName() was written by someone else since this editor
    // last read or wrote it, whatever the user answered when asked about reloading.
    virtual bool fileChangedOnDisk() const = 0;

    virtual int cursorLine() const = 0;
    virtual int cursorColumn() const = 0;
    // Moves the cursor and scrolls its line into view.
    virtual void setCursorPosition(int line, int column) = 0;

    // Shows the picture in the line's marker margin; the pointer may be kept, not owned.
    virtual void setMarker(int line, const QPixmap *pixmap) = 0;
    virtual void clearMarker(int line) = 0;
    // The picture the line's marker margin shows, null for none or a line outside the text.
    virtual const QPixmap *marker(int line) const = 0;
    // Highlights one line (the debugger's current one); the line marked before loses it.
    virtual void markLine(int line) = 0;
    virtual void clearMarkedLine() = 0;

    // Indentation as spaces rather than tabs, and the tab width in columns.
    virtual bool replaceTabs() const = 0;
    virtual int tabWidth() const = 0;
    virtual void completeWordNext() = 0;
    virtual void completeWordPrev() = 0;

    // The name shown for the editor in captions, tabs and lists: the file's name
    // without its folder, or "Untitled"; untitled editors are not numbered.
    QString label() const;

    // Breakpoints are line numbers, in the order they were set. Each stands where its
    // marker stands: it moves with the marker as lines are put in and taken out, goes
    // with it, and comes back with it when an undo or a redo gives back its line (see
    // followLines). They are those of the text shown, which may not be saved yet.
    void toggleBreakpoint();
    void setBreakpoint(int line);
    void clearBreakpoints();
    QList<int> breakpoints() const;

    // For load() and the command line: false, after the error box naming the path, when
    // the path names no readable file (missing, a dangling link, a folder, not
    // readable, or no regular file: a FIFO, a socket or a device, which it never opens).
    static bool checkReadable(const QString &path);
    // The error box of checkReadable, for a file whose read failed later on.
    static void reportUnreadable(const QString &path, const QString &reason);

Q_SIGNALS:
    void filenameChanged(const QString &path);
    void modificationStatusChanged(bool modified);
    void fileLoaded();
    // The file was read again and its text is about to replace the one shown, which
    // can still be read (a reload); fileLoaded() follows.
    void aboutToReload();
    void closing();
    // The user pressed the marker margin; the cursor stands on that line now.
    void markerMarginClicked();

protected:
    // The lines [first, oldEnd) of the text became [first, newEnd), those after them
    // moved by newEnd - oldEnd: the breakpoints after them move so far, those among them
    // are where the markers among the new lines are. Costs the breakpoints and the new
    // lines.
    void followLines(int first, int oldEnd, int newEnd);
    // Ignores the request and emits closing(): the editor manager closes editors.
    void closeEvent(QCloseEvent *event) override;

private:
    class Private;
    Private *d;
};

} // namespace ravo
