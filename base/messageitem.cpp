/*
 * Stores each pane line's file, line number and stream in a Private record, while its text lives
 * in the item's data: the excerpted raw text under RawTextRole and its markup-free form as the
 * display role. Every change of text goes through setRawText, which also records whether the raw
 * text was cut.
 */
#include "base/messageitem.h"

#include "base/longline.h"
#include "base/messagemarkup.h"

#include <algorithm>

namespace ravo {

class MessageItem::Private
{
public:
    // Whether the raw text was cut; nothing more is added to it then.
    bool cut = false;
    int line = -1;
    bool hasLine = false;
    QString file;
    QString stream;
};

MessageItem::MessageItem(QListWidget *list, const QString &text, int line, const QString &file)
    : QListWidgetItem(list, Type)
    , d(new Private)
{
    d->line = line;
    d->hasLine = line != -1;
    d->file = file;
    setRawText(text);
}

MessageItem::~MessageItem()
{
    delete d;
}

int MessageItem::line() const
{
    // Without a line given, the first run of ASCII digits in the shown text is the line:
    // "foo.py:12: x" gives 12. A run too large for an int fails toInt, and then d->line, still -1
    // when no line was ever given, is returned.
    if (d->hasLine)
        return d->line;
    const QString shown = text();
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto first = std::find_if(shown.cbegin(), shown.cend(), digit);
    if (first == shown.cend())
        return d->line;
    const auto end = std::find_if_not(first, shown.cend(), digit);
    bool ok = false;
    const int number = QStringView(first, end).toInt(&ok);
    return ok ? number : d->line;
}

void MessageItem::setLine(int line)
{
    d->line = line;
    d->hasLine = true;
}

QString MessageItem::file() const
{
    return d->file;
}

void MessageItem::setFile(const QString &file)
{
    d->file = file;
}

QString MessageItem::stream() const
{
    return d->stream;
}

void MessageItem::setStream(const QString &stream)
{
    d->stream = stream;
}

QString MessageItem::rawText() const
{
    return data(RawTextRole).toString();
}

void MessageItem::appendText(const QString &text)
{
    // Text appended to a cut line would fall past its kept characters, so it is dropped.
    if (!d->cut)
        setRawText(rawText() + text);
}

void MessageItem::setData(int role, const QVariant &value)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        setRawText(value.toString());
    else
        QListWidgetItem::setData(role, value);
}

void MessageItem::setRawText(const QString &raw)
{
    d->cut = raw.size() > LongLine::shownLength;
    const QString kept = MessageMarkup::excerpt(raw, LongLine::shownLength);
    QListWidgetItem::setData(RawTextRole, kept);
    QListWidgetItem::setData(Qt::DisplayRole, MessageMarkup::plainText(kept));
}

} // namespace ravo
