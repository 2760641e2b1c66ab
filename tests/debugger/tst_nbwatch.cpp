// The frame stack, the property list and the variable lists of the watch, with the
// stand-in interpreter receiving the variable requests.

#include "tests/debugger/managerfixture.h"

#include "debugger/nbframestack.h"
#include "debugger/nbvariablelist.h"
#include "debugger/nbwatch.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ravo;

namespace {

NBPyVariable variable(const QString &name, const QString &value, int code)
{
    NBPyVariable result;
    result.name = name;
    result.value = value;
    result.typeCode = code;
    return result;
}

QByteArray request(int frame, int scope, const QString &path)
{
    return QStringLiteral(">Variables<['%1', '%2', '%3', '0.1.2.12.13.14.16.17.22.23.24.26']\n")
        .arg(frame)
        .arg(scope)
        .arg(path)
        .toUtf8();
}

// name=value, indented by two blanks per level.
QStringList rows(NBPropertyList *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto *item = static_cast<NBPropertyItem *>(list->topLevelItem(i));
        texts << QString(item->depth() * 2, QLatin1Char(' ')) + item->text(0) + QLatin1Char('=') + item->text(1);
    }
    return texts;
}

NBVariableItem *row(NBPropertyList *list, int index)
{
    return static_cast<NBVariableItem *>(list->topLevelItem(index));
}

} // namespace

Q_DECLARE_METATYPE(QList<NBStackTrace>)

class TestNBWatch : public QObject
{
    Q_OBJECT
private:
    ManagerFixture fixture;
    NBWatch *watch = nullptr;
    // Whether the last filledLocals() saw its request reach the interpreter.
    bool refreshed = false;

    QByteArray sent() const { return fixture.received(fixture.lastStartedPid()); }

    // The locals list holding config (a dictionary), obj (a class instance) and n.
    NBVariableList *filledLocals()
    {
        NBVariableList *locals = watch->localsList();
        locals->refresh(2);
        locals->fill(false, QString(),
                     {variable("config", "{...}", 11), variable("obj", "<A>", 15), variable("n", "3", 3)});
        refreshed = QTest::qWaitFor([this] { return sent().endsWith(request(2, 0, "")); }, 10000);
        return locals;
    }

    void clickAt(NBPropertyList *list, NBPropertyItem *item, int x, int column = 0)
    {
        const QRect rect = list->visualItemRect(item);
        const int left = list->header()->sectionPosition(column);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(left + x, rect.center().y()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture.setUpOnce();
        fixture.start(ManagerFixture::fakePython());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.running, QList<bool>{true}, 20000);
    }
    void cleanupTestCase() { fixture.tearDown(); }

    void init()
    {
        watch = new NBWatch(nullptr);
        watch->resize(400, 600);
        watch->show();
        QVERIFY(QTest::qWaitForWindowExposed(watch));
    }
    void cleanup() { delete watch; }

    void frameStackRows_data()
    {
        QTest::addColumn<QList<NBStackTrace>>("trace");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QList<NBStackTrace>() << QStringList();
        QTest::newRow("functions and full paths")
            << QList<NBStackTrace>{{"/home/user/proj/app.py", "main", 12, 7}, {"/usr/lib/site.py", "", 40, 9}}
            << QStringList({"#0 in main() at /home/user/proj/app.py:12", "#1 at /usr/lib/site.py:40"});
    }

