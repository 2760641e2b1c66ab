#pragma once

#include "ui_nbabout.h"

#include <QDialog>

// The about box: the program's pictures, its version and the credits.
class NBAbout : public QDialog, public Ui::NBAbout
{
    Q_OBJECT
public:
    explicit NBAbout(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                     Qt::WindowFlags flags = {});
    ~NBAbout() override;

protected Q_SLOTS:
    virtual void languageChange();
};
