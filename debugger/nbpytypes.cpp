/*
 * Turns the type codes carried in the debugger's variable replies into translated display names,
 * with one fallback for codes outside the table.
 */
#include "debugger/nbpytypes.h"

#include <QObject>

namespace ravo {

QString pyTypeName(unsigned int code)
{
    // QT_TRANSLATE_NOOP only marks each text for translation in the "QObject" context; QObject::tr
    // translates it at lookup. A name's position plus one is its code, so the order cannot change
    // without changing the codes.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("QObject", "None"),
        QT_TRANSLATE_NOOP("QObject", "Type"),
        QT_TRANSLATE_NOOP("QObject", "Integer"),
        QT_TRANSLATE_NOOP("QObject", "Long integer"),
        QT_TRANSLATE_NOOP("QObject", "Float"),
        QT_TRANSLATE_NOOP("QObject", "Complex"),
        QT_TRANSLATE_NOOP("QObject", "String"),
        QT_TRANSLATE_NOOP("QObject", "Unicode string"),
        QT_TRANSLATE_NOOP("QObject", "Tuple"),
        QT_TRANSLATE_NOOP("QObject", "List"),
        QT_TRANSLATE_NOOP("QObject", "Dictionary"),
        QT_TRANSLATE_NOOP("QObject", "Function"),
        QT_TRANSLATE_NOOP("QObject", "Code"),
        QT_TRANSLATE_NOOP("QObject", "Class"),
        QT_TRANSLATE_NOOP("QObject", "Class instance"),
        QT_TRANSLATE_NOOP("QObject", "Class method"),
        QT_TRANSLATE_NOOP("QObject", "Built in function"),
        QT_TRANSLATE_NOOP("QObject", "Module"),
        QT_TRANSLATE_NOOP("QObject", "File"),
        QT_TRANSLATE_NOOP("QObject", "X range"),
        QT_TRANSLATE_NOOP("QObject", "Slice"),
        QT_TRANSLATE_NOOP("QObject", "Ellipsis"),
        QT_TRANSLATE_NOOP("QObject", "Traceback"),
        QT_TRANSLATE_NOOP("QObject", "Frame"),
        QT_TRANSLATE_NOOP("QObject", "Buffer"),
        QT_TRANSLATE_NOOP("QObject", "Other"),
    };
    // Codes count from 1: code 15 gives names[14], "Class instance", and 0 or anything above the
    // table's 26 entries gives "Unknown"; a negative int converted to unsigned becomes large and
    // lands here too.
    if (code < 1 || code > sizeof(names) / sizeof(names[0]))
        return QObject::tr("Unknown");
    return QObject::tr(names[code - 1]);
}

} // namespace ravo
