/*
 * Keeps a file kind's name, lower-cased endings, icon, order and attributes in a private object,
 * and registers each kind with the registry's single instance from its constructor. Opening a path
 * emits openFile once any handler connection has succeeded, and otherwise passes the path to
 * EditorOpener::open.
 */
#include "base/filetype.h"

#include "base/editoropener.h"
#include "base/filetypemanager.h"

#include <QHash>
#include <QPixmap>
#include <QStringList>

namespace ravo {

class FileType::Private
{
public:
    QString name;
    QStringList extensions;
    QPixmap pixmap;
    int order = 0;
    // Becomes true at the first successful connectOpenFile, and nothing in this class sets it back
    // to false.
    bool connected = false;
    QHash<QString, QString> attributes;
};

FileType::FileType(const QString &name, const QString &extensions, const QPixmap &pixmap, int order)
    : d(new Private)
{
    d->name = name;
    d->pixmap = pixmap;
    d->order = order;
    // A null string skips setExtensions and leaves the list empty, so matches() is false for every
    // name; the default kind is made this way.
    if (!extensions.isNull())
        setExtensions(extensions);
    // Registration happens before the caller gets the pointer, and self() may create the registry
    // at this point.
    FileTypeManager::self()->addType(this);
}

FileType::~FileType()
{
    delete d;
}

QString FileType::name() const
{
    return d->name;
}

void FileType::setName(const QString &name)
{
    d->name = name;
}

int FileType::order() const
{
    return d->order;
}

void FileType::setOrder(int order)
{
    d->order = order;
}

void FileType::setPixmap(const QPixmap &pixmap)
{
    d->pixmap = pixmap;
}

bool FileType::connectOpenFile(QObject *receiver, const std::function<void(const QString &)> &handler)
{
    // Short-circuits, so a null receiver or an empty function never reaches connect.
    const bool made = receiver && handler && connect(this, &FileType::openFile, receiver, handler);
    // ORed, so a failed later attempt does not undo an earlier success.
    d->connected = d->connected || made;
    return made;
}

void FileType::setAttribute(const QString &key, const QString &value)
{
    d->attributes.insert(key, value);
}

bool FileType::hasAttribute(const QString &key) const
{
    return d->attributes.contains(key);
}

void FileType::setExtensions(const QString &extensions)
{
    // Example: " .CPP  .c " becomes ".cpp" and ".c"; SkipEmptyParts drops the pieces left by
    // doubled or edge spaces.
    d->extensions = extensions.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool FileType::matches(const QString &name) const
{
    // The first ending found wins; the name itself is not lower-cased here.
    for (const QString &extension : std::as_const(d->extensions)) {
        if (name.endsWith(extension))
            return true;
    }
    return false;
}

const QPixmap &FileType::pixmap() const
{
    return d->pixmap;
}

void FileType::open(const QString &path)
{
    if (d->connected)
        emit openFile(path);
    else
        EditorOpener::open(path);
}

} // namespace ravo
