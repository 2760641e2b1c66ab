#pragma once

#include "pymodel/classespanelbase.h"
#include "pymodel/pythonparser.h"

namespace ravo {

// The "Classes" page of the left panel, with the dock toggle "leftDock/classes". It
// shows the outline of the current editor's text, refreshed on every editor event and
// every 5 seconds and parsed on a thread from a snapshot of the editor's lines
// (OutlineWorker), and, while a project is open and "Show all project classes" is
// checked, the outlines of every Python file of the project, read and parsed on a
// thread (OutlineScan) with only changed files read again. A click on a definition
// puts the cursor on its line; Alt+Up and Alt+Down move to the previous and the next
// definition. The sorting modes and the splitter are kept in the settings.
class ClassesPanel : public ClassesPanelBase
{
    Q_OBJECT
public:
    explicit ClassesPanel(QWidget *parent, const char *name = nullptr);
    ~ClassesPanel() override;

    // The panel made by the main window, or null; never makes one.
    static ClassesPanel *self();

protected:
    void showEvent(QShowEvent *event) override;

public Q_SLOTS:
    void reparse();
    void prevFunction();
    void nextFunction();
    void makeVisible();
    void gotoTextPos(int offset, QString fileName);
    void sortByName();
    void sortByLineNumber();
    void sortByNameClassesAll();
    void sortByLineNumberClassesAll();
    void showAllClasses();
    void checkShowAllClasses(bool on);
    void enableClassesAll();
    void disableClassesAll();
    void switchShowAllClasses(bool on);

private:
    void parseCurrent();
    void allClassesScanned(bool changed);
    void outlineParsed(const QString &fileName, const ravo::PythonParser::Outline &tree);
    // Merges the last outline into the current-file view if it is behind and shows.
    void showLastTree();
    void createCommands();
    void readSettings();
    void moveToDefinition(bool forward);

    class Private;
    Private *d;
};

} // namespace ravo
