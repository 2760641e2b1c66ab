/*
 * Keeps the dock's outline of classes and functions. On the current-file page, editor signals and
 * a 5-second poll all restart a zero-interval timer, which sends one snapshot of the current
 * editor's lines to a worker; the worker's outline replaces the view only when it differs or the
 * view is behind. On the all-files page, an OutlineScan parses the project's .py files, and the
 * view takes the result when a pass ends. The panel also makes the dock's commands and context
 * menus, restores and saves the sort modes and splitter sizes, and moves the cursor between
 * definitions with the last outline.
 */
#include "pymodel/classespanel.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/commandtable.h"
#include "base/dockpages.h"
#include "base/recentfiles.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "project/project.h"
#include "pymodel/classesview.h"
#include "pymodel/node.h"
#include "pymodel/outlinescan.h"
#include "pymodel/outlineworker.h"
#include "pymodel/pythonparser.h"

#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace ravo {

namespace {

// Indices of widgetStack's two pages, which the code compares currentIndex against.
enum Page { CurrentFile = 0, AllFiles = 1 };

// Sort modes are stored as numbers. The current-file view uses 0 for line order and 1 for name;
// the all-files view uses 2 for line order and 1 for name, as readSettings and the sort slots set
// them.
const char sortModeKey[] = "/classes/sortMode";
const char sortModeAllKey[] = "/classes/sortModeClassesAll";
const char splitterKey[] = "/geometry/classesSplitter";

// Checks a made action by its name; a name that has no action is passed over without effect.
void check(const char *key)
{
    if (Action *action = Action::find(QString::fromLatin1(key)))
        action->setChecked(true);
}

// The node after `node` in pre-order: its first child, else the next sibling of the
// nearest node on the way up that has one.
const Node *preOrderNext(const Node *node)
{
    if (node->firstChild)
        return node->firstChild;
    // Climbing stops at a null parent. Example: for the tree A{B{C}} followed by D, the node after
    // C is D, because neither C nor B has a next sibling but A does.
    for (; node; node = node->parent) {
        if (node->next)
            return node->next;
    }
    return nullptr;
}

// The last definition starting at or before `offset`, or the first after it.
const Node *definitionAround(const Node *tree, int offset, bool after)
{
    const Node *before = nullptr;
    for (const Node *node = tree; node; node = preOrderNext(node)) {
        // The first node starting past offset decides. Example: with starts 0, 40 and 90 and an
        // offset of 50, going forward returns the node at 90 and going back returns the one at 40.
        if (node->start > offset)
            return after ? node : before;
        before = node;
    }
    // Every node starts at or before offset, so there is nothing going forward, and going back
    // takes the last node walked.
    return after ? nullptr : before;
}

// The editor's lines as they stand: its whole text of a long file would be a copy.
Parser::LineSource linesOf(const Editor *editor)
{
    // The lambda holds only the editor pointer and reads the lines anew at each call, so it must
    // not be used after the editor is gone.
    return [editor](const Parser::LineReader &read) { editor->readLines(read); };
}

} // namespace

class ClassesPanel::Private
{
public:
    // The outline shown last on the current-file page, held so that it stays valid
    // for Alt+Up/Down and for telling whether a new outline differs.
    PythonParser::Outline lastTree;
    // lastTree came while the current-file view was hidden: it is merged once it shows,
    // as a merge costs a pass over the whole outline.
    bool viewBehind = false;
    // Fires every 5 seconds into reparse, so edits that send no editor signal still get parsed.
    QTimer *timer = nullptr;
    // The files of the all-files page, read and parsed away from the window.
    OutlineScan *scan = nullptr;
    // The current editor's text, parsed away from the window.
    OutlineWorker *outline = nullptr;
    // Editor events come in bursts (opening a file sends three): one snapshot for all.
    QTimer *burst = nullptr;
    // What was parsed last: a text unchanged since is not taken again.
    QPointer<Editor> parsedEditor;
    QString parsedName;
    // Compared with Editor::textRevision: together with the editor and the file name, it tells a
    // changed text from the one already sent.
    quint64 parsedRevision = 0;
};

