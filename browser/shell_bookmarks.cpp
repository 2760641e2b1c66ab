// The bookmarks of the browser's main window: rows of the bookmarks list, kept in the
// settings as soon as they change, so a store that cannot take them is known at once.
#include "browser/shell.h"

#include "base/settings.h"
#include "base/utils.h"
#include "browser/listitem.h"
#include "browser/mainwidget.h"
#include "browser/pageview.h"
#include "browser/shell_p.h"

#include <QInputDialog>
#include <QMenu>

namespace ravo {

void Shell::addBookmarkRow(const QString &caption, const QString &page)
{
    auto *item = new ListItem(d->form->bookmarksView);
    item->setText(0, caption);
    item->setText(1, page);
    item->setIcon(0, QIcon(*Utils::icon(QStringLiteral("bookmark"))));
}

void Shell::restoreBookmarks()
{
    // The names decide the number of rows; a name without a page gets an empty one.
    const QStringList names = d->settings->value(QStringLiteral("/folian/bookmarks/names")).toStringList();
    const QStringList urls = d->settings->value(QStringLiteral("/folian/bookmarks/urls")).toStringList();
    for (int i = 0; i < names.size(); ++i)
        addBookmarkRow(names.at(i), urls.value(i));
}

void Shell::setBookmarkValues()
{
    QStringList names;
    QStringList urls;
    for (int row = 0; row < d->form->bookmarksView->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = d->form->bookmarksView->topLevelItem(row);
        names.append(item->text(0));
        urls.append(item->text(1));
    }
    d->settings->setValue(QStringLiteral("/folian/bookmarks/names"), names);
    d->settings->setValue(QStringLiteral("/folian/bookmarks/urls"), urls);
}

void Shell::storeBookmarks()
{
    setBookmarkValues();
    Settings::syncStore(d->settings);
}

void Shell::addBookmark()
{
    const QString source = d->form->browser->address();
    QString caption = d->form->captionLabel->text();
    const QString anchor = PageView::anchorOf(source);
    if (!anchor.isEmpty())
        caption += QStringLiteral(" #") + anchor;
    addBookmarkRow(caption, source);
    d->form->leftTabs->setCurrentIndex(2);
    storeBookmarks();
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
    if (accepted) {
        item->setText(0, text);
        storeBookmarks();
    }
}

void Shell::deleteBookmark()
{
    delete d->form->bookmarksView->currentItem();
    storeBookmarks();
}

} // namespace ravo
