#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace Ui {
class PropertiesDialog;
}

// The properties of one file or folder: name, location, size and times. The file
// views fill it (ravo::FileManage::slotProperties) and rename a folder whose name the
// user changed. The permissions page is part of the form but not shown.
class PropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PropertiesDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = {});
    ~PropertiesDialog() override;

    // The widgets of the form that the properties command fills.
    QTabWidget *tabWidget2;
    QWidget *general;
    QWidget *permissions;
    QLineEdit *eName;
    QLabel *labelLocation;
    QLabel *lLocation;
    QLabel *labelSize;
    QLabel *lSize;
    QLabel *labelCreated;
    QLabel *lCreated;
    QLabel *labelModified;
    QLabel *lModified;
    QLabel *labelAccessed;
    QLabel *lAccessed;
    QPushButton *buttonOk;
    QPushButton *buttonCancel;

protected Q_SLOTS:
    virtual void languageChange();

private:
    Ui::PropertiesDialog *ui;
};