ClassesPanel::ClassesPanel(QWidget *parent, const char *name)
    : ClassesPanelBase(parent, name)
    , d(new Private)
{
    // The panel registers itself before making its commands, so code reached from here finds it
    // through self().
    Singleton<ClassesPanel>::set(this);
    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_contentsClassQWidget"))));

    if (Editors *editors = Editors::self()) {
        connect(editors, &Editors::fileSaved, this, &ClassesPanel::reparse);
        connect(editors, &Editors::fileLoaded, this, &ClassesPanel::reparse);
        connect(editors, &Editors::listChanged, this, &ClassesPanel::reparse);
        connect(editors, &Editors::currentChanged, this, &ClassesPanel::reparse);
    }
    connect(classesView, &ClassesView::gotoTextPos, this, &ClassesPanel::gotoTextPos);
    connect(classesViewAll, &ClassesView::gotoTextPos, this, &ClassesPanel::gotoTextPos);

    d->scan = new OutlineScan(this);
    connect(d->scan, &OutlineScan::progress, progressBar, &QProgressBar::setValue);
    connect(d->scan, &OutlineScan::finished, this, &ClassesPanel::allClassesScanned);

    // Single-shot with interval 0: each start() before the timeout restarts the timer, so signals
    // handled before control returns to the event loop end in one parseCurrent.
    d->burst = new QTimer(this);
    d->burst->setSingleShot(true);
    d->burst->setInterval(0);
    connect(d->burst, &QTimer::timeout, this, &ClassesPanel::parseCurrent);
    d->outline = new OutlineWorker(this);
    connect(d->outline, &OutlineWorker::parsed, this, &ClassesPanel::outlineParsed);

    d->timer = new QTimer(this);
    connect(d->timer, &QTimer::timeout, this, &ClassesPanel::reparse);
    d->timer->start(5000);

    connect(checkBoxShowAll, &QCheckBox::toggled, this, &ClassesPanel::checkShowAllClasses);

    // The commands come first, because readSettings checks sort actions by name and Action::find
    // finds only actions already made.
    createCommands();
    readSettings();
}

ClassesPanel::~ClassesPanel()
{
    // Saved before the singleton is released; the next panel reads these values back in
    // readSettings.
    Settings::writeSizes(QString::fromLatin1(splitterKey), splitter->sizes());
    Settings::writeEntry(QString::fromLatin1(sortModeKey), classesView->sortingMode());
    Settings::writeEntry(QString::fromLatin1(sortModeAllKey), classesViewAll->sortingMode());
    Singleton<ClassesPanel>::release(this);
    delete d;
}

ClassesPanel *ClassesPanel::self()
{
    return Singleton<ClassesPanel>::instance();
}

