#pragma once

#include "part/projectclasses.h"
#include "part/pythontokens.h"

#include <QHash>
#include <QStringList>

namespace ravo {

// The @pyqtSlot decorators of the stubs of slots connected by name
// ("on_spin_valueChanged"). The decorator picks the overload of the signal that runs a
// slot, and a slot whose decorator names no overload of its signal never runs: so a
// stub takes the decorators of the slot it overrides, else the parameters the catalogue
// gives the signal of the object the name names (a "spin" made as a QSpinBox in a file
// of the classes noted: int), else @pyqtSlot(), the overload without arguments. The
// subclassing dialog notes the project classes its walk meets.
class SlotDecorators
{
public:
    // Notes a project class; the walk notes them from the super class down its bases.
    // A method it defines counts unless a class noted before defines it.
    void addClass(const ProjectClasses::Definition &definition);
    void clear();
    // The argument texts of the decorators of the stub of `method`, a slot connected by
    // name, one per decorator line ("int"; empty for @pyqtSlot()). None for a signal
    // whose parameters no decorator can name: the stub is connected to each overload,
    // as the undecorated slot it overrides was.
    QStringList argumentsOf(const QString &method) const;

private:
    struct Method
    {
        const Node *node = nullptr;
        QString file;
    };
    // The arguments of the @pyqtSlot decorators above the definition of `method`.
    QStringList written(const Method &method) const;
    // The catalogue class of the object named `object`, made in a file of the classes
    // noted ("self.spin = QtWidgets.QSpinBox(...)" before "self.spin.setObjectName('spin')");
    // empty when none is found.
    QString objectClass(const QString &object) const;
    // The logical lines of `file`, read at the first query after the classes are noted:
    // the slots of one class share its files.
    const QList<PythonTokens::LogicalLine> &linesOf(const QString &file) const;

    QStringList m_files;
    QHash<QString, Method> m_methods;
    mutable QHash<QString, QList<PythonTokens::LogicalLine>> m_lines;
};

} // namespace ravo
