#pragma once

#include "project/project.h"
#include "project/projectformat.h"

#include "base/fileversion.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>

namespace Utils {
struct RichText;
}

namespace ravo {

// Attributes of the project file's elements.
inline const QString nameKey = QStringLiteral("name");
inline const QString typeKey = QStringLiteral("type");
inline const QString urlKey = QStringLiteral("url");

class DomListView;
class FileType;

class Project::Private
{
public:
    // Null once the project object is being destroyed: the tree went with the left panel.
    QPointer<DomListView> view;
    QString projectFile;
    QDomDocument document;
    QDomNode projectNode;
    QString lastAddDir;
    QString lastLoadDir;
    QString lastAddFilesDir;
    QMap<QString, FileType *> tagTypes;
    QString formMask;
    // The version of `projectFile` the document was read from or last written as: a
    // write replaces only that one, so that another program's change is asked about.
    // Null for a file not made yet (a new project's).
    FileVersion version;

    // Above zero while an operation of the project (load, create, save, close) runs.
    // Its file is read, written and freed on a thread while the window waits in a
    // local event loop, where queued calls, timers and boxes may still run: they find
    // the project busy.
    int busy = 0;
    // Changes of the document asked while busy (whenIdle), with the object they belong to.
    QList<QPair<QPointer<QObject>, std::function<void()>>> waiting;

    // Writes the document to `path` on a thread, with the message and saved signals
    // around it: over the version of the project's file the project knows, or over the
    // file another path names now.
    ProjectFormat::Written write(Project *project, const QString &path);

    // Marks the project busy for one operation; the changes that waited run when the
    // outermost one ends.
    class Busy
    {
    public:
        explicit Busy(Private *d);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        Private *d;
    };
};

// The rich-text message of a file that cannot be written.
Utils::RichText cannotWriteMessage(const QString &path, const QString &reason = QString());

} // namespace ravo
