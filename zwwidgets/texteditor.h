#pragma once

#include <QDeadlineTimer>
#include <QFrame>
#include <QString>
#include <QStringConverter>
#include <QStringList>

class QPixmap;

namespace ravo {
struct FileVersion;
class PythonCoding;
}

namespace zwwidgets {

class TextDocument;
class TextEditorManager;
class TextView;
struct TextFileFormat;

// The editor widget that clients place in their windows: a frame around one text view
// on a document. It adds a file path with loading and saving, highlighting by file or
// definition name, search that marks its match (the view's found-text mark), replacing
// the match as one undo step, clipboard commands, word completion, indentation, line
// indicator pictures and printing.
//
// changed(int) is the one notification of the widget library; the document and the
// view emit it through emitChanged: 0 the cursor was placed or moved, 1 the modified
// flag changes, 2 the text was edited (a group closed, undo, redo, indentation), 3 the
// selection or the found-text mark changed.
class TextEditor : public QFrame
{
    Q_OBJECT

public:
    // The document is deleted with the widget when no other view remains on it. The
    // creator registers the widget with the manager.
    explicit TextEditor(TextDocument *document, QWidget *parent = nullptr, const QString &name = QString());
    ~TextEditor() override;

    TextDocument *document() const;
    TextEditorManager *manager() const;
    TextView *view() const;

    QString filePath() const;
    // The version of the file the text was read from or last written to, or the one the
    // client let the next save write over (setFileVersion): a save leaves the file as it
    // is when it has another by then. Null for none, which any version passes.
    ravo::FileVersion fileVersion() const;
    void setFileVersion(const ravo::FileVersion &version);
    QString text() const;
    void appendText(const QString &text);
    void insertAt(const QString &text, int line);
    void clear();
    QStringConverter::Encoding textCodec() const;
    // How the file was stored: encoding, byte order mark, line ends, and whether it
    // looked binary. Saving writes the text the same way.
    const TextFileFormat &fileFormat() const;
    // The codec can hold every character of the text; when it cannot, saving fails
    // until the client chose another codec.
    bool codecHoldsText() const;
    bool isReadOnly() const;
    bool isModified() const;
    bool wrap() const;
    QString highlightName() const;
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    QString selectedText() const;
    int cursorLine() const;
    int cursorColumn() const;

    // The found-text mark is not empty: the last search found something.
    bool hasSelection() const;
    bool hasUserSelection() const;
    bool hasAnySelection() const;
    void clearFoundSelection();

    // Marks the next occurrence of text and puts the cursor at its end. Without a match
    // the cursor stays; with wrap and fromCursor the search starts once more at the top
    // of the text (or of the selection).
    void find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor, bool inSelection,
              bool wrap);
    // Marks the next match of a regular expression (a wildcard pattern with wildcard),
    // never wrapping. Where the engine gives up on a line (see searchGaveUpLine) the
    // search stops with nothing marked and the cursor at that line's end, so that the
    // next search from the cursor goes on after it.
    void findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                    bool inSelection = false);
    // The line on which the last search gave up: its regular expression took more
    // steps there than the engine allows. -1 when the last search did not give up.
    int searchGaveUpLine() const;
    // Replaces the found-text mark, or else the selection, in one undo step; does
    // nothing when neither exists.
    void replaceSelection(const QString &text);
    // Replaces every occurrence of the text from the top of the text (or of the
    // selection) in one undo step, as a replace run finds them, and returns their number.
    int replaceAll(const QString &find, const QString &replacement, bool caseSensitive, bool wholeWords,
                   bool inSelection);

    // A replace run: starts a pass that finds every occurrence of text (a regular
    // expression with regExp, to which whole words do not apply) in the text as it
    // stands, as Python's re.sub does: from the cursor with fromCursor (from the top when
    // nothing follows it and wrap is set), within the selection with inSelection, where
    // the pattern reads the lines around it. Marks nothing. Where the engine gave up on a
    // line, the occurrences of the lines before it.
    void findOccurrences(const QString &text, bool caseSensitive, bool wholeWords, bool regExp, bool fromCursor,
                         bool inSelection, bool wrap);
    // Goes on with the pass until it is over or the deadline passed (a line at least);
    // true while it goes on. A change of the text meanwhile ends the run
    // (occurrencesOutdated).
    bool findingOccurrences(QDeadlineTimer deadline = QDeadlineTimer::Forever);
    // Marks the run's current occurrence as find() marks a match (at an empty one the
    // cursor stands), once the pass is over; false when none is left, or when the text
    // changed otherwise since the run's last step (occurrencesOutdated), which ends the
    // run. At its end the cursor goes to the end of the line the search gave up on
    // (searchGaveUpLine).
    bool markOccurrence();
    // Replaces the current occurrence as one undo step (false where the run ended
    // instead, see markOccurrence), or leaves it; the next one becomes current.
    bool replaceOccurrence(const QString &replacement);
    void skipOccurrence();
    // Replaces the current occurrence and every later one, from the last backwards, each
    // as one undo step, until the deadline passes (one at least); returns how many. Once
    // all are, the cursor stands at the end of the last one's replacement.
    int replaceLaterOccurrences(const QString &replacement, QDeadlineTimer deadline = QDeadlineTimer::Forever);
    bool occurrencesOutdated() const;

    // The words of the text that start with prefix (or with the word before the
    // cursor), sorted, then the manager's completion words that the prefix reaches.
    QStringList completionCandidates(const QString &prefix) const;

    // The picture is not owned; the indicator margin repaints at once.
    void setLineIndicator(int line, const QPixmap *picture);
    void clearLineIndicator(int line);

    // Lines first to last (-1: the last line) as HTML for printing.
    QString htmlText(int first, int last) const;

    void emitChanged(int code);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void fileNew();
    // A file that cannot be read leaves the editor as it was.
    bool open(const QString &path);
    // The file as readTextFile gave its text, format and version (read elsewhere, such as
    // on a thread).
    bool openRead(const QString &path, QString text, const TextFileFormat &format,
                  const ravo::FileVersion &version);
    // True when nothing needed writing or the text was written.
    bool save();
    // Takes the path (and its highlighting) and writes even unchanged text over any
    // version of the file.
    bool saveAs(const QString &path);
    // Why the last save failed, in the system's words; empty when it gave no reason.
    QString saveError() const;
    // The last save stopped because another program had changed the file since its
    // version (fileVersion()); that program's file was left as it is.
    bool saveFoundChange() const;
    void print();
    void setText(const QString &text);
    void setTextCodec(QStringConverter::Encoding codec);
    // Stores the text in the coding a Python coding line declares (TextFileFormat::follow).
    void setPythonCoding(const ravo::PythonCoding &coding);
    void del();
    void cut();
    void copy();
    void paste();
    void pasteSelection();
    void indent();
    void unindent();
    void undo();
    void redo();
    void setWrap(bool wrap);
    void setModified(bool modified);
    void setReadOnly(bool readOnly);
    void setFilePath(const QString &path);
    void setHighlight(const QString &name);
    // Opens a list of the text's words that start with the word before the cursor.
    void completeWord();
    // Replace the word at the cursor with the next or previous completion candidate;
    // the cycle ends when the cursor moves otherwise.
    void completeWordNext();
    void completeWordPrev();
    void moveCursor(int line, int column);

signals:
    void changed(int code);
    void filePathChange();
    // A press in the indicator margin beside `line`.
    void indicatorClicked(int line);

private slots:
    void breakViCompletion();
    void applyCompleteWord();
    void finishCompletion();

private:
    class Private;
    Private *d;
};

} // namespace zwwidgets
