// The project while its file is read, written or freed on a thread: the window's loop
// turns meanwhile, and what runs in it then (queued calls, timers) finds the project
// busy and starts no other operation of it.
#include "tests/common/whiletheloopturns.h"
#include "tests/project/projectfixture.h"

#include <QDialog>
#include <QPointer>

using ravo::Project;

namespace {
const QByteArray waitBody = "<folder name=\"src\" open=\"1\"><pyfile name=\"a.py\" type=\"file\"/></folder>";

// Runs the operation `name` ("load" of `file`, "save", "close"); true when it was done.
bool runOperation(Project *project, const QString &name, const QString &file)
{
    if (name == QLatin1String("load")) {
        project->load(file);
        return project->projectFile() == QFileInfo(file).absoluteFilePath();
    }
    if (name == QLatin1String("save"))
        return project->save();
    return project->close();
}
} // namespace

class TestProjectWait : public QObject
{
    Q_OBJECT
    ProjectFixture f;

    QString projectFile(const QString &relative)
    {
        return f.write(relative, "<!DOCTYPE ravoproject>\n<ravoproject>\n<project version=\"8.0\" name=\"p\">"
                                     + waitBody + "</project>\n</ravoproject>\n");
    }

private Q_SLOTS:
    void initTestCase() { f.setUpOnce(); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // A call queued before the load runs while the file is parsed, the project busy:
    // the window's loop turned during the load.
    void queuedCallsRunDuringTheLoad()
    {
        const QString file = projectFile("p/p.pro");
        bool loading = false;
        bool ranWhileLoading = false;
        bool busyThen = false;
        NbTest::whileTheLoopTurns([&] {
            QMetaObject::invokeMethod(
                f.project,
                [&] {
                    ranWhileLoading = loading;
                    busyThen = f.project->isBusy();
                },
                Qt::QueuedConnection);
            loading = true;
            f.project->load(file);
            loading = false;
        });
        QVERIFY(ranWhileLoading);
        QVERIFY(busyThen);
        QVERIFY(!f.project->isBusy());
        QCOMPARE(f.project->projectFile(), QFileInfo(file).absoluteFilePath());
    }

    // An operation asked from the loop while another runs (a second double-click on a
    // recent project, a quit asking to close) is refused; the first ends as if alone.
    void noOperationDuringAnother_data()
    {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<bool>("openBefore");
        QTest::addColumn<QString>("inner");
        for (const char *inner : {"load", "save", "close"}) {
            QTest::addRow("load, then %s", inner) << "load" << false << inner;
            QTest::addRow("load over another, then %s", inner) << "load" << true << inner;
            QTest::addRow("save, then %s", inner) << "save" << true << inner;
            QTest::addRow("close, then %s", inner) << "close" << true << inner;
        }
    }

    void noOperationDuringAnother()
    {
        QFETCH(QString, outer);
        QFETCH(bool, openBefore);
        QFETCH(QString, inner);
        const QString first = projectFile("a/a.pro");
        const QString second = projectFile("b/b.pro");
        const QString third = projectFile("c/c.pro");
        if (openBefore)
            f.project->load(first);
        QCOMPARE(f.project->isOpen(), openBefore);
        QSignalSpy loaded(f.project, &Project::loaded);
        QSignalSpy closed(f.project, &Project::closed);
        QSignalSpy saved(f.project, &Project::saved);

        bool innerDone = true;
        bool outerDone = false;
        NbTest::whileTheLoopTurns([&] {
            QMetaObject::invokeMethod(
                f.project, [&] { innerDone = runOperation(f.project, inner, third); }, Qt::QueuedConnection);
            outerDone = runOperation(f.project, outer, second);
        });
        QVERIFY(!innerDone);
        QVERIFY(outerDone);
        const QString expected = outer == "load" ? second : outer == "save" ? first : QString();
        QCOMPARE(f.project->projectFile(), expected.isEmpty() ? QString() : QFileInfo(expected).absoluteFilePath());
        QCOMPARE(loaded.count(), outer == "load" ? 1 : 0);
        QCOMPARE(closed.count(), outer == "close" || (outer == "load" && openBefore) ? 1 : 0);
        QCOMPARE(saved.count(), openBefore ? 1 : 0);
        QVERIFY(!f.project->isBusy());
        // The project refused nothing once the operation was over.
        QVERIFY(runOperation(f.project, "load", third));
    }

    // The options dialog's loop runs queued calls too: a project loaded from there would
    // take the name typed for the first one.
    void noLoadUnderTheOptionsDialog()
    {
        const QString first = projectFile("a/a.pro");
        const QString second = projectFile("b/b.pro");
        f.project->load(first);
        NbTest::answerNextModal([&](QWidget *modal) {
            f.project->load(second);
            qobject_cast<QDialog *>(modal)->accept();
        });
        f.project->options();
        QCOMPARE(f.project->projectFile(), QFileInfo(first).absoluteFilePath());
        QVERIFY(!f.project->isBusy());
    }

    // Changes of the document asked while the project is busy wait for the operation's
    // end, in order; those whose object went meanwhile are dropped.
    void changesWaitForTheOperation()
    {
        const QString file = projectFile("p/p.pro");
        f.project->load(file);
        QStringList order;
        auto *gone = new QObject;
        NbTest::whileTheLoopTurns([&] {
            QMetaObject::invokeMethod(
                f.project,
                [&] {
                    f.project->whenIdle(f.project, [&] { order << "first"; });
                    f.project->whenIdle(gone, [&] { order << "gone"; });
                    f.project->whenIdle(f.project, [&] { order << "second"; });
                    delete gone;
                    order << "asked";
                },
                Qt::QueuedConnection);
            QVERIFY(f.project->save());
            order << "saved";
        });
        QCOMPARE(order, QStringList({"asked", "first", "second", "saved"}));
        f.project->whenIdle(f.project, [&] { order << "now"; });
        QCOMPARE(order.last(), QString("now"));
    }

    // An object the caller let go of before the wait is deleted by the loop the caller
    // returns to, never under the caller during the wait.
    void objectsLetGoOfOutliveTheWait()
    {
        const QString file = projectFile("p/p.pro");
        QPointer<QObject> letGo;
        bool aliveAfterLoad = false;
        NbTest::whileTheLoopTurns([&] {
            letGo = new QObject;
            letGo->deleteLater();
            f.project->load(file);
            aliveAfterLoad = !letGo.isNull();
        });
        QVERIFY(aliveAfterLoad);
        QTRY_VERIFY(letGo.isNull());
    }
};

NB_TEST_MAIN(TestProjectWait)
#include "tst_projectwait.moc"
