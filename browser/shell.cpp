// The browser's main window: construction, commands, settings and the layout timer.
#include "browser/shell.h"

#include "base/commandtable.h"
#include "base/settings.h"
#include "base/utils.h"
#include "browser/browseraction.h"
#include "browser/mainwidget.h"
#include "browser/pageview.h"
#include "browser/shell_p.h"
#include "browser/toolbarfit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace ravo {

namespace {

Shell *theWindow = nullptr;

const QString programVersion = QStringLiteral("2.0");

// The view's columns beyond the first are never shown; `sortColumn` -1 keeps the
// rows in the order of adding.
void prepareView(QTreeWidget *view, std::initializer_list<int> hidden, int sortColumn)
{
    view->setHeaderHidden(true);
    view->header()->setStretchLastSection(false);
    for (int column : hidden) {
        view->header()->setSectionResizeMode(column, QHeaderView::Fixed);
        view->setColumnWidth(column, 0);
        view->setColumnHidden(column, true);
    }
    if (sortColumn >= 0) {
        view->setSortingEnabled(true);
        view->sortByColumn(sortColumn, Qt::AscendingOrder);
    }
}

} // namespace

Shell::Shell(QWidget *parent, const char *name)
    : QMainWindow(parent)
    , d(new Private)
{
    theWindow = this;
    setObjectName(QString::fromUtf8(name));
    d->settings = Settings::openStore();
    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("folian-48"))));

    d->form = new MainWidget(this);
    setCentralWidget(d->form);
    prepareViews();
    restoreSettings();
    makeConnections();
    makeCommands();
    fillLists();
    restoreBookmarks();
    load(QStringLiteral("index.html"));

    d->layoutTimer = new QTimer(this);
    connect(d->layoutTimer, &QTimer::timeout, this, &Shell::timeout);
    d->layoutTimer->start(100);

    // The Qt and PyQt versions the documents were generated from.
    setWindowTitle(QStringLiteral("Folian: ") + programVersion + QStringLiteral(", Documentation: ")
                   + embeddedListLines("versions.lst").value(0));
}

Shell::~Shell()
{
    saveSettings();
    delete d->settings;
    d->settings = nullptr;
    delete d;
    d = nullptr;
    // Code that runs while the children go finds no window, as in the IDE.
    if (theWindow == this)
        theWindow = nullptr;
}

Shell *Shell::self()
{
    return theWindow;
}

