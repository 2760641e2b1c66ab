#pragma once

#include "ui_newformdialog.h"

#include <QDialog>

// Picks a form template from the installed templates folder and the file the new form
// is written to. Each template is shown by its picture and caption; the caption names
// the template's form file between its first "[" and its last "]".
class NewFormDialog : public QDialog, public Ui::NewFormDialog
{
    Q_OBJECT
public:
    explicit NewFormDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                           Qt::WindowFlags flags = {});
    ~NewFormDialog() override;

    // The templates folder, with a trailing separator.
    static QString templatesDir();
    // The form file a caption names, relative to the templates folder.
    static QString formFileOf(const QString &caption);

public Q_SLOTS:
    virtual void init();
    virtual void acceptOk();
    virtual void changeDir();

protected Q_SLOTS:
    virtual void languageChange();

private:
    void fitGrid();
};
