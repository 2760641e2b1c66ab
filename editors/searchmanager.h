#pragma once

#include <QObject>

namespace ravo {

// The IDE's search commands in the Search menu and on the Search tool bar: find and
// find next in the current editor, replace with a question for each occurrence, go to
// a line, and search in files. It keeps no search state: its dialogs are made on first
// use and kept by the main window, so their entries carry over from one use to the
// next; nothing reaches the settings.
class SearchManager : public QObject
{
    Q_OBJECT
public:
    explicit SearchManager(QObject *parent, const char *name = nullptr);
    ~SearchManager() override;

    // The search manager the main window made, or null; never makes one.
    static SearchManager *self();

public Q_SLOTS:
    // Shows the search-in-files dialog, made on first use, and clears the message pane.
    void findInFiles();
    void findText();
    // Searches again from the cursor with the find dialog's text and options.
    void findNext();
    void replace();
    void goToLine();

private:
    class Private;
    Private *d;
};

} // namespace ravo
