#include "base/messageline.h"

#include "base/messagemarkup.h"
#include "base/traceback.h"

namespace ravo {

namespace {
const QChar wordJoiner(0x2060);
} // namespace

MessageLine &MessageLine::addTag(const QString &tag)
{
    m_parts.append({tag, false});
    return *this;
}

MessageLine &MessageLine::addText(const QString &text)
{
    // Neighbouring texts are one text: a tag could form across their border.
    if (!m_parts.isEmpty() && m_parts.last().literal)
        m_parts.last().text += text;
    else
        m_parts.append({text, true});
    return *this;
}

QString MessageLine::markup() const
{
    QList<Part> parts = m_parts;
    for (Part &part : parts) {
        if (part.literal)
            part.text = MessageMarkup::literal(part.text);
    }

    // The shown text is the literal texts joined; the marker may run across tags.
    const QString marker = Traceback::marker();
    for (;;) {
        QString shown;
        for (const Part &part : std::as_const(parts)) {
            if (part.literal)
                shown += part.text;
        }
        qsizetype at = shown.indexOf(marker);
        if (at < 0)
            break;
        // Put the joiner after the marker's first space, inside the text holding it.
        for (Part &part : parts) {
            if (!part.literal)
                continue;
            if (at < part.text.size()) {
                part.text.insert(at + 1, wordJoiner);
                break;
            }
            at -= part.text.size();
        }
    }

    QString raw;
    for (const Part &part : std::as_const(parts))
        raw += part.text;
    return raw;
}

} // namespace ravo
