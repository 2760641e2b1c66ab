#include "debugger/nbpythonconsole.h"

#include "shell/action.h"
#include "shell/dockpages.h"
#include "shell/shell.h"
#include "shell/singleton.h"
#include "shell/utils.h"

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
        new NBPythonConsole(Shell::self());
    return Singleton<NBPythonConsole>::instance();
}

void NBPythonConsole::makeVisible()
{
    DockPages::raise(DockPages::Bottom, QStringLiteral("bottomDock/pythonConsole"), this);
}

} // namespace ravo
