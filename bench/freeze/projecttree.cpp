// The project tree with big projects: 10,000 files in one folder (opening, a click on a
// file, "Remove from project"), a project file of many elements whose files do not
// exist, and one holding a single name of 50 MB. FREEZE_PRO_ELEMENTS sets the size of
// the big project (default 715000 elements, about 50 MB).
#include "bench/freeze/freezecase.h"

#include "base/action.h"
#include "project/domlistview.h"
#include "project/project.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Writes p.pro in the given folder around body. The QFile is closed as it goes out of scope on
// return, so the text is on disk before load.
QString writeProject(const QString &folder, const QByteArray &body)
{
    const QString path = folder + QStringLiteral("/p.pro");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("<!DOCTYPE ravoproject>\n<ravoproject>\n<project version=\"8.0\" name=\"p\">\n");
    file.write(body);
    file.write("</project>\n</ravoproject>\n");
    return path;
}

// Clicks the item as the user does, shown first.
void click(ravo::DomListView *view, QTreeWidgetItem *item)
{
    // Scrolling first gives the item a rectangle inside the viewport; an item scrolled out of view
    // would not be under the click point.
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
}

// Searches only the direct children and returns the first whose column-0 text matches, or nullptr
// if none does.
QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    return nullptr;
}

// Stops the run with qFatal when no action has that key.
void triggerCommand(const char *key)
{
    ravo::Action *command = ravo::Action::find(QString::fromLatin1(key));
    if (!command)
        qFatal("no command %s", key);
    command->trigger();
}

const FreezeCase projectTree("projecttree", [](FreezeRun &run) {
    ravo::Project *project = ravo::Project::self();
    ravo::DomListView *view = project->view();
    triggerCommand("leftDock/project");

    // 10,000 files of one folder, all on disk.
    const QString root = run.folder.filePath(QStringLiteral("wide"));
    QDir().mkpath(root + QStringLiteral("/big"));
    QByteArray body = "<folder name=\"big\" open=\"1\">\n";
    for (int i = 0; i < 10000; ++i) {
        // Names are padded to five digits with zeros, so 42 becomes file00042.
        const QString name = QStringLiteral("file%1.py").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(root + QStringLiteral("/big/") + name);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write("def f():\n    pass\n");
        body += "<pyfile name=\"" + name.toUtf8() + "\" type=\"file\"/>\n";
    }
    body += "</folder>\n";
    const QString wide = writeProject(root, body);
    run.measure(QStringLiteral("10,000 files in a folder: open the project"), [&](const FreezeRun::Done &done) {
        project->load(wide);
        done();
    });
    // The big folder is looked up among the children of the first top-level item, and children 100
    // and 5000 are found by their position in it.
    QTreeWidgetItem *big = childNamed(view->topLevelItem(0), QStringLiteral("big"));
    for (int n : {100, 5000}) {
        run.measure(QStringLiteral("10,000 files in a folder: click file %1").arg(n), [&](const FreezeRun::Done &done) {
            click(view, big->child(n));
            done();
        });
    }
    run.measure(QStringLiteral("10,000 files in a folder: Remove from project"), [&](const FreezeRun::Done &done) {
        // Runs after the click on child 5000, the last item clicked.
        triggerCommand("Project/context/removefile");
        done();
    });
    run.measure(QStringLiteral("10,000 files in a folder: close the project"), [&](const FreezeRun::Done &done) {
        project->close();
        done();
    });

    // Many elements in folders of 1,000, none of their files on disk.
    const int elements = qEnvironmentVariableIntValue("FREEZE_PRO_ELEMENTS") > 0
                             ? qEnvironmentVariableIntValue("FREEZE_PRO_ELEMENTS")
                             : 715000;
    const QString many = run.folder.filePath(QStringLiteral("many"));
    QDir().mkpath(many);
    body.clear();
    // At every multiple of 1000 the previous folder is closed (except before the first) and
    // d(i/1000) is opened; the last folder is closed after the loop. 715000 elements give d0 …
    // d714 of 1000 files each, and a count that is not a multiple leaves the last folder shorter.
    for (int i = 0; i < elements; ++i) {
        if (i % 1000 == 0)
            body += (i ? "</folder>\n" : "") + QStringLiteral("<folder name=\"d%1\">\n").arg(i / 1000).toUtf8();
        body += QStringLiteral("  <file name=\"missing_file_number_%1.txt\" type=\"file\"/>\n").arg(i).toUtf8();
    }
    body += "</folder>\n";
    const QString manyFile = writeProject(many, body);
    // Clearing the text releases its tens of megabytes before the steps are measured.
    body.clear();
    // Shifting by 20 gives whole megabytes, rounded down.
    run.measure(QStringLiteral("%1 elements (%2 MB): open the project").arg(elements).arg(QFile(manyFile).size() >> 20),
                [&](const FreezeRun::Done &done) {
                    project->load(manyFile);
                    done();
                });
    run.measure(QStringLiteral("%1 elements: close the project").arg(elements), [&](const FreezeRun::Done &done) {
        project->close();
        done();
    });

    // One name of 50 MB.
    const QString longName = run.folder.filePath(QStringLiteral("long"));
    QDir().mkpath(longName);
    // 50 << 20 is 52,428,800 'n' characters, followed by ".txt".
    const QString longFile =
        writeProject(longName, "<file name=\"" + QByteArray(50 << 20, 'n') + ".txt\" type=\"file\"/>\n");
    run.measure(QStringLiteral("one 50 MB name: open the project"), [&](const FreezeRun::Done &done) {
        project->load(longFile);
        done();
    });
    run.measure(QStringLiteral("one 50 MB name: repaint the tree"), [&](const FreezeRun::Done &done) {
        // repaint() paints at once rather than scheduling it, so the whole paint of the long name
        // happens within the call.
        view->viewport()->repaint();
        done();
    });
    run.measure(QStringLiteral("one 50 MB name: close the project"), [&](const FreezeRun::Done &done) {
        project->close();
        done();
    });
});

} // namespace
