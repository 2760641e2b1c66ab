/*
 * Registers the part's commands from one table, keeps the stored paths of the interpreter and
 * pyuic and the data-directory paths of the helper programs, and manages the part's lifetime. The
 * constructor makes this part the singleton, sets the settings' application name and data
 * directory, and only then creates the actions and reads the sort mode. The destructor writes the
 * sort mode and ends the part's own helpers. It then lets go of the user's programs that are still
 * running, and only after that releases the singleton and the private data.
 */
#include "part/nbpart_p.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/commandtable.h"
#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/installpaths.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "part/childpipes.h"
#include "part/helpbrowserbase.h"
#include "project/project.h"

#include <QFileInfo>
#include <QMenu>
#include <QPixmap>

namespace ravo {

namespace {
// Each entry gives the text, the action name, a key (F5 for Run), an icon name or null, the slot
// on this part and the places the action is added to. Menu and tool bar versions of one command
// are separate entries with their own names and icons but the same slot.
const QList<Command> commands = {
    {QT_TRANSLATE_NOOP("ravo::NBPart", "New from &example"), "Project/createFromExample", {}, nullptr,
     SLOT(createProjectFromExample()), {"menu/Project/New"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "New &Form"), "NBPart/newForm", {}, "16x16_NewForm", SLOT(newForm()),
     {"menu/File/New"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "New Form"), "NBPart/toolbar/newForm", {}, "22x22_NewForm", SLOT(newForm()),
     {"toolbar/File/New"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Run &project"), "NBPart/runProject", {}, "16x24_RunProject",
     SLOT(runPyProject()), {"menu/Run/Std"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Run current &file"), "NBPart/runFile", {}, "16x24_Run",
     SLOT(runPyEditorFile()), {"menu/Run/Std"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Run"), "NBPart/runFileProject", Qt::Key_F5, "16x24_Run",
     SLOT(runPyFileOrProject()), {"toolbar/Run"}},
    separatorIn("menu/Run/Std"),
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Select t&arget"), "NBPart/selectTarget", {}, nullptr, SLOT(selectTarget()),
     {"menu/Run/Misc"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "&Form Editor"), "NBPart/runDesigner", {}, "16x16_Designer",
     SLOT(runDesigner()), {"menu/Tools"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Form Editor"), "NBPart/toolbar/runDesigner", {}, "22x22_Designer",
     SLOT(runDesigner()), {"toolbar/Tools"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "&PyQt Documentation"), "NBPart/runFolian", {}, "16x16_Folian",
     SLOT(runFolian()), {"menu/Tools"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "PyQt Documentation"), "NBPart/toolbar/runFolian", {}, "22x22_Folian",
     SLOT(runFolian()), {"toolbar/Tools"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "&About"), "NBPart/about", {}, nullptr, SLOT(about()), {"menu/Help/Std"}},
    separatorIn("menu/Help/Misc"),
    {QT_TRANSLATE_NOOP("ravo::NBPart", "&Sub-classing"), "NBPart/subClassing", {}, nullptr,
     SLOT(helpSubClassing()), {"menu/Help/Misc"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "&Using Qt Designer"), "NBPart/usingQtDesigner", {}, nullptr,
     SLOT(helpUsingQtDesigner()), {"menu/Help/Misc"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Generate py with pyuic"), "Project/context/uifile/openimpl", {}, nullptr,
     SLOT(openUiImplInternal()), {"project/context/uifile/open"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Inherit"), "Project/context/uifile/subclass", {}, nullptr,
     SLOT(openUiSubClass()), {"project/context/uifile/open"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Add C&lass"), "Project/addClass", {}, "16x16_contentsClassQWidget",
     SLOT(addClass()), {"project/context/folder/add", "project/context/project/add", "menu/Project/Std"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Add &Form"), "NBPart/addForm", {}, "16x16_NewForm", SLOT(addForm()),
     {"project/context/folder/add", "project/context/project/add", "menu/Project/Std"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Add &main.py"), "Project/addMainpy", {}, nullptr, SLOT(addMainpy()),
     {"project/context/project/add"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Name"), "Project/pyclass/sortByName", {}, nullptr,
     SLOT(setSortingByNameInProject()), {"project/context/pyclass/Sorting"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Line number"), "Project/pyclass/sortByLineNumber", {}, nullptr,
     SLOT(setSortingByLineNumberInProject()), {"project/context/pyclass/Sorting"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Name"), "Project/pyfunction/sortByName", {}, nullptr,
     SLOT(setSortingByNameInProject()), {"project/context/pyfunction/Sorting"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "Line number"), "Project/pyfunction/sortByLineNumber", {}, nullptr,
     SLOT(setSortingByLineNumberInProject()), {"project/context/pyfunction/Sorting"}},
    {QT_TRANSLATE_NOOP("ravo::NBPart", "&Configure"), "NBPart/configure", {}, nullptr, SLOT(configure()),
     {"menu/Options/Main"}},
};

// Commands that need an open project: off until the project says one is open.
const char *const projectCommands[] = {"NBPart/runProject", "NBPart/selectTarget", "Project/addClass",
                                       "NBPart/addForm"};
} // namespace

NBPart::Private::~Private()
{
    // The style menu belongs to the private data and is freed with it.
    delete styleMenu;
}

NBPart::NBPart(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<NBPart>::set(this);
    Settings::setApplicationName(QStringLiteral("Nimbrel"));
    Settings::setDataDir(InstallPaths::dataDir());
    createActions();
    restoreSortMode();
}

NBPart::~NBPart()
{
    // The sort mode is written here while the settings still exist, because the main window
    // deletes the part before they are flushed.
    writeSortMode();
    endOwnHelpers();
    // The user's programs still running outlive the IDE: their process objects are let
    // go instead of destroyed, since destroying one would kill its program. Each stays
    // listed, so that it is kept and not lost, and frees itself once its program ends;
    // the IDE reads its output no more.
    static auto *outliving = new QList<QProcess *>;
    const QList<QProcess *> children = findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
    for (QProcess *child : children) {
        // A process that is not running stays a child and is deleted along with the part.
        if (child->state() != QProcess::NotRunning) {
            // Only the connections to this part are dropped, so no output handler of the destroyed
            // part runs.
            child->disconnect(this);
            delete ChildPipes::of(child);
            child->setParent(nullptr);
            outliving->append(child);
            // The process object itself is the connection's context, so the handler lives as long
            // as that object does.
            connect(child, &QProcess::finished, child, [child] {
                outliving->removeOne(child);
                child->deleteLater();
            });
        }
    }
    // The singleton is released last, after every step that might still reach the part through
    // self().
    Singleton<NBPart>::release(this);
    delete d;
}

NBPart *NBPart::self()
{
    return Singleton<NBPart>::instance();
}

void NBPart::createActions()
{
    makeCommands(commands, this);
    // The F5 tool bar button is set to show its text label as well as its icon.
    if (Action *run = Action::find(QStringLiteral("NBPart/runFileProject"))) {
        run->setUsesTextLabel(true);
        run->setTextPosition(0);
    }
    // A form opened anywhere goes to the form designer, not into a text editor.
    if (FileType *forms = FileTypeManager::self()->find(QStringLiteral("ui")))
        forms->connectOpenFile(this, [this](const QString &path) { runDesigner(path); });
    connectOutline();
    connectBreakpoints();

    Project *project = Project::self();
    // Each listed command starts disabled and, when a project exists, follows Project::enabled; a
    // name missing from the table is skipped.
    for (const char *name : projectCommands) {
        Action *action = Action::find(QString::fromLatin1(name));
        if (!action)
            continue;
        action->setEnabled(false);
        if (project)
            connect(project, &Project::enabled, action, &QAction::setEnabled);
    }
    if (project) {
        connect(project, &Project::targetSelectionRequested, this, &NBPart::selectTarget);
        // A new project with a form opens the form designer on it.
        connect(project, &Project::runDesignerRequested, this,
                qOverload<const QStringList &>(&NBPart::runDesigner));
    }
}

namespace {
// The tools' paths, which the debugger's interpreter shares.
const QString pythonKey = QStringLiteral("/paths/python");
const QString pyuicKey = QStringLiteral("/paths/pyuic");
} // namespace

QString NBPart::pythonPath()
{
    // The default applies only when nothing is stored under the key.
    return Settings::readEntry(pythonKey, QStringLiteral("/usr/bin/python"));
}

void NBPart::setPythonPath(const QString &path)
{
    Settings::writeEntry(pythonKey, path);
}

QString NBPart::pyuicPath()
{
    return Settings::readEntry(pyuicKey, QStringLiteral("/usr/bin/pyuic"));
}

void NBPart::setPyuicPath(const QString &path)
{
    Settings::writeEntry(pyuicKey, path);
}

QString NBPart::debuggerScript()
{
    // InstallPaths::dataDir() is joined here without a separator, so these paths rely on it ending
    // in one.
    const QString path = InstallPaths::dataDir() + QStringLiteral("debugger/NBDebugger.py");
    if (!QFileInfo::exists(path))
        Utils::information(tr("Warning"), tr("Debugger file:\n%1\nwas not found.").arg(path));
    return path;
}

QString NBPart::designerPath()
{
    return InstallPaths::dataDir() + QStringLiteral("bin/designer.app");
}

QString NBPart::folianPath()
{
    return InstallPaths::dataDir() + QStringLiteral("bin/Folian.app");
}

void NBPart::releaseNotes() {}

} // namespace ravo
