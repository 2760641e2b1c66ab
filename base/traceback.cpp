#include "base/traceback.h"

namespace ravo {
namespace Traceback {

QString marker()
{
    return QStringLiteral("  File ");
}

bool isTracebackLine(const QString &text)
{
    return text.contains(marker());
}

QString file(const QString &text)
{
    return text.section(QLatin1Char('"'), 1, 1);
}

int line(const QString &text)
{
    bool ok = false;
    const int number = text.section(QLatin1Char(','), 1, 1).mid(5).trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

} // namespace Traceback
} // namespace ravo
