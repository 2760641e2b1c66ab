#pragma once

#include "base/messageentry.h"

#include <QListWidget>

namespace ravo {

class MessageItem;

// The "Messages" page of the bottom panel: the output of the programs the IDE runs
// and the results of search in files, one line per item. A line that refers to a file
// and a line number opens the file there when pressed. At most 500 lines are kept,
// the oldest going first; a row above them counts the lines gone.
class MessageOutput : public QListWidget
{
    Q_OBJECT
public:
    explicit MessageOutput(QWidget *parent = nullptr, const char *name = nullptr);
    ~MessageOutput() override;

    // The pane made by the main window, or null; never makes one.
    static MessageOutput *self();

public Q_SLOTS:
    void insertItem(const QString &text);
    // The line counts as set even when it is -1.
    void insertItem(const QString &text, int line);
    void insertItem(const QString &text, int line, const QString &file);
    // The same as one insertItem with a line and a file per entry, in one go: entries
    // the item limit would push out at once are never made.
    void insertItems(const ravo::MessageEntries &entries);
    // Process output: a chunk with any number of lines, the last possibly partial.
    void showMessage(const QString &text);
    // The same for the output of one stream of one program (any name that tells the
    // stream from others): a line left open by anything else is ended first.
    void showMessage(const QString &text, const QString &stream);
    void addToLastItem(const QString &text);
    void addToLastItem(const QString &text, int line, const QString &file);
    // Opens an existing file in an editor with the cursor at the start of `line`
    // (1-based); an empty or missing file does nothing. A file whose name is no UTF-8
    // (a search's file, a traceback's path in a program's bytes) is refused in a box.
    void openFile(const QString &file, int line);
    void makeVisible();

Q_SIGNALS:
    void clicked(const QString &file, int line);

protected Q_SLOTS:
    void clickItem(QListWidgetItem *item);

private:
    MessageItem *lastItem() const;
    void scrollToBottomLater();
    // Gives the last item the location of its traceback line and keeps the limit.
    void checkLastItem();
    // The rows that are lines, the one counting dropped lines left out.
    int lineCount() const;
    // Removes the oldest `lines` rows and counts them as dropped.
    void dropOldest(int lines);
    void countDropped(qint64 lines);
    static void takeTracebackLocation(MessageItem *item);

    class Private;
    Private *d;
};

} // namespace ravo
