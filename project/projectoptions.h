#pragma once

#include "ui_projectoptions.h"

#include <QDialog>

// The project options form: the project's name, and its run target with a button that
// chooses a new target at once. The project fills both fields and applies the name.
class ProjectOptions : public QDialog, public Ui::ProjectOptions
{
    Q_OBJECT
public:
    explicit ProjectOptions(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~ProjectOptions() override;

public Q_SLOTS:
    // Lets the integration part choose the target (it writes "target" into the project
    // at once), then shows the project's target, changed or not.
    virtual void selectTarget();

protected Q_SLOTS:
    virtual void languageChange();
};
