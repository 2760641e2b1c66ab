#include "base/traceback.h"

#include "base/systemname.h"

#include <QRegularExpression>

namespace ravo {
namespace Traceback {

namespace {
// The path is everything between the first quote after the marker and the last
// '", line N' of the text, so commas and quotes inside it stay part of it.
QRegularExpressionMatch reference(const QString &text)
{
    static const QRegularExpression expression(QStringLiteral("  File \"(.*)\", line (\\d+)"));
    return expression.match(SystemName::matchable(text));
}
} // namespace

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
    // Taken from the text itself: the path keeps the bytes that are no UTF-8.
    const QRegularExpressionMatch found = reference(text);
    return found.hasMatch() ? text.mid(found.capturedStart(1), found.capturedLength(1)) : QString();
}

int line(const QString &text)
{
    bool ok = false;
    const int number = reference(text).captured(2).toInt(&ok, 10);
    return ok ? number : 0;
}

} // namespace Traceback
} // namespace ravo
