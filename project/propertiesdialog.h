#pragma once

#include "ui_propertiesdialog.h"

#include <QDialog>

// The properties of one file or folder: name, location, size and times. The file
// views fill it (ravo::FileManage::slotProperties) and rename a folder whose name the
// user changed. The permissions page is part of the form but not shown.
class PropertiesDialog : public QDialog, public Ui::PropertiesDialog
{
    Q_OBJECT
public:
    explicit PropertiesDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = {});

protected Q_SLOTS:
    virtual void languageChange();
};
