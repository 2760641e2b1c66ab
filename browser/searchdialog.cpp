#include "browser/searchdialog.h"

#include "base/textfieldfocus.h"

SearchDialog::SearchDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    languageChange();
    resize(QSize(252, 176).expandedTo(minimumSizeHint()));
    ravo::focusTextOnShow(lineSearch);
}

void SearchDialog::languageChange()
{
    retranslateUi(this);
    // The buttons' texts bring mnemonics; the buttons take no key of their own.
    buttonOk->setShortcut(QKeySequence());
    buttonCancel->setShortcut(QKeySequence());
}
