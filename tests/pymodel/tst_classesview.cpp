/*
 * Exercises the outline tree view on its own, filled straight from outlines that a fresh parser
 * builds for each test, with no panel or editor. Helpers print the tree as indented text with open
 * state, or with every item field. A view updated from an earlier outline can thus be compared
 * line by line with one filled fresh from the new outline. Cases cover items keeping identity,
 * open state and selection across updates; sort keys and their comparison per mode; the exact row
 * signals one edit causes; clicks reporting positions; and per-kind context menus.
 */
#include "tests/common/testmain.h"

#include "pymodel/classesview.h"
#include "pymodel/classesviewitem.h"
#include "pymodel/node.h"
#include "pymodel/pythonparser.h"
#include "base/actiongroup.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>

#include <algorithm>

using ravo::ClassesView;
using ravo::ClassesViewItem;
using ravo::Node;
using ravo::PythonParser;

namespace {

// Whether all below the item shows: a leaf always.
bool isOpen(const QTreeWidgetItem *item)
{
    return item->childCount() == 0 || item->isExpanded();
}

// The items as text, one a line in view order: name, "+" when open, and children
// indented by two blanks.
void dumpItems(QTreeWidgetItem *item, int depth, QString *out)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        *out += QString(depth * 2, QLatin1Char(' ')) + child->text(0) + (isOpen(child) ? "+" : "") + "\n";
        dumpItems(child, depth + 1, out);
    }
}

QString dump(ClassesView *view)
{
    QString out;
    dumpItems(view->invisibleRootItem(), 0, &out);
    return out;
}

// Every field of every item, one a line in view order: what a merge must leave as a
// fresh fill would.
void dumpFields(QTreeWidgetItem *item, int depth, QString *out)
{
    for (int i = 0; i < item->childCount(); ++i) {
        // Prints text, kind, offset, file name, open state and whether an icon is set, so any
        // field a merge leaves unlike a fresh fill shows as a differing line.
        auto *child = static_cast<ClassesViewItem *>(item->child(i));
        *out += QStringLiteral("%1%2 %3 %4 %5%6 %7\n")
                    .arg(QString(depth * 2, QLatin1Char(' ')), child->text(0), child->kind)
                    .arg(child->offset)
                    .arg(child->fileName, isOpen(child) ? "+" : "-")
                    .arg(child->icon(0).isNull() ? "no icon" : "icon");
        dumpFields(child, depth + 1, out);
    }
}

QString fields(ClassesView *view)
{
    QString out;
    dumpFields(view->invisibleRootItem(), 0, &out);
    return out;
}

// `count` classes named prefix0, prefix1, ..., each with one method, from `first` on.
QString numberedClasses(const QString &prefix, int first, int count)
{
    QString text;
    // Each class takes three lines with method m<i> inside; for example, prefix C, first 5, count
    // 2 gives C5 with m5 and C6 with m6.
    for (int i = first; i < first + count; ++i)
        text += QStringLiteral("class %1%2:\n    def m%2(self):\n        pass\n").arg(prefix).arg(i);
    return text;
}

ClassesViewItem *find(ClassesView *view, const QString &name, int which = 0)
{
    const QList<QTreeWidgetItem *> items = view->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // which picks among items of one name in view order; an index past the last gives null.
    return which < items.size() ? static_cast<ClassesViewItem *>(items.at(which)) : nullptr;
}

} // namespace

class TestClassesView : public QObject
{
    Q_OBJECT

    PythonParser *parser = nullptr;
    // Fresh for each test; shown, so item rectangles and clicks have geometry.
    ClassesView *view = nullptr;

    void show(const QString &text, const QString &name = QStringLiteral("/f.py"))
    {
        // Replaces the top level with the outline of text. With an earlier outline on screen this
        // is a merge, not a fresh fill.
        view->updateSubTree(nullptr, {parser->parse(text, name)});
    }

private Q_SLOTS:
    void init()
    {
        // A new parser and view per test, deleted in cleanup, so no outline, sort mode or menu
        // carries over.
        parser = new PythonParser(nullptr);
        view = new ClassesView(nullptr, "classesView");
        view->resize(300, 400);
        view->show();
    }

