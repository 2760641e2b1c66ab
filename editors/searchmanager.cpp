#include "editors/searchmanager.h"

#include "editors/searchinfiles.h"
#include "shell/action.h"
#include "shell/actiongroup.h"
#include "shell/messageoutput.h"
#include "shell/shell.h"
#include "shell/utils.h"

#include <QPixmap>

namespace ravo {

namespace {
SearchManager *&instance()
{
    static SearchManager *manager = nullptr;
    return manager;
}

QIcon picture(const char *name)
{
    return QIcon(*Utils::icon(QString::fromLatin1(name)));
}
} // namespace

class SearchManager::Private
{
public:
    // Lives as long as the main window that is its parent.
    SearchInFiles *searchInFiles = nullptr;
};

SearchManager::SearchManager(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    instance() = this;

    Action::create(tr("&Search in files"), "Search/FindInFiles", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), this,
                   SLOT(findInFiles()))
        ->setIcon(picture("16x16_FindInFiles"));
    Action::create(tr("Search in files"), "Search/toolbar/FindInFiles", QKeySequence(), this, SLOT(findInFiles()))
        ->setIcon(picture("22x22_FindInFiles"));

    Shell *shell = Shell::self();
    ActionGroup *find = shell->group(QStringLiteral("menu/Search/Find"));
    find->add(Action::find(QStringLiteral("Search/FindInFiles")));
    find->addSeparator();
    shell->group(QStringLiteral("toolbar/Search"))->add(Action::find(QStringLiteral("Search/toolbar/FindInFiles")));
}

SearchManager::~SearchManager()
{
    if (instance() == this)
        instance() = nullptr;
    delete d;
}

SearchManager *SearchManager::self()
{
    return instance();
}

void SearchManager::findInFiles()
{
    MessageOutput *pane = MessageOutput::self();
    if (!d->searchInFiles) {
        d->searchInFiles = new SearchInFiles(Shell::self());
        if (pane) {
            connect(d->searchInFiles, &SearchInFiles::newEntry, pane,
                    qOverload<const QString &, int, const QString &>(&MessageOutput::insertItem));
        }
    }
    d->searchInFiles->show();
    if (pane)
        pane->clear();
}

} // namespace ravo
