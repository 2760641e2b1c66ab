#pragma once

#include "ui_searchinfiles.h"

#include "base/messageentry.h"

#include <QDialog>

// The dialog of search in files: a text or a regular expression looked for in every
// file below a folder whose name matches a pattern. Each file with matches gives a
// header entry and each match one entry, handed on in batches (newEntries) for the
// message pane. The press on
// Search waits for the search, which walks and reads the files on threads of its own,
// handing the entries on in order as they come; the dialog and the IDE stay usable,
// and the same button, relabelled Stop, ends it at once; then a summary counts the
// matches and files handed on. The options are those of the
// moment Search is pressed. The folder, pattern and text histories live in the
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
    // Entries in the order of the search, as many as are due at once.
    void newEntries(const ravo::MessageEntries &entries);
    // A search over a folder ended (or was stopped): how many matches and files it
    // handed on.
    void searched(const QString &summary);

protected Q_SLOTS:
    virtual void languageChange();

private:
    bool stopRequested = false;
    bool searching = false;

    class Private;
    Private *d;
};
