#pragma once

#include "ui_finddialog.h"

#include <QDialog>

// The form of Find: the text, the search options and OK or Cancel. It is made once and
// kept, so its entries carry over from one use to the next.
class FindDialog : public QDialog, public Ui::FindDialog
{
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = {});
    ~FindDialog() override;

protected Q_SLOTS:
    virtual void languageChange();
};
