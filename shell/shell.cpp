#include "shell/shell.h"

#include "debugger/nbdebugmanager.h"
#include "debugger/nbpythonconsole.h"
#include "debugger/nbpythonmanager.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "editors/editorstab.h"
#include "editors/searchmanager.h"
#include "editors/zweditor.h"
#include "part/nbpart.h"
#include "project/fileexplorer.h"
#include "project/project.h"
#include "pymodel/classespanel.h"
#include "pymodel/pyqtlib.h"
#include "base/action.h"
#include "base/actiongroup.h"
#include "base/commandtable.h"
#include "base/filetypemanager.h"
#include "base/filewriting.h"
#include "base/mainwindowhook.h"
#include "base/messageoutput.h"
#include "base/pathgate.h"
#include "base/recentfiles.h"
#include "base/settings.h"
#include "base/startup.h"
#include "base/systemname.h"
#include "base/utils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>

#include <unistd.h>

namespace ravo {

namespace {
// A grid on `widget` with the given margin; spacing -1 keeps the style's.
QGridLayout *gridOn(QWidget *widget, int margin, int spacing = -1)
{
    auto *grid = new QGridLayout(widget);
    grid->setContentsMargins(margin, margin, margin, margin);
    if (spacing >= 0)
        grid->setSpacing(spacing);
    return grid;
}

// The folder the IDE runs in, by its bytes (SystemName::pathOf).
QString currentFolder()
{
    char *folder = ::getcwd(nullptr, 0);
    const QString path = folder ? SystemName::pathOf(folder) : QString();
    ::free(folder);
    return path;
}

QFrame *line(QWidget *parent, QFrame::Shape shape)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(shape | QFrame::Raised);
    return frame;
}
} // namespace

class Shell::Private
{
public:
    ~Private() { qDeleteAll(toolBars); }

    QHash<QString, ActionGroup *> groups;
    QStringList menuNames;
    QStringList toolBarNames;
    QList<QToolBar *> toolBars;

    QSplitter *vSplitter = nullptr;
    QSplitter *hSplitter = nullptr;
    QWidget *leftPanel = nullptr;
    QWidget *bottomPanel = nullptr;
    QWidget *editorArea = nullptr;
    QFrame *leftDockFrame = nullptr;
    QFrame *bottomDockFrame = nullptr;
    QToolBar *leftDockBar = nullptr;
    QToolBar *bottomDockBar = nullptr;
    QStackedWidget *leftStack = nullptr;
    QStackedWidget *bottomStack = nullptr;
    QGridLayout *editorAreaLayout = nullptr;
    QMdiArea *workspace = nullptr;
    QToolBar *stackButtonsBar = nullptr;
    EditorsTab *editorsTab = nullptr;

    QPointer<NBPart> part;
};

Shell::Shell(QWidget *parent, const char *name)
    : QMainWindow(parent, Qt::Window)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    setMainWindowInstance(this);

    setWindowTitle(tr("Nimbrel"));
    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("nimbrel-128"))));

    createGroups();
    createLayout();
    createParts();

    makeCommands({separatorIn("menu/File/Quit"),
                  {QT_TR_NOOP("&Exit"), "Shell/exit", Qt::CTRL | Qt::Key_Q, nullptr, SLOT(exit()), {"menu/File/Quit"}}},
                 this);

    // Help comes last, after every menu the services named.
    d->menuNames.append(QStringLiteral("Help"));
    // The second build replaces the first; the commands keep both menus in their lists.
    rebuildUI();
    rebuildUI();

    readGeometry();
    addBottomDockStretch();
    RecentFiles::self()->installMenus();
    d->part->createStyleMenu();
    FileExplorer::self()->makeVisible();
    MessageOutput::self()->makeVisible();
    // What crashed saves left and is not needed: their new files, the copies they kept
    // of files that are whole again.
    removeSaveLeftovers();

    auto *dockBarTimer = new QTimer(this);
    connect(dockBarTimer, &QTimer::timeout, this, &Shell::timeout);
    dockBarTimer->start(500);

    // The toolkit took its own options out of the arguments; the rest are paths, taken
    // from the folder the IDE was started in, by their bytes: a name the toolkit's path
    // would not give back is refused, not taken for another. One that names no file (a
    // dangling link included) gets the editors' missing-file message and opens nothing.
    const QByteArrayList arguments = Startup::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString given = SystemName::pathOf(arguments.at(i));
        // Cleaned as text: the toolkit cleans "./", "//" and ".." through the system's
        // encoding, which makes the look-alike of a name that is no UTF-8.
        const QString path =
            QDir::cleanPath(given.startsWith(QLatin1Char('/')) ? given : currentFolder() + QLatin1Char('/') + given);
        if (!PathGate::checked(path))
            continue;
        if (QFileInfo::exists(path))
            FileTypeManager::self()->open(path);
        else
            Editor::checkReadable(path);
    }
}

