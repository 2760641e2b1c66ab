#pragma once
// The last whole version of a file kept in the cache folder with its record, as a
// rewrite in place that a crash cut short leaves it.

#include "base/filewriting.h"
#include "base/keptcopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace NbTest {

// Keeps `whole` for the file at `target`, which was being given `bytes`; the copy's
// path, or an empty string when it could not be made.
inline QString keepCopy(const QString &target, const QByteArray &whole, const QByteArray &bytes)
{
    const QString folder = ravo::keptCopiesFolder();
    const QString copy = folder + QLatin1Char('/') + QFileInfo(target).fileName() + QStringLiteral(".Ab12Cd");
    QFile file(copy);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(whole) != whole.size())
        return QString();
    file.close();
    return ravo::KeptCopies::record(copy, QFile::encodeName(target), whole, bytes) ? copy : QString();
}

} // namespace NbTest
