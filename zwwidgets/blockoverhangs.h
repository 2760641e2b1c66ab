#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QMimeData;

namespace zwwidgets {

// A block's text on a clipboard carries its ragged left side beside it: how far each of
// its lines started left of the block's left edge (SelectedRange::overhangs), where the
// edge cut a character it took whole. A paste where the block was then puts each line
// back where it stood, which one straight edge for every line does not where an edge
// cut a wide character, a tab or a glyph of a proportional font.
namespace BlockOverhangs {

// The clipboard format: one decimal number of pixels per line of the text.
QString mimeType();
QByteArray encoded(const QList<int> &overhangs);
// What `data` carries, empty when it carries nothing of the kind or anything else.
QList<int> read(const QMimeData *data);
// `text` on its own, with the overhangs of a block when there are any.
std::unique_ptr<QMimeData> withText(const QString &text, const QList<int> &overhangs);

} // namespace BlockOverhangs

} // namespace zwwidgets
