/*
 * Builds the Replace form from its generated layout, keeping the option group at the top of its
 * box, and retranslates it when the language changes.
 */
#include "editors/replacedialog.h"

#include "base/textfieldfocus.h"

#include <QLineEdit>

ReplaceDialog::ReplaceDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("ReplaceDialog"));
    setModal(modal);
    setupUi(this);
    ButtonGroup1Layout->setAlignment(ButtonGroup1InnerLayout, Qt::AlignTop);
    resize(size().expandedTo(minimumSizeHint()));
    ravo::focusTextOnShow(findString->lineEdit());
}

ReplaceDialog::~ReplaceDialog() = default;

void ReplaceDialog::languageChange()
{
    retranslateUi(this);
}
