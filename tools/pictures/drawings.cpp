/*
 * Asks each drawing kind in turn and returns the first non-null image, or a null image when none
 * draws the name.
 */
#include "drawings.h"

QImage drawPicture(const QString &name, const QSize &size)
{
    for (auto draw : {drawCodeGlyph, drawWindowSketch, drawArtwork, drawBrowserArtwork}) {
        const QImage image = draw(name, size);
        if (!image.isNull())
            return image;
    }
    return QImage();
}
