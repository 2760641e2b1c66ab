#include "zwwidgets/blockoverhangs.h"

#include <QMimeData>

#include <charconv>

namespace zwwidgets {

namespace {

// Wider than any character, narrower than a sum that could overflow.
constexpr int MaxOverhang = 1 << 20;

// A text with a block's overhangs, written in their format only when read: a key that
// grows a block of many lines puts it on the selection clipboard each time.
class BlockText : public QMimeData
{
public:
    explicit BlockText(const QList<int> &overhangs)
        : m_overhangs(overhangs)
    {
    }

    QStringList formats() const override { return QMimeData::formats() << BlockOverhangs::mimeType(); }
    bool hasFormat(const QString &mimeType) const override
    {
        return mimeType == BlockOverhangs::mimeType() || QMimeData::hasFormat(mimeType);
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType == BlockOverhangs::mimeType())
            return BlockOverhangs::encoded(m_overhangs);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    const QList<int> m_overhangs;
};

} // namespace

QString BlockOverhangs::mimeType()
{
    return QStringLiteral("application/x-zwwidgets-block-overhangs");
}

QByteArray BlockOverhangs::encoded(const QList<int> &overhangs)
{
    QByteArray bytes;
    bytes.reserve(overhangs.size() * 3);
    char digits[16];
    for (qsizetype i = 0; i < overhangs.size(); ++i) {
        if (i > 0)
            bytes += ' ';
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, overhangs.at(i));
        bytes.append(digits, written.ptr - digits);
    }
    return bytes;
}

QList<int> BlockOverhangs::read(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType()))
        return {};
    const QByteArray bytes = data->data(mimeType());
    QList<int> overhangs;
    for (const QByteArray &number : bytes.split(' ')) {
        bool ok = false;
        const int pixels = number.toInt(&ok);
        if (!ok || pixels < 0 || pixels > MaxOverhang)
            return {};
        overhangs.append(pixels);
    }
    return overhangs;
}

std::unique_ptr<QMimeData> BlockOverhangs::withText(const QString &text, const QList<int> &overhangs)
{
    auto data = overhangs.isEmpty() ? std::make_unique<QMimeData>() : std::make_unique<BlockText>(overhangs);
    data->setText(text);
    return data;
}

} // namespace zwwidgets
