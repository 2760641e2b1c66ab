/*
 * Tests ravo::Action. Action::create parents a command to the window given to
 * setMainWindowInstance and adds it to that window. It connects the command to a receiver's slot
 * and registers it under its key for Action::find. The tests also check the plain text derived
 * from the label, the rule that makes bool slots checkable, and the tool buttons, menus and menu
 * positions that addTo records. init gives each test a fresh window and receiver, and cleanup
 * tears both down.
 */
#include "tests/common/testmain.h"

#include "base/action.h"
#include "base/mainwindowhook.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using ravo::Action;

// Counts calls to each slot, and keeps every toggle state in the order it arrived, so a test can
// check both how often and with what a command fired.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int plainCalls = 0;
    QList<bool> toggles;
    int wordCalls = 0;

public Q_SLOTS:
    void plain() { ++plainCalls; }
    void toggle(bool on) { toggles.append(on); }
    void rebooleanize() { ++wordCalls; }
};

class TestAction : public QObject
{
    Q_OBJECT
private:
    QMainWindow *window = nullptr;
    Receiver *receiver = nullptr;

private Q_SLOTS:
    void init()
    {
        window = new QMainWindow;
        ravo::setMainWindowInstance(window);
        receiver = new Receiver;
    }

    void cleanup()
    {
        // Cleared before the window is deleted so the instance never points at a deleted window
        // between tests.
        ravo::setMainWindowInstance(nullptr);
        // Deleting the window also deletes every action parented to it; the receiver goes
        // afterwards.
        delete window;
        delete receiver;
    }

    void createMakesAConnectedCommand()
    {
        Action *action = Action::create(QStringLiteral("Save &as..."), "Editors/saveAs",
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), receiver, SLOT(plain()));
        QCOMPARE(action->objectName(), QStringLiteral("Editors/saveAs"));
        QCOMPARE(action->text(), QStringLiteral("Save &as..."));
        // The icon text drops the '&' and the dots: "Save &as..." becomes "Save as".
        QCOMPARE(action->iconText(), QStringLiteral("Save as"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(action->parent(), window);
        QVERIFY(window->actions().contains(action)); // so the shortcut works anywhere
        QVERIFY(!action->isCheckable());
        QVERIFY(action->icon().isNull());
        action->trigger();
        QCOMPARE(receiver->plainCalls, 1);
        // create registers the action under its key, so find answers this same pointer.
        QCOMPARE(Action::find(QStringLiteral("Editors/saveAs")), action);
    }

    void boolSlotsMakeToggles()
    {
        // A slot taking bool makes the action checkable and connects it through toggled(bool): two
        // triggers turn it on, then off, recording true and then false.
        Action *toggle = Action::create(QStringLiteral("Show &all"), "t/all", QKeySequence(), receiver,
                                        SLOT(toggle(bool)));
        QVERIFY(toggle->isCheckable());
        toggle->trigger();
        toggle->trigger();
        QCOMPARE(receiver->toggles, (QList<bool>{true, false}));

        // "bool" inside a longer word counts too; the slot is reached through toggled(bool).
        Action *word = Action::create(QStringLiteral("Word"), "t/word", QKeySequence(), receiver,
                                      SLOT(rebooleanize()));
        QVERIFY(word->isCheckable());
        // One change of checked state gives exactly one call of the argument-less slot.
        word->setChecked(true);
        QCOMPARE(receiver->wordCalls, 1);
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("mnemonic and dots") << "Save &as..." << "Save as";
        QTest::newRow("mnemonic") << "&Exit" << "Exit";
        QTest::newRow("untouched") << "Find next" << "Find next";
        // Every '&' is removed, doubled ones included, so both spaces around them remain: "Search
        // && replace" becomes "Search  replace".
        QTest::newRow("doubled ampersand") << "Search && replace" << "Search  replace";
        // Dots are removed wherever they stand, not only at the end.
        QTest::newRow("dot inside") << "Open file.py" << "Open filepy";
    }

    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        Action *action = Action::create(text, "plain/text", QKeySequence(), receiver, SLOT(plain()));
        QCOMPARE(action->text(), text);
        QCOMPARE(action->iconText(), plain);
        // The tool tip gets the same plain text as the icon text.
        QCOMPARE(action->toolTip(), plain);
    }

    void findIsCaseSensitive()
    {
        Action *action = Action::create(QStringLiteral("Open"), "Project/open", QKeySequence(), receiver,
                                        SLOT(plain()));
        QCOMPARE(Action::find(QStringLiteral("Project/open")), action);
        // Keys are compared exactly, so a change of case in any part finds nothing.
        QCOMPARE(Action::find(QStringLiteral("project/open")), nullptr);
        QCOMPARE(Action::find(QStringLiteral("Project/Open")), nullptr);
        QCOMPARE(Action::find(QStringLiteral("Never/registered")), nullptr);
    }

