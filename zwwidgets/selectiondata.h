#pragma once

#include "zwwidgets/selectedrange.h"

#include <QMimeData>

#include <memory>

namespace zwwidgets {

class TextSnapshot;

// The text of a long selection as it stood when it was made, put together only when
// asked (a paste, another program reading the selection clipboard): selecting in a long
// text then costs a snapshot of its lines, not a copy of every character selected,
// however often the selection grows or shrinks. When the document goes, a selection of
// less than half its lines is put together, so that the rest of the text is freed.
// It is put together once, in UTF-8, the bytes another program is sent, straight from
// the lines: every read after the first sends them as they are, and QMimeData decodes
// them where text is asked for.
class SelectionData : public QMimeData
{
    Q_OBJECT

public:
    // The text of `range` in `lines`, a snapshot of `source`'s lines.
    SelectionData(std::shared_ptr<const TextSnapshot> lines, const SelectedRange &range, const QObject *source);
    ~SelectionData() override;

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    void putTogether() const;

    // Dropped once the text is put together: a snapshot keeps the text of a file alive.
    mutable std::shared_ptr<const TextSnapshot> m_lines;
    const SelectedRange m_range;
    mutable QByteArray m_bytes;
};

} // namespace zwwidgets
