#pragma once

#include "zwwidgets/documentwords.h"
#include "zwwidgets/selectedrange.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textlinearray.h"
#include "zwwidgets/textlines.h"
#include "zwwidgets/undohistory.h"

#include <QList>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zwwidgets {

class DocumentView;
class TextEditorManager;
class TextLine;

// The lines of a text cut so. There is one part more than there are line ends, so a
// text that ends with a line end gives an empty last part.
QStringList splitAtLineEnds(const QString &text);

class TextDocument::Private
{
public:
    explicit Private(TextDocument *q, TextEditorManager *manager)
        : q(q)
        , manager(manager)
    {
    }

    // The end context of a long last line, left to be worked out when a line comes
    // after it (see rehighlightRange); no highlight numbers a context so.
    static constexpr int DeferredContext = -2;
    // A line this long is long enough for that.
    static constexpr int LongLine = 1 << 14;

    bool validLine(int line) const { return line >= 0 && line < lines.size(); }
    DocumentView *firstView() const { return views.isEmpty() ? nullptr : views.first(); }

    // Line widths: every line caches its estimate, and a count per width gives the widest.
    // With `tabFree` it tells whether the text holds no tab.
    int lineWidth(TextLine *line, bool *tabFree = nullptr) const;
    // The width of so many characters without a tab among them.
    int plainWidth(qsizetype length) const;
    void measure(TextLine *line);
    // Measures a line after an edit that put a tab in or not: the width of a line known
    // to hold no tab follows from its length, with no walk over millions of characters.
    void measureEdited(int index, bool tabPutIn);
    void setWidth(TextLine *line, int width);
    void noteTabFree(int index, bool tabFree);
    void forgetWidth(TextLine *line);
    void measureAll();

    // Walks the characters of line `index` from `from` while fewer than `limit` are
    // passed and *x is below `target`, adding their advances to *x; returns the index
    // reached. With one width for every character (a fixed-pitch font) it jumps from tab
    // to tab, and over a line known to hold no tab in one step, neither walking nor
    // colouring a line of millions of characters. With `last`, *last is set to the
    // advance of the last character passed, when one was.
    int reach(int index, int from, int *x, int target, int limit, int *last = nullptr) const;
    int walk(int index, int from, int *x, int target, int limit, int *last = nullptr) const;
    bool cellsOnly(TextLine *line) const;
    // A line of a fixed pitch with characters of other widths.
    bool wideLine(TextLine *line) const;
    // Everything that moves characters on a line (its text, the lines, the styles, the
    // fonts, the tab stops, the view whose styles count) bumps the generation, which
    // ends what the last long walk left to go on from.
    void geometryChanged()
    {
        ++generation;
        edits.clear();
        editsSince = generation;
    }
    // An edit of line `line` from `column` on: the columns before it keep their places.
    void geometryChanged(int line, int column);
    // New styles move characters only where the font variants differ in width.
    void stylesChanged();
    void ensureAttributes(TextLine *line) const;

