#pragma once

#include "ui_replaceaskdialog.h"

#include <QDialog>

// The question asked for each occurrence during Replace. Each button closes the dialog
// with its own result code; Escape and closing the window give Cancel.
class ReplaceAskDialog : public QDialog, public Ui::ReplaceAskDialog
{
    Q_OBJECT
public:
    enum Answer { Cancel = 0, Yes = 1, No = 2, All = 3 };

    explicit ReplaceAskDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = {});
    ~ReplaceAskDialog() override;

public Q_SLOTS:
    virtual void slotCancel();
    virtual void slotAll();
    virtual void slotNo();
    virtual void slotYes();

protected Q_SLOTS:
    virtual void languageChange();
};
