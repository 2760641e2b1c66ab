#include "tests/common/smallfilesystem.h"
#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"

#include "base/filewriting.h"
#include "project/filecopyjob.h"

#include <cerrno>
#include <unistd.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

using ravo::FileCopyJob;

// What a job reported, gathered until it finished and went.
struct Report
{
    QStringList copied;  // destinations
    QStringList failed;  // sources
    QStringList errors;
    int finished = 0;

    explicit Report(FileCopyJob *job)
    {
        QObject::connect(job, &FileCopyJob::copied, [this](const QString &, const QString &to) { copied.append(to); });
        QObject::connect(job, &FileCopyJob::failed, [this](const QString &from, const QString &, const QString &error) {
            failed.append(from);
            errors.append(error);
        });
        QObject::connect(job, &FileCopyJob::finished, [this] { ++finished; });
        QPointer<FileCopyJob> alive(job);
        for (int i = 0; i < 1000 && alive; ++i)
            QTest::qWait(10);
    }
};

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
        // The work starts from the event loop, never inside the call.
        QVERIFY(!QFileInfo::exists(f.path("dst/a.py")));
        const Report report(job);
        QCOMPARE(report.finished, 1);
        QCOMPARE(report.errors, QStringList());
        QCOMPARE(report.copied, QStringList({f.path("dst/a.py"), f.path("dst/pkg")}));
        QCOMPARE(f.contents(f.path("dst/a.py")), QByteArray("print(1)\n"));
        QCOMPARE(f.contents(f.path("dst/pkg/b.txt")), QByteArray("b"));
        QCOMPARE(f.contents(f.path("dst/pkg/.hidden")), QByteArray("h"));
        QVERIFY(QFileInfo::exists(a));
    }

    void theCallerSettledFormReplaces()
    {
        const QString source = f.file("src/a.py", "new");
        f.file("dst/a.py", "old");
        auto *job = new FileCopyJob({source}, f.path("dst"), this);
        QCOMPARE(job->destination(source), f.path("dst/a.py"));
        job->start();
        const Report report(job);
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(report.copied, QStringList({f.path("dst/a.py")}));
        QCOMPARE(f.contents(f.path("dst/a.py")), QByteArray("new"));
    }

    void movesAndRemovesTheSourceOnlyAfterTheCopy()
    {
        const QString a = f.file("src/a.py", "A");
        f.file("src/pkg/b.txt", "b");
        f.folder("dst");
        const Report report(FileCopyJob::copy({a, f.path("src/pkg")}, f.path("dst"), true, this));
        QCOMPARE(report.errors, QStringList());
        QCOMPARE(f.contents(f.path("dst/a.py")), QByteArray("A"));
        QCOMPARE(f.contents(f.path("dst/pkg/b.txt")), QByteArray("b"));
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(!QFileInfo::exists(f.path("src/pkg")));
    }

    void asksBeforeOverwriting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("replace") << 0 << QByteArray("new");
        QTest::newRow("keep it") << 1 << QByteArray("old");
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
        const Report report(job);
        QCOMPARE(f.contents(target), result);
        // A move that was refused leaves its source in place.
        QCOMPARE(QFileInfo::exists(source), answer != 0);
    }

    void neverCopiesAFileOntoItself()
    {
        const QString a = f.file("src/a.py", "keep");
        const Report report(FileCopyJob::copy({a}, f.path("src") + "/", false, this));
        QCOMPARE(report.finished, 1);
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(report.errors, QStringList());
        QCOMPARE(report.copied, QStringList());
        QCOMPARE(f.contents(a), QByteArray("keep"));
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
        const Report report(FileCopyJob::copy({f.path(source)}, f.path(destination), move, this));
        QCOMPARE(report.failed, QStringList({f.path(source)}));
        QCOMPARE(report.finished, 1);
        QCOMPARE(f.contents(f.path("src/sub/a.py")), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(f.path("dst/sub/a.py")));
        QVERIFY(!QFileInfo::exists(f.path("src/sub/src")));
    }

    void copiesLinksAsLinks()
    {
        f.file("src/a.py", "a");
        QVERIFY(QFile::link(f.path("src"), f.path("src/loop")));
        f.folder("dst");
        const Report report(FileCopyJob::copy({f.path("src")}, f.path("dst"), false, this));
        QCOMPARE(report.errors, QStringList());
        QVERIFY(QFileInfo(f.path("dst/src/loop")).isSymLink());
        QCOMPARE(f.contents(f.path("dst/src/a.py")), QByteArray("a"));
    }

    // A link keeps its own text: a relative one still points beside it in the copy.
    void linksKeepTheirText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("relative") << "a.txt";
        QTest::newRow("relative upwards") << "../src/a.txt";
        QTest::newRow("absolute") << "/etc/hostname";
        QTest::newRow("dangling") << "gone.txt";
    }

    void linksKeepTheirText()
    {
        QFETCH(QString, text);
        f.file("src/a.txt", "a");
        QVERIFY(::symlink(text.toUtf8().constData(), f.path("src/b").toUtf8().constData()) == 0);
        f.folder("dst");
        const Report report(FileCopyJob::copy({f.path("src")}, f.path("dst"), false, this));
        QCOMPARE(report.errors, QStringList());
        char buffer[256] = {};
        QVERIFY(::readlink(f.path("dst/src/b").toUtf8().constData(), buffer, sizeof buffer - 1) > 0);
        QCOMPARE(QString::fromUtf8(buffer), text);
    }

    // A copy whose write fails part-way (here in its second block) leaves nothing at
    // the destination, the source whole, and the reason.
    void failedCopyLeavesNoStub()
    {
        const QByteArray text(200000, 'x');
        const QString source = f.file("src/big.py", text);
        f.folder("dst");
        ravo::FileWriteFault::setHook([seen = 0](ravo::FileWriteFault::Step step) mutable {
            return step == ravo::FileWriteFault::Write && ++seen == 2 ? ENOSPC : 0;
        });
        const Report report(FileCopyJob::copy({source}, f.path("dst"), false, this));
        ravo::FileWriteFault::setHook({});
        QCOMPARE(report.errors, QStringList{"No space left on device"});
        QCOMPARE(QDir(f.path("dst")).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(f.contents(source), text);
    }

    // A move onto a real full disk: no stub there, the source stays.
    void moveOntoAFullDisk()
    {
        NbTest::SmallFileSystem disk;
        if (!disk.mounted)
            QSKIP(qPrintable(disk.reason));
        disk.fill();
        const QByteArray text(100000, 'x');
        const QString source = f.file("src/big.py", text);
        const Report report(FileCopyJob::copy({source}, disk.dir.path(), true, this));
        QCOMPARE(report.errors, QStringList{"No space left on device"});
        QCOMPARE(QDir(disk.dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(f.contents(source), text);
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
        const Report report(FileCopyJob::remove(f.path(entry), this));
        QCOMPARE(report.failed.isEmpty(), removed);
        QCOMPARE(report.finished, 1);
        QVERIFY(!QFileInfo::exists(f.path(entry)) || !removed);
        QVERIFY(QFileInfo::exists(f.path("full/b.py")));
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
