// The documentation browser over its real documents: building the main window (which
// fills the index and the class list), the index filter as a user types, and filling
// the member list of the class with the most members. Prints figures.
#include "browser/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    ravo::Shell shell(nullptr, "doc::Marlith");
    shell.show();
    QApplication::processEvents();
    auto *index = shell.findChild<QTreeWidget *>(QStringLiteral("indexView"));
    auto *classes = shell.findChild<QTreeWidget *>(QStringLiteral("classesView"));
    auto *filter = shell.findChild<QLineEdit *>(QStringLiteral("indexLineEdit"));
    std::printf("main window with %d index rows and %d classes: %lld ms\n", index->topLevelItemCount(),
                classes->topLevelItemCount(), static_cast<long long>(timer.elapsed()));

    for (const char *typed : {"q", "qw", "qwi", "qwidget", "qwidge", "", "zzz", ""}) {
        timer.restart();
        filter->setText(QString::fromLatin1(typed));
        QApplication::processEvents();
        std::printf("filter \"%s\": %lld ms\n", typed, static_cast<long long>(timer.elapsed()));
    }

    QTreeWidgetItem *largest = nullptr;
    for (int row = 0; row < classes->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = classes->topLevelItem(row);
        if (!largest || item->text(2).size() > largest->text(2).size())
            largest = item;
    }
    if (largest) {
        timer.restart();
        shell.loadMembers(largest);
        QApplication::processEvents();
        std::printf("members of %s: %lld ms\n", qPrintable(largest->text(0)), static_cast<long long>(timer.elapsed()));
    }
    return 0;
}
