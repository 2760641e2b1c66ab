// The bookmarks of the browser's main window: rows of the bookmarks list, kept in the
// settings as soon as they change, so a store that cannot take them is known at once,
// each change made to the lists the settings file holds when it is written.
#include "browser/shell.h"

#include "base/settings.h"
#include "base/utils.h"
#include "browser/listitem.h"
#include "browser/mainwidget.h"
#include "browser/pageview.h"
#include "browser/shell_p.h"

#include <QInputDialog>
#include <QMenu>

#include <algorithm>
#include <numeric>

namespace ravo {

void Shell::addBookmarkRow(const QString &caption, const QString &page)
{
    auto *item = new ListItem(d->form->bookmarksView);
    item->setText(0, caption);
    item->setText(1, page);
    item->setIcon(0, QIcon(*Utils::icon(QStringLiteral("bookmark"))));
}

namespace {

const QString namesKey = QStringLiteral("/folian/bookmarks/names");
const QString pagesKey = QStringLiteral("/folian/bookmarks/urls");

// The first bookmark of that caption and page, or -1.
qsizetype bookmarkAt(const QStringList &names, const QStringList &pages, const QString &name,
                     const QString &page)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i) == name && pages.at(i) == page)
            return i;
    }
    return -1;
}

} // namespace

void Shell::restoreBookmarks(const QString &currentName, const QString &currentPage)
{
    QTreeWidget *view = d->form->bookmarksView;
    view->clear();
    // The names decide the number of rows; a name without a page gets an empty one.
    const QStringList names = d->settings->value(namesKey).toStringList();
    const QStringList pages = d->settings->value(pagesKey).toStringList();
    for (int i = 0; i < names.size(); ++i)
        addBookmarkRow(names.at(i), pages.value(i));
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = view->topLevelItem(row);
        if (item->text(0) == currentName && item->text(1) == currentPage) {
            view->setCurrentItem(item);
            break;
        }
    }
}

void Shell::storeBookmarks(const BookmarkEdit &edit, const QString &currentName, const QString &currentPage)
{
    // Another browser beside this one may have stored bookmarks since this one read
    // them: the edit goes over the lists as stored when they are written, so theirs stay.
    d->settings->mergeLists({namesKey, pagesKey}, [edit](const QList<QStringList> &stored) {
        QStringList names = stored.value(0);
        QStringList pages = stored.value(1);
        pages.resize(names.size());
        edit(names, pages);
        // Stored in the order the list shows them, by caption.
        QList<qsizetype> order(names.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&names](qsizetype a, qsizetype b) { return names.at(a) < names.at(b); });
        QStringList sortedNames;
        QStringList sortedPages;
        for (const qsizetype i : order) {
            sortedNames.append(names.at(i));
            sortedPages.append(pages.at(i));
        }
        return QList<QStringList>{sortedNames, sortedPages};
    });
    Settings::syncStore(d->settings);
    restoreBookmarks(currentName, currentPage);
}

void Shell::addBookmark()
{
    const QString source = d->form->browser->address();
    QString caption = d->form->captionLabel->text();
    const QString anchor = PageView::anchorOf(source);
    if (!anchor.isEmpty())
        caption += QStringLiteral(" #") + anchor;
    storeBookmarks([caption, source](QStringList &names, QStringList &pages) {
        names.append(caption);
        pages.append(source);
    }, caption, source);
    d->form->leftTabs->setCurrentIndex(2);
}

void Shell::itemRBClicked(QTreeWidgetItem *item, const QPoint &pos, int)
{
    if (item)
        d->bookmarkMenu->popup(pos);
}

void Shell::renameBookmark()
{
    QTreeWidgetItem *item = d->form->bookmarksView->currentItem();
    if (!item)
        return;
    bool accepted = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Folian"), tr("Enter new Label:"),
                                               QLineEdit::Normal, item->text(0), &accepted);
    if (!accepted)
        return;
    storeBookmarks([name = item->text(0), page = item->text(1), text](QStringList &names, QStringList &pages) {
        const qsizetype i = bookmarkAt(names, pages, name, page);
        if (i >= 0)
            names[i] = text;
    }, text, item->text(1));
}

void Shell::deleteBookmark()
{
    const QTreeWidgetItem *item = d->form->bookmarksView->currentItem();
    if (!item)
        return;
    storeBookmarks([name = item->text(0), page = item->text(1)](QStringList &names, QStringList &pages) {
        const qsizetype i = bookmarkAt(names, pages, name, page);
        if (i >= 0) {
            names.removeAt(i);
            pages.removeAt(i);
        }
    });
}

} // namespace ravo
