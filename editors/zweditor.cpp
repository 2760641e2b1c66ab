#include "editors/zweditor.h"
#include "editors/zweditor_p.h"

#include "base/fileversion.h"
#include "base/keptcopies.h"
#include "base/pathgate.h"
#include "editors/codingline.h"
#include "base/offthread.h"
#include "base/utils.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textsnapshot.h"
#include "zwwidgets/textview.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

using zwwidgets::TextDocument;
using zwwidgets::TextEditor;
using zwwidgets::TextEditorManager;
using zwwidgets::TextView;

namespace ravo {

namespace {
TextEditorManager *sharedManager = nullptr;

const int fileCheckInterval = 1000;
const QColor markedLineColor(QStringLiteral("#bfffbf"));

// `time` is a file time later than `than`; a missing file has no time.
bool later(const QDateTime &time, const QDateTime &than)
{
    return time.isValid() && (!than.isValid() || time > than);
}

// A coding declaration names the encoding the text is now written in, else Python
// could no longer read the file. The edit is one undo step; the cursor stays where it
// was.
void declareUtf8(TextEditor *editor)
{
    const CodingDeclaration coding = CodingLine::of(editor->document(), editor->fileFormat().byteOrderMark);
    if (coding.line < 0 || coding.coding.kind() == PythonCoding::Utf8)
        return;
    const int nameStart = int(coding.nameStart);
    const int nameEnd = int(coding.nameStart + coding.nameLength);
    const int cursorLine = editor->cursorLine();
    int cursorColumn = editor->cursorColumn();
    if (cursorLine == coding.line && cursorColumn >= nameEnd)
        cursorColumn += 5 - int(coding.nameLength);
    TextView *view = editor->view();
    view->setCursorPosition(coding.line, nameStart, false);
    view->setCursorPosition(coding.line, nameEnd, true);
    editor->replaceSelection(QStringLiteral("utf-8"));
    view->setCursorPosition(cursorLine, cursorColumn, false);
}
} // namespace

TextEditorManager *sharedTextEditorManager()
{
    return sharedManager;
}

static ZWEditor::CatalogueSource catalogueSource = nullptr;

void ZWEditor::setCatalogueSource(CatalogueSource source)
{
    catalogueSource = source;
}

ZWEditor::ZWEditor(QWidget *parent, const char *name)
    : Editor(parent, name)
    , d(new Private)
{
    if (!sharedManager) {
        sharedManager = new TextEditorManager;
        const CatalogueWords words = catalogueSource ? catalogueSource() : CatalogueWords();
        sharedManager->addCompletionWords(words.classes, 2);
        sharedManager->addCompletionWords(words.methods, 5);
        applySettings();
    }

    d->document = new TextDocument(sharedManager);
    d->textEditor = new TextEditor(d->document, this);
    sharedManager->registerEditor(d->textEditor, d->document);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->textEditor, 0, 0);
    setFocusProxy(d->textEditor->view());

    connect(d->textEditor, &TextEditor::changed, this, &ZWEditor::changedStatus);
    connect(d->document, &TextDocument::linesReplaced, this, [this](int first, int oldEnd, int newEnd) {
        followLines(first, oldEnd, newEnd);
        d->followMarkedLine(first, oldEnd, newEnd);
    });
    connect(d->textEditor, &TextEditor::indicatorClicked, this, [this](int line) {
        setCursorPosition(line, 0);
        emit markerMarginClicked();
    });

    d->fileCheckTimer = new QTimer(this);
    connect(d->fileCheckTimer, &QTimer::timeout, this, &ZWEditor::updateFileInfo);
    d->fileCheckTimer->start(fileCheckInterval);
}

ZWEditor::~ZWEditor()
{
    delete d;
}

QString ZWEditor::text() const
{
    return d->textEditor->text();
}

void ZWEditor::setText(const QString &text)
{
    d->textEditor->setText(text);
}

QString ZWEditor::textLine(int line) const
{
    if (line < 0 || line > d->document->lastLine())
        return QString();
    return d->document->line(line)->text().toString();
}