void Shell::prepareViews()
{
    MainWidget *f = d->form;
    // The classes, members and bookmarks keep the lists' default order, by their first
    // column; the index and the help list sort by their sort keys.
    prepareView(f->classesView, {1, 2}, 0);
    prepareView(f->membersView, {1}, 0);
    prepareView(f->indexView, {1, 2}, 2);
    prepareView(f->bookmarksView, {1, 2}, 0);
    prepareView(f->aboutView, {1, 2}, 2);
    // Every page's tab stays in sight at any width of the left panel: texts that do
    // not fit are shortened rather than scrolled away.
    f->leftTabs->setUsesScrollButtons(false);
    f->leftTabs->setElideMode(Qt::ElideRight);
    // The index's names keep their whole width; the others follow the layout timer.
    f->indexView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

namespace {
QString readText(const SettingsStore *settings, const QString &key, const QString &def)
{
    if (!settings->contains(key))
        return def;
    const QVariant value = settings->value(key);
    // An unquoted value with commas reads back as a list.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

const QString fixedFamilyKey = QStringLiteral("/folian/font/fixed");

int readNumber(const SettingsStore *settings, const QString &key, int def)
{
    bool ok = false;
    const int value = readText(settings, key, QString()).trimmed().toInt(&ok);
    return ok ? value : def;
}
} // namespace

void Shell::restoreSettings()
{
    const SettingsStore *s = d->settings;
    const int x = readNumber(s, QStringLiteral("/folian/geom/x"), 50);
    const int y = readNumber(s, QStringLiteral("/folian/geom/y"), 50);
    const int w = readNumber(s, QStringLiteral("/folian/geom/w"), 900);
    const int h = readNumber(s, QStringLiteral("/folian/geom/h"), 700);
    const int s1 = readNumber(s, QStringLiteral("/folian/geom/s1"), 280);
    const int s2 = readNumber(s, QStringLiteral("/folian/geom/s2"), 620);
    const int tab = readNumber(s, QStringLiteral("/folian/geom/t"), 3);

    const QString pageFont =
        readText(s, QStringLiteral("/folian/font/f"), QStringLiteral("Unifont,11,-1,5,50,0,0,0,0,0"));
    if (!pageFont.isEmpty()) {
        QFont font;
        font.fromString(pageFont);
        d->form->browser->setFont(Settings::boundedFont(font));
    } else {
        zoomIn();
    }
    d->shownPageFont = d->form->browser->font().toString();
    setFixedFamily(storedFixedFamily());

    Utils::placeWindow(this, x, y, w, h, Utils::Placement::Whole);
    // A part wider than the window would squeeze the other to nothing.
    d->form->splitter->setSizes({qBound(0, s1, width()), qBound(0, s2, width())});
    if (tab >= 0 && tab < d->form->leftTabs->count())
        d->form->leftTabs->setCurrentIndex(tab);
}

QString Shell::storedFixedFamily() const
{
    return readText(d->settings, fixedFamilyKey, QStringLiteral("Unifont,11,-1,5,50,0,0,0,0,0"));
}

void Shell::storeFixedFamily(const QString &family)
{
    d->settings->setValue(fixedFamilyKey, family);
    Settings::syncStore(d->settings);
}

void Shell::saveSettings()
{
    SettingsStore *s = d->settings;
    MainWidget *f = d->form;
    s->setValue(QStringLiteral("/folian/geom/t"), f->leftTabs->currentIndex());
    s->setValue(QStringLiteral("/folian/geom/x"), x());
    s->setValue(QStringLiteral("/folian/geom/y"), y());
    s->setValue(QStringLiteral("/folian/geom/w"), width());
    s->setValue(QStringLiteral("/folian/geom/h"), height());
    const QList<int> sizes = f->splitter->sizes();
    s->setValue(QStringLiteral("/folian/geom/s1"), sizes.value(0));
    s->setValue(QStringLiteral("/folian/geom/s2"), sizes.value(1));
    if (f->browser->font().toString() != d->shownPageFont)
        s->setValue(QStringLiteral("/folian/font/f"), f->browser->font().toString());
    // The store is replaced as a whole (a new file renamed over the old one), so a
    // failed or interrupted write leaves the earlier settings, bookmarks included.
    Settings::syncStore(s);
}

void Shell::makeConnections()
{
    MainWidget *f = d->form;
    connect(f->browser, &PageView::linkClicked, this, &Shell::linkLoad);
    connect(f->browser, &PageView::addressChanged, this, &Shell::sourceChanged);
    connect(f->browser, &QTextBrowser::highlighted, f->statusLabel,
            [label = f->statusLabel](const QUrl &link) { label->setText(link.toString()); });
    connect(f->indexLineEdit, &QLineEdit::textChanged, this, &Shell::jumpInIndex);
    connect(f->indexLineEdit, &QLineEdit::returnPressed, this, &Shell::loadFirstInIndex);
    for (QTreeWidget *view : {f->classesView, f->membersView, f->indexView, f->bookmarksView, f->aboutView})
        connect(view, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { itemClicked(item); });
    // Only a click on a class changes the member list, after its page is shown.
    connect(f->classesView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { loadMembers(item); });
    // Return on a row of the index opens it as a click does.
    f->indexView->installEventFilter(this);
    f->bookmarksView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(f->bookmarksView, &QWidget::customContextMenuRequested, this, [this, f](const QPoint &pos) {
        QTreeWidgetItem *item = f->bookmarksView->itemAt(pos);
        if (item)
            f->bookmarksView->setCurrentItem(item);
        itemRBClicked(item, f->bookmarksView->viewport()->mapToGlobal(pos), f->bookmarksView->columnAt(pos.x()));
    });
}

bool Shell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->form->indexView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && d->form->indexView->currentItem()) {
            itemClicked(d->form->indexView->currentItem());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Shell::makeCommands()
{
    MainWidget *f = d->form;
    auto *bar = new QToolBar(QStringLiteral("navToolbar"), f->toolbarFrame);
    bar->setObjectName(QStringLiteral("navToolbar"));
    bar->setMovable(false);
    // The size of the bar's pictures, and buttons side by side with no gap (they are
    // raised only under the mouse): more only widens the bar past its frame, and the
    // five labels no longer fit it at the window's default size.
    bar->setIconSize(QSize(22, 22));
    bar->layout()->setSpacing(0);
    f->navToolbar = bar;
    bar->setFixedSize(f->toolbarFrame->size());

    ravo::makeCommands<BrowserAction>(
        {
            {QT_TR_NOOP("Hide/Show Left Panel"), "Shell/Panel", Qt::Key_F9, "leftpanel", SLOT(panel()), {}},
            {QT_TR_NOOP("Back"), "Shell/Back", Qt::ALT | Qt::Key_Left, "Back", SLOT(backward()), {}},
            {QT_TR_NOOP("Forward"), "Shell/Forward", Qt::ALT | Qt::Key_Right, "Forward", SLOT(forward()), {}},
            {QT_TR_NOOP("Search"), "Shell/Search", Qt::CTRL | Qt::Key_F, "find", SLOT(search()), {}},
            {QT_TR_NOOP("Search Next"), "Shell/SearchNext", Qt::Key_F3, nullptr, SLOT(searchNext()), {}},
            {QT_TR_NOOP("Zoom Out"), "Shell/FontSmaller", Qt::ALT | Qt::Key_Minus, "textsmaller", SLOT(zoomOut()), {}},
            {QT_TR_NOOP("Font"), "Shell/FontSelect", Qt::ALT | Qt::Key_F, "textteletext", SLOT(fontSelect()), {}},
            {QT_TR_NOOP("Zoom In"), "Shell/FontLarger", Qt::ALT | Qt::Key_Equal, "textlarger", SLOT(zoomIn()), {}},
            {QT_TR_NOOP("Print"), "Shell/Print", Qt::ALT | Qt::Key_P, "Print", SLOT(print()), {}},
            {QT_TR_NOOP("Add Bookmark"), "Shell/AddBookmark", Qt::ALT | Qt::Key_B, "addBookmark", SLOT(addBookmark()),
             {}},
            {QT_TR_NOOP("Text Font"), "Shell/FontText", {}, nullptr, SLOT(fontSelect()), {}},
            {QT_TR_NOOP("Fixed Font"), "Shell/FontFixed", {}, nullptr, SLOT(fixedFontSelect()), {}},
            {QT_TR_NOOP("Rename Label"), "Bookmarks/Rename", {}, nullptr, SLOT(renameBookmark()), {}},
            {QT_TR_NOOP("Delete Bookmark"), "Bookmarks/Delete", {}, nullptr, SLOT(deleteBookmark()), {}},
        },
        this);
    // Home is the page view's own.
    ravo::makeCommands<BrowserAction>({{QT_TR_NOOP("Home"), "Shell/Home", Qt::ALT | Qt::Key_Home, "Home", SLOT(home()), {}}},
                                f->browser);

    auto add = [bar](const char *name) {
        if (!name)
            bar->addSeparator();
        else if (BrowserAction *action = BrowserAction::find(QString::fromLatin1(name)))
            action->addTo(bar);
    };
    for (const char *name : std::initializer_list<const char *>{"Shell/Panel", nullptr, "Shell/Back", "Shell/Home", "Shell/Forward", nullptr,
                             "Shell/Search", nullptr, "Shell/FontSmaller", "Shell/FontSelect"})
        add(name);

    // The Font button opens its menu at once: the page font or the fixed-pitch family.
    BrowserAction *font = BrowserAction::find(QStringLiteral("Shell/FontSelect"));
    if (QToolButton *fontButton = font ? font->toolButton() : nullptr) {
        auto *fontMenu = new QMenu(fontButton);
        fontButton->setMenu(fontMenu);
        fontButton->setPopupMode(QToolButton::InstantPopup);
        for (const char *name : {"Shell/FontText", "Shell/FontFixed"}) {
            if (BrowserAction *action = BrowserAction::find(QString::fromLatin1(name)))
                action->addTo(fontMenu);
        }
    }

    for (const char *name : std::initializer_list<const char *>{"Shell/FontLarger", nullptr, "Shell/Print", nullptr, "Shell/AddBookmark"})
        add(name);
    auto *stretch = new QWidget(bar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(stretch);

    for (const char *name : {"Shell/Back", "Shell/Home", "Shell/Forward", "Shell/FontSelect", "Shell/Print"}) {
        BrowserAction *action = BrowserAction::find(QString::fromLatin1(name));
        if (!action)
            continue;
        action->showTextLabel();
        d->labelledButtons.append(action->toolButton());
    }

    // Back and Forward follow the page history, off until there is one.
    const std::pair<const char *, void (QTextBrowser::*)(bool)> history[] = {
        {"Shell/Forward", &QTextBrowser::forwardAvailable}, {"Shell/Back", &QTextBrowser::backwardAvailable}};
    for (const auto &[name, available] : history) {
        if (BrowserAction *action = BrowserAction::find(QString::fromLatin1(name))) {
            connect(f->browser, available, action, &QAction::setEnabled);
            action->setEnabled(false);
        }
    }

    d->bookmarkMenu = new QMenu(this);
    for (const char *name : {"Bookmarks/Rename", "Bookmarks/Delete"}) {
        if (BrowserAction *action = BrowserAction::find(QString::fromLatin1(name)))
            action->addTo(d->bookmarkMenu);
    }
}

void Shell::timeout()
{
    MainWidget *f = d->form;
    // The designed heights of the bar's frame and of the status line suit a small font;
    // a big one raises them to what the labels and the status text need.
    for (const auto &[widget, needed] : {std::pair<QWidget *, int>{f->toolbarFrame, f->navToolbar->sizeHint().height()},
                                         {f->statusLabel, f->statusLabel->sizeHint().height()}}) {
        if (widget->maximumHeight() < needed)
            widget->setFixedHeight(needed);
    }
    f->navToolbar->setFixedSize(f->toolbarFrame->size());
    if (std::exchange(d->fittedWidth, f->navToolbar->width()) != f->navToolbar->width())
        fitToolBarLabels(f->navToolbar, d->labelledButtons);
    const int scrollBar = f->indexView->verticalScrollBar()->sizeHint().width();
    auto firstColumn = [](QTreeWidget *view, int width) {
        if (view->columnWidth(0) != width)
            view->setColumnWidth(0, qMax(0, width));
    };
    firstColumn(f->bookmarksView, f->bookmarksView->width() - scrollBar);
    firstColumn(f->classesView, f->classesView->width() - scrollBar);
    firstColumn(f->membersView, f->classesView->width() - scrollBar);
    firstColumn(f->aboutView, f->aboutView->width());
}

} // namespace ravo
