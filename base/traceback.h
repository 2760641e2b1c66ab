#pragma once

#include <QString>

namespace ravo {

// Lines of the message pane that name a file and a line the way a Python traceback
// does:   File "path", line 12, in function
namespace Traceback {

// What makes a text a traceback line, wherever it stands in the text.
QString marker();

bool isTracebackLine(const QString &text);

// The text between the first and the second double quote; everything after the only
// one when there is one; empty when there is none.
QString file(const QString &text);

// The text between the first and the second comma (to the end without a second
// comma) less its first five characters ("line "), as a decimal number; 0 when that
// is not a number.
int line(const QString &text);

} // namespace Traceback
} // namespace ravo
