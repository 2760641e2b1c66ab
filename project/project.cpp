// The project object: its construction (commands, tag registry, the tree as a page of
// the left panel), the dock page switch, the selection report and its destruction.
#include "project/domlistview.h"
#include "project/project_p.h"

#include "editors/editors.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "base/commandtable.h"
#include "base/dockpages.h"
#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QDebug>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>

namespace ravo {

namespace {
// Settings keys of the three remembered folders: the constructor reads them with the home folder
// as default, and the destructor writes them back and flushes, whether or not a project is open
// then.
const QString lastAddDirKey = QStringLiteral("/project/lastAddDir");
const QString lastLoadDirKey = QStringLiteral("/project/lastLoadDir");
const QString lastAddFilesDirKey = QStringLiteral("/project/lastAddFilesDir");

// The shell's action group at `path`; the constructor's tag table reaches the context-menu groups
// that createContextMenus fills through these same paths.
ActionGroup *group(const char *path)
{
    return ShellInterface::self()->group(QString::fromLatin1(path));
}

// The menu and tool bar commands, then those of the tree's context menus, which
// createContextMenus places.
const QList<Command> commands = {
    {QT_TRANSLATE_NOOP("ravo::Project", "&New"), "Project/create", {}, nullptr, SLOT(create()), {"menu/Project/New"}},
    {QT_TRANSLATE_NOOP("ravo::Project", "New Project"), "Project/toolbar/create", {}, "22x22_NewProject",
     SLOT(create()), {"toolbar/File/New"}},
    separatorIn("menu/Project/Std"),
    {QT_TRANSLATE_NOOP("ravo::Project", "&Open project"), "Project/open", {}, "16x16_Open", SLOT(load()),
     {"menu/Project/Std"}},
    {QT_TRANSLATE_NOOP("ravo::Project", "&Save project"), "Project/save", {}, "16x16_Save", SLOT(save()),
     {"menu/Project/Std"}},
    {QT_TRANSLATE_NOOP("ravo::Project", "&Close project"), "Project/close", {}, nullptr, SLOT(close()),
     {"menu/Project/Std"}},
    separatorIn("menu/Project/Std"),
    {QT_TRANSLATE_NOOP("ravo::Project", "Add f&iles"), "Project/addfiles", {}, nullptr, SLOT(addFiles()),
     {"menu/Project/Std"}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Add f&older"), "Project/addfolder", {}, nullptr, SLOT(addFolder()),
     {"menu/Project/Std"}},
    separatorIn("menu/Project/Options"),
    {QT_TRANSLATE_NOOP("ravo::Project", "O&ptions"), "Project/options", {}, nullptr, SLOT(options()),
     {"menu/Project/Options"}},
    {QT_TRANSLATE_NOOP("ravo::Project", "New Folder"), "Project/addfolderto", {}, nullptr, SLOT(addFolderTo()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Add files"), "Project/addfilesto", {}, nullptr, SLOT(addFilesTo()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Remove from project"), "Project/context/removefolder", {}, nullptr,
     SLOT(removeFolder()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Open"), "Project/context/pyfile/open", {}, nullptr, SLOT(openFileInternal()),
     {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Remove from project"), "Project/context/removefile", {}, nullptr,
     SLOT(removeFile()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Delete the file"), "Project/context/deletefile", {}, "16x16_Delete",
     SLOT(deleteFile()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Open in Form Editor"), "Project/context/uifile/open", {}, "16x16_Designer",
     SLOT(openFileInternal()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Open"), "Project/context/pyclass/open", {}, nullptr, SLOT(openTempInternal()),
     {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Open"), "Project/context/pyfunction/open", {}, nullptr,
     SLOT(openTempInternal()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Open"), "Project/context/file/open", {}, nullptr, SLOT(openFileInternal()),
     {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Open"), "Project/context/recentproject/open", {}, nullptr,
     SLOT(openFileInternal()), {}},
    {QT_TRANSLATE_NOOP("ravo::Project", "Remove bookmark"), "Project/context/recentproject/remove", {}, nullptr,
     SLOT(openRemoveRecentInternal()), {}},
};

// A command of the table above, made by then.
Action *command(const char *key)
{
    // Found by key, so it gives null before makeCommands has run; a null that reaches the menu
    // loop of createContextMenus is taken there for a separator.
    return Action::find(QString::fromLatin1(key));
}
} // namespace

// The steps depend on their order: the commands exist before the context menus look them up, the
// menu groups are filled before the tag table hands them to the view, and enabled() is connected
// to its followers before it is first emitted at the end.
Project::Project(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    // Paired with the release in the destructor; self() reads this same registration.
    Singleton<Project>::set(this);

    // Without a "project" file type nothing is connected, and opening a project file through the
    // file types does not reach load().
    if (FileType *projects = FileTypeManager::self()->find(QStringLiteral("project")))
        projects->connectOpenFile(this, [this](const QString &path) { load(path); });
    // The project writes its file at every save and close: a text saved there would be
    // written over, and would leave a file that no load reads meanwhile.
    Editors::setWriteCheck([](const QString &path) {
        // Looked up through self() rather than a captured this, so the check refuses nothing once
        // there is no project, and otherwise only a path that isProjectFile() matches, such as a
        // link to the project's file.
        const Project *project = Project::self();
        return project && project->isProjectFile(path)
                   ? tr("The file\n%1\nis the file of the open project, which the project writes itself. Save the "
                        "text under another name, or close the project first.")
                         .arg(path)
                   : QString();
    });

    // Parented to the shell's widget rather than to the project, so the destructor only drops its
    // pointer to the tree.
    d->view = new DomListView(ShellInterface::self()->widget(), name);
    d->view->setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_Project"))));
    // The view asks brokenReason() of each element; a non-empty text marks the item broken, and a
    // double click on such an item comes back as refusedDoubleClick.
    d->view->setBrokenCheck([this](const QDomNode &node) { return brokenReason(node); });

    // Not in the command table: this toggle shows the page, and its key is the one makeVisible()
    // passes to DockPages::raise.
    Action *toggle =
        makeCommand({QT_TR_NOOP("Project"), "leftDock/project", {}, "22x22_Project", SLOT(makeVisible()), {}}, this);
    toggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, toggle, d->view);

    const QString home = QDir::homePath();
    d->lastAddDir = Settings::readEntry(lastAddDirKey, home);
    d->lastLoadDir = Settings::readEntry(lastLoadDirKey, home);
    d->lastAddFilesDir = Settings::readEntry(lastAddFilesDirKey, home);

    createCommands();
    createContextMenus();

    // A tag with a file type takes that type's pixmap and order; a tag without one takes the named
    // picture. "pyfunctionprivate" shares the menu group of "pyfunction".
    const struct
    {
        const char *tag;
        const char *picture;
        const char *type;
        const char *group;
    } tags[] = {
        {"project", "22x22_Project", nullptr, "project/context/project"},
        {"folder", "16x16_Folder", nullptr, "project/context/folder"},
        {"pyfile", nullptr, "python", "project/context/pyfile"},
        {"pyclass", "16x16_contentsClassQWidget", nullptr, "project/context/pyclass"},
        {"pyfunction", "16x16_contentsPublicMethod", nullptr, "project/context/pyfunction"},
        {"pyfunctionprivate", "16x16_contentsProtectedMethod", nullptr, "project/context/pyfunction"},
        {"uifile", nullptr, "ui", "project/context/uifile"},
        {"file", nullptr, "default", "project/context/file"},
        {"recentproject", "16x16_Project", nullptr, "project/context/recentproject"},
    };
    for (const auto &tag : tags) {
        const QString tagName = QString::fromLatin1(tag.tag);
        // For example "uifile" goes through the FileType overload with the "ui" type, which
        // returns at once when find() gave null, so such a tag is never registered with the view.
        if (tag.type)
            addTag(tagName, FileTypeManager::self()->find(QString::fromLatin1(tag.type)), group(tag.group));
        else
            addTag(tagName, *Utils::icon(QString::fromLatin1(tag.picture)), group(tag.group));
    }
    // Folders have no file type, so their order is set here; the typed tags took their types'
    // order() in addTag.
    d->view->setOrder(QStringLiteral("folder"), 0);
    if (FileType *forms = FileTypeManager::self()->find(QStringLiteral("ui")))
        forms->setAttribute(QStringLiteral("container"), QStringLiteral("1"));

    connect(d->view, &DomListView::click, this, &Project::clickInternal);
    connect(d->view, &DomListView::doubleClick, this, &Project::doubleClickInternal);
    connect(d->view, &DomListView::refusedDoubleClick, this, &Project::refusedClickInternal);
    connect(d->view, &DomListView::itemSelectionChanged, this, &Project::selectionChangedInternal);
    // Signal to signal: the view's request is passed on as the project's own setNodeOpen.
    connect(d->view, &DomListView::setNodeOpen, this, &Project::setNodeOpen);

    // The tree starts with the recent projects; no project is open, so enabled(false) turns off
    // the five commands that createCommands tied to that signal.
    showRecentProjects();
    Q_EMIT enabled(false);
}

// Only the keys in followers track the project through enabled(); New, Open and the context
// commands are not tied to it, and a key with no action is passed over.
void Project::createCommands()
{
    makeCommands(commands, this);
    const char *const followers[] = {"Project/addfiles", "Project/addfolder", "Project/save", "Project/close",
                                     "Project/options"};
    for (const char *key : followers) {
        if (Action *follower = Action::find(QString::fromLatin1(key)))
            connect(this, &Project::enabled, follower, &QAction::setEnabled);
    }
}

// Builds one action group per tag under "project/context/<tag>" and one per section beneath it,
// then puts the commands in; it needs the actions that createCommands made.
void Project::createContextMenus()
{
    Action *save = command("Project/save");
    Action *close = command("Project/close");
    Action *options = command("Project/options");
    Action *newFolder = command("Project/addfolderto");
    Action *addFiles = command("Project/addfilesto");
    Action *removeFolder = command("Project/context/removefolder");
    Action *openPy = command("Project/context/pyfile/open");
    Action *removeFile = command("Project/context/removefile");
    Action *deleteFile = command("Project/context/deletefile");
    Action *openForm = command("Project/context/uifile/open");
    Action *openClass = command("Project/context/pyclass/open");
    Action *openFunction = command("Project/context/pyfunction/open");
    Action *openFile = command("Project/context/file/open");
    Action *openRecent = command("Project/context/recentproject/open");
    Action *removeRecent = command("Project/context/recentproject/remove");

    // Each tag's menu: its sections in a fixed order, a separator opening a section
    // where one stands before its entries; the integration part fills in the rest.
    struct Entry
    {
        const char *section;
        QList<QAction *> entries; // null: a separator
    };
    const struct
    {
        const char *tag;
        QList<Entry> sections;
    } menus[] = {
        {"project",
         {{"add", {newFolder, addFiles}},
          {"std", {nullptr, options}},
          {"plugin", {}},
          {"close", {nullptr, save, close}}}},
        {"folder",
         {{"add", {newFolder, addFiles}}, {"plugin", {}}, {"close", {nullptr, removeFolder, nullptr, close}}}},
        {"pyfile",
         {{"open", {openPy}},
          {"std", {}},
          {"plugin", {}},
          {"close", {nullptr, removeFile, deleteFile, nullptr, close}}}},
        {"uifile",
         {{"open", {openForm}},
          {"std", {nullptr, addFiles}},
          {"plugin", {}},
          {"close", {nullptr, removeFile, deleteFile, nullptr, close}}}},
        {"pyclass", {{"open", {openClass}}, {"std", {}}, {"plugin", {}}, {"Sorting", {}}, {"close", {nullptr, close}}}},
        {"pyfunction",
         {{"open", {openFunction}}, {"std", {}}, {"plugin", {}}, {"Sorting", {}}, {"close", {nullptr, close}}}},
        {"file",
         {{"open", {openFile}},
          {"std", {}},
          {"plugin", {}},
          {"close", {nullptr, removeFile, deleteFile, nullptr, close}}}},
    };
    for (const auto &menu : menus) {
        const QString path = QStringLiteral("project/context/") + QString::fromLatin1(menu.tag);
        // Asked for only for its effect, so the tag's own group comes before the section groups
        // beneath it.
        ShellInterface::self()->group(path);
        for (const Entry &section : menu.sections) {
            // For example "folder" with "close" gives "project/context/folder/close", which
            // receives a separator, Remove from project, another separator and Close; an empty
            // list such as "plugin" leaves its group with no entries.
            ActionGroup *sectionGroup =
                ShellInterface::self()->group(path + QLatin1Char('/') + QString::fromLatin1(section.section));
            // Only the "Sorting" sections, of pyclass and pyfunction, become exclusive groups
            // shown as a drop-down.
            if (qstrcmp(section.section, "Sorting") == 0) {
                sectionGroup->setExclusive(true);
                sectionGroup->setUsesDropDown(true);
            }
            for (QAction *entry : section.entries) {
                if (entry)
                    sectionGroup->add(entry);
                else
                    sectionGroup->addSeparator();
            }
        }
    }
    // The recent projects have no sections: both commands go straight into the tag's group, which
    // the menus table does not list.
    ActionGroup *recent = group("project/context/recentproject");
    recent->add(openRecent);
    recent->add(removeRecent);
}

Project::~Project()
{
    // Cleared first so that makeVisible, selectionChangedInternal and currentNode, which all check
    // it, find no tree while the project is being destroyed; the tree itself belongs to the
    // shell's widget.
    d->view = nullptr;
    if (isOpen()) {
        // Quitting closed the project already, asking when it could not be written; a
        // window destroyed without quitting still writes it, but over no other program's
        // change, which there is nobody left to ask about.
        const ProjectFormat::Written written = d->write(this, d->projectFile);
        // A failed write is only logged: nothing asks the user here, and the document is closed
        // regardless.
        if (!written.ok())
            qWarning().noquote() << "Project: cannot write" << d->projectFile << written.error;
        closeDocument();
    }
    // Written even with no project open, so the next constructor reads the folders last used for
    // adding, loading and adding files.
    Settings::writeEntry(lastAddDirKey, d->lastAddDir);
    Settings::writeEntry(lastLoadDirKey, d->lastLoadDir);
    Settings::writeEntry(lastAddFilesDirKey, d->lastAddFilesDir);
    Settings::flush();
    Singleton<Project>::release(this);
    // Deleted last, since the write, closeDocument and the settings above all read it.
    delete d;
}

Project *Project::self()
{
    return Singleton<Project>::instance();
}

// The tag is appended to the view's tag list and given its picture and menu group; unlike the
// FileType overload it sets no order and records no type.
void Project::addTag(const QString &tag, const QPixmap &pixmap, ActionGroup *group)
{
    d->view->setTags(d->view->tags() << tag);
    d->view->setPixmap(tag, pixmap);
    d->view->setActionGroup(tag, group);
}

// A null type makes the call do nothing, so the tag stays unknown to the view; otherwise the type
// is also recorded in tagTypes against the tag.
void Project::addTag(const QString &tag, FileType *type, ActionGroup *group)
{
    if (!type)
        return;
    d->tagTypes.insert(tag, type);
    d->view->setTags(d->view->tags() << tag);
    d->view->setPixmap(tag, type->pixmap());
    d->view->setActionGroup(tag, group);
    d->view->setOrder(tag, type->order());
}

// The check covers calls that arrive after the destructor has cleared the view pointer.
void Project::makeVisible()
{
    if (d->view)
        DockPages::raise(DockPages::Left, QStringLiteral("leftDock/project"), d->view);
}

// With no current item the signal carries an empty path; an item whose node belongs to a document
// other than the project's emits nothing, while a project item gives its project-relative path,
// "/" for the project element.
void Project::selectionChangedInternal()
{
    const DomListViewItem *item = d->view ? d->view->currentDomItem() : nullptr;
    if (!item) {
        Q_EMIT selectionChanged(QString());
        return;
    }
    if (item->node.ownerDocument() == d->document)
        Q_EMIT selectionChanged(pathOfNode(item->node));
}

} // namespace ravo
