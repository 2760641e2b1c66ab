#pragma once

#include "ui_nbconfigdialog.h"

#include <QDialog>

class QFileDialog;

// The form of "&Configure": the application font, the projects folder and the paths
// of the Python interpreter and of pyuic. Its caller fills and reads the fields.
class NBConfigDialog : public QDialog, public Ui::NBConfigDialog
{
    Q_OBJECT
public:
    explicit NBConfigDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~NBConfigDialog() override;

public Q_SLOTS:
    virtual void selectNBProjectsFolder();
    virtual void selectPythonBinary();
    virtual void selectPyuicBinary();
    virtual void selectAppFont();

protected Q_SLOTS:
    virtual void languageChange();

private:
    // Runs a file dialog; the chosen path, or an empty string when it was cancelled.
    QString choose(QFileDialog *dialog);
    QString chooseBinary(const char *name, const QString &caption);
};
