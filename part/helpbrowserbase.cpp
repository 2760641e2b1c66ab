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

void HelpBrowserBase::setVisible(bool visible)
{
    // A dialog shown again is centred over its parent unless the program placed it: a
    // place the user gave it through the window manager would be lost.
    if (!visible && isVisible())
        m_lastGeometry = geometry();
    else if (visible && !isVisible() && m_lastGeometry.isValid())
        setGeometry(m_lastGeometry);
    QDialog::setVisible(visible);
}

void HelpBrowserBase::languageChange()
{
    retranslateUi(this);
}
