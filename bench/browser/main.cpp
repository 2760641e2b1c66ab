// The documentation browser's index at the size of the real one (5,728 rows): adding
// the rows, and the filter for a few texts as a user types them. Prints figures.
#include "browser/listitem.h"
#include "browser/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ravo::Shell shell(nullptr, "doc::Marlith");
    shell.show();
    auto *index = shell.findChild<QTreeWidget *>(QStringLiteral("indexView"));
    auto *filter = shell.findChild<QLineEdit *>(QStringLiteral("indexLineEdit"));

    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < 5728; ++i) {
        const QString owner = QStringLiteral("QClass%1").arg(i / 20, 3, 10, QLatin1Char('0'));
        const bool page = i % 20 == 0;
        const QString name = page ? owner : QStringLiteral("member%1 (%2)").arg(i % 20).arg(owner);
        auto *item = new ravo::ListItem;
        item->setText(0, name);
        item->setText(1, owner.toLower() + (page ? QStringLiteral(".html") : QStringLiteral(".html#m")));
        item->setText(2, (page ? QStringLiteral("1") : QStringLiteral("2")) + name);
        rows.append(item);
    }
    QElapsedTimer timer;
    timer.start();
    index->setUpdatesEnabled(false);
    index->setSortingEnabled(false);
    index->addTopLevelItems(rows);
    index->setSortingEnabled(true);
    index->setUpdatesEnabled(true);
    QApplication::processEvents();
    std::printf("adding %lld index rows: %lld ms\n", static_cast<long long>(index->topLevelItemCount()),
                static_cast<long long>(timer.elapsed()));

    for (const char *typed : {"q", "qc", "qcl", "qclass01", "qclass012", "", "zzz", ""}) {
        timer.restart();
        filter->setText(QString::fromLatin1(typed));
        QApplication::processEvents();
        std::printf("filter \"%s\": %lld ms\n", typed, static_cast<long long>(timer.elapsed()));
    }
    return 0;
}
