#pragma once

#include <QString>

namespace ravo {

// Lines of the message pane that name a file and a line the way a Python traceback
// does:   File "path", line 12, in function
namespace Traceback {

// What makes a text a traceback line, wherever it stands in the text.
QString marker();

bool isTracebackLine(const QString &text);

// The quoted path of '  File "PATH", line N', taken whole (commas and quotes
// included); empty when the text holds no such reference.
QString file(const QString &text);

// The N of that reference; 0 when the text holds none.
int line(const QString &text);

} // namespace Traceback
} // namespace ravo
