#pragma once

#include "pymodel/pythonparser.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace ravo {

// The top-level definitions of some Python files (a project's), read once, as the code
// generators look a class up: in a given file first, as Python finds the base that a
// class line names in that class's own module, else in the first file that defines
// it, so that two forms whose top widgets share a name each keep their own base.
// Bases are followed through these classes down to the PyQt catalogue, which tells the
// classes a start script can show. The subclassing dialog's walk, Add Class and Add
// main.py use it.
class ProjectClasses
{
public:
    struct Definition
    {
        const Node *node = nullptr;
        QString file;
    };

    // Parses the files among `files` (absolute paths) that end with ".py".
    explicit ProjectClasses(const QStringList &files);

    // The top-level definition (a class or a function) named `name` of `file` as
    // Python binds the name: the last there once the module has run, or the last above
    // line `before` (a class line's bases are looked up as the line runs); else the
    // first one of the files in their order; no node when none is.
    Definition find(const QString &name, const QString &file = QString(), int before = -1) const;
    // The top-level classes, in the files' order.
    QList<Definition> classes() const;
    // The classes, in the files' order, that derive through classes found here (a base
    // named with its module, "forms.main.Form1", by its last name) from one of
    // `catalogueWidgets`, the catalogue's widget classes in ascending order.
    QList<Definition> widgets(const QStringList &catalogueWidgets) const;
    // The class among `candidates` (classes that can be shown) that a start script
    // shows unless told otherwise: the one deriving furthest from the first form
    // class (a class of a module pyuic wrote), the user's code being there; else that
    // form class; else the first candidate.
    Definition mainClass(const QList<Definition> &candidates) const;

private:
    // The names in the base text of a class line ("QtWidgets.QDialog, Mixin"),
    // without keyword arguments such as "metaclass=M".
    static QStringList baseNames(const QString &bases);
    // Whether the class is a widget; `known` keeps what each class walked turned out to be.
    bool isWidget(const Definition &definition, const QStringList &catalogueWidgets,
                  QHash<const Node *, bool> &known) const;
    // The class a base name of `definition`'s class line stands for; no node for a
    // class from elsewhere.
    Definition baseClass(const QString &base, const Definition &definition) const;

    // Kept so the nodes stay valid.
    QList<PythonParser::Outline> m_outlines;
    QList<Definition> m_definitions;
    QHash<QString, QList<int>> m_byName;
};

} // namespace ravo
