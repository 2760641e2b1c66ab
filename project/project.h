#pragma once

#include <QDomNode>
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

    // The open project: whether there is one, its folder (no trailing separator), an
    // attribute of its root element, its files below a project folder (absolute paths),
    // the current tree item and the project paths of elements.
    bool isOpen() const;
    QString projectDir() const;
    QString attribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);
    QStringList files(const QString &folder = QString()) const;
    QString currentUrl() const;
    QDomNode currentNode() const;
    QString pathOfNode(const QDomNode &node) const;
    QDomNode nodeForPath(const QString &path) const;
    // The absolute path of a project-relative path (such as the "target" attribute),
    // or a null string when it would lead outside the project folder.
    QString safePath(const QString &path) const;

public Q_SLOTS:
    void load(const QString &path = QString());
    void makeVisible();
    // Adds files (absolute paths) to the project folder `dest` or below `node`.
    void addFiles(const QStringList &files = QStringList(), const QString &dest = QString(),
                  const QDomNode &node = QDomNode());

Q_SIGNALS:
    // False when no project is open, true once one is.
    void enabled(bool on);
    // The options dialog asks for the target to be chosen.
    void targetSelectionRequested();
    // A project file was loaded; the open project was closed.
    void loaded();
    void closed();

private:
    class Private;
    Private *d;
};

} // namespace ravo
