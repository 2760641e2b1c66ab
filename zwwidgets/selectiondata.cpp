#include "zwwidgets/selectiondata.h"

#include "zwwidgets/blockoverhangs.h"
#include "zwwidgets/textsnapshot.h"

namespace zwwidgets {

namespace {
const QString selectionFormat = QStringLiteral("text/plain");
} // namespace

SelectionData::SelectionData(std::shared_ptr<const TextSnapshot> lines, const SelectedRange &range,
                             const QObject *source)
    : m_lines(std::move(lines))
    , m_range(range)
{
    // Most of a text is about as long to keep as its copy, and copying it then would
    // hold the closing of its editor.
    if (range.lastLine - range.firstLine + 1 < m_lines->lineCount() / 2)
        connect(source, &QObject::destroyed, this, [this] { putTogether(); });
}

SelectionData::~SelectionData() = default;

QStringList SelectionData::formats() const
{
    if (m_range.overhangs.isEmpty())
        return {selectionFormat};
    return {selectionFormat, BlockOverhangs::mimeType()};
}

bool SelectionData::hasFormat(const QString &mimeType) const
{
    return formats().contains(mimeType);
}

QVariant SelectionData::retrieveData(const QString &mimeType, QMetaType type) const
{
    Q_UNUSED(type);
    if (mimeType == selectionFormat) {
        putTogether();
        return m_text;
    }
    if (hasFormat(mimeType))
        return BlockOverhangs::encoded(m_range.overhangs);
    return QVariant();
}

void SelectionData::putTogether() const
{
    if (!m_lines)
        return;
    m_text = m_range.text([this](int first, int last, const auto &visit) { m_lines->readLines(first, last, visit); });
    m_lines.reset();
}

} // namespace zwwidgets
