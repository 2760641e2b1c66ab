#pragma once

#include <QListWidgetItem>

namespace ravo {

// A line of the message pane. Its raw text may hold colour markup; the item's text
// (the display role) is the raw text without it. A line may refer to a file and a
// line number, which a press on it opens. A line keeps its first
// LongLine::shownLength characters of raw text and ends in "..." when there were more.
class MessageItem : public QListWidgetItem
{
public:
    enum { Type = 2589235 };
    // The raw text, markup included.
    enum { RawTextRole = Qt::UserRole + 1 };

    // Appends the item to `list`. A line of -1 is none.
    MessageItem(QListWidget *list, const QString &text, int line = -1, const QString &file = QString());
    ~MessageItem() override;
    Q_DISABLE_COPY(MessageItem)

    // The line set explicitly; else the first run of digits in the text; else -1.
    int line() const;
    void setLine(int line);
    QString file() const;
    void setFile(const QString &file);

    // The output stream whose line this is, while it may still be continued; empty
    // for other lines.
    QString stream() const;
    void setStream(const QString &stream);

    QString rawText() const;
    void appendText(const QString &text);

    // Setting the text (the display or edit role) replaces the raw text.
    void setData(int role, const QVariant &value) override;

private:
    void setRawText(const QString &raw);

    class Private;
    Private *d;
};

} // namespace ravo