Shell::~Shell()
{
    Settings::writeEntry(QStringLiteral("/geometry/x"), x());
    Settings::writeEntry(QStringLiteral("/geometry/y"), y());
    Settings::writeEntry(QStringLiteral("/geometry/w"), width());
    Settings::writeEntry(QStringLiteral("/geometry/h"), height());
    Settings::writeSizes(QStringLiteral("/geometry/vSplitter"), d->vSplitter->sizes());
    Settings::writeSizes(QStringLiteral("/geometry/hSplitter"), d->hSplitter->sizes());
    Settings::writeEntry(QStringLiteral("/versions/NB11"), true);

    delete d->part;
    Settings::flush();
    delete d;
    d = nullptr;
    setMainWindowInstance(nullptr);
}

Shell *Shell::self()
{
    return qobject_cast<Shell *>(mainWindowInstance());
}

namespace {
// The editors complete the toolkit's class and method names from the catalogue.
[[maybe_unused]] const bool catalogueRegistered = (ZWEditor::setCatalogueSource([] {
    return ZWEditor::CatalogueWords{PyQtLib::self()->classes(), PyQtLib::self()->allMethods()};
}), true);
}

QMainWindow *Shell::widget()
{
    return this;
}

ActionGroup *Shell::group(const QString &path)
{
    if (ActionGroup *found = d->groups.value(path))
        return found;

    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    ActionGroup *parent = nullptr;
    for (int i = 0; i < components.size(); ++i) {
        const QString &component = components.at(i);
        if (i == 1 && components.first() == QLatin1String("menu") && component != QLatin1String("Help")
            && !d->menuNames.contains(component))
            d->menuNames.append(component);
        if (i == 1 && components.first() == QLatin1String("toolbar") && !d->toolBarNames.contains(component))
            d->toolBarNames.append(component);

        prefix += component;
        ActionGroup *current = d->groups.value(prefix);
        if (!current) {
            current = new ActionGroup(this, prefix);
            current->setText(component);
            if (parent)
                parent->add(current);
            d->groups.insert(prefix, current);
        }
        parent = current;
        prefix += QLatin1Char('/');
    }
    return d->groups.value(path);
}

QStackedWidget *Shell::leftStack() const
{
    return d->leftStack;
}

QStackedWidget *Shell::bottomStack() const
{
    return d->bottomStack;
}

QToolBar *Shell::leftDockBar() const
{
    return d->leftDockBar;
}

QToolBar *Shell::bottomDockBar() const
{
    return d->bottomDockBar;
}

QMdiArea *Shell::workspace() const
{
    return d->workspace;
}

QToolBar *Shell::stackButtonsBar() const
{
    return d->stackButtonsBar;
}

QGridLayout *Shell::editorAreaLayout() const
{
    return d->editorAreaLayout;
}

void Shell::exit()
{
    // A cancelled or failed save keeps the program running; so does a project that
    // could not be written and that the user keeps open, with its editors still there.
    Editors *editors = Editors::self();
    if (editors->askToSaveAll() && Project::self()->close()) {
        editors->closeAllUnasked();
        QApplication::exit(0);
    }
}

void Shell::rebuildUI()
{
    QMenuBar *bar = menuBar();
    bar->clear();
    for (const QString &name : std::as_const(d->menuNames)) {
        // Menus of an earlier rebuild stay alive: their commands keep pointers to them.
        auto *menu = new QMenu(this);
        group(QStringLiteral("menu/") + name)->addTo(menu);
        menu->setTitle(tr(QByteArray("&" + name.toUtf8()).constData()));
        bar->addMenu(menu);
    }

    qDeleteAll(d->toolBars);
    d->toolBars.clear();
    for (const QString &name : std::as_const(d->toolBarNames)) {
        auto *toolBar = new QToolBar(name, this);
        addToolBar(Qt::TopToolBarArea, toolBar);
        group(QStringLiteral("toolbar/") + name)->addTo(toolBar);
        d->toolBars.append(toolBar);
    }
}

