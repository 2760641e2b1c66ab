#pragma once

#include "base/shellinterface.h"

#include <QMainWindow>

namespace ravo {

// The IDE's main window and the root of its object tree: a left and a bottom panel,
// each a stack of pages chosen on a dock bar, and between them the editor area. It
// creates the long-lived services, builds its menu bar and tool bars from the action
// groups, keeps its geometry in the settings and ends the program on exit.
class Shell : public QMainWindow, public ShellInterface
{
    Q_OBJECT
public:
    explicit Shell(QWidget *parent = nullptr, const char *name = nullptr);
    ~Shell() override;

    // The main window the program made; null before it is made and once its
    // destruction has ended.
    static Shell *self();

    QMainWindow *widget() override;
    ActionGroup *group(const QString &path) override;
    QStackedWidget *leftStack() const override;
    QStackedWidget *bottomStack() const override;
    QToolBar *leftDockBar() const override;
    QToolBar *bottomDockBar() const override;
    QMdiArea *workspace() const override;
    QToolBar *stackButtonsBar() const override;
    QGridLayout *editorAreaLayout() const override;

public Q_SLOTS:
    void exit();
    void rebuildUI();
    void timeout();
    void leftDockShowHide();
    void bottomDockShowHide();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createGroups();
    void createLayout();
    void createParts();
    void readGeometry();
    void addBottomDockStretch();

    class Private;
    Private *d;
};

} // namespace ravo
