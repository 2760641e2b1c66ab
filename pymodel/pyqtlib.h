#pragma once

#include <QStringList>

namespace ravo {

// The catalogue of the PyQt classes and their members. One per process, made on first
// use and never deleted.
class PyQtLib
{
public:
    static PyQtLib *self();

    // Every class name, ascending.
    QStringList classes() const;
    // Every member name of every class, each once, ascending.
    QStringList allMethods() const;

private:
    PyQtLib();
    ~PyQtLib();
    PyQtLib(const PyQtLib &) = delete;
    PyQtLib &operator=(const PyQtLib &) = delete;

    class Private;
    Private *d;
};

} // namespace ravo
