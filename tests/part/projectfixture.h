#pragma once
// A small project on disk for the tests of the breakpoint store and the outline: a
// project file with the files main.py, main.pyx, notes.txt and sub/app.py, loaded as
// the open project, and ways to reach the tree items of its elements.

#include "tests/part/partfixture.h"
#include "tests/project/finddomitem.h"

#include "project/domlistview.h"
#include "project/project.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace ProjectTest {

using PartTest::readFile;
using PartTest::writeFile;

// Writes the project below `dir` with `mainElement` as the inside of main.py's
// element, and loads it (closing the open project first).
inline void loadProject(const QString &dir, const QByteArray &mainElement = QByteArray())
{
    QVERIFY(NbTest::openProject(
        dir + "/demo.pro",
        "        <pyfile name=\"main.py\" type=\"file\">" + mainElement
            + "</pyfile>\n"
              "        <pyfile name=\"main.pyx\" type=\"file\"/>\n"
              "        <file name=\"notes.txt\" type=\"file\"/>\n"
              "        <folder name=\"sub\"><pyfile name=\"app.py\" type=\"file\"/></folder>\n",
        {{"main.py", "class A:\n    def f(self):\n        pass\n\n    def __g(self):\n        pass\n"},
         {"main.pyx", "def x():\n    pass\n"},
         {"notes.txt", "one\ntwo\n"},
         // Code on every line: a breakpoint may go on any of them.
         {"sub/app.py", "print('app')\nn = 1\nn = 2\nn = 3\nn = 4\nn = 5\nn = 6\nn = 7\nn = 8\nn = 9\n"}}));
}

inline QDomElement element(const QString &path)
{
    return ravo::Project::self()->nodeForPath(path).toElement();
}

// The tree item of the element at `path`, closed branches built on the way; null when
// the tree shows none.
inline QTreeWidgetItem *item(const QString &path)
{
    const QDomNode node = ravo::Project::self()->nodeForPath(path);
    return NbTest::findDomItem(ravo::Project::self()->view(),
                               [&node](const ravo::DomListViewItem *item) { return item->node == node; });
}

// Makes the element at `path` the only selected and current item.
inline void select(const QString &path)
{
    ravo::DomListView *view = ravo::Project::self()->view();
    QTreeWidgetItem *target = item(path);
    QVERIFY2(target, qPrintable(path));
    view->clearSelection();
    view->setCurrentItem(target);
    QVERIFY(target->isSelected());
    // The outline follows the selection from the event loop.
    QCoreApplication::processEvents();
}

// The child elements of `parent` as "tag name" (or "tag line=N" for breakpoints).
inline QStringList childTags(const QDomElement &parent)
{
    QStringList list;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("breakpoint"))
            list.append("breakpoint line=" + child.attribute("line"));
        else
            list.append(child.tagName() + ' ' + child.attribute("name"));
    }
    return list;
}

} // namespace ProjectTest
