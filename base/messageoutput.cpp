/*
 * Fills the message pane: insertItem, showMessage and addToLastItem append or extend MessageItems,
 * keeping at most maxItems lines by removing the oldest rows and counting them in a grey row
 * pinned at row 0. Before a new line is added, the previous last one is given its traceback
 * location, since nothing more is added to it. Scrolling to the bottom is deferred so that one
 * scroll serves a burst of calls. Pressing a line that has a line number emits clicked, which is
 * connected to openFile.
 */
#include "base/messageoutput.h"

#include "base/editoropener.h"
#include "base/action.h"
#include "base/commandtable.h"
#include "base/dockpages.h"
#include "base/messageitem.h"
#include "base/messageitemdelegate.h"
#include "base/messagemarkup.h"
#include "base/pathgate.h"
#include "base/singleton.h"
#include "base/traceback.h"
#include "base/utils.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

namespace ravo {

namespace {
// The tags of `line` still in force at its end, as a prefix for the next line.
QString tagsInForce(const QString &line, QString *color, QString *bgcolor)
{
    // Only pieces with a colour QColor knows change the state; a later tag replaces an earlier one
    // of its kind, written back with the colour's #rrggbb name. The pointers let showMessage carry
    // the state from line to line of one chunk.
    const QList<MessageMarkup::Piece> pieces = MessageMarkup::parse(line);
    for (const MessageMarkup::Piece &piece : pieces) {
        if (!piece.colour.isValid())
            continue;
        if (piece.tag == MessageMarkup::Piece::Color)
            *color = MessageMarkup::colorTag(piece.colour.name());
        else if (piece.tag == MessageMarkup::Piece::BackgroundColor)
            *bgcolor = MessageMarkup::bgColorTag(piece.colour.name());
    }
    return *bgcolor + *color;
}
} // namespace

class MessageOutput::Private
{
public:
    QToolButton *clearButton = nullptr;
    int maxItems = 500;
    bool scrollPending = false;
    // The row at the top that counts the lines dropped since the pane was last
    // cleared; null while none were.
    MessageItem *droppedRow = nullptr;
    qint64 dropped = 0;
};

MessageOutput::MessageOutput(QWidget *parent, const char *name)
    : QListWidget(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<MessageOutput>::set(this);
    setItemDelegate(new MessageItemDelegate(this));
    setLineWidth(1);

    // A selected line keeps its colours on a grey ground.
    QPalette colours = palette();
    const QColor mid = colours.color(QPalette::Active, QPalette::Mid);
    const QColor text = colours.color(QPalette::Active, QPalette::Text);
    // Setting all three groups keeps a selected line looking the same when the window is inactive
    // or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Highlight, mid);
        colours.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(colours);
    setFocusPolicy(Qt::NoFocus);

    connect(this, &QListWidget::itemPressed, this, &MessageOutput::clickItem);
    // Clearing deletes every row, the count of dropped lines among them.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        d->droppedRow = nullptr;
        d->dropped = 0;
    });
    connect(this, &MessageOutput::clicked, this, &MessageOutput::openFile);
    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_Messages"))));

    // The clear button stands in the bottom-right corner, clear of the scroll bar.
    d->clearButton = new QToolButton(this);
    d->clearButton->setIcon(QIcon(*Utils::icon(QStringLiteral("32x32_Clean"))));
    d->clearButton->setAutoRaise(true);
    QPalette buttonColours = d->clearButton->palette();
    buttonColours.setColor(QPalette::Button, colours.color(QPalette::Base));
    buttonColours.setColor(QPalette::Window, colours.color(QPalette::Base));
    d->clearButton->setPalette(buttonColours);
    d->clearButton->setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 0);
    grid->addWidget(d->clearButton, 1, 1);
    grid->addItem(new QSpacerItem(16, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);
    connect(d->clearButton, &QToolButton::clicked, this, &QListWidget::clear);

    // The toggle command, bound to Ctrl+M and naming makeVisible, is handed to the bottom dock
    // together with the pane.
    Action *toggle = makeCommand({QT_TR_NOOP("Messages"), "bottomDock/messages", Qt::CTRL | Qt::Key_M, "16x16_Messages",
                                  SLOT(makeVisible()), {}},
                                 this);
    DockPages::add(DockPages::Bottom, toggle, this);
}