void Shell::timeout()
{
    // A tool bar in a plain frame does not follow the frame's size by itself.
    d->leftDockBar->setFixedSize(d->leftDockFrame->size());
    d->bottomDockBar->setFixedSize(d->bottomDockFrame->size());
}

void Shell::leftDockShowHide()
{
    d->leftPanel->setVisible(d->leftPanel->isHidden());
}

void Shell::bottomDockShowHide()
{
    d->bottomPanel->setVisible(d->bottomPanel->isHidden());
}

void Shell::closeEvent(QCloseEvent *event)
{
    // The window never closes by itself; the program ends with the event loop.
    event->ignore();
    exit();
}

void Shell::createGroups()
{
    static const struct
    {
        const char *group;
        QStringList sections;
    } tree[] = {
        {"menu/File", {"New", "Open", "Close", "Save", "Misc", "Quit"}},
        {"menu/Edit", {"Std", "Misc"}},
        {"menu/Search", {"Find", "Replace", "Misc"}},
        {"menu/Project", {"New", "Std", "Options", "Misc"}},
        {"menu/Run", {"Std", "Debug", "Misc"}},
        {"menu/Tools", {"Misc"}},
        {"menu/Options", {"Main", "Std", "Misc"}},
        {"menu/Window", {"Docks", "Misc"}},
        {"menu/Help", {"Std", "Misc"}},
        {"toolbar/File", {"New", "Open", "Save", "Misc"}},
        {"toolbar/Edit", {}},
        {"toolbar/Search", {}},
        {"toolbar/Tools", {}},
        {"toolbar/Run", {}},
    };
    for (const auto &entry : tree) {
        const QString path = QString::fromLatin1(entry.group);
        group(path);
        for (const QString &section : entry.sections)
            group(path + QLatin1Char('/') + section);
    }
}

