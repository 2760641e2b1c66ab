#include "project/fileexplorer.h"

#include "shell/action.h"
#include "shell/dockpages.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/singleton.h"
#include "shell/utils.h"

#include <QGridLayout>
#include <QPixmap>
#include <QStackedWidget>

namespace ravo {

class FileExplorer::Private
{
public:
    QStackedWidget *stack = nullptr;
    int mode = 1; // 0 the tree, 1 the list
};

FileExplorer::FileExplorer(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<FileExplorer>::set(this);

    Shell *shell = Shell::self();
    d->stack = new QStackedWidget(shell->editorAreaLayout()->parentWidget());
    d->mode = Settings::readNumEntry(QStringLiteral("/fileexplorer/listMode"), 1);
    d->stack->setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_FileExplorer"))));

    Action *toggle = Action::create(tr("Files"), "leftDock/files", QKeySequence(), this, SLOT(makeVisible()));
    toggle->setIcon(QIcon(*Utils::icon(QStringLiteral("22x22_FileExplorer"))));
    toggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, toggle, d->stack);
}

FileExplorer::~FileExplorer()
{
    Settings::writeEntry(QStringLiteral("/fileexplorer/listMode"), d->mode);
    Settings::flush();
    Singleton<FileExplorer>::release(this);
    delete d;
}

FileExplorer *FileExplorer::self()
{
    if (!Singleton<FileExplorer>::instance())
        new FileExplorer(Shell::self());
    return Singleton<FileExplorer>::instance();
}

void FileExplorer::makeVisible()
{
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/files"), d->stack);
}

} // namespace ravo
