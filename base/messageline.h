#pragma once

#include <QList>
#include <QString>

namespace ravo {

// A line for the message pane put together from colour tags and literal texts. The
// literal texts show as written: nothing in them acts as a colour tag, and the line
// they make is never taken for a traceback line, so the pane keeps the file and line
// the caller gives it. Both are prevented by an invisible word joiner (U+2060) placed
// where a tag or the traceback marker would begin.
class MessageLine
{
public:
    MessageLine &addTag(const QString &tag);
    MessageLine &addText(const QString &text);

    // The line as the pane's raw text.
    QString markup() const;

private:
    struct Part
    {
        QString text;
        bool literal = false;
    };
    QList<Part> m_parts;
};

} // namespace ravo
