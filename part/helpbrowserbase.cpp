#include "part/helpbrowserbase.h"

HelpBrowserBase::HelpBrowserBase(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("HelpBrowserBase"));
    setModal(modal);
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}

HelpBrowserBase::~HelpBrowserBase() = default;

void HelpBrowserBase::languageChange()
{
    retranslateUi(this);
}
