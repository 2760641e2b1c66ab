#pragma once

#include "project/project.h"

#include <QMap>
#include <QPointer>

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

    // Strips what lives only in memory and writes the document to `path`, with the
    // message and saved signals around it. False with `error` set when writing failed.
    bool write(Project *project, const QString &path, QString *error);
};

// The rich-text message of a file that cannot be written.
QString cannotWriteMessage(const QString &path, const QString &reason = QString());

} // namespace ravo
