/*
 * Builds the Find form from its generated layout and retranslates it when the language changes.
 */
#include "editors/finddialog.h"

#include "base/textfieldfocus.h"

#include <QLineEdit>

FindDialog::FindDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("FindDialog"));
    setModal(modal);
    setupUi(this);
    ButtonGroup1Layout->setAlignment(ButtonGroup1InnerLayout, Qt::AlignTop);
    // Grows the dialog to at least its minimum size hint in each direction, never shrinking a
    // larger size.
    resize(size().expandedTo(minimumSizeHint()));
    ravo::focusTextOnShow(findString->lineEdit());
}

FindDialog::~FindDialog() = default;

void FindDialog::languageChange()
{
    retranslateUi(this);
}
