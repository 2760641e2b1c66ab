#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

class QPainter;

// Helpers the drawings share.
namespace Paint {

// A transparent canvas of the size.
QImage canvas(const QSize &size);

// Fills a path with a top-to-bottom gradient from a lighter to a darker tone of the
// colour and outlines it in a darker one.
void shaded(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal outline = 1.0);

// A cloud filling the rectangle.
QPainterPath cloud(const QRectF &rect);

// The program's mark: a cloud with a prompt sign, on a rounded tile when `tile` is set.
void programMark(QPainter &painter, const QRectF &rect, bool tile);

// The program's name set in a bold face, fitted into the rectangle.
void programName(QPainter &painter, const QRectF &rect, const QColor &colour, Qt::Alignment alignment,
                 const QString &name = QStringLiteral("Nimbrel"));

// A sketch of the project kind `kind` (console, dialog_bot, dialog_rht, dialog_tab, empty,
// mdi, sdi) filling the rectangle; false for an unknown kind.
bool projectKind(QPainter &painter, const QRectF &rect, const QString &kind);

} // namespace Paint
