#include "project/fileexplorer.h"

#include "base/action.h"
#include "base/dockpages.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QGridLayout>
#include <QMainWindow>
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

    ShellInterface *shell = ShellInterface::self();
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
        new FileExplorer(ShellInterface::self()->widget());
    return Singleton<FileExplorer>::instance();
}

void FileExplorer::makeVisible()
{
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/files"), d->stack);
}

} // namespace ravo
