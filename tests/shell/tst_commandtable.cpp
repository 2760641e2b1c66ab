// The command tables: every row's slot found on its receiver, and what the rows make:
// every menu, tool bar and context menu of the main window, with its commands' texts,
// shortcuts and order, and every command the window holds, compared with a golden
// file (how the commands are described may change, what the user sees may not).
#include "tests/common/testmain.h"
#include "tests/common/unresolvedrows.h"

#include "base/actiongroup.h"
#include "base/commandtable.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>

using ravo::Shell;

namespace {
// Renders one action as a line. A separator becomes "---"; otherwise text, shortcut and key are
// joined with " | ", with "checkable" and "picture" added when they apply. For example, "&Run"
// with no shortcut and key "Test/run" gives "&Run |  | Test/run", since the empty shortcut leaves
// an empty field.
QString commandLine(const QAction *action)
{
    if (action->isSeparator())
        return QStringLiteral("---");
    // PortableText keeps the shortcut spelling the same whatever the locale.
    QStringList fields = {action->text(), action->shortcut().toString(QKeySequence::PortableText),
                          action->objectName()};
    if (action->isCheckable())
        fields.append(QStringLiteral("checkable"));
    if (!action->icon().isNull())
        fields.append(QStringLiteral("picture"));
    return fields.join(QStringLiteral(" | "));
}

void dumpMenu(const QMenu *menu, const QString &indent, QStringList *lines)
{
    for (const QAction *action : menu->actions()) {
        lines->append(indent + commandLine(action));
        // Sub-menus follow their entry, indented two more spaces for each level.
        if (action->menu())
            dumpMenu(action->menu(), indent + QStringLiteral("  "), lines);
    }
}

void dumpBar(const QToolBar *bar, QStringList *lines)
{
    // A header line with the bar's object name and its quoted window title.
    lines->append(QStringLiteral("tool bar ") + bar->objectName() + QStringLiteral(" \"") + bar->windowTitle()
                  + QLatin1Char('"'));
    for (QAction *action : bar->actions()) {
        const auto *button = qobject_cast<const QToolButton *>(bar->widgetForAction(action));
        QString line = QStringLiteral("  ") + commandLine(action);
        // Buttons not drawn icon-only are marked "labelled"; actions without a button widget, such
        // as separators, get no mark.
        if (button && button->toolButtonStyle() != Qt::ToolButtonIconOnly)
            line += QStringLiteral(" | labelled");
        lines->append(line);
    }
}

QStringList dump(Shell &shell)
{
    QStringList lines;
    for (const QAction *entry : shell.menuBar()->actions()) {
        lines.append(QStringLiteral("menu ") + entry->text());
        dumpMenu(entry->menu(), QStringLiteral("  "), &lines);
    }
    for (const QToolBar *bar : shell.findChildren<QToolBar *>())
        dumpBar(bar, &lines);
    // Context menus have no widget of their own, so each group is laid into a temporary menu just
    // to be dumped.
    const char *const contextMenus[] = {"project/context/project", "project/context/folder",
                                        "project/context/pyfile", "project/context/uifile",
                                        "project/context/pyclass", "project/context/pyfunction",
                                        "project/context/file", "project/context/recentproject"};
    for (const char *path : contextMenus) {
        QMenu menu;
        shell.group(QString::fromLatin1(path))->addTo(&menu);
        lines.append(QStringLiteral("context menu ") + QString::fromLatin1(path));
        dumpMenu(&menu, QStringLiteral("  "), &lines);
    }
    QStringList commands;
    for (const QAction *action : shell.actions())
        commands.append(QStringLiteral("  ") + commandLine(action));
    // Sorted so that the order in which parts add commands to the window does not change the dump.
    commands.sort();
    lines.append(QStringLiteral("commands of the window"));
    return lines + commands;
}
} // namespace

class TestCommandTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slotIsLookedUpOnTheReceiver_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<bool>("found");
        // The rows cover a slot of QAction itself, one inherited from QObject, odd spacing inside
        // the signature, a misspelling, the wrong arguments, and a signal, which does not count as
        // a slot.
        QTest::newRow("a slot of the class") << QByteArray(SLOT(toggle())) << true;
        QTest::newRow("a slot of a base class") << QByteArray(SLOT(deleteLater())) << true;
        QTest::newRow("written loosely") << QByteArray(SLOT(setChecked( bool ))) << true;
        QTest::newRow("misspelt") << QByteArray(SLOT(toggel())) << false;
        QTest::newRow("other arguments") << QByteArray(SLOT(toggle(int))) << false;
        QTest::newRow("a signal") << QByteArray(SIGNAL(toggled(bool))) << false;
    }

    void slotIsLookedUpOnTheReceiver()
    {
        QFETCH(QByteArray, slot);
        QFETCH(bool, found);
        QAction receiver;
        // A row that only names its text, key and slot; resolves checks that slot against the
        // receiver passed next.
        const ravo::Command row{"Test", "Test/row", {}, nullptr, slot.constData(), {}};
        if (!found)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Command Test/row: QAction has no slot "));
        QCOMPARE(ravo::CommandTable::resolves(row, &receiver), found);
    }

    // Every row of every table the main window's parts make.
    void everyRowsSlotIsFound()
    {
        // Collects a report for each row whose slot is not found while the shell builds its
        // tables.
        NbTest::UnresolvedRows unresolved;
        {
            Shell shell;
            // The inner scope builds and destroys the shell before the collected reports are read.
            QVERIFY(!shell.actions().isEmpty());
        }
        QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.reports()));
    }

    void menusToolBarsAndCommandsMatchTheGoldenFile()
    {
        Shell shell;
        const QStringList found = dump(shell);
        const QString goldenPath = NbTest::sourceDir() + QStringLiteral("/tests/shell/data/commands.txt");
        QFile golden(goldenPath);
        const QStringList expected =
            golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n')) : QStringList();
        // The golden file ends with a newline, so splitting it leaves a trailing empty string;
        // adding one empty string to the dump makes the two lists comparable.
        if (found + QStringList{QString()} != expected) {
            // What was found, for a look or to become the golden file.
            QTemporaryFile written(QDir::tempPath() + QStringLiteral("/commands-XXXXXX.txt"));
            // Kept after the test ends, so it can be looked at or copied over the golden file.
            written.setAutoRemove(false);
            QVERIFY(written.open());
            written.write((found.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            qWarning("The layout found is in %s", qPrintable(written.fileName()));
        }
        // Compared only after the dump is written, so a failure still leaves the file behind.
        QCOMPARE(found + QStringList{QString()}, expected);
    }
};

NB_TEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
