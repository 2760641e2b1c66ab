// The index, the class list and the member list of the browser's main window, and
// the click on a row of any list.
#include "browser/shell.h"

#include "base/utils.h"
#include "browser/embeddedfile.h"
#include "browser/listitem.h"
#include "browser/listrecords.h"
#include "browser/mainwidget.h"
#include "browser/shell_p.h"

#include <QHash>

namespace ravo {

namespace {

// The picture of a kind code of the lists; none for an empty or unknown code.
QIcon kindPicture(const QString &code)
{
    // Built once, on the first call; each code is matched as a whole key, so a code like "-F" or
    // "-s" that is not listed here gets no picture either.
    static const QHash<QString, QString> pictures = {
        {QStringLiteral("C"), QStringLiteral("contentsClass")},
        {QStringLiteral("O"), QStringLiteral("contentsClassQObject")},
        {QStringLiteral("W"), QStringLiteral("contentsClassQWidget")},
        {QStringLiteral("+f"), QStringLiteral("contentsPublicMethod")},
        {QStringLiteral("+F"), QStringLiteral("contentsStaticMethod")},
        {QStringLiteral("-f"), QStringLiteral("contentsProtectedMethod")},
        {QStringLiteral("+S"), QStringLiteral("contentsPublicSlot")},
        {QStringLiteral("-S"), QStringLiteral("contentsProtectedSlot")},
        {QStringLiteral("+s"), QStringLiteral("contentsSignal")},
        {QStringLiteral("+v"), QStringLiteral("contentsVar")},
        {QStringLiteral("+R"), QStringLiteral("contentsRelatedMethod")},
    };
    const auto found = pictures.constFind(code);
    return found == pictures.constEnd() ? QIcon() : QIcon(*Utils::icon(*found));
}

// Adds the rows at once, with sorting off, so the view sorts them once.
void addRows(QTreeWidget *view, const QList<QTreeWidgetItem *> &rows)
{
    const bool sorting = view->isSortingEnabled();
    view->setUpdatesEnabled(false);
    view->setSortingEnabled(false);
    view->addTopLevelItems(rows);
    // Turning sorting back on makes the view sort every row at once by its present sort column; a
    // view that had sorting off keeps the order the rows came in.
    view->setSortingEnabled(sorting);
    view->setUpdatesEnabled(true);
}

} // namespace

QStringList embeddedListLines(const char *name)
{
    int size = 0;
    // The table gives the start of the named entry and sets `size` to its length in bytes, or
    // returns null when it has no such entry.
    const unsigned char *data = findEmbeddedData(name, size);
    if (!data)
        return {};
    // Each list is kept compressed in the qUncompress format.
    return ListRecords::lines(qUncompress(data, size));
}

// Both lists are built before they are shown, then the members of the first class row fill the
// member list, read from that row's third column.
void Shell::fillLists()
{
    MainWidget *f = d->form;
    QList<QTreeWidgetItem *> rows;
    for (const QString &line : embeddedListLines("index.lst")) {
        const ListRecord record = ListRecords::indexRecord(line);
        auto *item = new ListItem;
        item->setText(0, record.name);
        item->setText(1, record.address);
        // The third column holds a key: '1' before the name for a whole page, '2' for an address
        // with an anchor, so "Foo" at "foo.html" gets "1Foo" and sorts before "Foo" at
        // "foo.html#bar", which gets "2Foo".
        item->setText(2, (record.address.contains(QLatin1Char('#')) ? QLatin1Char('2') : QLatin1Char('1'))
                              + record.name);
        item->setIcon(0, kindPicture(record.kind));
        rows.append(item);
    }
    addRows(f->indexView, rows);

    rows.clear();
    for (const QString &line : embeddedListLines("contents.lst")) {
        const ListRecord record = ListRecords::classRecord(line);
        auto *item = new ListItem;
        item->setText(0, record.name);
        item->setText(1, record.address);
        item->setText(2, record.members);
        item->setIcon(0, kindPicture(record.kind));
        rows.append(item);
    }
    addRows(f->classesView, rows);
    // After sorting this is the first class shown; an empty list gives null, which loadMembers()
    // ignores.
    loadMembers(f->classesView->topLevelItem(0));
}

void Shell::jumpInIndex(const QString &text)
{
    QTreeWidget *view = d->form->indexView;
    view->setUpdatesEnabled(false);
    view->clearSelection();
    bool first = true;
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = view->topLevelItem(row);
        // An empty text matches every row, so clearing the filter shows the whole index again.
        const bool match = item->text(0).contains(text, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && first) {
            view->setCurrentItem(item);
            item->setSelected(true);
            first = false;
        }
    }
    view->setUpdatesEnabled(true);
    // Updates were off while rows were hidden, so the viewport is repainted once here.
    view->viewport()->update();
}

void Shell::loadFirstInIndex()
{
    QTreeWidget *view = d->form->indexView;
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = view->topLevelItem(row);
        if (!item->isHidden()) {
            itemClicked(item);
            return;
        }
    }
}

void Shell::itemClicked(QTreeWidgetItem *item)
{
    if (item && !item->text(1).isEmpty()) {
        const QString address = item->text(1);
        // load() scrolls to the anchor only when this is set, even within the page shown, and
        // clears it again.
        if (address.contains(QLatin1Char('#')))
            d->anchorRequest = true;
        load(address);
    }
}

void Shell::loadMembers(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QTreeWidget *view = d->form->membersView;
    view->setUpdatesEnabled(false);
    view->clear();
    QList<QTreeWidgetItem *> rows;
    for (const ListRecord &record : ListRecords::memberRecords(item->text(2))) {
        auto *member = new ListItem;
        member->setText(0, record.name);
        member->setText(1, record.address);
        member->setIcon(0, kindPicture(record.kind));
        rows.append(member);
    }
    // Updates come back on before addRows(), which turns them off and on again around the
    // insertion.
    view->setUpdatesEnabled(true);
    addRows(view, rows);
    view->viewport()->update();
}

} // namespace ravo