    void cleanup()
    {
        delete view;
        delete parser;
    }

    void firstUpdateBuildsOpenItems()
    {
        const QString text = QStringLiteral("class A(B):\n    def __init__(self):\n    def run(self):\ndef top():\n");
        show(text);
        QCOMPARE(dump(view), QStringLiteral("A+\n  __init__+\n  run+\ntop+\n"));
        ClassesViewItem *a = find(view, QStringLiteral("A"));
        ClassesViewItem *init = find(view, QStringLiteral("__init__"));
        ClassesViewItem *top = find(view, QStringLiteral("top"));
        QCOMPARE(a->type(), 1200341);
        QCOMPARE(a->kind, QStringLiteral("Class"));
        // Names beginning with underscores get the private kind, __init__ included.
        QCOMPARE(init->kind, QStringLiteral("FunctionPrivate"));
        QCOMPARE(top->kind, QStringLiteral("Function"));
        // Offsets point at the start of the definition's line, indent included: "class A(B):\n" is
        // 12 characters.
        QCOMPARE(init->offset, 12);
        QCOMPARE(top->offset, text.indexOf(QStringLiteral("def top")));
        // A single outline given without file names leaves fileName empty.
        QCOMPARE(a->fileName, QString());
        QVERIFY(!a->icon(0).isNull());
        // The header stays hidden although it carries a title.
        QCOMPARE(view->header()->isHidden(), true);
        QCOMPARE(view->headerItem()->text(0), QStringLiteral("Name"));
    }

    void itemsOfAKindShareOneIcon()
    {
        const QString text = QStringLiteral("class A:\n    def f(self):\n    def __p(self):\nclass B:\n    def g(self):\n");
        show(text);
        const Node *tree = parser->parse(text, QStringLiteral("/f.py"));
        // Equal cache keys mean the same QIcon data, so items of one kind share one icon.
        const auto key = [this](const char *name) { return find(view, QString::fromLatin1(name))->icon(0).cacheKey(); };
        QCOMPARE(key("A"), key("B"));
        QCOMPARE(key("f"), key("g"));
        QVERIFY(key("A") != key("f"));
        QVERIFY(key("f") != key("__p"));
        // The shared icon shows the parser's picture of the kind.
        const QPixmap *picture = parser->pixmap(tree);
        // Compared as images at the picture's own size.
        QCOMPARE(find(view, QStringLiteral("B"))->icon(0).pixmap(picture->size()).toImage(), picture->toImage());
    }

    void updateKeepsOpenStateAndSelection()
    {
        show(QStringLiteral("class A:\n    def f(self):\nclass B:\n    def g(self):\n"));
        // A is closed and g made current before the merge, so both can be checked afterwards.
        find(view, QStringLiteral("A"))->setExpanded(false);
        view->setCurrentItem(find(view, QStringLiteral("g")));

        const QString text = QStringLiteral("# moved\nclass A:\n    def f(self):\n    def h(self):\nclass B:\n    def g(self):\n");
        show(text);
        // A stays closed (no +), h comes in open, and f's offset moves from 9 to 17 with the
        // eight-character comment line.
        QCOMPARE(dump(view), QStringLiteral("A\n  f+\n  h+\nB+\n  g+\n"));
        QCOMPARE(view->currentItem(), find(view, QStringLiteral("g")));
        QCOMPARE(find(view, QStringLiteral("f"))->offset, text.indexOf(QStringLiteral("    def f")));
    }

    // Definitions sharing a name keep an item each, with its own offset and children:
    // the first item of the name in text order goes with the first definition.
    void sameNameItemsKeepTheirOwnDefinitions()
    {
        show(QStringLiteral("def f():\n    def a():\ndef f():\n    def b():\n"));
        QCOMPARE(dump(view), QStringLiteral("f+\n  a+\nf+\n  b+\n"));
        ClassesViewItem *first = find(view, QStringLiteral("f"), 0);
        const QString text = QStringLiteral("# moved\ndef f():\n    def a():\ndef f():\n    def c():\n");
        show(text);
        QCOMPARE(dump(view), QStringLiteral("f+\n  a+\nf+\n  c+\n"));
        // The first f is the same item object, matched in text order, with its children updated in
        // place.
        QCOMPARE(find(view, QStringLiteral("f"), 0), first);
        QCOMPARE(find(view, QStringLiteral("f"), 0)->offset, text.indexOf(QStringLiteral("def f")));
        QCOMPARE(find(view, QStringLiteral("f"), 1)->offset, text.lastIndexOf(QStringLiteral("def f")));
    }