MessageOutput::~MessageOutput()
{
    Singleton<MessageOutput>::release(this);
    // The list clears its model as it goes, after the record is gone.
    disconnect(model(), nullptr, this, nullptr);
    delete d;
}

MessageOutput *MessageOutput::self()
{
    return Singleton<MessageOutput>::instance();
}

void MessageOutput::insertItem(const QString &text)
{
    checkLastItem();
    new MessageItem(this, text);
    scrollToBottomLater();
}

void MessageOutput::insertItem(const QString &text, int line)
{
    insertItem(text);
    // insertItem(text) has just appended the item, so lastItem() is it; setLine marks the line as
    // given even for -1, so line() will not search the text for digits.
    lastItem()->setLine(line);
}

void MessageOutput::insertItem(const QString &text, int line, const QString &file)
{
    insertItem(text, line);
    lastItem()->setFile(file);
}

void MessageOutput::insertItems(const MessageEntries &entries)
{
    if (entries.isEmpty())
        return;
    // With maxItems 500, 420 lines shown and 700 entries: kept is 500, all 420 old rows are
    // removed, the first 200 entries are counted as dropped without being made, and entries 200 to
    // 699 become items.
    const qsizetype kept = qMin<qsizetype>(entries.size(), d->maxItems);
    const qsizetype before = lineCount();
    if (before + kept > d->maxItems)
        dropOldest(int(before + kept - d->maxItems));
    MessageItem *previous = lastItem();
    countDropped(entries.size() - kept);
    for (qsizetype i = entries.size() - kept; i < entries.size(); ++i) {
        // Each item before the one about to be made is finished, so a traceback line gets its
        // location now, replacing the file and line its entry gave; the last new item waits for
        // the next checkLastItem.
        takeTracebackLocation(previous);
        const MessageEntry &entry = entries.at(i);
        previous = new MessageItem(this, entry.text);
        previous->setLine(entry.line);
        previous->setFile(entry.file);
    }
    scrollToBottomLater();
}

void MessageOutput::showMessage(const QString &text)
{
    // Every line of the chunk keeps the colours the chunk set before it.
    QString color;
    QString bgcolor;
    qsizetype from = 0;
    // Each "\n" closes the current last item and opens an empty one prefixed with the tags in
    // force; text after the last "\n" stays open for the next chunk. For "a\nb" on an empty pane:
    // item "a", then a new item that receives "b".
    for (qsizetype end = text.indexOf(QLatin1Char('\n')); end >= 0; end = text.indexOf(QLatin1Char('\n'), from)) {
        const QString line = text.mid(from, end - from);
        const QString shown = MessageMarkup::plainText(line);
        // The traceback test runs on the text without tags, while the raw line with its tags is
        // what gets appended.
        if (Traceback::isTracebackLine(shown))
            addToLastItem(line, Traceback::line(shown), Traceback::file(shown));
        else
            addToLastItem(line);
        const QString tags = tagsInForce(line, &color, &bgcolor);
        insertItem(QString());
        lastItem()->appendText(tags);
        from = end + 1;
    }
    addToLastItem(text.mid(from));
    scrollToBottomLater();
}

void MessageOutput::showMessage(const QString &text, const QString &stream)
{
    MessageItem *last = lastItem();
    // An empty last item is reused whatever its stream, so the line a closing newline opened is
    // not left blank.
    if (last && last->stream() != stream && !last->text().isEmpty())
        insertItem(QString());
    showMessage(text);
    // Only the last item carries the stream, which is what the next call compares.
    lastItem()->setStream(stream);
}

