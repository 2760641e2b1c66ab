// The element tree view: items built from the elements, their sort keys, the open
// state kept in the elements, synchronisation after outside edits and the signals.
#include "tests/common/testmain.h"
#include "tests/project/finddomitem.h"

#include "project/domlistview.h"
#include "base/action.h"
#include "base/actiongroup.h"

#include <QDomDocument>
#include <QMenu>
#include <QSignalSpy>

using ravo::DomListView;
using ravo::DomListViewItem;

namespace {
// The view configured as the project configures it.
struct View
{
    DomListView view;
    QDomDocument document;

    explicit View(const QString &body)
    {
        view.setTags({"project", "folder", "pyfile", "uifile", "file", "pyclass", "pyfunction"});
        view.setOrder("folder", 0);
        view.setOrder("uifile", 20);
        view.setOrder("pyfile", 30);
        if (!document.setContent("<ravoproject><project name=\"p\">" + body + "</project></ravoproject>"))
            qFatal("bad fixture");
        view.setRootNode(projectNode());
        view.topLevelItem(0)->setExpanded(true);
    }

    QDomElement projectNode() const { return document.firstChild().firstChild().toElement(); }

    QDomElement element(const QString &name) const { return find(projectNode(), name); }

    static QDomElement find(const QDomElement &under, const QString &name)
    {
        for (QDomElement child = under.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.attribute("name") == name)
                return child;
            const QDomElement found = find(child, name);
            if (!found.isNull())
                return found;
        }
        return QDomElement();
    }

    // The first item named `name`, closed branches built on the way.
    DomListViewItem *item(const QString &name) const
    {
        return NbTest::findDomItem(&view, [&name](const DomListViewItem *item) { return item->text(0) == name; });
    }

    // The items below `item` as text, in display order: name, open state, indented;
    // closed branches are built, so every shown element is there.
    static QString tree(QTreeWidgetItem *item, int depth = 0)
    {
        static_cast<DomListViewItem *>(item)->buildChildren();
        QString out = QString(depth * 2, QLatin1Char(' ')) + item->text(0) + (item->isExpanded() ? "+" : "") + "\n";
        for (int i = 0; i < item->childCount(); ++i)
            out += tree(item->child(i), depth + 1);
        return out;
    }

    // The texts of the children of `parent`, in display order.
    static QStringList children(const QTreeWidgetItem *parent)
    {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }
};
} // namespace

class TestDomListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itemsFollowTheShownTags()
    {
        View v("<folder name=\"src\"><pyfile name=\"a.py\"/><hidden name=\"h\"><pyfile name=\"deep.py\"/></hidden>"
               "</folder><breakpoint line=\"1\"/><file/>");
        QCOMPARE(v.view.topLevelItemCount(), 1);
        QCOMPARE(v.view.topLevelItem(0)->text(0), QString("p"));
        QVERIFY(v.item("a.py"));
        QVERIFY(!v.item("h"));
        QVERIFY(!v.item("deep.py"));
        // An element without a name shows an empty text and keys by its order alone.
        DomListViewItem *nameless = v.item("");
        QVERIFY(nameless);
        QCOMPARE(nameless->key(), QString("00500"));
    }

    void openAttribute_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one") << "open=\"1\"" << true << "1";
        QTest::newRow("zero") << "open=\"0\"" << false << "0";
        QTest::newRow("yes") << "open=\"yes\"" << false << "0";
        QTest::newRow("missing") << "" << false << QString();
    }

    void openAttribute()
    {
        QFETCH(QString, attribute);
        QFETCH(bool, expanded);
        QFETCH(QString, stored);
        View v("<folder name=\"src\" " + attribute + "><pyfile name=\"a.py\"/></folder>");
        QCOMPARE(v.item("src")->isExpanded(), expanded);
        QCOMPARE(v.element("src").hasAttribute("open"), !stored.isNull());
        QCOMPARE(v.element("src").attribute("open"), stored.isNull() ? QString() : stored);
    }

    void sortByTagOrderAndName()
    {
        View v("<file name=\"zz.txt\"/><pyfile name=\"main.py\"/><pyfile name=\"__init__.py\"/>"
               "<uifile name=\"form.ui\"/><folder name=\"gui\"/><folder name=\"b\"/><pyfile name=\"B.py\"/>");
        QCOMPARE(View::children(v.view.topLevelItem(0)),
                 QStringList({"b", "gui", "form.ui", "__init__.py", "B.py", "main.py", "zz.txt"}));
        QCOMPARE(v.item("gui")->key(), QString("00000gui"));
        QCOMPARE(v.item("main.py")->key(), QString("00030main.py"));
        QCOMPARE(v.item("__init__.py")->key(), QString("0003000init00.py"));
    }

    void sortByLine()
    {
        View v("<pyfile name=\"a.py\" open=\"1\"><pyclass name=\"Zed\" line=\"000002\"/>"
               "<pyfunction name=\"alpha\" line=\"000010\"/><pyclass name=\"Beta\" line=\"000005\"/></pyfile>"
               "<folder name=\"src\"/><pyfile name=\"b.py\"/>");
        QCOMPARE(View::children(v.item("a.py")), QStringList({"Beta", "Zed", "alpha"}));
        v.view.setSortAttribute("line");
        QCOMPARE(View::children(v.item("a.py")), QStringList({"Zed", "Beta", "alpha"}));
        QCOMPARE(View::children(v.view.topLevelItem(0)), QStringList({"src", "a.py", "b.py"}));
        v.view.setSortAttribute("name");
        QCOMPARE(View::children(v.item("a.py")), QStringList({"Beta", "Zed", "alpha"}));
    }

    // Outside edits reach the tree on syncToDom, which keeps open state and current item.
    void syncKeepsOpenStateAndCurrentItem()
    {
        View v("<folder name=\"src\" open=\"1\"><pyfile name=\"a.py\"/><pyfile name=\"b.py\"/></folder>"
               "<folder name=\"closed\" open=\"0\"><pyfile name=\"c.py\"/></folder>");
        v.view.setCurrentItem(v.item("b.py"));
        QDomElement added = v.document.createElement("pyfile");
        added.setAttribute("name", "a0.py");
        v.element("src").appendChild(added);
        v.element("src").removeChild(v.element("a.py"));
        v.view.syncToDom();

        QCOMPARE(View::children(v.item("src")), QStringList({"a0.py", "b.py"}));
        QVERIFY(v.item("src")->isExpanded());
        QVERIFY(!v.item("closed")->isExpanded());
        QCOMPARE(v.view.currentItem(), v.item("b.py"));
        QCOMPARE(v.element("src").attribute("open"), QString("1"));
    }

    void renameKeepsItsPlaceUntilResorted()
    {
        View v("<pyfile name=\"a.py\"/><pyfile name=\"m.py\"/>");
        v.element("a.py").setAttribute("name", "z.py");
        v.view.syncToDom();
        // The renamed element keeps its one item.
        QCOMPARE(View::children(v.view.topLevelItem(0)), QStringList({"z.py", "m.py"}));
        v.view.setSortAttribute("name");
        QCOMPARE(View::children(v.view.topLevelItem(0)), QStringList({"m.py", "z.py"}));
    }

    void sameNamedNewSiblingsGetOneItem()
    {
        View v("");
        for (int i = 0; i < 2; ++i) {
            QDomElement twin = v.document.createElement("pyfile");
            twin.setAttribute("name", "t.py");
            v.projectNode().appendChild(twin);
        }
        v.view.syncToDom();
        QCOMPARE(v.view.topLevelItem(0)->childCount(), 1);
        v.view.clear();
        v.view.setRootNode(v.projectNode());
        QCOMPARE(v.view.topLevelItem(0)->childCount(), 2);
    }

    // A sync leaves the items a fresh fill of the document makes, whether a few or
    // many elements come and go (many go in one step).
    void syncEqualsAFreshFill_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::newRow("a few go") << 30 << 5 << 0;
        QTest::newRow("most go") << 60 << 50 << 5;
        QTest::newRow("all go") << 40 << 40 << 40;
        QTest::newRow("many come") << 5 << 0 << 300;
    }

    void syncEqualsAFreshFill()
    {
        QFETCH(int, files);
        QFETCH(int, removed);
        QFETCH(int, added);
        QString body = "<folder name=\"src\" open=\"1\"><pyfile name=\"inner.py\"/></folder>"
                       "<folder name=\"shut\" open=\"0\"><pyfile name=\"x.py\"/></folder>";
        for (int i = 0; i < files; ++i)
            body += QString("<pyfile name=\"f%1.py\"/>").arg(i, 4, 10, QLatin1Char('0'));
        View v(body);
        v.view.setCurrentItem(v.item("inner.py"));
        for (int i = 0; i < removed; ++i)
            v.projectNode().removeChild(v.element(QString("f%1.py").arg(i, 4, 10, QLatin1Char('0'))));
        for (int i = 0; i < added; ++i) {
            QDomElement file = v.document.createElement(i % 2 ? "file" : "pyfile");
            file.setAttribute("name", QString("n%1.txt").arg(i));
            v.projectNode().appendChild(file);
            QDomElement inner = v.document.createElement("pyfile");
            inner.setAttribute("name", QString("s%1.py").arg(i));
            v.element("src").appendChild(inner);
        }
        v.view.syncToDom();

        DomListView fresh;
        fresh.setTags(v.view.tags());
        fresh.setOrder("folder", 0);
        fresh.setOrder("uifile", 20);
        fresh.setOrder("pyfile", 30);
        fresh.setRootNode(v.projectNode());
        fresh.topLevelItem(0)->setExpanded(true);
        QCOMPARE(View::tree(v.view.topLevelItem(0)), View::tree(fresh.topLevelItem(0)));
        QCOMPARE(v.view.currentItem(), v.item("inner.py"));
    }

    // A closed branch gets its items when it first opens, made from its elements as they
    // are then (a sync meanwhile changes none), in order, open ones opened; until then
    // it shows it can open when it holds a shown element.
    void closedBranchBuiltWhenOpened_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("indicator");
        const QString all = "shut+\n  deep+\n    d.py\n  b.py\n  c.py\n";
        QTest::newRow("as loaded") << QString() << all << true;
        QTest::newRow("one added while closed") << "add" << "shut+\n  deep+\n    d.py\n  a.py\n  b.py\n  c.py\n" << true;
        QTest::newRow("all removed while closed") << "empty" << "shut+\n" << false;
    }
    void closedBranchBuiltWhenOpened()
    {
        QFETCH(QString, edit);
        QFETCH(QString, opened);
        QFETCH(bool, indicator);
        View v("<folder name=\"shut\"><pyfile name=\"c.py\"/><breakpoint line=\"1\"/><pyfile name=\"b.py\"/>"
               "<folder name=\"deep\" open=\"1\"><pyfile name=\"d.py\"/></folder></folder>");
        QTreeWidgetItem *shut = v.view.topLevelItem(0)->child(0);
        QCOMPARE(shut->text(0), QString("shut"));
        QCOMPARE(shut->childCount(), 0);
        QDomElement folder = v.element("shut");
        if (edit == "add") {
            QDomElement file = v.document.createElement("pyfile");
            file.setAttribute("name", "a.py");
            folder.appendChild(file);
        } else if (edit == "empty") {
            while (folder.hasChildNodes())
                folder.removeChild(folder.firstChild());
        }
        v.view.syncToDom();
        QCOMPARE(shut->childCount(), 0);
        QCOMPARE(shut->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator, indicator);
        QSignalSpy opens(&v.view, &DomListView::setNodeOpen);
        shut->setExpanded(true);
        QCOMPARE(View::tree(shut), opened);
        QCOMPARE(opens.size(), 1);
        QCOMPARE(folder.attribute("open"), QString("1"));
        // Closed and opened again, it keeps its items.
        QTreeWidgetItem *first = shut->child(0);
        shut->setExpanded(false);
        shut->setExpanded(true);
        QCOMPARE(shut->child(0), first);
    }

    // The broken check may ask the disk: it runs for the rows painted, not for every
    // element of a big project, and a sync makes the rows shown check again.
    void brokenCheckRunsForShownRowsOnly()
    {
        QString body;
        for (int i = 0; i < 2000; ++i)
            body += QString("<pyfile name=\"%1%2.py\"/>").arg(i % 3 ? "good" : "bad").arg(i, 4, 10, QLatin1Char('0'));
        View v(body);
        int checks = 0;
        v.view.setBrokenCheck([&checks](const QDomNode &node) {
            ++checks;
            const QString name = node.toElement().attribute("name");
            return name.startsWith("bad") ? "outside: " + name : QString();
        });
        v.view.syncToDom();
        v.view.resize(200, 300);
        v.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.view));
        v.view.repaint();
        QVERIFY(checks > 0);
        QVERIFY(checks < 200);
        DomListViewItem *bad = v.item("bad0000.py");
        DomListViewItem *good = v.item("good0001.py");
        QVERIFY(bad->isDisabled());
        // Each broken element tells its own reason.
        QCOMPARE(bad->toolTip(0), QString("outside: bad0000.py"));
        QVERIFY(!good->isDisabled());

        v.view.setBrokenCheck([](const QDomNode &) { return QString(); });
        v.view.syncToDom();
        v.view.repaint();
        QVERIFY(!bad->isDisabled());
        QVERIFY(bad->toolTip(0).isEmpty());
    }

    // Painting measures what an item shows: a name of megabytes shows its start.
    void longNameShowsItsStart()
    {
        const QString name = QString(200000, QLatin1Char('n')) + ".py";
        View v("<pyfile name=\"" + name + "\"/><pyfile name=\"a.py\"/>");
        // Sorted by the whole name still.
        QCOMPARE(View::children(v.view.topLevelItem(0)).first(), QString("a.py"));
        auto *item = static_cast<DomListViewItem *>(v.view.topLevelItem(0)->child(1));
        QCOMPARE(item->name, name);
        QCOMPARE(item->text(0), name.left(DomListViewItem::shownLength) + "...");
        v.view.syncToDom();
        QCOMPARE(v.view.topLevelItem(0)->childCount(), 2);
    }

    // Only expanding and collapsing by the user reaches setNodeOpen, always with the node.
    void openSignals()
    {
        View v("<folder name=\"src\"><pyfile name=\"a.py\"/></folder>");
        QSignalSpy open(&v.view, &DomListView::setNodeOpen);
        v.item("src")->setOpen(true);
        QCOMPARE(open.size(), 0);
        QCOMPARE(v.element("src").attribute("open"), QString("1"));

        v.view.collapseItem(v.item("src"));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.last().at(0).value<QDomNode>(), QDomNode(v.element("src")));
        QCOMPARE(open.last().at(1).toBool(), false);
        QCOMPARE(v.element("src").attribute("open"), QString("0"));

        // A leaf reports too, though nothing opens.
        v.view.setOpen(v.item("a.py"), true);
        QCOMPARE(open.size(), 2);
        QCOMPARE(open.last().at(0).value<QDomNode>(), QDomNode(v.element("a.py")));
        QCOMPARE(open.last().at(1).toBool(), true);
    }

    void rightClickMenus()
    {
        View v("<folder name=\"src\"/><folder name=\"lib\"/><pyfile name=\"a.py\"/>");
        ravo::ActionGroup folderGroup(&v.view);
        QAction entry("Entry", &folderGroup);
        folderGroup.add(&entry);
        v.view.setActionGroup("folder", &folderGroup);
        QSignalSpy right(&v.view, &DomListView::rightClick);

        QMetaObject::invokeMethod(&v.view, "mouseRightClick", Q_ARG(QTreeWidgetItem *, nullptr), Q_ARG(QPoint, QPoint()));
        QCOMPARE(right.size(), 1);
        QVERIFY(right.last().first().value<QDomNode>().isNull());

        // No group for the tag: no signal, no menu.
        QMetaObject::invokeMethod(&v.view, "mouseRightClick", Q_ARG(QTreeWidgetItem *, v.item("a.py")),
                                  Q_ARG(QPoint, QPoint()));
        QCOMPARE(right.size(), 1);
        QVERIFY(v.view.findChildren<QMenu *>().isEmpty());

        QMetaObject::invokeMethod(&v.view, "mouseRightClick", Q_ARG(QTreeWidgetItem *, v.item("src")),
                                  Q_ARG(QPoint, QPoint()));
        QCOMPARE(right.size(), 2);
        const QList<QMenu *> menus = v.view.findChildren<QMenu *>();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.first()->actions(), QList<QAction *>({&entry}));
        menus.first()->close();

        // A second folder reuses the menu built for the first.
        v.view.setActionGroup("folder", nullptr);
        QMetaObject::invokeMethod(&v.view, "mouseRightClick", Q_ARG(QTreeWidgetItem *, v.item("lib")),
                                  Q_ARG(QPoint, QPoint()));
        QCOMPARE(right.size(), 3);
        QCOMPARE(v.view.findChildren<QMenu *>().size(), 1);
        menus.first()->close();
    }

    // A disabled (broken) item offers nothing: the commands of its menu and of a
    // double-click act on the current item, which is another one. A double-click on it
    // is reported only as a refusal, for the owner to say why.
    void disabledItemsStartNothing()
    {
        View v("<pyfile name=\"a.py\"/><pyfile name=\"passwd\"/>");
        v.view.setBrokenCheck([](const QDomNode &node) {
            return node.toElement().attribute("name") == "passwd" ? QStringLiteral("outside") : QString();
        });
        v.view.clear();
        v.view.setRootNode(v.projectNode());
        v.view.topLevelItem(0)->setExpanded(true);
        ravo::ActionGroup group(&v.view);
        QAction entry("Delete", &group);
        group.add(&entry);
        v.view.setActionGroup("pyfile", &group);
        v.view.resize(300, 300);
        v.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.view));
        QTreeWidgetItem *broken = v.item("passwd");
        QVERIFY(broken->isDisabled());
        v.view.setCurrentItem(v.item("a.py"));

        QSignalSpy clicks(&v.view, &DomListView::click);
        QSignalSpy doubleClicks(&v.view, &DomListView::doubleClick);
        QSignalSpy right(&v.view, &DomListView::rightClick);
        QSignalSpy refused(&v.view, &DomListView::refusedDoubleClick);
        const QPoint brokenAt = v.view.visualItemRect(broken).center();
        QTest::mouseDClick(v.view.viewport(), Qt::LeftButton, {}, brokenAt);
        // The toolkit reports double-clicks on disabled items as well.
        Q_EMIT v.view.itemClicked(broken, 0);
        Q_EMIT v.view.itemDoubleClicked(broken, 0);
        Q_EMIT v.view.customContextMenuRequested(brokenAt);
        QVERIFY(v.view.findChildren<QMenu *>().isEmpty());
        QCOMPARE(right.size(), 0);
        QTRY_VERIFY(!refused.isEmpty());
        for (const QList<QVariant> &refusal : std::as_const(refused))
            QCOMPARE(refusal.first().value<QDomNode>(), QDomNode(v.element("passwd")));

        // The same on the sound item does reach the receivers, after the broken one's would.
        const QPoint soundAt = v.view.visualItemRect(v.item("a.py")).center();
        Q_EMIT v.view.itemDoubleClicked(v.item("a.py"), 0);
        QTRY_COMPARE(doubleClicks.size(), 1);
        QCOMPARE(doubleClicks.first().first().value<QDomNode>(), QDomNode(v.element("a.py")));
        for (const QList<QVariant> &refusal : std::as_const(refused))
            QCOMPARE(refusal.first().value<QDomNode>(), QDomNode(v.element("passwd")));
        for (const QList<QVariant> &click : std::as_const(clicks))
            QCOMPARE(click.first().value<QDomNode>(), QDomNode(v.element("a.py")));
        QCOMPARE(v.view.currentItem(), v.item("a.py"));
        Q_EMIT v.view.customContextMenuRequested(soundAt);
        QCOMPARE(right.size(), 1);
        const QList<QMenu *> menus = v.view.findChildren<QMenu *>();
        QCOMPARE(menus.size(), 1);
        menus.first()->close();
    }

    // A receiver may clear the view from a click: the signal comes after the toolkit's.
    void clickReceiverMayClearTheView()
    {
        View v("<pyfile name=\"a.py\"/>");
        QSignalSpy clicks(&v.view, &DomListView::doubleClick);
        QObject::connect(&v.view, &DomListView::doubleClick, &v.view, [&v] { v.view.clear(); });
        Q_EMIT v.view.itemDoubleClicked(v.item("a.py"), 0);
        QCOMPARE(clicks.size(), 0);
        QTRY_COMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().value<QDomNode>(), QDomNode(v.element("a.py")));
        QCOMPARE(v.view.topLevelItemCount(), 0);
    }
};

NB_TEST_MAIN(TestDomListView)
#include "tst_domlistview.moc"
