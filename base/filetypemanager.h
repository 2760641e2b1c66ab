#pragma once

#include <QString>

namespace ravo {

class FileType;

// The registry of file kinds: the built-in kinds in a fixed order and a default kind
// for every other name. Every road that opens a path by its kind (the command line,
// the Open dialog, the recent-files menus, the file views) goes through open().
// Made on first use and kept, with its kinds, for the life of the process.
class FileTypeManager
{
public:
    virtual ~FileTypeManager();

    static FileTypeManager *self();

    // Appends a kind unless that same object is registered already; a kind that is
    // destroyed leaves the registry.
    void addType(FileType *type);
    // The first kind registered under exactly `name`, or null.
    FileType *find(const QString &name) const;
    // The first kind, in registration order, whose endings end the lower-cased path;
    // the default kind when none does.
    FileType *typeForFile(const QString &path) const;

    // Hands the path to its kind: projects and forms to their handlers, the rest to
    // the editor manager. A path that would be encoded as another name (it holds the
    // bytes of a name that is no UTF-8, SystemName::usable) is refused in a box.
    static void open(const QString &path);

private:
    FileTypeManager();

    class Private;
    Private *d;
};

} // namespace ravo
