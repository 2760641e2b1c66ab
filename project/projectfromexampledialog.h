#pragma once

#include "ui_projectfromexampledialog.h"

#include <QDialog>
#include <QListWidgetItem>

// One installed example in the list: shown by its title, keeping its folder name.
class ExampleListBoxItem : public QListWidgetItem
{
public:
    ExampleListBoxItem(QListWidget *box, const QString &title, const QString &dir);

    // The example's folder name below the examples folder.
    QString dir;
};

// Picks one of the installed example programs and the folder a new project is made
// in from it. The caller reads the current item of `listBoxExamples` and `lineFolder`.
class ProjectFromExampleDialog : public QDialog, public Ui::ProjectFromExampleDialog
{
    Q_OBJECT
public:
    explicit ProjectFromExampleDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                      Qt::WindowFlags flags = {});
    ~ProjectFromExampleDialog() override;

    // The installed examples' folder, with a trailing separator.
    static QString examplesDir();

public Q_SLOTS:
    virtual void init();
    virtual void acceptOk();
    virtual void selectFolder();

protected Q_SLOTS:
    virtual void languageChange();
};