void ZWEditor::readLines(const std::function<void(QStringView line)> &read) const
{
    const int last = d->document->lastLine();
    for (int i = 0; i <= last; ++i)
        read(d->document->line(i)->text());
}

Editor::LineSource ZWEditor::linesSnapshot() const
{
    return [snapshot = d->document->snapshot()](const std::function<void(QStringView line)> &read) {
        snapshot->readLines(read);
    };
}

quint64 ZWEditor::textRevision() const
{
    return d->document->textRevision();
}

bool ZWEditor::load(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    // The breakpoints belong to the file, not to the text: a reload shows them again.
    const QList<int> kept = breakpoints();
    if (!checkReadable(file))
        return false;
    // A binary file is told of before it is read whole: a large one takes long and much
    // memory to read.
    const bool toldBinary = zwwidgets::startLooksBinary(file);
    QPointer<ZWEditor> guard(this);
    if (toldBinary) {
        zwwidgets::TextFileFormat binary;
        binary.binary = true;
        warnAboutFormat(file, binary);
        if (!guard)
            return false;
    }
    QString text;
    zwwidgets::TextFileFormat format;
    FileVersion version;
    QString error;
    bool read = false;
    const auto readFile = [&] { read = zwwidgets::readTextFile(file, &text, &format, &version, &error); };
    // Read and decoded on a thread, the window answering meanwhile: a large file takes
    // seconds. Only locals are touched there; this editor may go meanwhile.
    if (toldBinary || QFileInfo(file).size() >= ReadOnThread)
        runOffGuiThread(readFile);
    else
        readFile();
    if (!guard)
        return false;
    // A file that kept changing while it was read gave no whole version: no text of it
    // is shown, let alone saved over it.
    if (!read) {
        reportUnreadable(file, error);
        return false;
    }
    // The text shown until now can still be read by those that follow its lines.
    if (!fileName().isEmpty() && fileName() == file)
        emit aboutToReload();
    if (!guard)
        return false;
    if (!d->textEditor->openRead(file, std::move(text), format, version))
        return false;
    clearBreakpoints();
    for (int line : kept)
        setBreakpoint(line);
    setFileName(file);
    // The file as the read found it, not as it is now: a change while it was read, or
    // since, is asked about.
    watch(fileName());
    if (!toldBinary)
        warnAboutFormat(file, d->textEditor->fileFormat());
    warnAboutPartialFile();
    emit fileLoaded();
    return true;
}

// A save that did not finish may have left the file partial, with its last whole
// version in the cache: the user hears of it, and where the copy is.
void ZWEditor::warnAboutPartialFile()
{
    const QStringList copies = KeptCopies::onlyWholeVersions(fileName());
    if (copies.isEmpty())
        return;
    Utils::warning(tr("Warning"),
                   tr("The file\n%1\nwas left incomplete by a save that did not finish.\n"
                      "Its last whole version is kept in\n%2")
                       .arg(fileName(), copies.join(QLatin1Char('\n'))),
                   QMessageBox::Ok, 0);
}

bool ZWEditor::save()
{
    // An unmodified text is not written, so the file's time is not ours to take.
    const bool written = isModified();
    d->saveDeclined = written && !confirmEncoding(fileName());
    if (d->saveDeclined)
        return false;
    if (!d->textEditor->save())
        return false;
    if (written)
        watch(fileName());
    return true;
}

bool ZWEditor::saveAs(const QString &path)
{
    const QString oldPath = fileName();
    const FileVersion oldVersion = d->textEditor->fileVersion();
    const bool wasModified = isModified();
    d->saveDeclined = !confirmEncoding(QFileInfo(path).absoluteFilePath());
    if (d->saveDeclined)
        return false;
    if (!d->textEditor->saveAs(path)) {
        // The widget took the new name before it wrote: the editor keeps the old one.
        d->textEditor->setFilePath(oldPath);
        d->textEditor->setFileVersion(oldVersion);
        d->textEditor->setModified(wasModified);
        return false;
    }
    setFileName(path);
    watch(fileName());
    return true;
}

QString ZWEditor::saveError() const
{
    return d->textEditor->saveError();
}

bool ZWEditor::saveFoundChange() const
{
    return d->textEditor->saveFoundChange();
}

