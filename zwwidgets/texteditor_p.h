#pragma once

#include "base/fileversion.h"
#include "zwwidgets/replacerun.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/texteditorsearch.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class QEvent;
class QListWidget;

namespace zwwidgets {

class TextEditor::Private
{
public:
    explicit Private(TextEditor *q, TextDocument *document);

    // What a search looks for: text, or with regExp a regular expression (a wildcard
    // pattern with wildcard).
    static TextSearch textSearch(const QString &text, bool caseSensitive, bool wholeWords, bool regExp,
                                 bool wildcard);
    // A match takes the found-text mark, the cursor goes to its end.
    void markMatch(const TextMatch &match);
    // Where a search from `start` looks: the whole text, or the user's selection (a
    // block as it shows on the screen).
    SearchScope searchScope(bool inSelection, QPoint start) const;
    // Replaces a match by text (a stream put in where it stood); where it ends. One undo
    // step, or in the group the caller keeps open. The caller holds the user's selection.
    QPoint replaceMatch(const TextMatch &match, const QString &text);
    // The run's places still hold: its pass is over and the text changed only by its
    // steps. Else the run is outdated and ends.
    bool runHolds();
    // Replaces the run's occurrences from the last backwards until the deadline passes,
    // one at least; returns how many.
    int replaceBackwards(const QString &replacement, QDeadlineTimer deadline);
    // The selection replaced in, a stream, ends where the run's followed place stands.
    void followSelection();
    // The run walked all its occurrences: the cursor goes to the end of the line the
    // search gave up on, if it did.
    void endRun();

    // One step of the completion cycle, forward (1) or back (-1).
    void cycleCompletion(int step);
    // Narrows the popup to the words that start with what was typed since it opened.
    void narrowPopup();
    void placePopup();
    bool popupEvent(QEvent *event);
    // Where the word before the cursor starts on the cursor's line.
    QPoint wordStart() const;
    // The document's words are ready: the request that waited for them goes on, unless
    // the cursor left the word (the popup) or moved (the cycle) meanwhile.
    void wordsReady();

    TextEditor *q;
    TextDocument *document;
    TextEditorManager *manager;
    TextView *view = nullptr;
    QString filePath;
    QString saveError;
    bool saveFoundChange = false;
    int searchGaveUpLine = -1;
    // A replace run's pass while it goes on: what it looks for and where, whether it
    // goes once more from the top when it finds nothing after the cursor, and the text's
    // revision it walks.
    struct Pass
    {
        TextSearch search;
        bool inSelection = false;
        SearchScope scope;
        SearchPass found;
        bool wrap = false;
        quint64 revision = 0;
    };
    std::optional<Pass> pass;
    // The replace run under way once its pass is over, and whether the last one ended
    // on a change it did not make.
    std::optional<ReplaceRun> run;
    bool runOutdated = false;
    TextFileFormat format;
    ravo::FileVersion version;

    int completionIndex = 0;
    QStringList completionCandidates;
    bool completionTracking = true;

    // The popup completion: the start of the word being completed, the text typed up to
    // the cursor, the entries shown and the words they are chosen from.
    QPoint popupStart;
    QString popupPrefix;
    QStringList popupMatches;
    QStringList popupWords;
    QListWidget *popup = nullptr;

    // A request waiting for the document's words of a long text, which are counted off
    // the GUI thread: the popup for the word starting at waitingAt, or a step of the
    // cycle with the cursor at waitingAt.
    enum class Waiting { Nothing, Popup, Cycle };
    Waiting waiting = Waiting::Nothing;
    int waitingStep = 0;
    QPoint waitingAt;
};

} // namespace zwwidgets
