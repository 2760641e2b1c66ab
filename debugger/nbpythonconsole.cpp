#include "debugger/nbpythonconsole.h"

#include "base/action.h"
#include "base/dockpages.h"
#include "base/shellinterface.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QMainWindow>
#include <QPixmap>

namespace ravo {

NBPythonConsole::NBPythonConsole(QWidget *parent, const char *name)
    : QPlainTextEdit(parent)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<NBPythonConsole>::set(this);
    setWindowTitle(tr("Python Interpreter"));
    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_PythonConsole"))));

    Action *toggle =
        Action::create(tr("Python console"), "bottomDock/pythonConsole", QKeySequence(), this, SLOT(makeVisible()));
    toggle->setIcon(QIcon(*Utils::icon(QStringLiteral("16x16_PythonConsole"))));
    DockPages::add(DockPages::Bottom, toggle, this);
}

NBPythonConsole::~NBPythonConsole()
{
    Singleton<NBPythonConsole>::release(this);
}

NBPythonConsole *NBPythonConsole::self()
{
    if (!Singleton<NBPythonConsole>::instance())
        new NBPythonConsole(ShellInterface::self()->widget());
    return Singleton<NBPythonConsole>::instance();
}

void NBPythonConsole::makeVisible()
{
    DockPages::raise(DockPages::Bottom, QStringLiteral("bottomDock/pythonConsole"), this);
}

} // namespace ravo
