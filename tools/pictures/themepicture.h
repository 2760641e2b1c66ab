#pragma once

#include <QImage>
#include <QString>

// A picture of an icon theme fitted to a size: scaled down when larger, centred on a
// transparent canvas when smaller or of another shape. A null image when the file
// cannot be read.
QImage themePicture(const QString &path, const QSize &size);
