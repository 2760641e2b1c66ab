#pragma once

#include <QObject>
#include <QStringList>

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

    // Absolute paths of the files below the project-relative folder `folder` (the
    // whole project when empty), in document order.
    QStringList files(const QString &folder) const;

public Q_SLOTS:
    void makeVisible();

Q_SIGNALS:
    // A project file was loaded; the open project was closed.
    void loaded();
    void closed();

private:
    class Private;
    Private *d;
};

} // namespace ravo
