// The catalogue's lists: a contents list and a hierarchy list (the input, cut at its
// first NUL) asked every question the editors and the code generators ask.
#include "fuzz/fuzzsupport.h"

#include "pymodel/pyqtlib.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const ravo::PyQtLib lib(nul < 0 ? input : input.left(nul), nul < 0 ? QByteArray() : input.mid(nul + 1));
    lib.objectClasses();
    lib.widgetClasses();
    lib.allMethods();
    QStringList names = lib.classes().mid(0, 4);
    names << QStringLiteral("QWidget") << QString();
    for (const QString &name : std::as_const(names)) {
        lib.baseClass(name);
        lib.bases(name);
        lib.virtualMethods(name);
    }
    return 0;
}
