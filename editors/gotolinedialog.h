#pragma once

#include "ui_gotolinedialog.h"

#include <QDialog>

// The form of Go to Line: a line number counted from 1, and OK or Cancel.
class GotoLineDialog : public QDialog, public Ui::GotoLineDialog
{
    Q_OBJECT
public:
    explicit GotoLineDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~GotoLineDialog() override;

protected Q_SLOTS:
    virtual void languageChange();
};
