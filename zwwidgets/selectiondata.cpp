#include "zwwidgets/selectiondata.h"

#include "zwwidgets/blockoverhangs.h"
#include "zwwidgets/textsnapshot.h"

#include <QStringEncoder>

namespace zwwidgets {

namespace {

const QString selectionFormat = QStringLiteral("text/plain");

// Text after text encoded into one buffer, without a copy of the text in between.
class Utf8Buffer
{
public:
    void append(QStringView text)
    {
        // Room for the worst case; a long buffer is mapped memory, whose pages cost
        // nothing until written and whose growth moves no bytes.
        const qsizetype room = m_encoder.requiredSpace(text.size());
        if (m_bytes.size() - m_used < room)
            m_bytes.resize(m_used + room);
        m_used = m_encoder.appendToBuffer(m_bytes.data() + m_used, text) - m_bytes.constData();
    }
    QByteArray take()
    {
        m_bytes.truncate(m_used);
        m_bytes.squeeze();
        return std::move(m_bytes);
    }

private:
    QStringEncoder m_encoder{QStringConverter::Utf8};
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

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
        // QMimeData decodes the bytes where text is asked for.
        return m_bytes;
    }
    if (hasFormat(mimeType))
        return BlockOverhangs::encoded(m_range.overhangs);
    return QVariant();
}

void SelectionData::putTogether() const
{
    if (!m_lines)
        return;
    const int first = m_range.firstLine;
    const int last = m_range.lastLine;
    Utf8Buffer bytes;
    if (m_range.columns) {
        m_lines->readLines(first, last, [&, line = first](QStringView text) mutable {
            if (line > first)
                bytes.append(u"\n");
            bytes.append(m_range.part(line, text));
            ++line;
        });
    } else {
        // Only the first and the last line are cut: the lines between go whole, a
        // stretch at a time.
        m_lines->readStretches(first, last, [&](QStringView text, int from, int to) {
            if (from > first)
                bytes.append(u"\n");
            if (from == first) {
                const qsizetype end = to > from ? text.indexOf(u'\n') : text.size();
                bytes.append(m_range.part(first, text.first(end)));
                text = text.sliced(end);
            }
            if (to == last && last > first) {
                const qsizetype start = text.lastIndexOf(u'\n') + 1;
                bytes.append(text.first(start));
                text = m_range.part(last, text.sliced(start));
            }
            bytes.append(text);
        });
    }
    m_bytes = bytes.take();
    m_lines.reset();
}

} // namespace zwwidgets
