#pragma once

#include "ui_classespanelbase.h"

#include <QWidget>

// The form of the class browser page: the "Show all project classes" check box over a
// stack of two pages, the current file's outline above the list of open editors, and
// the outline of every project file with its progress bar.
class ClassesPanelBase : public QWidget, public Ui::ClassesPanelBase
{
    Q_OBJECT
public:
    explicit ClassesPanelBase(QWidget *parent = nullptr, const char *name = nullptr);
    ~ClassesPanelBase() override;

protected Q_SLOTS:
    virtual void languageChange();
};
