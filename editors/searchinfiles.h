#pragma once

#include "ui_searchinfiles.h"

#include <QDialog>

// The dialog of search in files: a text or a regular expression looked for in every
// file below a folder whose name matches a pattern. Each file with matches gives a
// header entry and each match one entry (newEntry), for the message pane. The search
// runs inside the press on Search; the dialog stays usable, and the same button,
// relabelled Stop, ends it. The folder, pattern and text histories live in the
// settings under "/SearchInFiles/".
class SearchInFiles : public QDialog, public Ui::SearchInFiles
{
    Q_OBJECT
public:
    explicit SearchInFiles(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                           Qt::WindowFlags flags = {});
    ~SearchInFiles() override;

public Q_SLOTS:
    virtual void init();
    virtual void cancelPressed();
    virtual void processFile(const QString &path);
    virtual void processDirectory(const QString &path);
    virtual void searchPressed();
    virtual void searchStringChanged();
    virtual void selectDirectory();

Q_SIGNALS:
    void newEntry(const QString &text, int line, const QString &file);

protected Q_SLOTS:
    virtual void languageChange();

private:
    bool stopRequested = false;
    bool searching = false;

    class Private;
    Private *d;
};