    void secondActionUnderOneKeyHidesTheFirst()
    {
        Action *first = Action::create(QStringLiteral("One"), "dup/key", QKeySequence(), receiver, SLOT(plain()));
        Action *second = Action::create(QStringLiteral("Two"), "dup/key", QKeySequence(), receiver, SLOT(plain()));
        // The later action replaces the earlier one in the registry, but the first stays
        // connected: its trigger still reaches the slot once.
        QCOMPARE(Action::find(QStringLiteral("dup/key")), second);
        first->trigger();
        QCOMPARE(receiver->plainCalls, 1);
    }

    void constructedActionsAreNotRegistered()
    {
        // Built with the constructor, the action takes its checkable state from the last argument
        // and its key as object name, but it is not registered, so find misses it.
        auto *action = new Action(QStringLiteral("Text"), QStringLiteral("&Menu"), QKeySequence(), window,
                                  "made/directly", true);
        QVERIFY(action->isCheckable());
        QCOMPARE(action->objectName(), QStringLiteral("made/directly"));
        QCOMPARE(Action::find(QStringLiteral("made/directly")), nullptr);
    }

    // The registry forgets an action that is gone, rather than answering a dangling pointer.
    void destroyedActionIsNotFound()
    {
        Action *action = Action::create(QStringLiteral("Gone"), "gone/soon", QKeySequence(), receiver,
                                        SLOT(plain()));
        delete action;
        QCOMPARE(Action::find(QStringLiteral("gone/soon")), nullptr);
    }

    void toolButtonsOfTwoToolBars()
    {
        Action *action = Action::create(QStringLiteral("Run"), "b/run", QKeySequence(), receiver, SLOT(plain()));
        action->setUsesTextLabel(true);
        // Text label plus position 1 gives the text-under-icon style checked below.
        action->setTextPosition(1);
        auto *first = new QToolBar(window);
        auto *second = new QToolBar(window);
        action->addTo(first);
        action->addTo(second);
        // Each addTo on a tool bar appends the button made there, in call order.
        QCOMPARE(action->toolButtons.size(), 2);
        QCOMPARE(action->toolButtons.at(0), first->widgetForAction(action));
        QCOMPARE(action->toolButtons.at(1), second->widgetForAction(action));
        for (QToolButton *button : action->toolButtons) {
            QVERIFY(button->minimumWidth() >= 24);
            QVERIFY(button->minimumHeight() >= 24);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }

        // Options apply to buttons made later only.
        action->setUsesTextLabel(false);
        auto *third = new QToolBar(window);
        action->addTo(third);
        QCOMPARE(action->toolButtons.size(), 3);
        QCOMPARE(action->toolButtons.at(0)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // The third button, made after the label was turned off, is icon-only, while the first
        // keeps its earlier style.
        QCOMPARE(action->toolButtons.at(2)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void toolButtonsAfterToolBarsAreRebuilt()
    {
        Action *action = Action::create(QStringLiteral("Stop"), "b/stop", QKeySequence(), receiver, SLOT(plain()));
        auto *bar = new QToolBar(window);
        auto *other = new QToolBar(window);
        action->addTo(bar);
        action->addTo(other);
        // Deleting the bars removes their buttons from toolButtons, so no stale pointer stays in
        // the list.
        delete bar;
        delete other;
        QVERIFY(action->toolButtons.isEmpty());
        auto *rebuilt = new QToolBar(window);
        action->addTo(rebuilt);
        // The list holds only the new bar's button, and clicking it still reaches the slot.
        QCOMPARE(action->toolButtons, QList<QToolButton *>{qobject_cast<QToolButton *>(rebuilt->widgetForAction(action))});
        QVERIFY(action->toolButtons.constFirst());
        action->toolButtons.constFirst()->click();
        QCOMPARE(receiver->plainCalls, 1);
    }

    void popupsAndMenuIds()
    {
        Action *action = Action::create(QStringLiteral("Cut"), "m/cut", QKeySequence(), receiver, SLOT(plain()));
        Action *other = Action::create(QStringLiteral("Copy"), "m/copy", QKeySequence(), receiver, SLOT(plain()));
        QMenu menu;
        QMenu second;
        other->addTo(&menu);
        action->addTo(&menu);
        // Adding to the same menu twice records that menu twice in popups.
        action->addTo(&menu);
        action->addTo(&second);
        QCOMPARE(action->popups.size(), 3);
        QCOMPARE(action->popups.at(0).data(), &menu);
        QCOMPARE(action->popups.at(1).data(), &menu);
        QCOMPARE(action->popups.at(2).data(), &second);
        // menuIds holds the action's index in each menu: 1 after "other" in the first menu, both
        // times, and 0 as the only entry of the second.
        QCOMPARE(action->menuIds, (QList<int>{1, 1, 0}));
        QCOMPARE(menu.actions().at(action->menuIds.at(0)), action);
        // Adding to menus makes no tool buttons.
        QVERIFY(action->toolButtons.isEmpty());
    }
};

NB_TEST_MAIN(TestAction)
#include "tst_action.moc"