void ZWEditor::allowOverwrite()
{
    d->textEditor->setFileVersion(d->diskVersion());
}

bool ZWEditor::saveDeclined() const
{
    return d->saveDeclined;
}

void ZWEditor::undo()
{
    d->textEditor->undo();
}

void ZWEditor::redo()
{
    d->textEditor->redo();
}

void ZWEditor::cut()
{
    d->textEditor->cut();
}

void ZWEditor::copy()
{
    d->textEditor->copy();
}

void ZWEditor::paste()
{
    d->textEditor->paste();
}

void ZWEditor::find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor, bool inSelection,
                    bool wrap)
{
    d->textEditor->find(text, caseSensitive, wholeWords, fromCursor, inSelection, wrap);
}

void ZWEditor::findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                          bool inSelection)
{
    d->textEditor->findRegexp(pattern, caseSensitive, wildcard, fromCursor, inSelection);
}

int ZWEditor::searchGaveUpLine() const
{
    return d->textEditor->searchGaveUpLine();
}

void ZWEditor::replaceFound(const QString &text)
{
    d->textEditor->replaceSelection(text);
}

void ZWEditor::findOccurrences(const QString &text, bool caseSensitive, bool wholeWords, bool regExp,
                               bool fromCursor, bool inSelection, bool wrap)
{
    d->textEditor->findOccurrences(text, caseSensitive, wholeWords, regExp, fromCursor, inSelection, wrap);
}

bool ZWEditor::findingOccurrences(int milliseconds)
{
    return d->textEditor->findingOccurrences(QDeadlineTimer(milliseconds));
}

bool ZWEditor::markOccurrence()
{
    return d->textEditor->markOccurrence();
}

bool ZWEditor::replaceOccurrence(const QString &replacement)
{
    return d->textEditor->replaceOccurrence(replacement);
}

void ZWEditor::skipOccurrence()
{
    d->textEditor->skipOccurrence();
}

int ZWEditor::replaceLaterOccurrences(const QString &replacement, int milliseconds)
{
    return d->textEditor->replaceLaterOccurrences(replacement, QDeadlineTimer(milliseconds));
}

bool ZWEditor::occurrencesOutdated() const
{
    return d->textEditor->occurrencesOutdated();
}

void ZWEditor::holdUpdates(bool hold)
{
    d->textEditor->view()->holdUpdates(hold);
}

void ZWEditor::setWrap(bool on)
{
    d->textEditor->setWrap(on);
}

bool ZWEditor::getWrap() const
{
    return d->textEditor->wrap();
}

bool ZWEditor::hasFound() const
{
    return d->textEditor->hasSelection();
}

void ZWEditor::selectAll()
{
    d->textEditor->view()->selectAll();
}

void ZWEditor::indent()
{
    d->textEditor->indent();
}

void ZWEditor::unindent()
{
    d->textEditor->unindent();
}

QString ZWEditor::fileName() const
{
    return d->textEditor->filePath();
}

void ZWEditor::setFileName(const QString &path)
{
    // Loading and saving under a name hand it to the widget first, which picked the
    // highlighting then; picking it again would highlight the whole text twice.
    if (path.isEmpty() || QFileInfo(path).absoluteFilePath() != fileName())
        d->textEditor->setFilePath(path);
    emit filenameChanged(fileName());
}

void ZWEditor::fileMoved(const QString &path, const MovedPath::CopiedVersion *copied)
{
    setFileName(path);
    // A rename keeps the file's version; a copy has its own, which stands for the
    // version this editor knew only when that is the one copied.
    if (copied && d->textEditor->fileVersion() == copied->original)
        d->textEditor->setFileVersion(copied->copy);
    watch(fileName());
}

bool ZWEditor::isModified() const
{
    return d->textEditor->isModified();
}

bool ZWEditor::fileChangedOnDisk() const
{
    // A file moved or removed since is changed too: a save would make it anew.
    const FileVersion known = d->textEditor->fileVersion();
    return !d->watchedFile.isEmpty() && !known.isNull() && d->diskVersion() != known;
}