// Makes the dock toggle, the Alt+Up/Down commands and six sort commands. It then builds each
// context menu as named groups in the shell, in the section order below, and hands the class and
// function menus to both views.
void ClassesPanel::createCommands()
{
    Action *toggle =
        makeCommand({QT_TR_NOOP("Classes"), "leftDock/classes", {}, "22x22_Classes", SLOT(makeVisible()), {}}, this);
    toggle->setCheckable(true);
    toggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, toggle, this);
    // Turning the dock on rescans only when it opens on the all-files page; see
    // switchShowAllClasses.
    connect(toggle, &QAction::toggled, this, &ClassesPanel::switchShowAllClasses);

    makeCommands({separatorIn("menu/Edit/std"),
                  {QT_TR_NOOP("Prev function/class"), "Editors/prevFunction", Qt::ALT | Qt::Key_Up, nullptr,
                   SLOT(prevFunction()), {"menu/Edit/std"}},
                  {QT_TR_NOOP("Next function/class"), "Editors/nextFunction", Qt::ALT | Qt::Key_Down, nullptr,
                   SLOT(nextFunction()), {"menu/Edit/std"}}},
                 this);
    ShellInterface *shell = ShellInterface::self();

    // Stays disabled until the project emits loaded; closed disables it again.
    checkBoxShowAll->setEnabled(false);
    if (Project *project = Project::self()) {
        connect(project, &Project::loaded, this, &ClassesPanel::enableClassesAll);
        connect(project, &Project::closed, this, &ClassesPanel::disableClassesAll);
    }

    makeCommand({QT_TR_NOOP("Open"), "Classes/context/open", {}, nullptr, SLOT(openCurrent()), {}}, classesView);
    const QString openKey = QStringLiteral("Classes/context/open");
    const QList<Command> sorts = {
        {QT_TR_NOOP("Name"), "Classes/context/class/sortByName", {}, nullptr, SLOT(sortByName()), {}},
        {QT_TR_NOOP("Line number"), "Classes/context/class/sortByLineNumber", {}, nullptr, SLOT(sortByLineNumber()), {}},
        {QT_TR_NOOP("Name"), "Classes/context/function/sortByName", {}, nullptr, SLOT(sortByName()), {}},
        {QT_TR_NOOP("Line number"), "Classes/context/function/sortByLineNumber", {}, nullptr, SLOT(sortByLineNumber()),
         {}},
        {QT_TR_NOOP("Name"), "ClassesAll/context/function/sortByName", {}, nullptr, SLOT(sortByNameClassesAll()), {}},
        {QT_TR_NOOP("Line number"), "ClassesAll/context/function/sortByLineNumber", {}, nullptr,
         SLOT(sortByLineNumberClassesAll()), {}},
    };
    // Checkable, so a menu shows the chosen mode; within each exclusive Sorting group, checking
    // one entry unchecks its partner.
    for (Action *sort : makeCommands(sorts, this))
        sort->setCheckable(true);

    // Each context menu is its sections in this order; "plugin" is where the
    // integration part adds its own commands.
    const QString close = QStringLiteral("Project/close");
    const struct
    {
        const char *path;
        bool sorting;
        QStringList entries; // an empty entry is a separator
    } sections[] = {
        {"classes/context/class", false, {}},
        {"classes/context/class/open", false, {openKey}},
        {"classes/context/class/std", false, {QString()}},
        {"classes/context/class/Sorting", true,
         {QStringLiteral("Classes/context/class/sortByName"), QStringLiteral("Classes/context/class/sortByLineNumber")}},
        {"classes/context/class/plugin", false, {}},
        {"classes/context/class/close", false, {}},
        {"classes/context/function", false, {}},
        {"classes/context/function/open", false, {openKey}},
        {"classes/context/function/std", false, {QString()}},
        {"classes/context/function/Sorting", true,
         {QStringLiteral("Classes/context/function/sortByName"),
          QStringLiteral("Classes/context/function/sortByLineNumber")}},
        {"classes/context/function/plugin", false, {}},
        {"classes/context/function/close", false, {}},
        {"classesAll/context/class", false, {}},
        {"classesAll/context/class/open", false, {openKey}},
        {"classesAll/context/class/std", false, {}},
        {"classesAll/context/class/plugin", false, {}},
        {"classesAll/context/class/close", false, {QString(), close}},
        {"classesAll/context/function", false, {}},
        {"classesAll/context/function/open", false, {openKey}},
        {"classesAll/context/function/std", false, {QString()}},
        {"classesAll/context/function/Sorting", true,
         {QStringLiteral("ClassesAll/context/function/sortByName"),
          QStringLiteral("ClassesAll/context/function/sortByLineNumber")}},
        {"classesAll/context/function/plugin", false, {}},
        {"classesAll/context/function/close", false, {QString(), close}},
    };
    for (const auto &section : sections) {
        ActionGroup *group = shell->group(QString::fromLatin1(section.path));
        // Sorting sections become exclusive drop-downs, so Name and Line number act as a single
        // choice.
        if (section.sorting) {
            group->setExclusive(true);
            group->setUsesDropDown(true);
        }
        // An entry naming no made action is skipped, and nothing takes its place.
        for (const QString &entry : section.entries) {
            if (entry.isEmpty())
                group->addSeparator();
            else if (Action *action = Action::find(entry))
                group->add(action);
        }
    }

    ActionGroup *classMenu = shell->group(QStringLiteral("classes/context/class"));
    ActionGroup *functionMenu = shell->group(QStringLiteral("classes/context/function"));
    classesView->setContextGroup(QStringLiteral("Class"), classMenu);
    classesView->setContextGroup(QStringLiteral("Function"), functionMenu);
    // Private functions share the same function menu.
    classesView->setContextGroup(QStringLiteral("FunctionPrivate"), functionMenu);
    ActionGroup *classAllMenu = shell->group(QStringLiteral("classesAll/context/class"));
    ActionGroup *functionAllMenu = shell->group(QStringLiteral("classesAll/context/function"));
    classesViewAll->setContextGroup(QStringLiteral("Class"), classAllMenu);
    classesViewAll->setContextGroup(QStringLiteral("Function"), functionAllMenu);
    classesViewAll->setContextGroup(QStringLiteral("FunctionPrivate"), functionAllMenu);
}

