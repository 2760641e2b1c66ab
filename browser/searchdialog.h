#pragma once

#include "ui_searchdialog.h"

#include <QDialog>

// The dialog of the browser's search in the page: the text to find and three options.
// It keeps what the user set between uses; the main window reads it.
class SearchDialog : public QDialog, public Ui::SearchDialog
{
    Q_OBJECT
public:
    explicit SearchDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                          Qt::WindowFlags fl = {});

protected Q_SLOTS:
    virtual void languageChange();
};
