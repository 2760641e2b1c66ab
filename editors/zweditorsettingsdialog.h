#pragma once

#include "ui_zweditorsettingsdialog.h"

#include <QDialog>

// The editor settings form: edit options, margins, tab width and the editor font. The
// dialog reads and writes no settings itself; its caller fills the widgets, runs it
// and takes what was accepted. The chosen font is the font of fontViewLabel.
class ZWEditorSettingsDialog : public QDialog, public Ui::ZWEditorSettingsDialog
{
    Q_OBJECT
public:
    explicit ZWEditorSettingsDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                    Qt::WindowFlags flags = {});
    ~ZWEditorSettingsDialog() override;

public Q_SLOTS:
    // Lets the user pick the font in the standard font dialog.
    virtual void selectFont();

protected Q_SLOTS:
    virtual void languageChange();
};