// For each view, restores the stored sort mode, sorts, and checks the matching menu actions. A
// stored value outside the known cases sets the mode but checks nothing.
void ClassesPanel::readSettings()
{
    // The default of 0 orders the current-file view by line; the all-files view defaults to 2, its
    // own line-order mode.
    classesView->setSortingMode(Settings::readNumEntry(QString::fromLatin1(sortModeKey), 0));
    classesView->sortItems(0, Qt::AscendingOrder);
    switch (Settings::readNumEntry(QString::fromLatin1(sortModeKey), 0)) {
    case 1:
        check("Classes/context/class/sortByName");
        check("Classes/context/function/sortByName");
        break;
    case 0:
        check("Classes/context/class/sortByLineNumber");
        check("Classes/context/function/sortByLineNumber");
        break;
    default:
        break;
    }

    classesViewAll->setSortingMode(Settings::readNumEntry(QString::fromLatin1(sortModeAllKey), 2));
    classesViewAll->sortItems(0, Qt::AscendingOrder);
    switch (Settings::readNumEntry(QString::fromLatin1(sortModeAllKey), 2)) {
    case 1:
        check("ClassesAll/context/function/sortByName");
        break;
    case 2:
        check("ClassesAll/context/function/sortByLineNumber");
        break;
    default:
        break;
    }

    splitter->setSizes(Settings::readSizes(QString::fromLatin1(splitterKey), QStringLiteral("450,150")));
}

// Each trigger only restarts the burst timer; the parse itself runs in parseCurrent once control
// is back in the event loop.
void ClassesPanel::reparse()
{
    d->burst->start();
}

// Sends a snapshot of the current editor's lines to the worker when the editor, the name or the
// revision differs from the last one sent. On the all-files page it also starts a project scan.
void ClassesPanel::parseCurrent()
{
    Editors *editors = Editors::self();
    Editor *editor = editors ? editors->currentEditor() : nullptr;
    if (!editor)
        return;
    // Parsed on either page, so the cache and its listeners stay current.
    if (editor != d->parsedEditor || editor->fileName() != d->parsedName
        || editor->textRevision() != d->parsedRevision) {
        // Recorded when the snapshot is sent, not when its result arrives, so another burst over
        // the same text sends nothing while the first parse is still running.
        d->parsedEditor = editor;
        d->parsedName = editor->fileName();
        d->parsedRevision = editor->textRevision();
        d->outline->parse(editor->linesSnapshot(), editor->fileName());
    }
    if (widgetStack->currentIndex() == AllFiles)
        showAllClasses();
}

void ClassesPanel::outlineParsed(const QString &fileName, const PythonParser::Outline &tree)
{
    Editors *editors = Editors::self();
    Editor *editor = editors ? editors->currentEditor() : nullptr;
    // Results for a file that is no longer current, or that arrive while the all-files page shows,
    // are dropped. An outline equal to the shown one is dropped too, unless the view is still
    // behind.
    if (!editor || editor->fileName() != fileName || widgetStack->currentIndex() == AllFiles
        || (tree == d->lastTree && !d->viewBehind))
        return;
    d->lastTree = tree;
    // Set before showLastTree, which clears it only when the view is visible; a hidden view keeps
    // the flag until showEvent.
    d->viewBehind = true;
    showLastTree();
}

void ClassesPanel::showLastTree()
{
    if (!d->viewBehind || !classesView->isVisible())
        return;
    d->viewBehind = false;
    classesView->updateSubTree(nullptr, {d->lastTree.data()});
    classesView->viewport()->update();
}

void ClassesPanel::showEvent(QShowEvent *event)
{
    ClassesPanelBase::showEvent(event);
    // Merges an outline that arrived while the panel was hidden.
    showLastTree();
}

// Gathers each project file ending in .py and hands the list to the scan. Each call sets the
// all-files view to mode 1, by name, whatever mode was saved.
void ClassesPanel::showAllClasses()
{
    QStringList paths;
    if (Project *project = Project::self()) {
        const QStringList files = project->files(QString());
        for (const QString &file : files) {
            if (file.endsWith(QLatin1String(".py")))
                paths.append(file);
        }
    }
    classesViewAll->setSortingMode(1);
    // A pass still under way shows its outlines when it ends; the next one starts then.
    d->scan->start(paths);
}

void ClassesPanel::allClassesScanned(bool changed)
{
    // Only a pass whose outlines changed rebuilds the all-files view; the progress bar hides after
    // every pass.
    if (changed) {
        const QList<PythonParser::Outline> outlines = d->scan->outlines();
        QList<Node *> nodes;
        for (const PythonParser::Outline &outline : outlines)
            nodes.append(outline.data());
        classesViewAll->updateSubTree(nullptr, nodes, d->scan->files());
        classesViewAll->viewport()->update();
    }
    progressBar->hide();
}

