#include "debugger/nbdebugmanager.h"

#include "debugger/nbpythonmanager.h"

#include "base/action.h"
#include "base/dockpages.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QMainWindow>
#include <QPixmap>
#include <QWidget>

namespace ravo {

class NBDebugManager::Private
{
public:
    QWidget *watch = nullptr;
    QWidget *frameStack = nullptr;
};

NBDebugManager::NBDebugManager(QObject *parent, const char *name)
    : QObject(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<NBDebugManager>::set(this);
    // The interpreter serves the console and the debugger from start-up on.
    NBPythonManager::self();

    ShellInterface *shell = ShellInterface::self();
    const QIcon watchIcon(*Utils::icon(QStringLiteral("16x16_Watch")));
    d->watch = new QWidget(shell->widget());
    d->watch->setWindowIcon(watchIcon);
    d->frameStack = new QWidget(shell->widget());
    d->frameStack->setWindowIcon(watchIcon);

    // Both toggles carry the text "Watch".
    Action *watchToggle =
        Action::create(QStringLiteral("Watch"), "leftDock/watch", QKeySequence(), this, SLOT(makeVisible()));
    watchToggle->setIcon(QIcon(*Utils::icon(QStringLiteral("22x22_Watch"))));
    watchToggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, watchToggle, d->watch);

    Action *stackToggle = Action::create(QStringLiteral("Watch"), "bottomDock/frameStack", QKeySequence(), this,
                                         SLOT(makeVisibleStack()));
    stackToggle->setIcon(QIcon(*Utils::icon(QStringLiteral("16x16_Stack"))));
    DockPages::add(DockPages::Bottom, stackToggle, d->frameStack);
}

NBDebugManager::~NBDebugManager()
{
    Singleton<NBDebugManager>::release(this);
    delete d;
}

NBDebugManager *NBDebugManager::self()
{
    if (!Singleton<NBDebugManager>::instance())
        new NBDebugManager(ShellInterface::self()->widget());
    return Singleton<NBDebugManager>::instance();
}

void NBDebugManager::makeVisible()
{
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/watch"), d->watch);
    makeVisibleStack();
}

void NBDebugManager::makeVisibleStack()
{
    DockPages::raise(DockPages::Bottom, QStringLiteral("bottomDock/frameStack"), d->frameStack);
}

} // namespace ravo
