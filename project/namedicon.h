#pragma once
// The icon of a picture of the program's collection, by name, for menus and the tree.

#include "base/utils.h"

#include <QIcon>

namespace ravo {

inline QIcon namedIcon(const char *name)
{
    return QIcon(*Utils::icon(QString::fromLatin1(name)));
}

} // namespace ravo
