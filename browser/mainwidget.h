#pragma once

#include "ui_mainwidget.h"

#include <QWidget>

class QToolBar;

// The form of the documentation browser's main window: the left panel of lists
// (classes and members, the index with its filter, the bookmarks and the help list),
// the page view with its tool-bar strip and caption line, and the status line. The
// main window fills and connects its widgets; the form itself only builds them and
// sets their texts, the help list included.
class MainWidget : public QWidget, public Ui::MainWidget
{
    Q_OBJECT
public:
    explicit MainWidget(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});

    // The navigation tool bar: made and set by the main window, in `toolbarFrame`.
    QToolBar *navToolbar = nullptr;

protected Q_SLOTS:
    virtual void languageChange();
};
