#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class FilesListPanel;
}

namespace ravo {
class FilesListView;
}

// The list page of the file explorer: a directory line between an up button and a
// choose button, over the one-folder list. The line follows the list, and a typed
// path that names an existing folder moves the list there.
class FilesListPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FilesListPanel(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~FilesListPanel() override;

    QPushButton *upButton;
    QLabel *TextLabel1;
    QLineEdit *dirLine;
    QLabel *TextLabel2;
    QPushButton *chooseButton;
    ravo::FilesListView *filesListView;

public Q_SLOTS:
    virtual void addArgs(QString dir, QStringList filters);
    virtual void up();
    virtual void choose();
    virtual void newDir(QString dir);
    virtual void dirTextChanged(const QString &text);
    virtual void dirTextPressed();
    virtual void languageChange();

private:
    Ui::FilesListPanel *ui;
    // The folder the list refused last while the text named it: typing on in it does not
    // bring its box back.
    QString refusedDir;
};
