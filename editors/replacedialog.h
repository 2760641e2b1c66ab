#pragma once

#include "ui_replacedialog.h"

#include <QDialog>

// The form of Replace: the text, its replacement, the search options, whether to
// replace without asking, and OK or Cancel. Made once and kept, like the find form.
class ReplaceDialog : public QDialog, public Ui::ReplaceDialog
{
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                           Qt::WindowFlags flags = {});
    ~ReplaceDialog() override;

protected Q_SLOTS:
    virtual void languageChange();
};
