#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

class QMimeData;
class QPrinter;

namespace zwwidgets {

class HighlightRegistry;
class TextDocument;
class TextEditor;
class TextHighlight;

// The one object every editor, document and view of the widget library shares: the
// editing options (read and written directly), display options pushed to every
// registered document, the four font variants, colours, printing set-up, completion
// word lists and the live editors and documents.
class TextEditorManager : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("zwwidgets/texteditor.h")

public:
    TextEditorManager();
    ~TextEditorManager() override;

    bool wrapCursor = false;
    bool keepTabs = false;
    bool verticalSelection = false;
    bool overwriteMode = false;
    bool autoIndent = true;
    bool removeSpacer = false;
    bool backspaceIndent = true;
    bool smartHome = true;
    bool lineWrap = false;
    bool indentationGuides = true;
    bool indicatorMarginVisible = true;
    bool selectionMarginVisible = true;
    bool lineNumberMarginVisible = true;
    QRect pageMargins;
    QColor backgroundColor;
    QColor selectionColor;
    QColor foundColor;
    QColor currentLineColor;
    QPrinter *printer = nullptr;

    // What the middle button pastes where the platform has no selection clipboard: the
    // text copied or selected last. A selection's text is put together when read. A
    // block's text comes with its overhangs (see BlockOverhangs).
    QString lastCopiedText() const;
    const QMimeData *lastCopied() const;
    void setLastCopiedText(const QString &text, const QList<int> &overhangs = {});
    void setLastSelection(std::unique_ptr<QMimeData> selection);

    // Enters an editor (and its document, when given) into the registry; each leaves it
    // when destroyed.
    void registerEditor(TextEditor *editor, TextDocument *document);
    QList<TextEditor *> editors() const;
    QList<TextDocument *> documents() const;

    // Builds the variants normal, italic, bold and bold italic of `font` and has every
    // document lay out again.
    void setFont(const QFont &font);
    const QFont &font(int variant) const;
    const QFontMetrics &fontMetrics(int variant) const;
    const QFont &baseFont() const;
    int charWidth(int variant, QChar c) const;
    // The width that text[i] adds to its line: a whole character's (a letter with its
    // marks, an emoji with its joined parts) at its first unit, 0 at the others. Asks
    // the font once per character, not per use.
    int advance(int variant, QStringView text, int i) const;
    // Whether every unit of text is one cell of the fixed pitch wide (false without one):
    // only then may a walk over the text count its characters instead of measuring them.
    bool cellsOnly(QStringView text) const;
    // The widths of the ASCII characters in a variant, 128 of them: for walks over
    // long lines, which cannot afford a call per character.
    const int *asciiWidths(int variant) const;
    // The width of every character in every variant when the font gives them all one
    // width (a fixed-pitch font whose variants agree), else -1.
    int uniformCharWidth() const;
    int textWidth(int variant, const QString &text) const;

    int tabWidth() const;
    bool printerSetup();
    void setPageMargins(const QRect &margins);
    void updateMargins();
    void emitActivate(TextEditor *editor);

    void addCompletionWords(const QStringList &words, int minPrefixLength);
    QMap<int, QStringList> completionWords() const;

    QString highlightDir() const;
    void setHighlightDir(const QString &dir);
    // The process-wide highlight registry, built from the highlight folder on the
    // first call; the two others give its shared compiled definitions.
    HighlightRegistry *highlights() const;
    std::shared_ptr<const TextHighlight> highlightForFile(const QString &fileName) const;
    std::shared_ptr<const TextHighlight> highlightByName(const QString &name) const;

public slots:
    void setOverwriteMode(bool on);
    void setIndicatorMarginVisible(bool visible);
    void setLineNumberMarginVisible(bool visible);
    void setSelectionMarginVisible(bool visible);
    void setVerticalSelection(bool on);
    void setTabWidth(int width);
    void setLineWrap(bool on);

signals:
    void activate(zwwidgets::TextEditor *editor);
    void overwriteModeChanged();

protected slots:
    void docDestroyed(QObject *document);
    void editorDestroyed(QObject *editor);

private:
    void refreshDocuments();

    class Private;
    Private *d;
};

} // namespace zwwidgets
