#include "project/propertiesdialog.h"

PropertiesDialog::PropertiesDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromUtf8(name ? name : "PropertiesDialog"));
    setupUi(this);
    setModal(modal);
    languageChange();
    resize(QSize(294, 247).expandedTo(minimumSizeHint()));
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PropertiesDialog::languageChange()
{
    retranslateUi(this);
}