    void frameStackRows()
    {
        QFETCH(QList<NBStackTrace>, trace);
        QFETCH(QStringList, expected);
        NBFrameStack stack(nullptr);
        stack.setTrace(trace); // rows already there are replaced
        QSignalSpy chosen(&stack, &NBFrameStack::frameIndex);
        stack.setTrace(trace);
        QStringList texts;
        for (int i = 0; i < stack.count(); ++i)
            texts << stack.item(i)->text();
        QCOMPARE(texts, expected);
        // Row 0 is chosen once, the row change included: each choice asks for values.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 0);
        // Emptying the list chooses nothing.
        chosen.clear();
        stack.clear();
        QVERIFY(chosen.isEmpty());
        if (!trace.isEmpty()) {
            stack.setTrace(trace);
            chosen.clear();
            stack.setCurrentRow(1);
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen.at(0).at(0).toInt(), 1);
        }
    }

    void topLevelRepliesLeaveOutTheInterpretersNames()
    {
        NBVariableList *globals = watch->globalsList();
        QCOMPARE(globals->headerItem()->text(0), QStringLiteral("Globals"));
        QCOMPARE(watch->localsList()->headerItem()->text(0), QStringLiteral("Locals"));
        QCOMPARE(globals->headerItem()->text(1), QStringLiteral("Value"));
        QList<NBPyVariable> reply = {variable("QT_VERSION", "1", 3), variable("a", "1", 3),
                                     variable("IO_x", "", 26), variable("PYQT_VERSION", "2", 3),
                                     variable("QCOORD_MAX", "3", 3), variable("b", "'x'", 5),
                                     variable("QTX", "4", 3)};
        watch->variables(NBPyVariable::Globals, false, QString(), reply);
        QCOMPARE(rows(globals), QStringList({"a=1", "b='x'", "QTX=4"}));
        QCOMPARE(row(globals, 0)->value(), QVariant(QStringLiteral("1")));
        QVERIFY(row(globals, 0)->noEditor());
        // The next reply replaces the rows.
        reply = {variable("c", "2", 3)};
        watch->variables(NBPyVariable::Globals, false, QString(), reply);
        QCOMPARE(rows(globals), QStringList({"c=2"}));
    }

    void openingRowsAsksForTheirMembers()
    {
        NBVariableList *locals = filledLocals();
        QVERIFY(refreshed);
        QVERIFY(row(locals, 0)->hasChildItems());
        QVERIFY(row(locals, 1)->hasChildItems());
        QVERIFY(!row(locals, 2)->hasChildItems());
        const QByteArray before = sent();

        row(locals, 0)->setOpen(true);
        QCOMPARE(row(locals, 0)->path(), QStringLiteral("config"));
        QList<NBPyVariable> members = {variable("QT_x", "1", 3), variable("items", "{...}", 11)};
        watch->variables(NBPyVariable::Locals, false, QStringLiteral("config"), members);
        // Members stand below their row, indented, interpreter names and all.
        QCOMPARE(rows(locals), QStringList({"config={...}", "  QT_x=1", "  items={...}", "obj=<A>", "n=3"}));
        row(locals, 2)->setOpen(true);
        members = {variable("deep", "{}", 11)};
        watch->variables(NBPyVariable::Locals, false, QStringLiteral("config.items"), members);
        row(locals, 3)->setOpen(true);
        QCOMPARE(row(locals, 3)->path(), QStringLiteral("config.items.deep"));
        // A class instance opens too; a plain value does not.
        locals->setCurrentItem(row(locals, 4));
        QTest::keyClick(locals, Qt::Key_Plus);
        QVERIFY(row(locals, 4)->isOpen());
        locals->setCurrentItem(row(locals, 5));
        QTest::keyClick(locals, Qt::Key_Plus);
        QVERIFY(!row(locals, 5)->isOpen());
        QTRY_COMPARE(sent().mid(before.size()),
                     request(2, 0, "config") + request(2, 0, "config.items") + request(2, 0, "config.items.deep")
                         + request(2, 0, "obj"));

        // Closing a row takes its whole subtree out of the view.
        QCOMPARE(locals->topLevelItemCount(), 6);
        row(locals, 0)->setOpen(false);
        QCOMPARE(rows(locals), QStringList({"config={...}", "obj=<A>", "n=3"}));
        // A reply for a row that is gone, or closed, changes nothing.
        members = {variable("late", "1", 3)};
        watch->variables(NBPyVariable::Locals, false, QStringLiteral("config.items"), members);
        watch->variables(NBPyVariable::Locals, false, QStringLiteral("config"), members);
        QCOMPARE(rows(locals), QStringList({"config={...}", "obj=<A>", "n=3"}));
        watch->clear();
        watch->variables(NBPyVariable::Locals, false, QStringLiteral("obj"), members);
        QCOMPARE(locals->topLevelItemCount(), 0);
    }

    // A dictionary key with a point in it is one name of the path; its members come
    // back under that path.
    void keyWithAPoint()
    {
        NBVariableList *locals = filledLocals();
        row(locals, 0)->setOpen(true);
        QList<NBPyVariable> members = {variable("'b.c'", "{...}", 11)};
        watch->variables(NBPyVariable::Locals, false, QStringLiteral("config"), members);
        const QByteArray before = sent();
        row(locals, 1)->setOpen(true);
        QCOMPARE(row(locals, 1)->path(), QStringLiteral("config.'b.c'"));
        QTRY_VERIFY(sent().mid(before.size())
                        .endsWith(">Variables<['2', '0', \"config.'b.c'\", '0.1.2.12.13.14.16.17.22.23.24.26']\n"));
        members = {variable("'d'", "2", 3)};
        watch->variables(NBPyVariable::Locals, false, QStringLiteral("config.'b.c'"), members);
        QCOMPARE(rows(locals), QStringList({"config={...}", "  'b.c'={...}", "    'd'=2", "obj=<A>", "n=3"}));
    }

    void mouseAndKeysOpenAndClose()
    {
        NBVariableList *locals = filledLocals();
        // Only a press in the strip of the expander box opens a row.
        clickAt(locals, row(locals, 0), 25);
        QVERIFY(!row(locals, 0)->isOpen());
        clickAt(locals, row(locals, 0), 5, 1);
        QVERIFY(!row(locals, 0)->isOpen());
        clickAt(locals, row(locals, 0), 8);
        QVERIFY(row(locals, 0)->isOpen());
        // A double-click anywhere toggles it.
        const QRect rect = locals->visualItemRect(row(locals, 0));
        QTest::mouseDClick(locals->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 5, rect.center().y()));
        QVERIFY(!row(locals, 0)->isOpen());
        // Minus and Left close, plus and Right open the current row.
        locals->setCurrentItem(row(locals, 1));
        QTest::keyClick(locals, Qt::Key_Right);
        QVERIFY(row(locals, 1)->isOpen());
        QTest::keyClick(locals, Qt::Key_Minus);
        QVERIFY(!row(locals, 1)->isOpen());
        // The current row is drawn on its own colour, the others on white.
        QCOMPARE(row(locals, 1)->backgroundColor(), QColor(80, 80, 160));
        QCOMPARE(row(locals, 0)->backgroundColor(), QColor(Qt::white));
        QCOMPARE(row(locals, 2)->backgroundColor(), QColor(Qt::white));
        // The value column takes the width left.
        locals->setColumnWidth(0, 100);
        QCOMPARE(locals->columnWidth(1), locals->viewport()->width() - 100);
    }

    void hideLocalsKeepsTheRows()
    {
        NBVariableList *locals = filledLocals();
        QList<NBPyVariable> reply = {variable("g", "1", 3)};
        watch->variables(NBPyVariable::Locals, true, QString(), reply);
        QVERIFY(locals->isHidden());
        QCOMPARE(locals->topLevelItemCount(), 3);
        // The globals ignore the flag.
        watch->variables(NBPyVariable::Globals, true, QString(), reply);
        QVERIFY(!watch->globalsList()->isHidden());
        QCOMPARE(rows(watch->globalsList()), QStringList({"g=1"}));
        watch->clear();
        QVERIFY(locals->isHidden());
        watch->variables(NBPyVariable::Locals, false, QString(), reply);
        QVERIFY(!locals->isHidden());
        QCOMPARE(rows(locals), QStringList({"g=1"}));
    }

    void framesChosenWhileHiddenWaitForTheShow()
    {
        QStackedWidget stack;
        auto *other = new QWidget;
        stack.addWidget(other);
        watch->setParent(&stack);
        // The stack must not take the shared watch with it, whatever the test ends in.
        const auto giveBack = qScopeGuard([this] { watch->setParent(nullptr); });
        stack.addWidget(watch);
        stack.setCurrentWidget(other);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        // Requests of the tests before may still be on their way to the interpreter.
        QVERIFY(fixture.roundTrip(QStringLiteral("before")));
        const QByteArray before = sent();
        watch->setFrame(1);
        watch->setFrame(3);
        QVERIFY(fixture.roundTrip(QStringLiteral("hidden")));
        QCOMPARE(sent().mid(before.size()), QByteArray("hidden\n"));
        stack.setCurrentWidget(watch);
        QTRY_COMPARE(sent().mid(before.size()), "hidden\n" + request(3, 0, "") + request(3, 1, ""));
        QCOMPARE(watch->localsList()->frame(), 3);
        // Shown: a frame is asked for at once.
        watch->setFrame(0);
        QTRY_COMPARE(sent().mid(before.size()), "hidden\n" + request(3, 0, "") + request(3, 1, "") + request(0, 0, "")
                                                    + request(0, 1, ""));
    }
};

NB_TEST_MAIN(TestNBWatch)
#include "tst_nbwatch.moc"
