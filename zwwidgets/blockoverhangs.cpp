#include "zwwidgets/blockoverhangs.h"

#include <QMimeData>

namespace zwwidgets {

namespace {

// Wider than any character, narrower than a sum that could overflow.
constexpr int MaxOverhang = 1 << 20;

} // namespace

QString BlockOverhangs::mimeType()
{
    return QStringLiteral("application/x-zwwidgets-block-overhangs");
}

QByteArray BlockOverhangs::encoded(const QList<int> &overhangs)
{
    QByteArray bytes;
    bytes.reserve(overhangs.size() * 2);
    for (qsizetype i = 0; i < overhangs.size(); ++i) {
        if (i > 0)
            bytes += ' ';
        bytes += QByteArray::number(overhangs.at(i));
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
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    if (!overhangs.isEmpty())
        data->setData(mimeType(), encoded(overhangs));
    return data;
}

} // namespace zwwidgets
