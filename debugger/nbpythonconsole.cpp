#include "debugger/nbpythonconsole.h"

#include "shell/action.h"
#include "shell/dockpages.h"
#include "shell/shell.h"
#include "shell/utils.h"

#include <QPixmap>

namespace ravo {

namespace {
NBPythonConsole *&instance()
{
    static NBPythonConsole *console = nullptr;
    return console;
}
} // namespace

NBPythonConsole::NBPythonConsole(QWidget *parent, const char *name)
    : QPlainTextEdit(parent)
{
    setObjectName(QString::fromUtf8(name));
    instance() = this;
    setWindowTitle(tr("Python Interpreter"));
    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_PythonConsole"))));

    Action *toggle =
        Action::create(tr("Python console"), "bottomDock/pythonConsole", QKeySequence(), this, SLOT(makeVisible()));
    toggle->setIcon(QIcon(*Utils::icon(QStringLiteral("16x16_PythonConsole"))));
    DockPages::add(DockPages::Bottom, toggle, this);
}

NBPythonConsole::~NBPythonConsole()
{
    if (instance() == this)
        instance() = nullptr;
}

NBPythonConsole *NBPythonConsole::self()
{
    if (!instance())
        new NBPythonConsole(Shell::self());
    return instance();
}

void NBPythonConsole::makeVisible()
{
    DockPages::raise(DockPages::Bottom, QStringLiteral("bottomDock/pythonConsole"), this);
}

} // namespace ravo
