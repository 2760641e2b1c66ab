#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QPrintDialog;
class QPrinter;
class QTextDocument;
class QTreeWidgetItem;

namespace ravo {

// The main window of the documentation browser folian (not the IDE's window of the
// same name, which never comes into this program). It holds the main form, builds the
// commands and the navigation tool bar, fills the lists, shows the pages of the
// document store and keeps the browser's settings below "/folian/": read when it is
// made, written when it goes.
class Shell : public QMainWindow
{
    Q_OBJECT
public:
    explicit Shell(QWidget *parent = nullptr, const char *name = nullptr);
    ~Shell() override;

    // The browser's main window; null before one is made and once its destructor has run.
    static Shell *self();

    // Runs the print set-up dialog (its printer and range of sheets set, not shown yet),
    // replaceable so tests choose the printer and range without showing it: true to
    // print, false when cancelled.
    using PrintDialogHandler = std::function<bool(QPrintDialog *)>;
    static void setPrintDialogHandler(PrintDialogHandler handler);

    // The number of sheets a text of height `textHeight` needs with bodies of height
    // `bodyHeight`: at least one.
    static int sheetsNeeded(qreal textHeight, qreal bodyHeight);

public Q_SLOTS:
    void panel();
    void load(const QString &address);
    void linkLoad(const QString &address);
    void sourceChanged(const QString &address);
    void jumpInIndex(const QString &text);
    void loadFirstInIndex();
    void loadMembers(QTreeWidgetItem *item);
    void itemClicked(QTreeWidgetItem *item);
    void itemRBClicked(QTreeWidgetItem *item, const QPoint &pos, int column);
    void forward();
    void backward();
    void search();
    void search(bool next);
    void searchNext();
    void zoomIn();
    void fontSelect();
    void fixedFontSelect();
    void zoomOut();
    void print();
    void options();
    void addBookmark();
    void renameBookmark();
    void deleteBookmark();
    void timeout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareViews();
    void restoreSettings();
    void makeConnections();
    void makeCommands();
    void fillLists();
    // The bookmark rows as the settings hold them, the one of that caption and page
    // made the current one.
    void restoreBookmarks(const QString &currentName = QString(), const QString &currentPage = QString());
    void saveSettings();
    // Writes one change of this browser's bookmarks, made to the lists as the settings
    // file holds them then, and shows the lists written (see restoreBookmarks()).
    using BookmarkEdit = std::function<void(QStringList &names, QStringList &pages)>;
    void storeBookmarks(const BookmarkEdit &edit, const QString &currentName = QString(),
                        const QString &currentPage = QString());
    // The text kept under "/folian/font/fixed": a family, or a font description whose
    // first part is the family.
    QString storedFixedFamily() const;
    void storeFixedFamily(const QString &family);
    void setFixedFamily(const QString &family);
    void startOutsideBrowser(const QString &address);
    void addBookmarkRow(const QString &caption, const QString &page);
    // The sheet's part that takes the text, inside the margins.
    static QRectF printBody(QPrinter *printer);
    // The shown page laid out for print in bodies of the size `body`.
    void layOutForPrint(QTextDocument *document, const QSizeF &body);
    // Prints the sheets of the printer's range, or all of them.
    void printPage(QPrinter *printer);

    class Private;
    Private *d;
};

} // namespace ravo
