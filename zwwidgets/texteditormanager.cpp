/*
 * Holds the settings shared by all editors and pushes changes in them to every registered
 * document, and measures characters for layout. setFont builds four styled variants of one font,
 * caches their ASCII advances and, lazily, those of other characters, and finds one width common
 * to all variants when the font is fixed-pitch; advance, cellsOnly and textWidth read those
 * caches. The editor and document lists lose an entry when its object is destroyed, so loops over
 * them reach only live objects. The last copied or selected text is owned here, replaced by each
 * new copy.
 */
#include "zwwidgets/texteditormanager.h"

#include "zwwidgets/blockoverhangs.h"
#include "zwwidgets/documentview.h"
#include "zwwidgets/highlightregistry.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"

#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace zwwidgets {

namespace {

struct FontVariant
{
    QFont font;
    // QFontMetrics has no default constructor, so the metrics start from a default font until
    // setFont replaces them.
    QFontMetrics metrics{QFont()};
    // The advance that 'W' and 'i' share when they are equal, else -1.
    int fixedWidth = -1;
    // The advances of the ASCII characters, read once: asking the font for each
    // character of a line of millions costs seconds.
    int asciiWidths[128] = {};
    // The advances of the other characters met so far, by code point.
    mutable QHash<char32_t, int> widths;
    // A code point outside ASCII is measured once, then served from the map; the map is mutable so
    // that const measuring can fill it.
    int width(char32_t c) const
    {
        const auto it = widths.constFind(c);
        if (it != widths.cend())
            return *it;
        // Measured as one code point, so that a character outside the BMP gives the advance of the
        // whole pair.
        const char32_t units[] = {c};
        const int w = metrics.horizontalAdvance(QString::fromUcs4(units, 1));
        widths.insert(c, w);
        return w;
    }
};

} // namespace

class TextEditorManager::Private
{
public:
    QList<TextEditor *> editors;
    QList<TextDocument *> documents;
    QFont baseFont;
    // Indexed by style bits: bit 0 italic, bit 1 bold, so 0 normal, 1 italic, 2 bold, 3 bold
    // italic.
    FontVariant fonts[4];
    // One width for every variant, or -1 when any variant has none or they differ.
    int uniformWidth = -1;
    int tabWidth = 8;
    QString highlightDir;
    QMap<int, QStringList> completionWords;
    std::unique_ptr<QMimeData> lastCopied;
};

TextEditorManager::TextEditorManager()
    : pageMargins(30, 30, 30, 30)
    , d(new Private)
{
    // Run before any document is registered, so setFont only builds the variants and lays nothing
    // out.
    setFont(QFont());
    printer = new QPrinter(QPrinter::ScreenResolution);
    setPageMargins(QRect(30, 30, 30, 30));
    backgroundColor = Qt::white;
    selectionColor = QColor(QStringLiteral("#d0d0d0"));
    foundColor = QColor(QStringLiteral("#a0a0a0"));
    // The highlight folder starts as the QTDIR environment variable, empty when it is unset.
    setHighlightDir(qEnvironmentVariable("QTDIR"));
}

TextEditorManager::~TextEditorManager()
{
    delete printer;
    delete d;
}

void TextEditorManager::registerEditor(TextEditor *editor, TextDocument *document)
{
    // A document is optional: an editor without one is listed but gets no document updates.
    if (document) {
        connect(document, &QObject::destroyed, this, &TextEditorManager::docDestroyed);
        d->documents.append(document);
    }
    connect(editor, &QObject::destroyed, this, &TextEditorManager::editorDestroyed);
    d->editors.append(editor);
}

QList<TextEditor *> TextEditorManager::editors() const
{
    return d->editors;
}

QList<TextDocument *> TextEditorManager::documents() const
{
    return d->documents;
}

// The destroyed object is no longer a document or a widget: compare addresses only.
void TextEditorManager::docDestroyed(QObject *document)
{
    d->documents.removeIf([document](TextDocument *doc) { return static_cast<QObject *>(doc) == document; });
}

void TextEditorManager::editorDestroyed(QObject *editor)
{
    d->editors.removeIf([editor](TextEditor *widget) { return static_cast<QObject *>(widget) == editor; });
}

