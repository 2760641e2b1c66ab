#pragma once

#include "ui_nbconfigdialog.h"

#include <QDialog>
#include <QFont>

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

    // The application font field shows a font as its family and size; the font behind
    // it keeps everything else (weight, style) until the user types another one.
    void setAppFont(const QFont &font);
    // The font of the field: the one set or chosen while the text is unchanged, else
    // the text parsed as a font description. False when the text does not parse.
    bool appFont(QFont *font) const;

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

    QFont shownFont;
};
