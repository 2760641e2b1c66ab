#include "base/pathlength.h"

#include <QByteArray>

namespace ravo::PathLength {

bool fits(QStringView text)
{
    // Every code unit takes a byte at least: a longer text is not encoded to be measured.
    return text.size() <= maxBytes && text.toUtf8().size() <= maxBytes;
}

} // namespace ravo::PathLength