void Shell::createLayout()
{
    d->vSplitter = new QSplitter(Qt::Horizontal, this);

    // Left panel: the dock bar above a line, the page stack below.
    d->leftPanel = new QWidget(d->vSplitter);
    QGridLayout *leftGrid = gridOn(d->leftPanel, 0);
    auto *leftDockBox = new QFrame(d->leftPanel);
    leftDockBox->setFrameShape(QFrame::NoFrame);
    leftDockBox->setLineWidth(0);
    QGridLayout *leftDockGrid = gridOn(leftDockBox, 1, 0);
    d->leftDockFrame = new QFrame(leftDockBox);
    d->leftDockFrame->setFrameShape(QFrame::NoFrame);
    d->leftDockFrame->setFixedHeight(30);
    leftDockGrid->addWidget(d->leftDockFrame, 0, 0);
    leftDockGrid->addWidget(line(leftDockBox, QFrame::HLine), 1, 0);
    leftGrid->addWidget(leftDockBox, 0, 0);

    d->leftDockBar = new QToolBar(tr("Left dock"), d->leftDockFrame);
    d->leftDockBar->setMovable(false);
    d->leftDockBar->setFixedSize(d->leftDockFrame->size());

    d->leftStack = new QStackedWidget(d->leftPanel);
    d->leftStack->setContentsMargins(7, 7, 7, 7);
    leftGrid->addWidget(d->leftStack, 1, 0);
    leftGrid->setRowStretch(0, 0);
    leftGrid->setRowStretch(1, 100);

    d->hSplitter = new QSplitter(Qt::Vertical, d->vSplitter);
    d->editorArea = new QWidget(d->hSplitter);

    // Bottom panel: the dock bar beside a line, the page stack to the right.
    d->bottomPanel = new QWidget(d->hSplitter);
    QGridLayout *bottomGrid = gridOn(d->bottomPanel, 0);
    auto *bottomDockBox = new QFrame(d->bottomPanel);
    bottomDockBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bottomDockBox->setLineWidth(0);
    QGridLayout *bottomDockGrid = gridOn(bottomDockBox, 0, 0);
    d->bottomDockFrame = new QFrame(bottomDockBox);
    d->bottomDockFrame->setFrameShape(QFrame::NoFrame);
    d->bottomDockFrame->setFixedWidth(30);
    bottomDockGrid->addWidget(d->bottomDockFrame, 0, 0);
    bottomDockGrid->addWidget(line(bottomDockBox, QFrame::VLine), 0, 1);
    bottomGrid->addWidget(bottomDockBox, 0, 0);

    d->bottomDockBar = new QToolBar(tr("Bottom dock"), d->bottomDockFrame);
    d->bottomDockBar->setMovable(false);
    d->bottomDockBar->setOrientation(Qt::Vertical);
    d->bottomDockBar->setFixedSize(d->bottomDockFrame->size());

    d->bottomStack = new QStackedWidget(d->bottomPanel);
    d->bottomStack->setContentsMargins(7, 7, 7, 7);
    bottomGrid->addWidget(d->bottomStack, 0, 1);
    bottomGrid->setColumnStretch(0, 0);
    bottomGrid->setColumnStretch(1, 100);

    makeCommands({{QT_TR_NOOP("Show/hide &left panel"), "Shell/showHideLeftPanel", Qt::CTRL | Qt::Key_L, nullptr,
                   SLOT(leftDockShowHide()), {"menu/Window"}},
                  {QT_TR_NOOP("Show/hide &bottom panel"), "Shell/showHideBottomPanel", Qt::CTRL | Qt::Key_D, nullptr,
                   SLOT(bottomDockShowHide()), {"menu/Window"}}},
                 this);

    setCentralWidget(d->vSplitter);

    // Editor area: the workspace over the small tool bar and the editor tabs.
    d->editorAreaLayout = gridOn(d->editorArea, 0);
    auto *editors = new QWidget(d->editorArea);
    QSizePolicy editorsPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    editorsPolicy.setHorizontalStretch(100);
    editorsPolicy.setVerticalStretch(100);
    editors->setSizePolicy(editorsPolicy);
    // The workspace asks for two thirds of the screen as its size; as a minimum that
    // would override the stored window size and squeeze the left panel.
    editors->setMinimumSize(1, 1);
    d->editorAreaLayout->addWidget(editors, 1, 1);
    QGridLayout *editorsGrid = gridOn(editors, 0);

    d->workspace = new QMdiArea(editors);
    d->workspace->setObjectName(QStringLiteral("ravo::worspace"));
    d->workspace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    editorsGrid->addWidget(d->workspace, 0, 0, 1, 2);

    d->stackButtonsBar = new QToolBar(tr("Tools"), editors);
    d->stackButtonsBar->setObjectName(QStringLiteral("stackButtons"));
    d->stackButtonsBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    editorsGrid->addWidget(d->stackButtonsBar, 1, 0);
    // The editor manager, with its first editor, before the tab bar that shows it.
    new Editors;
    d->editorsTab = new EditorsTab(editors);
    d->editorsTab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    d->editorsTab->setOrientation(zwwidgets::TabBar::Below);
    editorsGrid->addWidget(d->editorsTab, 1, 1);
    editorsGrid->setRowStretch(0, 1000);
    editorsGrid->setRowStretch(1, 0);

    group(QStringLiteral("stackButtons"))->setExclusive(true);
}

// The services, each once, in the order they rely on each other; the editor manager
// came with the editor area. Their self() gives what is made here, and nothing else
// makes them.
void Shell::createParts()
{
    new MessageOutput(this);
    new FileExplorer(this);
    // The project's menu shows the recent projects from the start.
    new RecentFiles(this);
    new Project(this);
    new ClassesPanel(this);
    d->part = new NBPart(this);
    new SearchManager(this);
    new NBPythonManager(this);
    new NBDebugManager(this);
    new NBPythonConsole(this);
}

void Shell::readGeometry()
{
    Utils::placeWindow(this, Settings::readNumEntry(QStringLiteral("/geometry/x"), 50),
                       Settings::readNumEntry(QStringLiteral("/geometry/y"), 50),
                       Settings::readNumEntry(QStringLiteral("/geometry/w"), 900),
                       Settings::readNumEntry(QStringLiteral("/geometry/h"), 700));

    d->vSplitter->setSizes(Settings::readSizes(QStringLiteral("/geometry/vSplitter"), QStringLiteral("200,700")));
    d->hSplitter->setSizes(Settings::readSizes(QStringLiteral("/geometry/hSplitter"), QStringLiteral("600,100")));
}

void Shell::addBottomDockStretch()
{
    // Keeps the toggle buttons at the top of the bar.
    auto *stretch = new QWidget(d->bottomDockBar);
    stretch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    d->bottomDockBar->addWidget(stretch);
}

} // namespace ravo