void MessageOutput::addToLastItem(const QString &text)
{
    if (MessageItem *last = lastItem())
        last->appendText(text);
    else
        insertItem(text);
}

void MessageOutput::addToLastItem(const QString &text, int line, const QString &file)
{
    MessageItem *last = lastItem();
    if (!last) {
        insertItem(text);
        return;
    }
    last->appendText(text);
    last->setLine(line);
    last->setFile(file);
}

void MessageOutput::openFile(const QString &file, int line)
{
    // A relative path is taken from the IDE's current folder; the editor manager gets
    // it absolute, so that a file it shows already is not opened a second time.
    if (file.isEmpty() || !PathGate::checked(file))
        return;
    const QFileInfo info(file);
    if (!info.isFile())
        return;
    // Editor lines count from 0.
    EditorOpener::open(info.absoluteFilePath(), line - 1);
}

void MessageOutput::makeVisible()
{
    DockPages::raise(DockPages::Bottom, QStringLiteral("bottomDock/messages"), this);
}

void MessageOutput::clickItem(QListWidgetItem *item)
{
    if (!item || item->type() != MessageItem::Type)
        return;
    const auto *message = static_cast<MessageItem *>(item);
    const int line = message->line();
    if (line != -1)
        Q_EMIT clicked(message->file(), line);
}

void MessageOutput::scrollToBottomLater()
{
    // Scrolling lays out every item at once; lines that come in a burst (a search's
    // hits, a program's output) are laid out together when the events are handled.
    if (d->scrollPending)
        return;
    d->scrollPending = true;
    // The zero-delay scroll runs once control returns to the event loop; scrollPending makes every
    // call until then share it.
    QTimer::singleShot(0, this, [this] {
        d->scrollPending = false;
        scrollToBottom();
    });
}

MessageItem *MessageOutput::lastItem() const
{
    // item() gives null for row -1 of an empty pane, and an item of another type also yields null.
    QListWidgetItem *last = item(count() - 1);
    return last && last->type() == MessageItem::Type ? static_cast<MessageItem *>(last) : nullptr;
}

void MessageOutput::takeTracebackLocation(MessageItem *item)
{
    if (!item)
        return;
    const QString shown = item->text();
    if (Traceback::isTracebackLine(shown)) {
        item->setLine(Traceback::line(shown));
        item->setFile(Traceback::file(shown));
    }
}

void MessageOutput::checkLastItem()
{
    takeTracebackLocation(lastItem());
    // At the limit this drops just enough to leave room for the line about to be added: with 500
    // lines and maxItems 500, one row goes.
    if (lineCount() >= d->maxItems)
        dropOldest(lineCount() - d->maxItems + 1);
}

int MessageOutput::lineCount() const
{
    return count() - (d->droppedRow ? 1 : 0);
}

void MessageOutput::dropOldest(int lines)
{
    // Removal starts below the count row so that it stays on top.
    const int first = d->droppedRow ? 1 : 0;
    model()->removeRows(first, lines);
    countDropped(lines);
}

void MessageOutput::countDropped(qint64 lines)
{
    if (lines <= 0)
        return;
    d->dropped += lines;
    if (!d->droppedRow) {
        d->droppedRow = new MessageItem(nullptr, QString());
        // It names no line, whatever digits it shows.
        d->droppedRow->setLine(-1);
        QListWidget::insertItem(0, d->droppedRow);
    }
    const QString counted = d->dropped == 1
        ? tr("1 earlier line is not shown: the pane keeps the last %1.").arg(d->maxItems)
        : tr("%1 earlier lines are not shown: the pane keeps the last %2.")
              .arg(QLocale().toString(d->dropped))
              .arg(d->maxItems);
    // setData goes through MessageItem::setData, so the grey tag is kept in the raw text for
    // painting and stripped from the display text; QLocale groups the digits of large counts.
    d->droppedRow->setData(Qt::DisplayRole, MessageMarkup::colorTag(QStringLiteral("#909090")) + counted);
}

} // namespace ravo
