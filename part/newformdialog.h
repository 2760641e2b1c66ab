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
    // Hides the folder button: the name is taken in the project's current folder, and
    // the folders typed with it are packages the form's module is imported through.
    void setInProject();

    // Accepts a name whose form and folders are Python names (a form's file name is
    // its module's), else says which is not and why, and stays with the name typed.
    void accept() override;

public Q_SLOTS:
    virtual void init();
    virtual void acceptOk();
    virtual void changeDir();

protected Q_SLOTS:
    virtual void languageChange();

private:
    void fitGrid();

    bool m_inProject = false;
};
