#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The names of a form (a ".ui" file) that pyuic writes into Python code as they are:
// the form's class (Ui_ + it, and the class of our adaptor), its top widget's name (the
// argument of setupUi) and the names of its widgets, layouts, actions, action groups and
// button groups (attributes of the Ui object). Unnamed ones, which pyuic names itself,
// are left out.
namespace FormNames {

struct Names
{
    QString formClass;   // its <class>, else its top widget's name, as pyuic takes it; empty for none
    QStringList objects; // the widgets' and the others', in the order they come
};

// The names in the text of a form, as far as it reads as XML.
Names of(const QByteArray &form);

// The names in the form file at `path`; none when it is no regular file or cannot be
// read (pyuic says why then).
Names ofFile(const QString &path);

} // namespace FormNames
