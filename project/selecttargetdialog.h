#pragma once

#include "ui_selecttargetdialog.h"

#include <QDialog>

// Lists the project's Python files, relative to the project folder, so the user picks
// the script that running the project starts. The caller reads the current item.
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