int ZWEditor::cursorLine() const
{
    return d->textEditor->cursorLine();
}

int ZWEditor::cursorColumn() const
{
    return d->textEditor->cursorColumn();
}

void ZWEditor::setCursorPosition(int line, int column)
{
    // The two moves around the line leave some context above and below it in view.
    TextView *view = d->textEditor->view();
    view->setUpdatesEnabled(false);
    view->setCursorPosition(line + 10, column, false);
    view->setCursorPosition(line - 10, column, false);
    view->setCursorPosition(line, column, false);
    view->setUpdatesEnabled(true);
}

void ZWEditor::setMarker(int line, const QPixmap *pixmap)
{
    d->textEditor->setLineIndicator(line, pixmap);
}

void ZWEditor::clearMarker(int line)
{
    d->textEditor->clearLineIndicator(line);
}

const QPixmap *ZWEditor::marker(int line) const
{
    if (line < 0 || line > d->document->lastLine())
        return nullptr;
    return d->document->line(line)->indicator();
}

void ZWEditor::markLine(int line)
{
    if (line < 0 || line > d->document->lastLine())
        return;
    clearMarkedLine();
    d->markedLine = line;
    d->document->line(line)->setBackgroundColor(markedLineColor);
    d->textEditor->view()->update();
}

void ZWEditor::clearMarkedLine()
{
    if (d->markedLine >= 0 && d->markedLine <= d->document->lastLine())
        d->document->line(d->markedLine)->setBackgroundColor(QColor());
    d->textEditor->view()->update();
    d->markedLine = -1;
}

void ZWEditor::Private::followMarkedLine(int first, int oldEnd, int newEnd)
{
    if (markedLine < first)
        return;
    if (markedLine >= oldEnd) {
        markedLine += newEnd - oldEnd;
        return;
    }
    // The mark lives on its line, which the document moves as it moves a breakpoint's
    // marker: among the new lines, or gone with the old ones.
    markedLine = -1;
    for (int line = first; line < newEnd && markedLine < 0; ++line) {
        if (document->line(line)->backgroundColor() == markedLineColor)
            markedLine = line;
    }
}

bool ZWEditor::replaceTabs() const
{
    return !sharedManager->keepTabs;
}

void ZWEditor::completeWordNext()
{
    d->textEditor->completeWordNext();
}

void ZWEditor::completeWordPrev()
{
    d->textEditor->completeWordPrev();
}

void ZWEditor::changedStatus(int code)
{
    if (code == 1)
        emit modificationStatusChanged(isModified());
}

void ZWEditor::updateFileInfo()
{
    // Asked once the question showing (a save's about this very file) is answered.
    if (!hasFocus() || Utils::boxShown())
        return;
    const QDateTime time = d->diskVersion().modified();
    if (!later(time, d->textEditor->fileVersion().modified()) || !later(time, d->declinedModified))
        return;

    // No second question starts while this one runs its own event loop.
    d->fileCheckTimer->stop();
    const QString path = fileName();
    QPointer<ZWEditor> guard(this);
    const int answer = Utils::warning(
        tr("Warning"), tr("The file\n%1\nwas changed outside of the editor! Would you like to reloadit?").arg(path),
        QStringLiteral("No"), QStringLiteral("Reload"), QString(), 0, -1);
    if (!guard)
        return;
    // Whatever the answer, this version of the file has been asked about; a reload
    // that fails does not ask again until the file changes again.
    d->declinedModified = time;
    if (answer == 1) {
        const int line = cursorLine();
        const int column = cursorColumn();
        const bool loaded = load(path);
        // A long file is read while the window's loop turns: the editor may be gone.
        if (!guard)
            return;
        if (loaded)
            d->textEditor->moveCursor(line, column);
    }
    d->fileCheckTimer->start(fileCheckInterval);
}

void ZWEditor::watch(const QString &path)
{
    d->watchedFile = path;
    d->declinedModified = QDateTime();
}

