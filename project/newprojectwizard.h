#pragma once

#include "ui_newprojectwizard.h"

#include <QDialog>

class QTimer;
class QTreeWidgetItem;

// The form that asks for a new project's name, folder, file name and kind. It proposes
// the folder and the file from the name, inside the configured projects folder, until
// the user edits them. It writes nothing: the project reads its fields once accepted.
class NewProjectWizard : public QDialog, public Ui::NewProjectWizard
{
    Q_OBJECT
public:
    explicit NewProjectWizard(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = {});
    ~NewProjectWizard() override;

    // "console", "dialog_bot" or "sdi".
    QString projectType;

public Q_SLOTS:
    virtual void projectNameChanged();
    virtual void textChanged();
    virtual void selectProjectType(QTreeWidgetItem *item);
    virtual void timeout();

protected Q_SLOTS:
    virtual void languageChange();
    void chooseDirectory();

private:
    QString autoFileName;
    QString autoDirectory;
    QTimer *layoutTimer = nullptr;
};
