/*
 * Builds the properties form from its generated layout and copies each generated widget into a
 * public member of the same name, so callers fill the fields without reaching the private form
 * object. OK accepts and Cancel rejects.
 */
#include "project/propertiesdialog.h"

#include "ui_propertiesdialog.h"

PropertiesDialog::PropertiesDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui::PropertiesDialog)
{
    setObjectName(QString::fromUtf8(name ? name : "PropertiesDialog"));
    ui->setupUi(this);
    // These pointers alias widgets that setupUi made children of the dialog, so they live as long
    // as the dialog; deleting ui in the destructor frees only the form object.
    tabWidget2 = ui->tabWidget2;
    general = ui->general;
    permissions = ui->permissions;
    eName = ui->eName;
    labelLocation = ui->labelLocation;
    lLocation = ui->lLocation;
    // A folder's name is shown as it is, markup and all.
    lLocation->setTextFormat(Qt::PlainText);
    labelSize = ui->labelSize;
    lSize = ui->lSize;
    labelCreated = ui->labelCreated;
    lCreated = ui->lCreated;
    labelModified = ui->labelModified;
    lModified = ui->lModified;
    labelAccessed = ui->labelAccessed;
    lAccessed = ui->lAccessed;
    buttonOk = ui->buttonOk;
    buttonCancel = ui->buttonCancel;
    setModal(modal);
    languageChange();
    // This runs after languageChange, so the minimum size hint already reflects the translated
    // texts; 294×247 grows to it when those texts need more room.
    resize(QSize(294, 247).expandedTo(minimumSizeHint()));
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PropertiesDialog::~PropertiesDialog()
{
    delete ui;
}

void PropertiesDialog::languageChange()
{
    ui->retranslateUi(this);
}
