#pragma once

#include "zwwidgets/editoraction.h"
#include "zwwidgets/linerange.h"
#include "zwwidgets/selectedrange.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QMimeData;
class QTextStream;

namespace zwwidgets {

class DocumentView;
class TextEditorManager;
class TextLine;
class TextSnapshot;

// The text model of the widget library: the lines of one text, its undo history, the
// views that show it, and what those views derive from the text (highlight contexts,
// the widest line, the stale lines). Every change goes through an undoable action.
class TextDocument : public QObject
{
    Q_OBJECT

public:
    explicit TextDocument(TextEditorManager *manager);
    ~TextDocument() override;

    TextEditorManager *manager() const;

    // Views attach and detach themselves; the last attached becomes current.
    void attachView(DocumentView *view);
    void detachView(DocumentView *view);
    QList<DocumentView *> views() const;
    DocumentView *currentView() const;
    void setCurrentView(DocumentView *view);

    // The line at index; an index outside the document warns and yields line 0.
    TextLine *line(int index) const;
    int lastLine() const;
    int lineLength(int index) const;

    bool isModified() const;
    void setModifiedFlag(bool modified);
    // Tells the views' editors before and after the flag changes.
    void setModified(bool modified);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    int tabWidth() const;
    void setTabWidth(int width);
    bool wrap() const;
    void setWrap(bool wrap);
    int wrapMode() const;
    void setWrapMode(int mode);

    void markDirty(int line);
    void markDirty(int first, int last);
    void markAllDirty();
    LineRange dirtyRange() const;
    void updateViews();

    void clear();
    // Reads the whole stream; "\n" and "\r\n" end a line, and so does "\r" in a text
    // without "\n" (elsewhere it is a character of its line). A final line end makes no
    // extra empty line. Each line keeps its end. Clears the history and the modified flag.
    bool load(QTextStream &stream);
    // The same for a text at hand; taking it by value lets a caller hand its text over,
    // so that it is let go as soon as its lines are made.
    bool load(QString text);
    // Whether the text ends with a line end as load() reads them.
    static bool endsWithLineEnd(QStringView text);
    // Writes each line followed by its own end, the last one only when finalLineBreak
    // is set; clears the modified flag. False for a read-only document and for a
    // failed write.
    bool save(QTextStream &stream, bool finalLineBreak = false);
    QString text() const;

    void rehighlight();
    void rehighlightLine(int line);
    void rehighlightRange(int first, int last);
    void relayout();

    int widestLineWidth() const;
    int height() const;
    int xOfColumn(int line, int column);
    // xOfColumn(line, column) - xOfColumn(line, from), walking only the columns between
    // when no tab stands there (a row of a wrapped line far into it).
    int widthBetween(int line, int from, int column);
    int columnAtX(int line, int x);
    // A block selection's edges: where its two corners (see DocumentView::selection)
    // stand on their lines.
    BlockEdges blockEdges(const QRect &selection);
    // The columns of `line` that a block between `edges` takes: every character of which
    // a part shows between them, whole; beyond the end of the line, the columns of spaces
    // that would reach as far. The highlight, the text and the removal of a block all
    // come from here, and so does the column under a block paste's left edge. With
    // `overhang`: how far left of the left edge the first character taken starts (one
    // the edge cuts), in pixels, else 0.
    ColumnSpan blockColumns(int line, const BlockEdges &edges, int *overhang = nullptr);
    // The lines and columns that a selection (a block with `block`) covers in the text as
    // it stands: a block measured line by line.
    SelectedRange selectedRange(const QRect &selection, bool block);
    // Whether every character of the line is one cell of a fixed pitch wide (see
    // TextEditorManager::cellsOnly).
    bool cellsOnly(int line) const;
    // Where the row from `start` ends; *read is set past the last character that decided
    // it (the break holds while the characters before *read stay).
    int wrapPosition(int line, int width, int start, int *read = nullptr);
    // Everything that moves characters bumps the generation.
    quint64 geometryGeneration() const;
    // How many columns at the start of `line` have kept their characters and x positions
    // since generation `since`: INT_MAX when nothing there moved, 0 when unknown.
    int unmovedColumns(int line, quint64 since) const;
    QString lineAsHtml(int line);

    // Raw line operations under the undo actions.
    void insertLine(int index);
    void removeLine(int index);

    // Undo history.
    void perform(EditorAction action);
    void beginGroup(int line, int column);
    void endGroup(int line, int column, bool moveCursor);
    void setAppendToGroup(bool append);
    void setKeepGroupOpen(bool keepOpen);
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    int historySize() const;
    int historyPosition() const;
    // Strips the white space at the end of a line the cursor left, recorded in the
    // history without a group of its own; true when something was removed.
    bool removeTrailingSpace(int line);

    // Editing operations. With a current view its cursor is the position and the
    // position arguments are not used. A block's text pasted in block mode may come with
    // its overhangs (SelectedRange::overhangs): its lines go where they stood against
    // the block's left edge, which a paste where the block was puts back as they were.
    void insertText(const QString &text, int line, int column, const QList<int> &overhangs = {});
    // Replaces `length` characters of the line from `column` by text put in as a stream,
    // at that place whatever the cursor (a place inside a character too, where a match
    // may start or end), in one undo step or the group held open. Returns where the text
    // put in ends; the cursor goes there, or before the character that place is inside.
    QPoint replaceText(int line, int column, int length, const QString &text);
    void append(const QString &text);
    void newLine(int line, int column);
    void backspace(int line, int column);
    void deleteChar(int line, int column);
    void indent();
    void unindent();
    // flags: 1 copy to the clipboard, 2 delete, 4 return the text. A block's text goes
    // to the clipboard with its overhangs.
    QString selectionAction(int flags);
    // The overhangs of the text selectionAction() takes, none for a stream.
    QList<int> selectionOverhangs() const;
    // The text selectionAction(4) returns, as the lines stand now; null when there is
    // none. Beyond CopiedSelection characters it is put together only when read.
    std::unique_ptr<QMimeData> selectionData() const;
    static constexpr qsizetype CopiedSelection = 1 << 20;
    void completeWord(const QString &word);
    QString wordAt(int line, int column, int *start, int *end) const;
    // Every distinct word ("[\w_]+") of the text that starts with prefix, sorted. The
    // first call indexes the words, which edits keep up to date from then on; for a
    // long text that takes a while: prepareWords() first keeps the caller answering.
    QStringList words(const QString &prefix) const;
    // True when words() answers at once; else the index is made off this thread and
    // wordsReady() follows.
    bool prepareWords();
    // The document's words starting with prefix (or the word before the cursor), sorted,
    // then the manager's completion words whose key the prefix length reaches.
    QStringList completionCandidates(const QString &prefix) const;

    // The lines as they stand now, for reading on another thread.
    std::shared_ptr<const TextSnapshot> snapshot() const;
    // A number that every change of the text makes grow.
    quint64 textRevision() const;

Q_SIGNALS:
    void wordsReady();
    // After an edit, an undo or a redo that put lines in, took them out or moved a line's
    // marker picture: the lines [first, oldEnd) became [first, newEnd), those after them
    // moved by newEnd - oldEnd. Once per step, however many lines it moved; clear() and
    // load() start the text afresh and tell nothing.
    void linesReplaced(int first, int oldEnd, int newEnd);

private:
    class Private;
    Private *d;
};

} // namespace zwwidgets
