#pragma once

#include "base/utils.h"

#include <QString>
#include <QStringList>

// Whether a name the code generators write into an import or a class line is one that
// Python reads as that name: an identifier by Python 3's rules (the characters its
// str.isidentifier takes, from the build's interpreter) that is none of its keywords
// ("match" and the other soft keywords are names), not "__debug__", which Python
// refuses to bind, and in the form Python reads names in (NFKC): "class ﬁle" binds
// "file", and "ﬁle.py" is imported as "file".
namespace PythonName {

enum Kind {
    Name,      // a class, or another name in the code
    Module,    // a module or package: the name of a file (without ".py") or folder, read as a name
    FormClass, // a form's class, which pyuic's module hands Qt in ASCII (its translations' context)
};

// Why `name` is no Python name of `kind`, as the end of a sentence ("it holds a
// space"); empty when it is one.
QString flaw(const QString &name, Kind kind = Name);

// A name that is no Python name, and why.
struct Fault
{
    QString name;
    QString why;
    explicit operator bool() const { return !why.isEmpty(); }
};

// The first of `names` that is no Python name of `kind`; none when all are.
Fault firstFault(const QStringList &names, Kind kind);

// The names a module at `path` is imported by: its folders ("." and empty ones left
// out) and its file name, without `suffix` when it ends so. "gui/dialog.py" with
// ".py" gives "gui" and "dialog"; "forms/" gives "forms" and an empty name.
QStringList modulePath(const QString &path, const QString &suffix);

// The text of the box that refuses a typed name: "'my form' is not a Python name:
// it holds a space."
Utils::RichText refusal(const Fault &fault);
// The text of the box that refuses a class named like a name its generated code uses
// (PythonCode::classHidesUsedName).
Utils::RichText hidingRefusal(const QString &className);

} // namespace PythonName
