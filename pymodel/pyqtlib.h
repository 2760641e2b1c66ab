#pragma once

#include <QStringList>

class QByteArray;

namespace ravo {

// The catalogue of the PyQt classes: which classes exist, which derive from QObject
// or QWidget, the bases of a class, every member name, and the methods a subclass may
// override. It answers from two lists generated from the installed PyQt6 at build time
// and compiled into the program ("pyqtlib/contents.lst" and "pyqtlib/hierarchy.lst");
// every query reads its list afresh. The editors take their completion words from it,
// the code generators their classes, bases and overridable methods.
class PyQtLib
{
public:
    // The one catalogue over the compiled-in lists, made on the first call, never deleted.
    static PyQtLib *self();

    // A catalogue over the given decompressed lists (tests and tools).
    PyQtLib(const QByteArray &contents, const QByteArray &hierarchy);
    virtual ~PyQtLib();

    // Every class name of the hierarchy, ascending.
    QStringList classes() const;
    // The classes whose hierarchy line mentions "QObject" (the class itself included), ascending.
    QStringList objectClasses() const;
    // The classes whose hierarchy line mentions "QWidget" (the class itself included), ascending.
    QStringList widgetClasses() const;
    // Every member name of every class, each once, ascending.
    QStringList allMethods() const;
    // The direct base of `className`; a null string for a class without bases or unknown.
    QString baseClass(const QString &className) const;
    // The ancestors of `className`, root first and the direct base last.
    QStringList bases(const QString &className) const;
    // The names of the methods of `className` that a subclass may override, in list order.
    QStringList virtualMethods(const QString &className) const;
    // The names of the slots of `className` that take no argument (QDialog's accept()),
    // in list order.
    QStringList argumentlessSlots(const QString &className) const;
    // The parameters of the signal `signal` of `className`, or of its nearest base that
    // has one of that name, as the list writes them ("checked: bool = False"); a null
    // string when none has.
    QString signalParameters(const QString &className, const QString &signal) const;

private:
    PyQtLib();
    PyQtLib(const PyQtLib &) = delete;
    PyQtLib &operator=(const PyQtLib &) = delete;

    class Private;
    Private *d;
};

} // namespace ravo