void TextEditorManager::setFont(const QFont &font)
{
    for (int variant = 0; variant < 4; ++variant) {
        FontVariant &v = d->fonts[variant];
        v.font = font;
        v.font.setBold(variant >= 2);
        v.font.setItalic(variant & 1);
        v.metrics = QFontMetrics(v.font);
        // The cached advances belonged to the previous font.
        v.widths.clear();
        const int w = v.metrics.horizontalAdvance(QLatin1Char('W'));
        // A font with 'W' and 'i' of one advance counts as fixed-pitch: with 8 and 8, all 128
        // ASCII advances become 8.
        v.fixedWidth = w == v.metrics.horizontalAdvance(QLatin1Char('i')) ? w : -1;
        for (int c = 0; c < 128; ++c)
            v.asciiWidths[c] = v.fixedWidth >= 0 ? v.fixedWidth : v.metrics.horizontalAdvance(QChar(c));
    }
    d->baseFont = font;
    // A normal variant of 8 with a bold one of 9 leaves -1, and so does a proportional normal
    // variant.
    d->uniformWidth = d->fonts[0].fixedWidth;
    for (const FontVariant &v : d->fonts) {
        if (v.fixedWidth != d->uniformWidth)
            d->uniformWidth = -1;
    }
    // Character widths changed, so every document lays its lines out again.
    for (TextDocument *document : std::as_const(d->documents))
        document->relayout();
}

const QFont &TextEditorManager::font(int variant) const
{
    // An out-of-range variant is clamped: 7 gives bold italic, -1 normal.
    return d->fonts[qBound(0, variant, 3)].font;
}

const QFontMetrics &TextEditorManager::fontMetrics(int variant) const
{
    return d->fonts[qBound(0, variant, 3)].metrics;
}

const QFont &TextEditorManager::baseFont() const
{
    return d->baseFont;
}

int TextEditorManager::charWidth(int variant, QChar c) const
{
    const FontVariant &v = d->fonts[qBound(0, variant, 3)];
    if (c.unicode() < 128)
        return v.asciiWidths[c.unicode()];
    // Either half of a surrogate pair gives 0: this measures one unit only, unlike advance.
    return c.isSurrogate() ? 0 : v.width(c.unicode());
}

int TextEditorManager::advance(int variant, QStringView text, int i) const
{
    // With a fixed pitch the lines' styles do not move characters: the normal variant's
    // widths hold for all.
    const FontVariant &v = d->fonts[d->uniformWidth >= 0 ? 0 : qBound(0, variant, 3)];
    const char16_t c = text[i].unicode();
    const bool alone = TextBoundaries::plainAt(text, i + 1);
    if (c < 128 && alone)
        return v.asciiWidths[c];
    if (TextBoundaries::partsPair(text, i))
        return 0;
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (TextBoundaries::plainAt(text, i) && (pair ? TextBoundaries::plainAt(text, i + 2) : alone))
        return v.width(pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(c));
    // Not the first unit of its cluster: its width was already given at that first unit.
    if (TextBoundaries::snap(text, i) != i)
        return 0;
    const int end = TextBoundaries::next(text, i);
    // A cluster of several code points is measured as one string each time, uncached.
    return v.metrics.horizontalAdvance(text.sliced(i, end - i).toString());
}

bool TextEditorManager::cellsOnly(QStringView text) const
{
    const int w = d->uniformWidth;
    if (w < 0)
        return false;
    // Every ASCII advance equals the fixed pitch, so pure ASCII needs no walk.
    if (QtPrivate::isAscii(text))
        return true;
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A non-ASCII unit whose advance is not exactly one cell, including a 0 at a unit inside a
        // cluster, makes the answer false.
        if (units[i] >= 0x80 && advance(0, text, int(i)) != w)
            return false;
    }
    return true;
}

const int *TextEditorManager::asciiWidths(int variant) const
{
    return d->fonts[qBound(0, variant, 3)].asciiWidths;
}

int TextEditorManager::uniformCharWidth() const
{
    return d->uniformWidth;
}