    void sharedNameKeepsTheOpenStateBelowIt()
    {
        // Two modules of a project both define K; only the second gives it a child.
        const QString text = QStringLiteral("class K:\n    pass\nclass K:\n    class In:\n        def a(self):\n");
        show(text);
        QCOMPARE(dump(view), QStringLiteral("K+\nK+\n  In+\n    a+\n"));
        ClassesViewItem *in = find(view, QStringLiteral("In"));
        in->setExpanded(false);
        show(QStringLiteral("# changed\n") + text);
        // In keeps its item and stays closed under the second K; the first K having no child does
        // not disturb it.
        QCOMPARE(dump(view), QStringLiteral("K+\nK+\n  In\n    a+\n"));
        QCOMPARE(find(view, QStringLiteral("In")), in);
    }

    void vanishedAndRenamedDefinitions()
    {
        show(QStringLiteral("class A:\n    def f(self):\n    def g(self):\ndef old():\n"));
        ClassesViewItem *a = find(view, QStringLiteral("A"));
        show(QStringLiteral("class A:\n    pass\ndef renamed():\n"));
        // A keeps its item while its methods go; old leaves and renamed comes in as a new item.
        QCOMPARE(find(view, QStringLiteral("A")), a);
        QCOMPARE(dump(view), QStringLiteral("A+\nrenamed+\n"));
    }

