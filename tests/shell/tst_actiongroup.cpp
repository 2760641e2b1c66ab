/*
 * Tests ravo::ActionGroup and the shell's registry of groups by path. A group lays its commands
 * into a menu or tool bar in order; nested groups are spliced in place unless they use a
 * drop-down, which makes a titled sub-menu or menu button. Exclusive groups switch off other
 * checkable members but leave nested groups alone. Shell::group creates groups on demand, and
 * rebuildUI turns the "menu/..." and "toolbar/..." groups into the window's menus and bars. The
 * entries helper flattens a menu into strings, so one comparison covers order, separators and
 * sub-menus.
 */
#include "tests/common/testmain.h"

#include "base/action.h"
#include "base/actiongroup.h"
#include "shell/shell.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using ravo::Action;
using ravo::ActionGroup;
using ravo::Shell;

namespace {
// A menu's entries as text, "-" for a separator and "[title: ...]" for a sub-menu.
QStringList entries(const QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (action->isSeparator())
            texts.append("-");
        else if (action->menu())
            texts.append("[" + action->text() + ": " + entries(action->menu()).join(", ") + "]");
        else
            texts.append(action->text());
    }
    return texts;
}
} // namespace

// Ordered groups of commands, and the main window's registry of groups by path.
class TestActionGroup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menuShowsEntriesInOrderWithSubGroupsInline()
    {
        QObject owner;
        ActionGroup top(&owner);
        ActionGroup first(&owner);
        ActionGroup second(&owner);
        first.add(new QAction("a", &owner));
        first.add(new QAction("b", &owner));
        second.addSeparator();
        second.add(new QAction("c", &owner));
        // A plain sub-group is spliced inline: a and b come before d with no sub-menu, and
        // second's leading separator comes along, giving "-" before c.
        top.add(&first);
        top.add(new QAction("d", &owner));
        top.add(&second);

        QMenu menu;
        top.addTo(&menu);
        QCOMPARE(entries(&menu), QStringList({"a", "b", "d", "-", "c"}));
    }

    void dropDownGroupIsATitledSubMenu()
    {
        QObject owner;
        ActionGroup context(&owner);
        ActionGroup sorting(&owner);
        sorting.setText("Sorting");
        // With the drop-down on, the group becomes one entry titled by its text instead of being
        // spliced in.
        sorting.setUsesDropDown(true);
        sorting.add(new QAction("Name", &owner));
        sorting.add(new QAction("Line number", &owner));
        context.add(new QAction("Open", &owner));
        context.add(&sorting);
        context.addSeparator();
        context.add(new QAction("Close", &owner));

        QMenu menu;
        context.addTo(&menu);
        QCOMPARE(entries(&menu), QStringList({"Open", "[Sorting: Name, Line number]", "-", "Close"}));

        QToolBar bar;
        context.addTo(&bar);
        const QList<QAction *> onBar = bar.actions();
        // Four bar actions: Open, the Sorting button, the separator and Close.
        QCOMPARE(onBar.size(), 4);
        // The drop-down group shows on the bar as a tool button titled by the group's text, with
        // the group's commands in its menu.
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(onBar.at(1)));
        QVERIFY(button);
        QCOMPARE(button->text(), QString("Sorting"));
        QCOMPARE(entries(button->menu()), QStringList({"Name", "Line number"}));
        QVERIFY(onBar.at(2)->isSeparator());
    }

    void commandsRecordTheirMenusAndButtons()
    {
        QObject receiver;
        Action *command = Action::create("&Run", "Test/run", QKeySequence(), &receiver, SLOT(deleteLater()));
        ActionGroup group(&receiver);
        group.add(command);
        QMenu menu;
        group.addTo(&menu);
        QToolBar bar;
        group.addTo(&bar);
        // The group's addTo reaches each Action's own addTo, so the command records the menu and
        // the bar's button.
        QCOMPARE(command->popups.size(), 1);
        QCOMPARE(command->popups.first().data(), &menu);
        QCOMPARE(command->toolButtons.size(), 1);
        QCOMPARE(command->toolButtons.first()->parentWidget(), &bar);
        delete command;
    }

    void exclusiveGroupKeepsAtMostOneToggleOn()
    {
        QObject owner;
        ActionGroup group(&owner);
        // Groups are exclusive unless told otherwise.
        QVERIFY(group.isExclusive());
        QAction *a = new QAction("a", &owner);
        QAction *b = new QAction("b", &owner);
        QAction *plain = new QAction("plain", &owner);
        a->setCheckable(true);
        b->setCheckable(true);
        group.add(a);
        group.add(b);
        // The non-checkable action joins the group but takes no part in exclusivity.
        group.add(plain);

        a->setChecked(true);
        // Checking b unchecks a; unchecking b afterwards leaves neither checked, hence "at most
        // one".
        b->setChecked(true);
        QVERIFY(!a->isChecked());
        QVERIFY(b->isChecked());
        b->setChecked(false);
        QVERIFY(!a->isChecked() && !b->isChecked());

        // Without exclusivity, several toggles can be on together.
        group.setExclusive(false);
        a->setChecked(true);
        b->setChecked(true);
        QVERIFY(a->isChecked() && b->isChecked());
    }

    void togglesOfANestedGroupAreNotTouched()
    {
        QObject owner;
        ActionGroup outer(&owner);
        ActionGroup inner(&owner);
        QAction *a = new QAction("a", &owner);
        QAction *b = new QAction("b", &owner);
        a->setCheckable(true);
        b->setCheckable(true);
        outer.add(a);
        // b belongs to the nested group, so checking it leaves a, held by the outer group,
        // untouched, and both end up checked.
        outer.add(&inner);
        inner.add(b);
        a->setChecked(true);
        b->setChecked(true);
        QVERIFY(a->isChecked() && b->isChecked());
    }

    void registryBuildsGroupsByPath()
    {
        Shell shell;
        // Created on first request: the object name is the whole path, and the text is its last
        // component, "New".
        ActionGroup *section = shell.group("menu/File/New");
        QVERIFY(section);
        QCOMPARE(section->objectName(), QString("menu/File/New"));
        QCOMPARE(section->text(), QString("New"));
        // Asking again for the same path returns the same group.
        QCOMPARE(shell.group("menu/File/New"), section);
        // Paths are compared case-sensitively, so these are two different groups.
        QVERIFY(shell.group("menu/Edit/std") != shell.group("menu/Edit/Std"));
        // Registered groups are children of the shell.
        QVERIFY(shell.group("menu/Edit/std")->parent() == &shell);

        // A path with an empty component names no group.
        QCOMPARE(shell.group("menu//File"), nullptr);
        // A trailing slash makes an empty last component, so no group either.
        QCOMPARE(shell.group("menu/File/"), nullptr);
    }

    void laterGroupsFollowTheExistingSections()
    {
        Shell shell;
        QObject receiver;
        Action *late = Action::create("&Late", "Test/late", QKeySequence(), &receiver, SLOT(deleteLater()));
        Action *early = Action::create("&Early", "Test/early", QKeySequence(), &receiver, SLOT(deleteLater()));
        shell.group("menu/Edit/std")->add(late);
        shell.group("menu/Edit/Misc")->add(early);
        shell.rebuildUI();
        // Entry 1 of the menu bar is the Edit menu; File comes first, as the title list below
        // shows.
        QMenu *edit = shell.menuBar()->actions().at(1)->menu();
        // The editor commands fill "std" too; the new entry follows them.
        const QStringList shown = entries(edit);
        // The Misc group's entry opens the menu and the std group's entry closes it, after the
        // editor commands in std.
        QCOMPARE(shown.first(), QString("&Early"));
        QCOMPARE(shown.last(), QString("&Late"));
    }

    void menuNamesGrowInOrderAndHelpStaysLast()
    {
        Shell shell;
        // A menu named after the construction comes before Help with the next rebuild;
        // asking for Help's groups never adds it again.
        shell.group("menu/Help/Extra");
        // One menu group and one tool bar group for a name the window did not have before.
        shell.group("menu/Debugger/Std");
        shell.group("toolbar/Debugger");
        shell.rebuildUI();
        QStringList titles;
        const QList<QAction *> menus = shell.menuBar()->actions();
        for (const QAction *entry : menus)
            titles.append(entry->text());
        // The existing menus keep their order, the Help group request adds no second Help, and the
        // new Debugger menu comes last with a mnemonic added to its title.
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Search", "&Project", "&Run", "&Tools", "&Options",
                                      "&Window", "&Help", "&Debugger"}));
        // The tool bar group adds a bar, last among the window's direct child bars, titled by the
        // last path component.
        QCOMPARE(shell.findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly).last()->windowTitle(),
                 QString("Debugger"));
    }

    void topLevelGroupHasNoParentGroup()
    {
        Shell shell;
        // A one-component path gives a group with no parent group.
        ActionGroup *buttons = shell.group("stackButtons");
        QVERIFY(buttons);
        QCOMPARE(buttons->parent(), &shell);
        // It shows in no menu and no tool bar.
        QObject receiver;
        buttons->add(Action::create("To editor", "Test/toEditor", QKeySequence(), &receiver, SLOT(deleteLater())));
        shell.rebuildUI();
        // After a rebuild, the command added there is in no menu and on no tool bar.
        QCOMPARE(Action::find("Test/toEditor")->popups.size(), 0);
        QCOMPARE(Action::find("Test/toEditor")->toolButtons.size(), 0);
    }
};

NB_TEST_MAIN(TestActionGroup)
#include "tst_actiongroup.moc"
