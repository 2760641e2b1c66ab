#pragma once

#include <QImage>
#include <QString>

// Pictures no icon theme has a fitting one for, drawn at the given size. A null image
// for a name there is no drawing of.
QImage drawPicture(const QString &name, const QSize &size);

// The kinds of drawings, each in its own file.
QImage drawCodeGlyph(const QString &name, const QSize &size);     // class, method, slot... marks
QImage drawWindowSketch(const QString &name, const QSize &size);  // the project kinds
QImage drawArtwork(const QString &name, const QSize &size);       // program icon, splash, about, wizard
QImage drawBrowserArtwork(const QString &name, const QSize &size); // the documentation browser's own
