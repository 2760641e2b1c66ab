#include "base/messageline.h"

#include "base/messagemarkup.h"
#include "base/traceback.h"

#include <QList>
#include <QStringMatcher>

namespace ravo {

namespace {
const QChar wordJoiner(0x2060);
} // namespace

MessageLine &MessageLine::addTag(QStringView tag)
{
    m_raw.append(tag.data(), tag.size());
    return *this;
}

MessageLine &MessageLine::addText(QStringView text)
{
    // Neighbouring texts are one text: a tag could form across their border.
    if (!m_texts.isEmpty() && m_texts.last().from + m_texts.last().size == m_raw.size())
        m_texts.last().size += text.size();
    else
        m_texts.append({m_raw.size(), text.size()});
    m_raw.append(text.data(), text.size());
    return *this;
}

QString MessageLine::markup() const
{
    // Most lines need no joiner: texts that hold no tag and no marker are the raw
    // text as it is. Search in files makes hundreds of thousands of lines.
    static const QStringMatcher marker(Traceback::marker());
    QVarLengthArray<QChar, 256> shown;
    for (const Text &text : m_texts) {
        const QStringView part = raw().sliced(text.from, text.size);
        if (!MessageMarkup::isLiteral(part))
            return markedUp();
        shown.append(part.data(), part.size());
    }
    if (marker.indexIn(QStringView(shown.data(), shown.size())) >= 0)
        return markedUp();
    return raw().toString();
}

// The raw text with the joiners the texts need.
QString MessageLine::markedUp() const
{
    struct Part
    {
        QString text;
        bool literal = false;
    };
    QList<Part> parts;
    qsizetype at = 0;
    for (const Text &text : m_texts) {
        if (text.from > at)
            parts.append({raw().sliced(at, text.from - at).toString(), false});
        parts.append({MessageMarkup::literal(raw().sliced(text.from, text.size).toString()), true});
        at = text.from + text.size;
    }
    if (at < m_raw.size())
        parts.append({raw().sliced(at).toString(), false});

    // The shown text is the literal texts joined; the marker may run across tags.
    const QString marker = Traceback::marker();
    for (;;) {
        QString shown;
        for (const Part &part : std::as_const(parts)) {
            if (part.literal)
                shown += part.text;
        }
        qsizetype found = shown.indexOf(marker);
        if (found < 0)
            break;
        // Put the joiner after the marker's first space, inside the text holding it.
        for (Part &part : parts) {
            if (!part.literal)
                continue;
            if (found < part.text.size()) {
                part.text.insert(found + 1, wordJoiner);
                break;
            }
            found -= part.text.size();
        }
    }

    QString raw;
    for (const Part &part : std::as_const(parts))
        raw += part.text;
    return raw;
}

} // namespace ravo
