#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"

#include "project/filecopyjob.h"

#include <QSignalSpy>
#include <QTimer>

using ravo::FileCopyJob;

class TestFileCopyJob : public QObject
{
    Q_OBJECT
    FileViewFixture f;

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void copiesFilesAndFoldersInTheBackground()
    {
        const QString a = f.file("src/a.py", "print(1)\n");
        f.file("src/pkg/b.txt", "b");
        f.file("src/pkg/.hidden", "h");
        f.folder("dst");
        FileCopyJob *job = FileCopyJob::copy({a, f.path("src/pkg")}, f.path("dst"), false, this);
        QSignalSpy spy(job, &FileCopyJob::finished);
        // The job ends through the event loop, never inside the call.
        QVERIFY(!job->isFinished());
        QVERIFY(job->waitForFinished());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(job->errors(), QStringList());
        QCOMPARE(job->done(), QStringList({f.path("dst/a.py"), f.path("dst/pkg")}));
        QCOMPARE(f.contents(f.path("dst/a.py")), QByteArray("print(1)\n"));
        QCOMPARE(f.contents(f.path("dst/pkg/b.txt")), QByteArray("b"));
        QCOMPARE(f.contents(f.path("dst/pkg/.hidden")), QByteArray("h"));
        QVERIFY(QFileInfo::exists(a));
        delete job;
    }

    void movesAndRemovesTheSourceOnlyAfterTheCopy()
    {
        const QString a = f.file("src/a.py", "A");
        f.file("src/pkg/b.txt", "b");
        f.folder("dst");
        FileCopyJob *job = FileCopyJob::copy({a, f.path("src/pkg")}, f.path("dst"), true, this);
        QVERIFY(job->waitForFinished());
        QCOMPARE(job->errors(), QStringList());
        QCOMPARE(f.contents(f.path("dst/a.py")), QByteArray("A"));
        QCOMPARE(f.contents(f.path("dst/pkg/b.txt")), QByteArray("b"));
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(!QFileInfo::exists(f.path("src/pkg")));
        delete job;
    }

    void asksBeforeOverwriting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("yes") << 0 << QByteArray("new");
        QTest::newRow("no") << 1 << QByteArray("old");
        QTest::newRow("closed") << -1 << QByteArray("old");
    }

    void asksBeforeOverwriting()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, result);
        const QString source = f.file("src/a.py", "new");
        const QString target = f.file("dst/a.py", "old");
        f.modal.boxAnswers = {answer};
        FileCopyJob *job = FileCopyJob::copy({source}, f.path("dst"), true, this);
        QCOMPARE(f.modal.boxes.size(), 1);
        QCOMPARE(f.modal.boxes.first().kind, Utils::MessageBoxRequest::Warning);
        QVERIFY(f.modal.boxes.first().text.contains(target));
        QVERIFY(job->waitForFinished());
        QCOMPARE(f.contents(target), result);
        // A move that was refused leaves its source in place.
        QCOMPARE(QFileInfo::exists(source), answer != 0);
        delete job;
    }

    void neverCopiesAFileOntoItself()
    {
        const QString a = f.file("src/a.py", "keep");
        FileCopyJob *job = FileCopyJob::copy({a}, f.path("src") + "/", false, this);
        QVERIFY(job->waitForFinished());
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(job->errors(), QStringList());
        QCOMPARE(job->done(), QStringList());
        QCOMPARE(f.contents(a), QByteArray("keep"));
        delete job;
    }

    void refusesWhatCannotBeDone_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("move");
        QTest::newRow("folder into itself") << "src" << "src" << true;
        QTest::newRow("folder below itself") << "src" << "src/sub" << false;
        QTest::newRow("missing source") << "nothing.py" << "dst" << false;
        QTest::newRow("folder onto a folder") << "src/sub" << "dst" << true;
    }

    void refusesWhatCannotBeDone()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(bool, move);
        f.file("src/sub/a.py", "a");
        f.file("dst/sub/other.py", "o");
        FileCopyJob *job = FileCopyJob::copy({f.path(source)}, f.path(destination), move, this);
        QVERIFY(job->waitForFinished());
        QCOMPARE(job->errors().size(), 1);
        QVERIFY(job->errors().first().contains(QStringLiteral("&nbsp;")));
        QCOMPARE(f.contents(f.path("src/sub/a.py")), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(f.path("dst/sub/a.py")));
        QVERIFY(!QFileInfo::exists(f.path("src/sub/src")));
        delete job;
    }

    void copiesLinksAsLinks()
    {
        f.file("src/a.py", "a");
        QVERIFY(QFile::link(f.path("src"), f.path("src/loop")));
        f.folder("dst");
        FileCopyJob *job = FileCopyJob::copy({f.path("src")}, f.path("dst"), false, this);
        QVERIFY(job->waitForFinished());
        QCOMPARE(job->errors(), QStringList());
        QVERIFY(QFileInfo(f.path("dst/src/loop")).isSymLink());
        QCOMPARE(f.contents(f.path("dst/src/a.py")), QByteArray("a"));
        delete job;
    }

    void removesOneEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("removed");
        QTest::newRow("file") << "a.py" << true;
        QTest::newRow("empty folder") << "empty" << true;
        QTest::newRow("full folder") << "full" << false;
        QTest::newRow("missing") << "none" << false;
    }

    void removesOneEntry()
    {
        QFETCH(QString, entry);
        QFETCH(bool, removed);
        f.file("a.py");
        f.folder("empty");
        f.file("full/b.py");
        FileCopyJob *job = FileCopyJob::remove(f.path(entry), this);
        QVERIFY(job->waitForFinished());
        QCOMPARE(job->errors().isEmpty(), removed);
        QVERIFY(!QFileInfo::exists(f.path(entry)) || !removed);
        QVERIFY(QFileInfo::exists(f.path("full/b.py")));
        delete job;
    }

    void waitForFileEndsBothWays()
    {
        const QString late = f.path("late.py");
        QTimer::singleShot(30, this, [this] { f.file("late.py"); });
        QVERIFY(FileCopyJob::waitForFile(late));
        // A file that never comes: the wait gives up after its steps and goes on.
        QVERIFY(!FileCopyJob::waitForFile(f.path("never.py"), 5));
    }
};

NB_TEST_MAIN(TestFileCopyJob)
#include "tst_filecopyjob.moc"