    // Whether an action's lines exist in the text.
    bool fits(const EditorAction &action) const;
    // Applies an action and turns it into its inverse; false when it does not fit the text.
    bool apply(EditorAction &action);
    void keepPairs(EditorAction &action) const;
    // RemoveLines and InsertLines, each turning the action into the other.
    void takeLines(EditorAction &action);
    void giveLinesBack(EditorAction &action);
    // A new line holding `text` (borrowed from the text the array keeps, or copied) at
    // index, ending as the line before it; the line at index taken out. Neither marks
    // lines dirty.
    TextLine *putLine(int index, QStringView text, bool borrowed = false);
    void dropLine(int index);
    void replay(EditorActionGroup *group);
    void flushHighlight();
    // Keep the pending re-highlight range and the tab-free mark on the same lines while
    // lines come and go.
    void noteLineInserted(int index);
    void noteLineRemoved(int index);
    // Widens the lines replaced since the last step's end by [first, oldEnd) becoming
    // [first, newEnd), in the lines as they are now; tellReplacedLines() reports them.
    void noteReplacedLines(int first, int oldEnd, int newEnd);
    void tellReplacedLines();
    // Line `to` takes the marker picture and the background of line `from`, which is
    // left without them. A split or a join that leaves only white space before the text
    // of a line gives the line those of that text's line: the marker goes with the
    // code, not with the blank left behind, and the line taken out takes its own along.
    void moveIndicator(int from, int to);
    // The marker pictures of `count` lines from `first`, empty when none of them has
    // one; kept for the inverse of an action that takes or joins them to give back,
    // null then.
    std::vector<const QPixmap *> indicatorsOf(int first, int count) const;
    std::shared_ptr<EditorAction::TakenLines> keptIndicators(int first, int count) const;
    // Gives line `first` and those after it the pictures `taken` kept, if it kept any.
    void giveIndicatorsBack(int first, const EditorAction::TakenLines *taken);
    QPoint position(int line, int column) const;
    // Replaces line and column by the place an edit applies to; false when the document
    // is read-only or that line does not exist.
    bool editTarget(int *line, int *column) const;
    // The core of insertText inside an open group; returns the end of the inserted text.
    QPoint insertParts(const QString &text, int line, int column, const QList<int> &overhangs = {});
    int overwritten(int line, int column, QStringView part) const;
    // Joins line and line + 1 as Delete and Backspace do: the leading and trailing white
    // space of the second line goes unless the first is blank.
    void joinStripped(int line);
    int visualColumn(int line, int column) const;
    void indentedLines(int *first, int *last) const;
    // One step of indentation: a tab where tabs are kept, else the tab width in spaces.
    QString indentStep() const;
    std::optional<SelectedRange> actedRange() const;
    // The characters of a range's text, and its text with room for them made at once.
    // The count stops once it is past `limit`.
    qsizetype rangeSize(const SelectedRange &range, qsizetype limit = std::numeric_limits<qsizetype>::max()) const;
    QString rangeText(const SelectedRange &range, qsizetype characters) const;
    QString takeRange(const SelectedRange &range, int flags);
    void removeRange(const SelectedRange &range);
    // The lines joined, each followed by its own line end (`ownEnds`) or by "\n"; the
    // last one only with `finalLineBreak`.
    QString joinLines(bool ownEnds, bool finalLineBreak) const;

    TextDocument *q;
    TextEditorManager *manager;
    bool lineWrap = false;
    int wrapMode = 0;
    UndoHistory history;
    std::vector<EditorAction> *currentActions = nullptr;
    LineRange dirty;
    LineRange pendingHighlight;
    // The lines replaced since the last step ended: [first, oldEnd) of the text then is
    // [first, newEnd) now; first is -1 when none.
    struct Replaced
    {
        int first = -1;
        int oldEnd = 0;
        int newEnd = 0;
    } replaced;
    QList<DocumentView *> views;
    DocumentView *currentView = nullptr;
    bool appendToGroup = false;
    // Performing the inverses of a group: undo and redo change nothing of them.
    bool replaying = false;
    bool keepGroupOpen = false;
    bool modified = false;
    bool readOnly = false;
    int tabWidth = 8;
    TextLineArray lines;
    // The snapshot taken last, while anyone holds it: the next one is made from it.
    std::weak_ptr<const TextSnapshot> lastSnapshot;
    // Made with the document; goes before the lines it counts.
    std::unique_ptr<DocumentWords> wordIndex;
    std::map<int, int> widthCounts;
    // The longest line measured so far known to hold no tab, else -1. Kept on the same
    // line while lines come and go.
    int tabFreeLine = -1;
    int widestWidth = 0;
    bool widthChanged = false;
    quint64 generation = 0;
    // The last edits that moved only the columns from `column` on of one line, with the
    // generation each one made; every change since generation editsSince is among them.
    struct Edit
    {
        quint64 generation = 0;
        int line = 0;
        int column = 0;
    };
    static constexpr int EditsKept = 64;
    std::vector<Edit> edits;
    quint64 editsSince = 0;
    // Marks left by walks from the start of the line walked last: every Stride columns,
    // the x reached there. The caret, the scroll bars and every paint ask for x positions
    // far into a long line again and again; each walk starts from the nearest mark.
    struct Walked
    {
        static constexpr int Stride = 16384;
        int line = -1;
        quint64 generation = 0;
        std::vector<int> xs; // x at column (k + 1) * Stride
    };
    mutable Walked walked;
};

} // namespace zwwidgets
