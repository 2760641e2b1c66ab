#include "pymodel/classespanel.h"

#include "base/action.h"
#include "base/dockpages.h"
#include "base/singleton.h"
#include "base/utils.h"

#include <QPixmap>

namespace ravo {

ClassesPanel::ClassesPanel(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<ClassesPanel>::set(this);
    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_contentsClassQWidget"))));

    Action *toggle = Action::create(tr("Classes"), "leftDock/classes", QKeySequence(), this, SLOT(makeVisible()));
    toggle->setIcon(QIcon(*Utils::icon(QStringLiteral("22x22_Classes"))));
    toggle->setUsesTextLabel(true);
    DockPages::add(DockPages::Left, toggle, this);
}

ClassesPanel::~ClassesPanel()
{
    Singleton<ClassesPanel>::release(this);
}

ClassesPanel *ClassesPanel::self()
{
    return Singleton<ClassesPanel>::instance();
}

void ClassesPanel::makeVisible()
{
    DockPages::raise(DockPages::Left, QStringLiteral("leftDock/classes"), this);
}

} // namespace ravo
