#include "pymodel/pyqtlib.h"

namespace ravo {

class PyQtLib::Private
{
public:
    QStringList classes;
    QStringList methods;
};

PyQtLib::PyQtLib()
    : d(new Private)
{
}

PyQtLib::~PyQtLib()
{
    delete d;
}

PyQtLib *PyQtLib::self()
{
    static PyQtLib *catalogue = new PyQtLib;
    return catalogue;
}

QStringList PyQtLib::classes() const
{
    return d->classes;
}

QStringList PyQtLib::allMethods() const
{
    return d->methods;
}

} // namespace ravo
