#pragma once

#include "ui_selecttargetdialog.h"

#include <QDialog>

// The choice of the project's start script: the project's Python files, relative to
// the project folder. The caller reads the list's current item after acceptance.
class SelectTargetDialog : public QDialog, public Ui::SelectTargetDialog
{
    Q_OBJECT
public:
    explicit SelectTargetDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                Qt::WindowFlags flags = {});
    ~SelectTargetDialog() override;

public Q_SLOTS:
    virtual void init();
    virtual void enableOk();

protected Q_SLOTS:
    virtual void languageChange();
};
