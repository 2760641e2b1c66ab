#include "drawings.h"

QImage drawPicture(const QString &name, const QSize &size)
{
    for (auto draw : {drawCodeGlyph, drawWindowSketch, drawArtwork}) {
        const QImage image = draw(name, size);
        if (!image.isNull())
            return image;
    }
    return QImage();
}