int TextEditorManager::textWidth(int variant, const QString &text) const
{
    const FontVariant &v = d->fonts[qBound(0, variant, 3)];
    // With a fixed pitch the width is UTF-16 units times the pitch: "abc" at 8 gives 24.
    return v.fixedWidth >= 0 ? int(text.length()) * v.fixedWidth : v.metrics.horizontalAdvance(text);
}

int TextEditorManager::tabWidth() const
{
    return d->tabWidth;
}

void TextEditorManager::setTabWidth(int width)
{
    d->tabWidth = width;
    for (TextDocument *document : std::as_const(d->documents))
        document->setTabWidth(width);
}

void TextEditorManager::setLineWrap(bool on)
{
    lineWrap = on;
    for (TextDocument *document : std::as_const(d->documents))
        document->setWrap(on);
}

void TextEditorManager::setVerticalSelection(bool on)
{
    verticalSelection = on;
    // Selection drawing changed, so every line is marked dirty and every view repainted.
    refreshDocuments();
}

void TextEditorManager::setOverwriteMode(bool on)
{
    overwriteMode = on;
    // Only the signal goes out; documents are not refreshed.
    emit overwriteModeChanged();
}

void TextEditorManager::setIndicatorMarginVisible(bool visible)
{
    indicatorMarginVisible = visible;
    updateMargins();
}

void TextEditorManager::setSelectionMarginVisible(bool visible)
{
    selectionMarginVisible = visible;
    updateMargins();
}

void TextEditorManager::setLineNumberMarginVisible(bool visible)
{
    lineNumberMarginVisible = visible;
    updateMargins();
}

// Every registered editor shows its document through one view, so the views of the
// registered documents are the editors' views.
void TextEditorManager::updateMargins()
{
    for (TextDocument *document : std::as_const(d->documents)) {
        for (DocumentView *view : document->views())
            view->updateMarginVisibility();
    }
}

void TextEditorManager::setPageMargins(const QRect &margins)
{
    pageMargins = margins;
    refreshDocuments();
}

void TextEditorManager::refreshDocuments()
{
    for (TextDocument *document : std::as_const(d->documents)) {
        document->markAllDirty();
        document->updateViews();
    }
}

bool TextEditorManager::printerSetup()
{
    QPrintDialog dialog(printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reapplies the current margins, which marks every document dirty and updates its views.
    setPageMargins(pageMargins);
    return true;
}

void TextEditorManager::emitActivate(TextEditor *editor)
{
    emit activate(editor);
}

void TextEditorManager::addCompletionWords(const QStringList &words, int minPrefixLength)
{
    // Words are appended under their prefix length; duplicates are kept.
    d->completionWords[minPrefixLength] += words;
}

QMap<int, QStringList> TextEditorManager::completionWords() const
{
    return d->completionWords;
}

QString TextEditorManager::lastCopiedText() const
{
    return d->lastCopied ? d->lastCopied->text() : QString();
}

const QMimeData *TextEditorManager::lastCopied() const
{
    return d->lastCopied.get();
}

void TextEditorManager::setLastCopiedText(const QString &text, const QList<int> &overhangs)
{
    // Replaces whatever was copied or selected before, the overhangs packed with the text.
    d->lastCopied = BlockOverhangs::withText(text, overhangs);
}

void TextEditorManager::setLastSelection(std::unique_ptr<QMimeData> selection)
{
    d->lastCopied = std::move(selection);
}

QString TextEditorManager::highlightDir() const
{
    return d->highlightDir;
}

void TextEditorManager::setHighlightDir(const QString &dir)
{
    d->highlightDir = dir;
}

HighlightRegistry *TextEditorManager::highlights() const
{
    return HighlightRegistry::instance(HighlightOptions{d->highlightDir});
}

std::shared_ptr<const TextHighlight> TextEditorManager::highlightForFile(const QString &fileName) const
{
    return highlights()->highlightForFile(fileName);
}

std::shared_ptr<const TextHighlight> TextEditorManager::highlightByName(const QString &name) const
{
    return highlights()->highlightByName(name);
}

} // namespace zwwidgets