// Text the editor cannot show as it is stored, or Python refuses: the user hears of it
// before editing.
void ZWEditor::warnAboutFormat(const QString &path, const zwwidgets::TextFileFormat &format)
{
    QString text;
    const QString complaint = format.byteOrderMark && !format.binary && !format.isUtf16()
        ? CodingLine::of(d->document, true).coding.complaint()
        : QString();
    if (format.binary) {
        text = tr("The file\n%1\nlooks like a binary file: it holds NUL bytes.\n"
                  "Editing and saving it may damage it.");
    } else if (format.isUtf16() && format.byteOrderMark) {
        text = tr("The file\n%1\nis encoded in UTF-16.\nIt is saved in UTF-16 again.");
    } else if (format.isUtf16()) {
        text = tr("The file\n%1\nlooks like UTF-16 without a byte order mark and is read as such.\n"
                  "It is saved the same way again.");
    } else if (!complaint.isEmpty()) {
        text = tr("The file\n%1\nstarts with a UTF-8 byte order mark and declares another coding, which Python "
                  "refuses:\n") + complaint;
    } else {
        return;
    }
    Utils::warning(tr("Warning"), text.arg(path), QMessageBox::Ok, 0);
}

// The bytes written are the text Python reads: in the coding the coding line declares
// now (an edit or an undo may have changed it since the text was read), when that
// coding holds the text. Otherwise, and for a text read as Latin-1 that gained
// characters Latin-1 cannot hold, the text changes to UTF-8 (and its coding line with
// it) only when the user agrees; a text whose bytes were not in the coding their line
// declared changes to it only so too. Nothing is written after "No".
bool ZWEditor::confirmEncoding(const QString &path)
{
    TextEditor *editor = d->textEditor;
    const zwwidgets::TextFileFormat &format = editor->fileFormat();
    const CodingDeclaration line = format.binary || format.isUtf16()
        ? CodingDeclaration()
        : CodingLine::of(d->document, format.byteOrderMark);
    const PythonCoding &declared = line.coding;
    QString question;
    if (line.line < 0) {
        if (editor->codecHoldsText())
            return true;
        question = tr("The file\n%1\nwas read as Latin-1, which cannot hold every character of the text now.\n"
                      "Would you like to save it as UTF-8?");
    } else if (zwwidgets::codingHoldsText(d->document, declared)) {
        // Bytes that were not in the coding were read otherwise: written in it, they change.
        if (format.outsideDeclared
            && Utils::warning(tr("Warning"),
                              tr("The file\n%1\nwas read as %3, but its coding line declares %2.\n"
                                 "Would you like to save it as %2?")
                                  .arg(path, declared.name(), format.name()),
                              QMessageBox::Yes, QMessageBox::No | QMessageBox::Default | QMessageBox::Escape)
                != QMessageBox::Yes)
            return false;
        editor->setPythonCoding(declared);
        return true;
    } else if (declared.kind() == PythonCoding::Unknown) {
        question = tr("The coding line of the file\n%1\ndeclares %2, in which Python does not read it.\n"
                      "Would you like to save it as UTF-8?");
    } else if (declared.kind() == PythonCoding::SingleByte || declared.kind() == PythonCoding::Converted) {
        question = tr("The coding line of the file\n%1\ndeclares %2, which cannot hold every character of the "
                      "text now.\nWould you like to save it as UTF-8?");
    } else if (declared.kind() == PythonCoding::AsciiOnly) {
        question = tr("The coding line of the file\n%1\ndeclares %2, in which the editor writes only ASCII text.\n"
                      "Would you like to save it as UTF-8?");
    } else {
        question = tr("The coding line of the file\n%1\ndeclares %2, which the editor cannot write.\n"
                      "Would you like to save it as UTF-8?");
    }
    const int answer = Utils::warning(tr("Warning"), question.arg(path, declared.name()), QMessageBox::Yes,
                                      QMessageBox::No | QMessageBox::Default | QMessageBox::Escape);
    if (answer != QMessageBox::Yes)
        return false;
    editor->setTextCodec(QStringConverter::Utf8);
    declareUtf8(editor);
    return true;
}

FileVersion ZWEditor::Private::diskVersion() const
{
    return watchedFile.isEmpty() ? FileVersion() : FileVersion::ofPath(PathGate::nameOf(watchedFile));
}

} // namespace ravo
