/*
 * Builds the per-occurrence Replace question and wires each of its four buttons to a slot that
 * closes the dialog with that button's Answer, so exec returns Cancel, Yes, No or All.
 */
#include "editors/replaceaskdialog.h"

ReplaceAskDialog::ReplaceAskDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("ReplaceAskDialog"));
    setModal(modal);
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));

    connect(buttonYes, &QPushButton::clicked, this, &ReplaceAskDialog::slotYes);
    connect(buttonNo, &QPushButton::clicked, this, &ReplaceAskDialog::slotNo);
    connect(buttonAll, &QPushButton::clicked, this, &ReplaceAskDialog::slotAll);
    connect(buttonCancel, &QPushButton::clicked, this, &ReplaceAskDialog::slotCancel);
}

ReplaceAskDialog::~ReplaceAskDialog() = default;

void ReplaceAskDialog::slotCancel()
{
    // Cancel is 0, the same code reject gives, so Escape and this button read alike.
    done(Cancel);
}

void ReplaceAskDialog::slotAll()
{
    done(All);
}

void ReplaceAskDialog::slotNo()
{
    done(No);
}

void ReplaceAskDialog::slotYes()
{
    done(Yes);
}

void ReplaceAskDialog::languageChange()
{
    retranslateUi(this);
}
