/*
 * Holds the registered kinds in registration order, plus a default kind, in a registry that self()
 * creates on first call along with eleven built-in kinds. Lookups scan the list from the front, so
 * the first kind with a matching ending wins, and the order values play no part in it. open()
 * checks the path with PathGate, makes it absolute, and hands it to the matched kind's open(). A
 * destroyed kind drops out of the list.
 */
#include "base/filetypemanager.h"

#include "base/filetype.h"
#include "base/pathgate.h"
#include "base/utils.h"

#include <QFileInfo>
#include <QList>
#include <QPixmap>

namespace ravo {

namespace {
// Set by the constructor before any kind is made, and never freed or reset here.
FileTypeManager *theManager = nullptr;
} // namespace

class FileTypeManager::Private
{
public:
    QList<FileType *> types;
    // The default kind also registers itself in types, but its empty endings keep the scan from
    // returning it, so typeForFile falls back to it explicitly.
    FileType *defaultType = nullptr;
};

FileTypeManager::FileTypeManager()
    : d(new Private)
{
    // Each kind registers itself through self(), so the manager is known first.
    theManager = this;

    // The table's order is the registration order, and so the matching priority.
    static const struct
    {
        const char *name;
        const char *extensions;
        const char *icon;
        int order;
    } builtIn[] = {
        {"project", ".pro", "16x16_Project", 1},
        {"ui", ".ui", "16x16_Ui", 20},
        {"python", ".py", "16x16_Pyfile", 30},
        {"cpp", ".cpp .c .cc", "16x16_Cpp", 500},
        {"hpp", ".hpp .h", "16x16_H", 500},
        {"text", ".txt", "16x16_Txt", 500},
        {"javascript", ".js", "16x16_Javascript", 500},
        {"sql", ".sql", "16x16_Sql", 500},
        {"html", ".htm .html", "16x16_HtmlFiles", 500},
        {"php", ".php .php3 .php4", "16x16_HtmlFiles", 500},
        {"image", ".png .gif .jpeg .jpg .bmp .mng", "16x16_Image", 500},
    };
    for (const auto &kind : builtIn) {
        new FileType(QString::fromLatin1(kind.name), QString::fromLatin1(kind.extensions),
                     *Utils::icon(QString::fromLatin1(kind.icon)), kind.order);
    }
    d->defaultType = new FileType(QStringLiteral("default"), QString(), *Utils::icon(QStringLiteral("16x16_File")), 500);
}

FileTypeManager::~FileTypeManager()
{
    delete d;
}

FileTypeManager *FileTypeManager::self()
{
    // The constructor stores itself in theManager. Kinds it creates call self() and find it
    // already set, so no second registry is made.
    if (!theManager)
        new FileTypeManager;
    return theManager;
}

void FileTypeManager::addType(FileType *type)
{
    // Duplicates are detected by pointer, not by name.
    if (d->types.contains(type))
        return;
    d->types.append(type);
    // The registry owns no kind; one that goes leaves it. It is compared by address
    // only, being half destroyed.
    QObject::connect(type, &QObject::destroyed, [this, type] {
        d->types.removeAll(type);
        // Once the default kind is gone, typeForFile returns null for unmatched paths, and open()
        // then does nothing.
        if (d->defaultType == type)
            d->defaultType = nullptr;
    });
}

FileType *FileTypeManager::find(const QString &name) const
{
    for (FileType *type : std::as_const(d->types)) {
        if (type->name() == name)
            return type;
    }
    return nullptr;
}

FileType *FileTypeManager::typeForFile(const QString &path) const
{
    // Example: "/src/Main.CPP" becomes "/src/main.cpp", which matches the cpp kind's ".cpp".
    const QString lowered = path.toLower();
    for (FileType *type : std::as_const(d->types)) {
        if (type->matches(lowered))
            return type;
    }
    return d->defaultType;
}

void FileTypeManager::open(const QString &path)
{
    if (!PathGate::checked(path))
        return;
    // Whoever opens it gets the absolute path, which stays right in any working folder.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (FileType *type = self()->typeForFile(file))
        type->open(file);
}

} // namespace ravo
