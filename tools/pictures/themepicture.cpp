/*
 * Loads a theme picture. At the exact size it is only converted to ARGB32; a larger picture is
 * shrunk keeping its aspect, and the result is centred on a transparent canvas.
 */
#include "themepicture.h"

#include <QPainter>

QImage themePicture(const QString &path, const QSize &size)
{
    QImage source(path);
    if (source.isNull())
        return source;
    if (source.size() == size)
        return source.convertToFormat(QImage::Format_ARGB32);
    if (source.width() > size.width() || source.height() > size.height())
        source = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage((size.width() - source.width()) / 2, (size.height() - source.height()) / 2, source);
    return canvas;
}
