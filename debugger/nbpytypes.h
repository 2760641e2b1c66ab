#pragma once

#include <QList>
#include <QString>

// The values that the debugger script's replies carry: the frames of a stack trace
// and the variables of a frame or of an expanded value.

// One frame of a stack trace.
struct NBStackTrace
{
    QString file;
    QString function; // may be empty
    unsigned int line = 0; // counted from 1
    int index = 0; // position in the reply that carried it, from 0
};

// One variable as the script reports it.
struct NBPyVariable
{
    enum PyScope { Locals = 0, Globals = 1 };

    QString name;
    QString value;
    QString type; // display name of typeCode, or the script's own text
    int typeCode = 0; // 26 when the script's type item is not a number
};

namespace ravo {

// The display name of a Python type code (1 "None" to 26 "Other"; any other code is
// "Unknown").
QString pyTypeName(unsigned int code);

} // namespace ravo
