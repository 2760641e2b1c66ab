#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace ravo {

// A line for the message pane put together from colour tags and literal texts. The
// literal texts show as written: nothing in them acts as a colour tag, and the line
// they make is never taken for a traceback line, so the pane keeps the file and line
// the caller gives it. Both are prevented by an invisible word joiner (U+2060) placed
// where a tag or the traceback marker would begin.
class MessageLine
{
public:
    MessageLine &addTag(QStringView tag);
    MessageLine &addText(QStringView text);

    // The line as the pane's raw text.
    QString markup() const;

private:
    // Where a literal text lies in m_raw; neighbouring texts are one text.
    struct Text
    {
        qsizetype from = 0;
        qsizetype size = 0;
    };
    QStringView raw() const { return QStringView(m_raw.data(), m_raw.size()); }
    QString markedUp() const;

    // The tags and the texts as given, one after the other; on the stack for a line of
    // common length.
    QVarLengthArray<QChar, 256> m_raw;
    QVarLengthArray<Text, 8> m_texts;
};

} // namespace ravo
