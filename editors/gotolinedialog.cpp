/*
 * Builds the Go to Line form from its generated layout and retranslates it on demand.
 */
#include "editors/gotolinedialog.h"

GotoLineDialog::GotoLineDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Without a given name, the object takes its class name.
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("GotoLineDialog"));
    setModal(modal);
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}

GotoLineDialog::~GotoLineDialog() = default;

void GotoLineDialog::languageChange()
{
    retranslateUi(this);
}
