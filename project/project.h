#pragma once

#include <QObject>

namespace ravo {

// The project service: the open project, its tree as the "Project" page of the left
// panel with the dock toggle "leftDock/project", and the project commands.
class Project : public QObject
{
    Q_OBJECT
public:
    explicit Project(QObject *parent, const char *name = nullptr);
    // Writes the three folder settings and flushes the settings store.
    ~Project() override;

    // The project made by the main window; never makes one.
    static Project *self();

public Q_SLOTS:
    void makeVisible();

private:
    class Private;
    Private *d;
};

} // namespace ravo
