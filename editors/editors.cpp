#include "editors/editors.h"
#include "editors/editors_p.h"

#include "editors/editor.h"
#include "editors/keptcopyquestion.h"
#include "editors/zweditorfactory.h"
#include "base/action.h"
#include "base/editoropener.h"
#include "base/fileaccess.h"
#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/memoryrelease.h"
#include "base/pathgate.h"
#include "base/recentfiles.h"
#include "base/shellinterface.h"
#include "base/shownname.h"
#include "base/utils.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

namespace ravo {

namespace {
Editors *instance = nullptr;

Editors::FactoryMaker &factoryMaker()
{
    static Editors::FactoryMaker make;
    return make;
}

Editors::WriteCheck &writeCheck()
{
    static Editors::WriteCheck check;
    return check;
}

// Set while changeEditorsOrder() announces a swap, so that the listeners' reaction
// does not swap again.
bool reordering = false;

// A slice of the files chosen in File > Open ends after this many files or this long.
constexpr int sliceFiles = 16;
constexpr qint64 sliceMs = 40;

const QString openFilter = QStringLiteral(
    "Python files (*.py);;Project files (*.pro);;UI files (*.ui);;Text files (*.txt);;Any files (*)");
const QString saveFilter = QStringLiteral("Python files (*.py);;Files of project (*.pro);;User-Interface files "
                                          "(*.ui);;Text files (*.txt);;All files (*.*)");

// The Save As dialog's filter decides the ending by its first letter; a name chosen
// under the filter of another kind keeps its own ending and gets the filter's after it.
QString withFilterExtension(const QString &name, const QString &filter)
{
    static const QHash<QChar, QString> endings = {
        {QLatin1Char('P'), QStringLiteral(".py")},
        {QLatin1Char('F'), QStringLiteral(".pro")},
        {QLatin1Char('U'), QStringLiteral(".ui")},
        {QLatin1Char('T'), QStringLiteral(".txt")},
    };
    const QString ending = filter.isEmpty() ? QString() : endings.value(filter.at(0));
    if (name.isEmpty() || ending.isEmpty() || name.endsWith(ending))
        return name;
    return name + ending;
}

// Calls `then` from the event loop once `widget` has shown, as a zero timer after
// show() would.
class AfterShow : public QObject
{
public:
    AfterShow(QWidget *widget, std::function<void()> then)
        : QObject(widget)
        , m_then(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            parent()->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(m_then));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

QMdiSubWindow *subWindowOf(Editor *editor)
{
    return qobject_cast<QMdiSubWindow *>(editor->parentWidget());
}

bool yes(int answer)
{
    return answer == QMessageBox::Yes;
}

// The road from the file types and the message pane to the editors.
void openInEditor(const QString &path, int line)
{
    Editors *editors = Editors::self();
    if (!editors)
        return;
    editors->open(path);
    if (line < 0)
        return;
    if (Editor *editor = editors->currentEditor())
        editor->setCursorPosition(line, 0);
}
} // namespace

Editors::Editors()
    : d(new Private)
{
    setObjectName(QStringLiteral("ravo::Editors"));
    instance = this;
    EditorOpener::set(openInEditor);

    ShellInterface *shell = ShellInterface::self();
    d->workspace = shell->workspace();
    // The manager goes with its main window, before the window's children: none of the
    // editors, commands and menus it refers to outlives it.
    connect(shell->widget(), &QObject::destroyed, this, [this] { delete this; });

    d->nextSlice.setSingleShot(true);
    d->nextSlice.setInterval(0);
    connect(&d->nextSlice, &QTimer::timeout, this, &Editors::openChosen);

    registerFactory(new ZWEditorFactory);
    if (factoryMaker())
        registerFactory(factoryMaker()());

    createCommands();
    newEditor();
}

Editors::~Editors()
{
    if (instance == this)
        instance = nullptr;
    delete d;
}

Editors *Editors::self()
{
    return instance;
}

Editor *Editors::currentEditor() const
{
    return d->current;
}

Editor *Editors::loadedEditor() const
{
    return d->loaded ? d->loaded : d->current;
}

QList<Editor *> Editors::editors() const
{
    return d->editorList;
}

// A file is one file by whatever path it is reached: two editors on it would each write
// over the other's text.
Editor *Editors::editorFor(const QString &given) const
{
    const QString path = QFileInfo(given).absoluteFilePath();
    const QString real = PathGate::canonical(path);
    for (Editor *editor : std::as_const(d->editorList)) {
        if (editor->fileName() == path || (!real.isEmpty() && d->realPaths.value(editor) == real))
            return editor;
    }
    return nullptr;
}

bool Editors::replaceTabs() const
{
    return d->current && d->current->replaceTabs();
}

int Editors::tabWidth() const
{
    return d->current ? d->current->tabWidth() : 8;
}

void Editors::registerFactory(EditorFactory *factory)
{
    d->factories.emplace_back(factory);
    d->currentFactory = factory;
}

void Editors::setWriteCheck(WriteCheck check)
{
    writeCheck() = std::move(check);
}

void Editors::setFactoryMaker(FactoryMaker make)
{
    factoryMaker() = std::move(make);
}

void Editors::setCurrentEditor(Editor *editor)
{
    if (!editor || editor == d->current || !d->editorList.contains(editor))
        return;
    d->current = editor;
    emit currentChanged(editor);
    emit editorChanged();

    QMdiSubWindow *window = subWindowOf(editor);
    if (window && d->workspace->currentSubWindow() != window) {
        if (window->isMinimized())
            window->showNormal();
        d->workspace->setActiveSubWindow(window);
    }
    // Whichever way an editor became current, the user types into it at once.
    editor->setFocus();
}

void Editors::newEditor()
{
    if (!d->currentFactory) {
        qDebug("no editors selected");
        return;
    }
    Editor *editor = d->currentFactory->create(d->workspace);
    QMdiSubWindow *window = d->workspace->addSubWindow(editor);
    // The sub-window's own Close (Ctrl+W, Ctrl+F4) would make the IDE's Close command
    // ambiguous, so that the key did nothing; the command closes the current editor.
    for (QAction *action : window->systemMenu()->actions())
        action->setShortcuts({});
    window->resize(700, 600);
    if (!d->current)
        window->showMaximized();
    else
        window->show();
    if (d->editorList.isEmpty())
        QTimer::singleShot(0, window, [this, window] { maximizeFirst(window); });
    d->editorList.append(editor);

    connect(editor, &Editor::filenameChanged, this, [this, editor](const QString &path) {
        d->realPaths.insert(editor, PathGate::canonical(path));
        updateTabName(editor);
    });
    connect(editor, &Editor::closing, this, &Editors::closeEditor);
    connect(editor, &Editor::aboutToReload, this, [this, editor] { emit aboutToReload(editor); });
    connect(editor, &Editor::fileLoaded, this, [this, editor] {
        const QScopedValueRollback<Editor *> telling(d->loaded, editor);
        emit fileLoaded();
    });
    connect(editor, &Editor::markerMarginClicked, this, [this, editor] {
        setCurrentEditor(editor);
        emit markerMarginClicked();
    });
    connect(editor, &Editor::modificationStatusChanged, this, &Editors::modifiedEditor);

    // The listeners of listChanged() already see the new editor as the current one.
    d->current = editor;
    updateTabName(editor);
    d->current = nullptr;
    setCurrentEditor(editor);
}

void Editors::maximizeFirst(QMdiSubWindow *window)
{
    // Maximised while the main window is hidden (a box at start turns the loop before
    // it shows), the window would keep the main window's caption naming the editor as
    // it was called then, whatever file it opened after.
    if (!window->isVisible()) {
        new AfterShow(window, [this, window] { maximizeFirst(window); });
        return;
    }
    {
        QScopedValueRollback<bool> guard(d->maximizing, true);
        window->showMaximized();
    }
    // Files opened meanwhile (those of the command line) keep the last one current.
    if (QMdiSubWindow *current = d->current ? subWindowOf(d->current) : nullptr) {
        d->workspace->setActiveSubWindow(current);
        d->current->setFocus();
    }
}

void Editors::open()
{
    if (d->lastDir.isEmpty())
        d->lastDir = QStringLiteral(".");
    const QStringList paths = Utils::getOpenFileNames(openFilter, d->lastDir, QStringLiteral("Choose files"));
    if (paths.isEmpty())
        return;
    d->lastDir = QFileInfo(paths.last()).path();
    d->chosen += paths;
    openChosen();
}

void Editors::openChosen()
{
    QElapsedTimer slice;
    slice.start();
    for (int n = 0; !d->chosen.isEmpty() && n < sliceFiles && (n == 0 || slice.elapsed() < sliceMs); ++n)
        FileTypeManager::open(d->chosen.takeFirst());
    if (!d->chosen.isEmpty())
        d->nextSlice.start();
}

void Editors::dropChosen()
{
    d->chosen.clear();
    d->nextSlice.stop();
}

void Editors::open(const QString &given)
{
    // A path holding the bytes of a name that is no UTF-8 (a debugged program's place),
    // or leading to one, would be encoded as the name of another file.
    if (!PathGate::checked(given))
        return;
    // One spelling per file: the editors, the recent files and the messages all get the
    // absolute path, whatever the working folder is when it is used again.
    const QString path = QFileInfo(given).absoluteFilePath();
    if (Editor *open = editorFor(path)) {
        setCurrentEditor(open);
        open->setFocus();
        return;
    }
    Editor *previous = d->current;
    const bool fresh = !previous || !previous->fileName().isEmpty() || !previous->text().isEmpty();
    if (fresh)
        newEditor();
    QPointer<Editor> editor = d->current;
    if (!editor)
        return;
    const QPointer<Editor> before = previous;
    // A file that cannot be read leaves the editors as they were (the editor told the
    // user): an editor made for it goes again.
    const bool loaded = editor->load(path);
    // The window's loop ran while the file was read: the editors may be closed by now.
    const bool kept = editor && d->editorList.contains(editor);
    if (kept && !loaded && fresh) {
        close(editor);
        if (before)
            setCurrentEditor(before);
    } else if (kept) {
        // The empty editor that took the file was current already.
        editor->setFocus();
    }

    // Loaded or not, the path goes to the front of the recent files.
    RecentFiles::self()->addRecent(path);
}

void Editors::save()
{
    if (d->current)
        saveEditor(d->current, true);
}

bool Editors::saveText(Editor *editor)
{
    return editor && d->editorList.contains(editor) && saveEditor(editor, true);
}

void Editors::saveAs()
{
    if (d->current)
        saveEditorAs(d->current);
}

void Editors::saveAs(const QString &path)
{
    if (d->current)
        writeAs(d->current, QFileInfo(path.startsWith(QLatin1String("file:")) ? path.mid(5) : path).absoluteFilePath());
}

void Editors::saveAll()
{
    const QList<Editor *> editors = d->editorList;
    for (Editor *editor : editors) {
        if (!editor->isModified())
            continue;
        if (editor->fileName().isEmpty()) {
            setCurrentEditor(editor);
            saveEditorAs(editor);
        } else {
            writeToName(editor);
        }
    }
}

bool Editors::saveModifiedFiles()
{
    const QList<Editor *> editors = d->editorList;
    bool all = true;
    for (Editor *editor : editors) {
        if (editor->isModified() && !editor->fileName().isEmpty() && !writeToName(editor))
            all = false;
    }
    return all;
}

void Editors::close()
{
    close(d->current);
}

bool Editors::closeAll()
{
    if (!askToSaveAll())
        return false;
    closeAllUnasked();
    return true;
}

bool Editors::askToSaveAll()
{
    dropChosen();
    const QList<Editor *> editors = d->editorList;
    for (Editor *editor : editors) {
        if (!editor->isModified())
            continue;
        setCurrentEditor(editor);
        const int answer = Utils::warning(
            tr("Warning"), tr("The file\n%1\nhas been modified.\nWould you like to save it?")
                                  .arg(editor->fileName().isEmpty() ? editor->label() : editor->fileName()),
            QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel);
        if (yes(answer) ? !saveEditor(editor, false) : answer != QMessageBox::No)
            return false;
    }
    return true;
}

void Editors::closeAllUnasked()
{
    dropChosen();
    const QList<Editor *> editors = d->editorList;
    d->current = nullptr;
    d->editorList.clear();
    for (Editor *editor : editors)
        deleteEditor(editor);
    emit listChanged();
}

bool Editors::close(Editor *editor)
{
    if (!editor || !d->editorList.contains(editor))
        return false;
    if (editor->isModified()) {
        const int answer =
            Utils::warning(tr("Warning"), tr("The current document has been modified.\nWould you like to save it?"),
                           QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel);
        // "Yes" closes only once the text is written: nothing is lost by a close.
        if (yes(answer) ? !saveEditor(editor, true) : answer != QMessageBox::No)
            return false;
    }

    // The workspace maximises the next window only when the maximised one is still
    // shown as it goes; ours is hidden first, so the next editor takes its state here.
    const QMdiSubWindow *closing = subWindowOf(editor);
    const bool maximized = closing && closing->isMaximized();
    d->editorList.removeOne(editor);
    if (d->current == editor)
        d->current = nullptr;
    deleteEditor(editor);
    if (!d->editorList.isEmpty())
        emit listChanged();
    else
        newEditor();
    setCurrentEditor(d->editorList.value(0));
    QMdiSubWindow *next = d->current ? subWindowOf(d->current) : nullptr;
    if (maximized && next && !next->isMaximized()) {
        QScopedValueRollback<bool> guard(d->maximizing, true);
        next->showMaximized();
    }
    return true;
}

void Editors::followMove(const QString &from, const QString &to, const MovedPath::CopiedVersions &copied)
{
    // An editor may name its file through links; the folder that held the entry is
    // still there to tell where that led.
    const QFileInfo moved(from);
    QString realFrom;
    if (const QString holder = PathGate::canonical(moved.path()); !holder.isEmpty())
        realFrom = QDir(holder).filePath(moved.fileName());
    // A file the move replaced may have had its own editor.
    Editor *replaced = editorFor(to);
    Editor *landed = nullptr;
    const QList<Editor *> editors = d->editorList;
    for (Editor *editor : editors) {
        QString path = MovedPath::after(editor->fileName(), from, to);
        if (path.isNull())
            path = MovedPath::after(d->realPaths.value(editor), realFrom, to);
        if (path.isNull() || editor == replaced)
            continue;
        const auto copy = copied.constFind(path);
        editor->fileMoved(path, copy == copied.cend() ? nullptr : &copy.value());
        if (path == to)
            landed = editor;
    }
    // One editor per file.
    if (replaced && landed)
        closeInFavourOf(replaced, landed);
    if (RecentFiles *recent = RecentFiles::self())
        recent->followMove(from, to);
    emit fileMoved(from, to);
}

void Editors::undo()
{
    if (d->current)
        d->current->undo();
}

void Editors::redo()
{
    if (d->current)
        d->current->redo();
}

void Editors::cut()
{
    if (d->current)
        d->current->cut();
}

void Editors::copy()
{
    if (d->current)
        d->current->copy();
}

void Editors::paste()
{
    if (d->current)
        d->current->paste();
}

void Editors::selectAll()
{
    if (d->current)
        d->current->selectAll();
}

void Editors::indent()
{
    if (d->current)
        d->current->indent();
}

void Editors::unindent()
{
    if (d->current)
        d->current->unindent();
}

void Editors::completeWordNext()
{
    if (d->current)
        d->current->completeWordNext();
}

void Editors::completeWordPrev()
{
    if (d->current)
        d->current->completeWordPrev();
}

void Editors::configure()
{
    if (d->current)
        d->current->configure();
}

void Editors::find(const QString &text, bool caseSensitive, bool wholeWords, bool fromCursor, bool inSelection,
                   bool wrap)
{
    if (d->current)
        d->current->find(text, caseSensitive, wholeWords, fromCursor, inSelection, wrap);
}

void Editors::findRegexp(const QString &pattern, bool caseSensitive, bool wildcard, bool fromCursor,
                         bool inSelection)
{
    if (d->current)
        d->current->findRegexp(pattern, caseSensitive, wildcard, fromCursor, inSelection);
}

void Editors::replaceFound(const QString &text)
{
    if (d->current)
        d->current->replaceFound(text);
}

void Editors::setWrap(bool on)
{
    if (d->current)
        d->current->setWrap(on);
}

bool Editors::getWrap()
{
    return d->current && d->current->getWrap();
}

bool Editors::hasFound()
{
    return d->current && d->current->hasFound();
}

void Editors::nextEditor()
{
    const int at = int(d->editorList.indexOf(d->current));
    if (at >= 0)
        setCurrentEditor(d->editorList.at((at + 1) % d->editorList.size()));
}

void Editors::prevEditor()
{
    const int at = int(d->editorList.indexOf(d->current));
    if (at >= 0)
        setCurrentEditor(d->editorList.at((at + d->editorList.size() - 1) % d->editorList.size()));
}

void Editors::changeEditorsOrder(Editor *first, Editor *second)
{
    if (reordering)
        return;
    const qsizetype from = d->editorList.indexOf(first);
    const qsizetype to = d->editorList.indexOf(second);
    if (from < 0 || to < 0)
        return;
    d->editorList.swapItemsAt(from, to);
    QScopedValueRollback<bool> guard(reordering, true);
    emit listChanged();
}

void Editors::toEditor()
{
}

void Editors::updateEditorsPopup()
{
    if (!d->editorsPopup)
        return;
    d->editorsPopup->clear();
    for (int i = 0; i < d->editorList.size(); ++i) {
        const QString path = d->editorList.at(i)->fileName();
        QAction *item = d->editorsPopup->addAction(path.isEmpty() ? QStringLiteral("Untitled") : ShownName::inMenu(path));
        item->setData(i);
    }
}

void Editors::editorsPopupActivated(int id)
{
    setCurrentEditor(d->editorList.value(id));
}

// A caption is the editor's own: naming one editor renames no other, and going over
// them all made opening many files at once cost the square of their number.
void Editors::updateTabName(Editor *editor)
{
    emit listChanged();
    const QString label = editor->label();
    editor->setWindowTitle(ShownName::inCaption(label));
    editor->setWindowIcon(QIcon(FileTypeManager::self()->typeForFile(label)->pixmap()));
}

void Editors::closeEditor()
{
    QObject *editor = sender();
    if (editor && editor->inherits("ravo::Editor"))
        close(static_cast<Editor *>(editor));
}

void Editors::showEditorsPopupMenu()
{
    Action *toEditor = Action::find(QStringLiteral("Editors/toEditor"));
    if (toEditor && !toEditor->toolButtons.isEmpty())
        toEditor->toolButtons.first()->showMenu();
}

void Editors::workspaceWidgetRaised(QWidget *widget)
{
    if (d->deleting || d->maximizing)
        return;
    if (!widget) {
        QMdiSubWindow *window = d->workspace->currentSubWindow();
        widget = window ? window->widget() : nullptr;
    }
    for (Editor *editor : std::as_const(d->editorList)) {
        if (editor == widget) {
            setCurrentEditor(editor);
            return;
        }
    }
}

void Editors::modifiedEditor(bool modified)
{
    if (auto *editor = qobject_cast<Editor *>(sender()))
        emit editorModified(editor, modified);
}

void Editors::wrap()
{
    if (d->current)
        d->current->setWrap(!d->current->getWrap());
}

bool Editors::saveEditor(Editor *editor, bool announce)
{
    if (editor->fileName().isEmpty())
        return saveEditorAs(editor);
    if (!writeToName(editor))
        return false;
    if (announce)
        emit fileSaved();
    return true;
}

bool Editors::saveEditorAs(Editor *editor)
{
    if (d->lastDir.isEmpty())
        d->lastDir = QStringLiteral(".");
    const QString folder = editor->fileName().isEmpty() ? d->lastDir : QFileInfo(editor->fileName()).path();
    QString filter;
    const QString name =
        withFilterExtension(Utils::getSaveFileName(folder, saveFilter, QStringLiteral("Save As"), &filter), filter);
    if (name.isEmpty() || !mayWriteAs(name, true))
        return false;
    const bool written = writeTextAs(editor, name);
    d->lastDir = QFileInfo(name).path();
    return written;
}

bool Editors::writeAllowed(const QString &path)
{
    const QString refusal = writeCheck() ? writeCheck()(path) : QString();
    if (!refusal.isEmpty())
        Utils::warning(tr("Warning"), refusal, QMessageBox::Ok, 0);
    return refusal.isEmpty();
}

bool Editors::mayWriteAs(const QString &path, bool askToReplace)
{
    if (!writeAllowed(path))
        return false;
    return !askToReplace || !QFileInfo::exists(path)
           || yes(Utils::warning(tr("Warning"),
                                 tr("The file\n%1\nalready exists! Would you like to replace it?").arg(path),
                                 QMessageBox::Yes, QMessageBox::No | QMessageBox::Default | QMessageBox::Escape));
}

bool Editors::writeAs(Editor *editor, const QString &path)
{
    return mayWriteAs(path, false) && writeTextAs(editor, path);
}

bool Editors::closeInFavourOf(Editor *other, Editor *editor)
{
    // Its question speaks of the current document: it is made current to ask it.
    setCurrentEditor(other);
    const bool closed = close(other);
    setCurrentEditor(editor);
    return closed;
}

bool Editors::writeTextAs(Editor *editor, const QString &path)
{
    // One editor per file.
    if (Editor *other = editorFor(path); other && other != editor && !closeInFavourOf(other, editor))
        return false;
    if (!editor->saveAs(path)) {
        reportFailedWrite(editor, path);
        return false;
    }
    emit textWritten(editor);
    emit fileSaved();
    return true;
}

bool Editors::writeToName(Editor *editor)
{
    const QString path = editor->fileName();
    if (editor->isModified() && !writeAllowed(path))
        return false;
    // Someone else's changes on disk are overwritten only when the user says so.
    if (editor->isModified() && editor->fileChangedOnDisk()) {
        if (!overwriteAgreed(path))
            return false;
        editor->allowOverwrite();
    }
    // A file made read-only is protected on purpose: written over only when the user
    // says so, and it stays read-only. Where that cannot be done, the user hears so first.
    if (FileAccess::isWriteProtected(path)) {
        if (const int refusal = FileAccess::writeOverRefusal(path)) {
            Utils::warning(tr("Warning"),
                           tr("The file\n%1\nis read-only and cannot be written over.\n%2").arg(path, qt_error_string(refusal)),
                           QMessageBox::Ok, 0);
            return false;
        }
        if (!yes(Utils::warning(
                tr("Warning"),
                tr("The file\n%1\nis read-only! Would you like to write over it all the same? It stays read-only.")
                    .arg(path),
                QMessageBox::Yes, QMessageBox::No | QMessageBox::Default | QMessageBox::Escape)))
            return false;
    }
    KeptCopyQuestion keptCopies(path);
    if (editor->isModified() && !keptCopies.askToSave())
        return false;
    // The save looks at the file again just before it replaces it: a change another
    // program made meanwhile stays, and is asked about as one made before.
    bool saved = editor->save();
    while (!saved && editor->saveFoundChange()) {
        // What the save found, and where the old contents went if it had begun to write.
        if (!overwriteAgreed(path, editor->saveError()))
            return false;
        editor->allowOverwrite();
        saved = editor->save();
    }
    if (saved) {
        keptCopies.saved();
        emit textWritten(editor);
        return true;
    }
    reportFailedWrite(editor, path);
    return false;
}

bool Editors::overwriteAgreed(const QString &path, const QString &detail)
{
    const QString text = detail.isEmpty()
        ? tr("The file\n%1\nwas changed outside of the editor! Would you like to overwrite it?").arg(path)
        : tr("The file\n%1\nwas changed outside of the editor!\n%2\nWould you like to overwrite it?").arg(path, detail);
    return yes(Utils::warning(tr("Warning"), text, QMessageBox::Yes,
                              QMessageBox::No | QMessageBox::Default | QMessageBox::Escape));
}

void Editors::reportFailedWrite(const Editor *editor, const QString &path)
{
    // A "No" to the encoding question was the user's own answer: no second box.
    if (editor->saveDeclined())
        return;
    QString text = tr("The file\n%1\ncould not be saved.").arg(path);
    if (!editor->saveError().isEmpty())
        text += QLatin1Char('\n') + editor->saveError();
    Utils::warning(tr("Error"), text, QMessageBox::Ok, 0);
}

void Editors::deleteEditor(Editor *editor)
{
    // The current editor is never one that is going; the window goes once control is
    // back in the event loop, since its own close event may be what brought us here.
    QScopedValueRollback<bool> guard(d->deleting, true);
    disconnect(editor, nullptr, this, nullptr);
    d->realPaths.remove(editor);
    connect(editor, &QObject::destroyed, MemoryRelease::self(), &MemoryRelease::releaseSoon);
    if (QMdiSubWindow *window = subWindowOf(editor)) {
        window->hide();
        window->deleteLater();
    } else {
        editor->deleteLater();
    }
}

} // namespace ravo