// Opens fileName when it is given and records it as recent. It then puts the cursor at the start
// of the line holding offset, in whichever editor is current.
void ClassesPanel::gotoTextPos(int offset, QString fileName)
{
    Editors *editors = Editors::self();
    if (!editors)
        return;
    if (!fileName.isEmpty()) {
        editors->open(fileName);
        RecentFiles::self()->addRecent(fileName);
    }
    Editor *editor = editors->currentEditor();
    if (!editor)
        return;
    // The offset becomes a line by reading the editor's lines; column 0 places the cursor at the
    // line's start.
    editor->setCursorPosition(Parser::lineOfOffset(offset, linesOf(editor)), 0);
    editor->setFocus();
    editor->activateWindow();
    editor->setFocus();
}

void ClassesPanel::prevFunction()
{
    moveToDefinition(false);
}

void ClassesPanel::nextFunction()
{
    moveToDefinition(true);
}

// Searches lastTree from column 0 of the cursor's line for the next or previous definition. When
// that definition is on the cursor's own line, it searches again from the line below or above.
void ClassesPanel::moveToDefinition(bool forward)
{
    Editors *editors = Editors::self();
    Editor *editor = editors ? editors->currentEditor() : nullptr;
    // With no outline yet, as before the first parse, the keys do nothing.
    if (!editor || !d->lastTree)
        return;
    const int line = editor->cursorLine();
    const Parser::LineSource text = linesOf(editor);
    const Node *node = definitionAround(d->lastTree.data(), Parser::offsetOfPosition(0, line, text), forward);
    if (!node)
        return;
    int target = Parser::lineOfOffset(node->start, text);
    if (target == line) {
        const int offset = Parser::offsetOfPosition(0, forward ? line + 1 : line - 1, text);
        node = definitionAround(d->lastTree.data(), offset, forward);
        if (!node)
            return;
        target = Parser::lineOfOffset(node->start, text);
    }
    editor->setCursorPosition(target, 0);
}

void ClassesPanel::makeVisible()
{
    // Raises the classes page of the left dock, found by the toggle command's name.
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/classes"), this);
}

void ClassesPanel::sortByName()
{
    // Checks both name actions, so the class and function menus agree, then sorts the current-file
    // view by name, mode 1.
    check("Classes/context/class/sortByName");
    check("Classes/context/function/sortByName");
    classesView->setSortingMode(1);
    classesView->sortItems(0, Qt::AscendingOrder);
}

void ClassesPanel::sortByLineNumber()
{
    check("Classes/context/class/sortByLineNumber");
    check("Classes/context/function/sortByLineNumber");
    classesView->setSortingMode(0);
    classesView->sortItems(0, Qt::AscendingOrder);
}

void ClassesPanel::sortByNameClassesAll()
{
    classesViewAll->setSortingMode(1);
    classesViewAll->sortItems(0, Qt::AscendingOrder);
}

void ClassesPanel::sortByLineNumberClassesAll()
{
    // Mode 2, unlike the current-file view's 0, is line order for the all-files view, matching
    // readSettings.
    classesViewAll->setSortingMode(2);
    classesViewAll->sortItems(0, Qt::AscendingOrder);
}

void ClassesPanel::checkShowAllClasses(bool on)
{
    if (on) {
        widgetStack->setCurrentIndex(AllFiles);
        showAllClasses();
    } else {
        widgetStack->setCurrentIndex(CurrentFile);
        // Its view was left as it was while the other page showed.
        d->parsedEditor = nullptr;
        reparse();
    }
}

void ClassesPanel::switchShowAllClasses(bool on)
{
    // The progress bar is shown and a rescan starts only when the dock is turned on while the
    // all-files page is current.
    if (!on || widgetStack->currentIndex() != AllFiles)
        return;
    progressBar->show();
    showAllClasses();
}

void ClassesPanel::enableClassesAll()
{
    // A newly loaded project starts from an empty view and a scan that has forgotten the previous
    // project's outlines.
    classesViewAll->clear();
    d->scan->forget();
    checkBoxShowAll->setEnabled(true);
    // A box left checked returns to the all-files page, but no scan starts here.
    if (checkBoxShowAll->isChecked())
        widgetStack->setCurrentIndex(AllFiles);
}

void ClassesPanel::disableClassesAll()
{
    classesViewAll->clear();
    d->scan->forget();
    checkBoxShowAll->setEnabled(false);
    // On close the panel goes back to the current-file page, as there is no project left to list.
    widgetStack->setCurrentIndex(CurrentFile);
}

} // namespace ravo