    // Whatever was shown before, a merge leaves the items a fresh fill of the new outline
    // makes, whether few or many go (many go in one step).
    void mergeEqualsAFreshFill_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Forty classes all replaced by forty new ones, methods included.
        QTest::newRow("all replaced") << numberedClasses("C", 0, 40) << numberedClasses("D", 0, 40);
        // Sixty shrink to ten plus five new: many go in one step.
        QTest::newRow("most go, some stay") << numberedClasses("C", 0, 60) << numberedClasses("C", 0, 10) + numberedClasses("E", 0, 5);
        QTest::newRow("a few go") << numberedClasses("C", 0, 20) << numberedClasses("C", 0, 15);
        // Kept classes shift and reorder: C50 to C59 now come before C0 to C2.
        QTest::newRow("some stay, moved") << numberedClasses("C", 0, 60) << "# moved\n" + numberedClasses("C", 50, 10) + numberedClasses("C", 0, 3);
        const auto methods = [](int first, int count) {
            QString text = QStringLiteral("class A:\n");
            for (int i = first; i < first + count; ++i)
                text += QStringLiteral("    def b%1(self):\n").arg(i);
            return text;
        };
        // Children of one class: the first ten go, twenty stay, ten come.
        QTest::newRow("children replaced") << methods(0, 30) << methods(10, 30);
        QTest::newRow("shared names") << QStringLiteral("def f():\n    def a():\ndef f():\n    def b():\n")
                                      << QStringLiteral("# x\ndef f():\n    def a():\ndef f():\n    def b():\n    def c():\n");
        // Two new classes take names already present, C5 and C6.
        QTest::newRow("a shared name comes") << numberedClasses("C", 0, 20) << numberedClasses("C", 0, 20) + numberedClasses("C", 5, 2);
        QTest::newRow("from nothing") << QString() << numberedClasses("C", 0, 30);
        QTest::newRow("to nothing") << numberedClasses("C", 0, 30) << QString();
    }

    void mergeEqualsAFreshFill()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        show(before);
        show(after);
        // A second view, filled once from after, is the reference.
        ClassesView fresh(nullptr, "classesView");
        fresh.updateSubTree(nullptr, {parser->parse(after, QStringLiteral("/f.py"))});
        // Shown like view, so any state tied to being shown matches.
        fresh.show();
        QCOMPARE(fields(view), fields(&fresh));
    }

    // A text edited step by step shows, after each step, what a fresh fill of it shows,
    // in either order of the current-file view.
    void editsEqualAFreshFill_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("texts");
        const QString base = numberedClasses("C", 0, 30);
        const QString middle = QStringLiteral("class C15:\n");
        // Each insertion goes into base at the start of class C15.
        const auto inserted = [&](const QString &what) { return QString(base).insert(base.indexOf(middle), what); };
        // The steps return to base between edits: a function inserted, C15's header removed, a
        // rename, duplicate names, a shift, a method moved to top level, and 25 new classes.
        const QStringList edits = {
            base,
            inserted(QStringLiteral("def added():\n")),
            base,
            QString(base).remove(base.indexOf(middle), middle.size()),
            QString(base).replace(QStringLiteral("class C7:"), QStringLiteral("class Renamed:")),
            inserted(QStringLiteral("class C3:\n    def m3(self):\nclass C3:\n")),
            QStringLiteral("# shifted\n") + base,
            QString(base).replace(QStringLiteral("    def m20"), QStringLiteral("def m20")),
            inserted(numberedClasses("N", 0, 25)),
            base,
        };
        QTest::newRow("line order") << 0 << edits;
        QTest::newRow("name order") << 1 << edits;
        // Keys of offsets of seven digits sort as text: a shift reorders them.
        const QString far = QStringLiteral("def a():\n") + QString(999980, QLatin1Char('#')) + QLatin1Char('\n')
                            + numberedClasses("F", 0, 4);
        QTest::newRow("offsets past six digits")
            << 0 << QStringList{far, QStringLiteral("# shifted by some\n") + far, far};
    }

    void editsEqualAFreshFill()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, texts);
        // One mode holds for both views through the whole sequence.
        view->setSortingMode(mode);
        for (const QString &text : std::as_const(texts)) {
            show(text);
            ClassesView fresh(nullptr, "classesView");
            fresh.setSortingMode(mode);
            fresh.updateSubTree(nullptr, {parser->parse(text, QStringLiteral("/f.py"))});
            QCOMPARE(fields(view), fields(&fresh));
        }
    }

    // A one-line edit in a long outline touches only the rows it changes: nothing is
    // sorted again and no other row goes out and comes back.
    void anEditTouchesOnlyItsRows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        // A comment line shifts every offset but changes no rows.
        QTest::newRow("a line above every definition") << "" << "# new\n" << 0 << 0;
        // One new top-level function adds one row.
        QTest::newRow("a definition added") << "class C500:\n" << "def added():\nclass C500:\n" << 0 << 1;
        // C500 goes with its method as one top-level row; the child row is not counted apart.
        QTest::newRow("a definition gone") << "class C500:\n    def m500(self):\n        pass\n" << "" << 1 << 0;
        // A rename counts as one row out and one in, not a change in place.
        QTest::newRow("a definition renamed") << "class C500:" << "class D500:" << 1 << 1;
        QTest::newRow("a method renamed") << "def m500(" << "def n500(" << 1 << 1;
    }

    void anEditTouchesOnlyItsRows()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        // A thousand classes, so any resort or reset would show in the counts.
        const QString text = numberedClasses("C", 0, 1000);
        show(text);
        QAbstractItemModel *model = view->model();
        int rowsRemoved = 0;
        int rowsInserted = 0;
        // Rows are summed over signals, so one signal of several rows counts each row.
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) { rowsRemoved += last - first + 1; });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) { rowsInserted += last - first + 1; });
        // Any layout change or reset would mean the view was resorted or refilled.
        QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QString edited = text;
        // An empty from means to is prepended.
        if (from.isEmpty())
            edited.prepend(to);
        else
            edited.replace(edited.indexOf(from), from.size(), to);
        show(edited);
        // The lambdas capture locals, so they are cut off before the counts are read and the test
        // returns.
        disconnect(model, nullptr, this, nullptr);
        QCOMPARE(rowsRemoved, removed);
        QCOMPARE(rowsInserted, inserted);
        QCOMPARE(layouts.size(), 0);
        QCOMPARE(resets.size(), 0);
    }

    // Many items go in one step; those that stay keep their items, open state, selection
    // and the current item.
    void manyGoingKeepTheStateOfWhatStays()
    {
        show(numberedClasses("C", 0, 60));
        ClassesViewItem *c3 = find(view, QStringLiteral("C3"));
        ClassesViewItem *m5 = find(view, QStringLiteral("m5"));
        c3->setExpanded(false);
        view->setCurrentItem(m5);
        QVERIFY(m5->isSelected());
        // Fifty of the sixty classes go in one step.
        show(numberedClasses("C", 0, 10));
        QCOMPARE(view->topLevelItemCount(), 10);
        QCOMPARE(find(view, QStringLiteral("C3")), c3);
        QVERIFY(!c3->isExpanded());
        QVERIFY(find(view, QStringLiteral("C4"))->isExpanded());
        QCOMPARE(view->currentItem(), m5);
        QVERIFY(m5->isSelected());
    }

    void emptyOutlinesClearTheLevel()
    {
        show(QStringLiteral("def f():\n"));
        // Both an empty list and a list holding one null outline clear the top level.
        view->updateSubTree(nullptr, {});
        QCOMPARE(view->topLevelItemCount(), 0);
        show(QStringLiteral("def f():\n"));
        view->updateSubTree(nullptr, {nullptr});
        QCOMPARE(view->topLevelItemCount(), 0);
    }

    void allFilesItemsCarryTheirFile()
    {
        Node *one = parser->parse(QStringLiteral("class Same:\n    def m(self):\n"), QStringLiteral("/one.py"));
        Node *two = parser->parse(QStringLiteral("\nclass Same:\n    def n(self):\n"), QStringLiteral("/two.py"));
        // One file name per outline; every item takes the name of the file its outline came from.
        view->updateSubTree(nullptr, {one, two}, {QStringLiteral("/one.py"), QStringLiteral("/two.py")});
        // Several files: top-level items start closed; deeper ones open.
        QCOMPARE(dump(view), QStringLiteral("Same\n  m+\nSame\n  n+\n"));
        QCOMPARE(find(view, QStringLiteral("m"))->fileName, QStringLiteral("/one.py"));
        QCOMPARE(find(view, QStringLiteral("n"))->fileName, QStringLiteral("/two.py"));

        // A file-name list of another length is not used.
        view->clear();
        view->updateSubTree(nullptr, {one, two}, {QStringLiteral("/one.py")});
        // One name for two outlines: no item gets a name.
        QCOMPARE(find(view, QStringLiteral("m"))->fileName, QString());
    }

    void keys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("key");

        // Line order pads the offset to ten digits.
        QTest::newRow("line order") << 0 << "Class" << "my_base" << 42 << "0000000042";
        QTest::newRow("line order, seven digits") << 0 << "Function" << "f" << 1000000 << "0001000000";
        // Name order keys on the name; in these rows an underscore comes out as 1.
        QTest::newRow("name order") << 1 << "Function" << "_private" << 42 << "1private";
        QTest::newRow("classes by name") << 2 << "Class" << "my_base" << 42 << "my1base";
        // Classes first: a class keys on its name, a function on zzzzzz plus its padded offset,
        // placing functions after classes.
        QTest::newRow("functions after classes") << 2 << "Function" << "f" << 42 << "zzzzzz0000000042";
        QTest::newRow("private functions too") << 2 << "FunctionPrivate" << "__f" << 7 << "zzzzzz0000000007";
        // Mode 5 gives an empty key.
        QTest::newRow("unknown mode") << 5 << "Class" << "A" << 1 << "";
    }

    void keys()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(QString, key);
        auto *item = new ClassesViewItem(view, name);
        item->kind = kind;
        item->offset = offset;
        // The mode is set after the item exists; key reads it when called.
        view->setSortingMode(mode);
        QCOMPARE(item->key(), key);
    }

    void sortingModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("order");
        // In name order _b keys as 1b, which sorts before a.
        QTest::newRow("line number") << 0 << "zeta+\n  _b+\n  a+\nAlpha+\nbeta+\n";
        QTest::newRow("name") << 1 << "Alpha+\nbeta+\nzeta+\n  _b+\n  a+\n";
        // Classes by name first, then functions by line; children of a class keep line order.
        QTest::newRow("classes first, functions by line") << 2 << "Alpha+\nzeta+\n  _b+\n  a+\nbeta+\n";
    }

    void sortingModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, order);
        view->setSortingMode(mode);
        show(QStringLiteral("class zeta:\n    def _b(self):\n    def a(self):\nclass Alpha:\ndef beta():\n"));
        QCOMPARE(dump(view), order);
    }

    // Past a million characters, and ten million, the items stand in the order of
    // their definitions' lines: offsets compare as numbers, not as printed text.
    void lineOrderOverLongFiles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("filler");
        QTest::newRow("line order, over a million characters") << 0 << 40000;
        QTest::newRow("line order, over ten million") << 0 << 400000;
        QTest::newRow("classes first, over ten million") << 2 << 400000;
    }

    void lineOrderOverLongFiles()
    {
        QFETCH(int, mode);
        QFETCH(int, filler);
        // Methods of a class and functions, named against their order, each followed by
        // a comment of `filler` characters.
        const QString comment = QLatin1Char('#') + QString(filler, QLatin1Char('x')) + QLatin1Char('\n');
        QString text = QStringLiteral("class Outer:\n");
        // Counting down puts m14 first in the text, so name order and line order disagree.
        for (int i = 14; i >= 0; --i)
            text += QStringLiteral("    def m%1(self):\n        pass\n").arg(i) + comment;
        for (int i = 14; i >= 0; --i)
            text += QStringLiteral("def f%1():\n    pass\n").arg(i) + comment;
        text += QStringLiteral("class Alpha:\n    pass\n");
        // Thirty comments of filler + 2 characters each.
        QVERIFY(text.size() > 25 * filler);
        view->setSortingMode(mode);
        show(text);

        // The order the definitions' lines give: at the top the classes first, by name,
        // where the mode says so.
        const Node *tree = parser->parse(text, QStringLiteral("/f.py"));
        QList<const Node *> top;
        for (const Node *node = tree; node; node = node->next)
            top.append(node);
        std::stable_sort(top.begin(), top.end(), [mode](const Node *a, const Node *b) {
            // In mode 2 a class goes before any function, and classes compare by name.
            if (mode == 2 && (a->kind == Node::Class) != (b->kind == Node::Class))
                return a->kind == Node::Class;
            if (mode == 2 && a->kind == Node::Class)
                return a->name < b->name;
            return a->line < b->line;
        });
        QString expected;
        for (const Node *node : top) {
            expected += node->name + QStringLiteral("+\n");
            for (const Node *child = node->firstChild; child; child = child->next)
                expected += QStringLiteral("  ") + child->name + QStringLiteral("+\n");
        }
        // Guards the expectation itself: line order starts with Outer and m14, mode 2 with Alpha.
        QVERIFY(expected.startsWith(mode == 0 ? QStringLiteral("Outer+\n  m14+\n") : QStringLiteral("Alpha+\nOuter+\n")));
        QCOMPARE(dump(view), expected);
    }

    // Items compare as their keys do, offsets without being printed.
    void orderFollowsTheKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // Offsets differing in digit count, equal offsets, and 0 against ten million.
        const QList<QPair<int, int>> pairs = {{42, 1000000},   {1000000, 999999}, {100000, 1000000},
                                              {1000000, 100000}, {12345680, 1234570}, {1234567, 12345670},
                                              {7, 7},            {0, 10000000}};
        for (int mode : {0, 2}) {
            for (const auto &pair : pairs)
                QTest::addRow("mode %d, %d and %d", mode, pair.first, pair.second) << mode << pair.first << pair.second;
        }
    }

    void orderFollowsTheKeys()
    {
        QFETCH(int, mode);
        QFETCH(int, first);
        QFETCH(int, second);
        view->setSortingMode(mode);
        auto *a = new ClassesViewItem(view, QStringLiteral("a"));
        auto *b = new ClassesViewItem(view, QStringLiteral("b"));
        a->kind = b->kind = QStringLiteral("Function");
        a->offset = first;
        b->offset = second;
        // operator< must agree with comparing key strings in both directions, so equal offsets
        // give false both ways.
        QCOMPARE(*a < *b, a->key() < b->key());
        QCOMPARE(*b < *a, b->key() < a->key());
    }

    void clickReportsThePosition()
    {
        show(QStringLiteral("class A:\n    def f(self):\n"));
        QSignalSpy spy(view, &ClassesView::gotoTextPos);
        ClassesViewItem *f = find(view, QStringLiteral("f"));
        // Offset 9 is the start of f's line after "class A:\n"; an item without a file reports an
        // empty name.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(f).center());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 9);
        QCOMPARE(spy.at(0).at(1).toString(), QString());
        QCOMPARE(view->currentItem(), f);

        // Empty space below the items emits nothing.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 390));
        QCOMPARE(spy.size(), 1);
    }

    void contextMenus()
    {
        show(QStringLiteral("class A:\n    def f(self):\n    def __g(self):\n"));
        ravo::ActionGroup functions(nullptr);
        QAction open(QStringLiteral("Open"), nullptr);
        functions.add(&open);
        view->setContextGroup(QStringLiteral("Function"), &functions);
        view->setContextGroup(QStringLiteral("FunctionPrivate"), &functions);
        // Menus made so far, counted as QMenu children of the view.
        auto menus = [this] { return view->findChildren<QMenu *>().size(); };

        // Empty space without a current item: nothing.
        emit view->customContextMenuRequested(QPoint(5, 390));
        QCOMPARE(menus(), 0);
        // A kind without a group: selected, no menu.
        ClassesViewItem *a = find(view, QStringLiteral("A"));
        emit view->customContextMenuRequested(view->visualItemRect(a).center());
        QCOMPARE(view->currentItem(), a);
        QCOMPARE(menus(), 0);
        // One menu per kind, made once.
        ClassesViewItem *f = find(view, QStringLiteral("f"));
        emit view->customContextMenuRequested(view->visualItemRect(f).center());
        // The first request for a kind builds its menu from that group's actions.
        QCOMPARE(menus(), 1);
        QCOMPARE(view->findChild<QMenu *>()->actions().value(0), &open);
        view->findChild<QMenu *>()->close();
        emit view->customContextMenuRequested(view->visualItemRect(f).center());
        // Asked again, the menu is reused, not rebuilt.
        QCOMPARE(menus(), 1);
        ClassesViewItem *g = find(view, QStringLiteral("__g"));
        emit view->customContextMenuRequested(view->visualItemRect(g).center());
        // FunctionPrivate shares the group but gets a menu of its own.
        QCOMPARE(menus(), 2);
        // Empty space now falls back on the current item.
        emit view->customContextMenuRequested(QPoint(5, 390));
        QCOMPARE(view->currentItem(), g);
        // Closed so no popup outlives the test.
        for (QMenu *menu : view->findChildren<QMenu *>())
            menu->close();
    }

    void openActsOnTheItemWhoseMenuShowed()
    {
        ClassesView other(nullptr, "classesViewAll");
        Node *tree = parser->parse(QStringLiteral("\n\nclass Far:\n"), QStringLiteral("/far.py"));
        other.updateSubTree(nullptr, {tree}, {QStringLiteral("/far.py")});
        ravo::ActionGroup classes(nullptr);
        other.setContextGroup(QStringLiteral("Class"), &classes);
        other.resize(200, 200);
        other.show();
        // Opening Far's menu marks that item as the one Open acts on.
        emit other.customContextMenuRequested(other.visualItemRect(other.topLevelItem(0)).center());
        other.findChild<QMenu *>()->close();

        QSignalSpy spy(&other, &ClassesView::gotoTextPos);
        // openCurrent is called on view, yet the signal comes from other: the item whose menu
        // showed last decides, across views.
        view->openCurrent();
        QCOMPARE(spy.size(), 1);
        // Offset 2 after two blank lines, reported with Far's file.
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("/far.py"));
    }
};

NB_TEST_MAIN(TestClassesView)
#include "tst_classesview.moc"
