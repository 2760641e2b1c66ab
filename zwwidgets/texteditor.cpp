/*
 * Implements the editor widget mostly by passing calls on to its document and its one text view:
 * edits, undo, indentation and read-only go to the document, while cursor moves, selections and
 * the clipboard go to the view. The widget itself keeps only the file path, the file's format and
 * version, and the outcome of the last save. setFilePath also picks the view's highlighting from
 * the file name. The constructor forwards the view's changed signal, ends a completion cycle on
 * every cursor move, and filters the view's events so the manager learns which editor has focus.
 */
#include "zwwidgets/texteditor.h"

#include "base/filewriting.h"
#include "zwwidgets/editorcursor.h"
#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor_p.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QTextStream>

namespace zwwidgets {

// The manager is taken from the document, so the editor and its document always share one.
TextEditor::Private::Private(TextEditor *q, TextDocument *document)
    : q(q)
    , document(document)
    , manager(document->manager())
{
}

TextEditor::TextEditor(TextDocument *document, QWidget *parent, const QString &name)
    : QFrame(parent)
    , d(new Private(this, document))
{
    if (!name.isEmpty())
        setObjectName(name);
    d->view = new TextView(document, this);
    // The filter lets eventFilter see the view's focus-in events.
    d->view->installEventFilter(this);
    connect(d->view, &TextView::changed, this, &TextEditor::changed);
    // Every cursor move ends a completion cycle, except while cycleCompletion has tracking turned
    // off for its own replacement.
    connect(d->view->cursor(), &EditorCursor::changePosition, this, &TextEditor::breakViCompletion);
    // A completion request left waiting because the words were not ready is taken up here once
    // they are.
    connect(document, &TextDocument::wordsReady, this, [this] { d->wordsReady(); });
    connect(d->view->indicatorMargin(), &IndicatorMargin::lineClicked, this, &TextEditor::indicatorClicked);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Focus given to the frame goes on to the view.
    setFocusProxy(d->view);
}

TextEditor::~TextEditor()
{
    delete d->popup;
    // The view is deleted before the check below, so the check runs only once this editor's view
    // is gone.
    delete d->view;
    d->view = nullptr;
    // The document is deleted only when the views() check finds no view on it.
    if (d->document->views().isEmpty())
        delete d->document;
    delete d;
}

TextDocument *TextEditor::document() const
{
    return d->document;
}

TextEditorManager *TextEditor::manager() const
{
    return d->manager;
}

TextView *TextEditor::view() const
{
    return d->view;
}

QString TextEditor::filePath() const
{
    return d->filePath;
}

ravo::FileVersion TextEditor::fileVersion() const
{
    return d->version;
}

void TextEditor::setFileVersion(const ravo::FileVersion &version)
{
    d->version = version;
}

void TextEditor::setFilePath(const QString &path)
{
    // Highlighting depends only on the file name, not on its directory.
    d->filePath = QFileInfo(path).absoluteFilePath();
    d->view->setHighlightingForFile(QFileInfo(d->filePath).fileName());
    emit filePathChange();
}

void TextEditor::fileNew()
{
    d->document->clear();
    // The default format and a null version let the next save write over whatever file it finds at
    // the path.
    d->format = TextFileFormat();
    d->version = ravo::FileVersion();
    setFilePath(QString());
}

bool TextEditor::open(const QString &path)
{
    QString text;
    TextFileFormat format;
    ravo::FileVersion version;
    // A failed read returns before openRead, so the format, version and path stay as they were.
    if (!readTextFile(path, &text, &format, &version))
        return false;
    return openRead(path, std::move(text), format, version);
}

bool TextEditor::openRead(const QString &path, QString text, const TextFileFormat &format,
                          const ravo::FileVersion &version)
{
    d->format = format;
    d->version = version;
    // The highlighting is chosen before the text arrives, so loading highlights once.
    setFilePath(path);
    return d->document->load(std::move(text));
}

bool TextEditor::save()
{
    // An unmodified document counts as saved and leaves saveError and saveFoundChange from the
    // previous save untouched.
    if (!d->document->isModified())
        return true;
    d->saveError.clear();
    d->saveFoundChange = false;
    // Without a path nothing is written, and saveError stays empty.
    if (d->filePath.isEmpty())
        return false;
    ravo::FileWriteResult result;
    const bool written = writeTextFile(d->filePath, d->document, d->format, &result, d->version);
    d->saveError = result.message();
    // Only this error sets the flag, telling the client that another program wrote the file after
    // fileVersion.
    d->saveFoundChange = result.error == ravo::fileChangedMeanwhile;
    if (written)
        d->version = result.written;
    return written;
}

QString TextEditor::saveError() const
{
    return d->saveError;
}

bool TextEditor::saveFoundChange() const
{
    return d->saveFoundChange;
}

bool TextEditor::saveAs(const QString &path)
{
    setFilePath(path);
    // A null version lets this save write over any file at the path, and the modified flag stops
    // save from returning early on unchanged text.
    d->version = ravo::FileVersion();
    d->document->setModifiedFlag(true);
    return save();
}

QString TextEditor::text() const
{
    return d->document->text();
}

void TextEditor::setText(const QString &text)
{
    // Clearing first leaves one empty line, so appendText puts the text at its start.
    d->document->clear();
    appendText(text);
}

// The document's operations insert at the view's cursor, so the cursor goes to the
// place first.
void TextEditor::appendText(const QString &text)
{
    // The cursor goes to the end of the last line, where append adds the text.
    const int last = d->document->lastLine();
    d->view->setCursorPosition(last, d->document->lineLength(last), false);
    d->document->append(text);
    d->document->updateViews();
}

void TextEditor::insertAt(const QString &text, int line)
{
    d->view->setCursorPosition(line, 0, false);
    // The text goes in at column 0, before the line's existing text.
    d->document->insertText(text, line, 0);
    d->document->updateViews();
}

void TextEditor::clear()
{
    d->document->clear();
}

QStringConverter::Encoding TextEditor::textCodec() const
{
    return d->format.encoding;
}

const TextFileFormat &TextEditor::fileFormat() const
{
    return d->format;
}

bool TextEditor::codecHoldsText() const
{
    return formatHoldsText(d->document, d->format);
}

// A byte order mark stays only with UTF-16, which is hard to recognise without one.
void TextEditor::setTextCodec(QStringConverter::Encoding codec)
{
    // This flag is reset even when the codec stays the same.
    d->format.outsideDeclared = false;
    // Choosing the codec already in use changes nothing more, unless a Python coding was being
    // followed; that coding is then dropped so the chosen codec applies.
    if (codec == d->format.encoding && d->format.coding.kind() == ravo::PythonCoding::None)
        return;
    d->format.encoding = codec;
    d->format.coding = ravo::PythonCoding();
    d->format.byteOrderMark = d->format.isUtf16();
}

void TextEditor::setPythonCoding(const ravo::PythonCoding &coding)
{
    d->format.follow(coding);
}

bool TextEditor::isReadOnly() const
{
    return d->document->isReadOnly();
}

void TextEditor::setReadOnly(bool readOnly)
{
    d->document->setReadOnly(readOnly);
}

bool TextEditor::isModified() const
{
    return d->document->isModified();
}

void TextEditor::setModified(bool modified)
{
    d->document->setModifiedFlag(modified);
    // Code 1 is emitted even when the flag did not change.
    emit changed(1);
}

bool TextEditor::wrap() const
{
    return d->document->wrap();
}

void TextEditor::setWrap(bool wrap)
{
    d->document->setWrap(wrap);
}

void TextEditor::setHighlight(const QString &name)
{
    d->view->setHighlightingByName(name);
}

QString TextEditor::highlightName() const
{
    return d->view->highlighting()->name();
}

void TextEditor::undo()
{
    d->document->undo();
}

void TextEditor::redo()
{
    d->document->redo();
}

bool TextEditor::isUndoAvailable() const
{
    return d->document->canUndo();
}

bool TextEditor::isRedoAvailable() const
{
    return d->document->canRedo();
}

void TextEditor::indent()
{
    d->document->indent();
}

void TextEditor::unindent()
{
    d->document->unindent();
}

QString TextEditor::selectedText() const
{
    return d->document->selectionAction(4);
}

int TextEditor::cursorLine() const
{
    return d->view->cursor()->line();
}

int TextEditor::cursorColumn() const
{
    return d->view->cursor()->column();
}

void TextEditor::moveCursor(int line, int column)
{
    // The view scrolls so the line is centred, as well as placing the cursor.
    d->view->centerLine(line, column);
}

bool TextEditor::hasSelection() const
{
    // The two flags choose between the user selection and the found-text mark; only the mark
    // counts here.
    return d->view->selectionExists(false, true);
}

bool TextEditor::hasUserSelection() const
{
    return d->view->selectionExists(true, false);
}

bool TextEditor::hasAnySelection() const
{
    return d->view->selectionExists(true, true);
}

void TextEditor::clearFoundSelection()
{
    d->view->clearFoundSelection();
}

void TextEditor::cut()
{
    d->view->cut();
}

void TextEditor::copy()
{
    d->view->copy();
}

void TextEditor::paste()
{
    d->view->paste();
}

void TextEditor::pasteSelection()
{
    d->view->pasteSelection();
}

void TextEditor::del()
{
    d->view->del();
}

void TextEditor::setLineIndicator(int line, const QPixmap *picture)
{
    // Lines outside the text are ignored, and nothing happens to the picture.
    if (line < 0 || line > d->document->lastLine())
        return;
    d->document->line(line)->setIndicator(picture);
    d->view->indicatorMargin()->repaint();
}

void TextEditor::clearLineIndicator(int line)
{
    setLineIndicator(line, nullptr);
}

void TextEditor::emitChanged(int code)
{
    emit changed(code);
}

bool TextEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Focus entering the view makes this editor the manager's active one. The popup's events go to
    // the completion handling, and any event it returns true for is kept from the popup.
    if (watched == d->view && event->type() == QEvent::FocusIn)
        d->manager->emitActivate(this);
    else if (watched == d->popup)
        return d->popupEvent(event);
    return QFrame::eventFilter(watched, event);
}

} // namespace zwwidgets
