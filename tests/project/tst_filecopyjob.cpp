#include "tests/common/ordinaryuser.h"
#include "tests/common/smallfilesystem.h"
#include "tests/common/testmain.h"
#include "tests/project/fileviewfixture.h"

#include "base/filewriting.h"
#include "project/filecopyjob.h"

#include <array>
#include <cerrno>
#include <unistd.h>

#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

using ravo::FileCopyJob;

// What a job reported, gathered until it finished and went; a job still there after
// ten seconds fails the test.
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
        const QPointer<FileCopyJob> alive(job);
        if (!QTest::qWaitFor([&alive] { return alive.isNull(); }, 10000))
            QTest::qFail("The job was still there after ten seconds.", __FILE__, __LINE__);
    }
};

// Makes `path` a link holding `text`.
bool makeLink(const QString &text, const QString &path)
{
    return ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(path).constData()) == 0;
}

// The text the link `path` holds; empty when it is no link.
QString linkText(const QString &path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

// Every entry of a folder, hidden ones too: a new entry's temporary name shows here.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes the test seam answer the no-replace renames of the file jobs in turn with
// `errors` (0: the system's rename runs), and every one after them with `rest`.
void answerRenames(const QList<int> &errors, int rest = 0)
{
    ravo::FileWriteFault::setHook([errors, rest, call = 0](ravo::FileWriteFault::Step step) mutable {
        if (step != ravo::FileWriteFault::NoReplace)
            return 0;
        return call < errors.size() ? errors.at(call++) : rest;
    });
}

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

    // Each way a move goes: the rename that replaces nothing; where the file system has
    // none, a second name (a file, a link) or a rename after a look (a folder); onto
    // another disk, a copy and then the removal.
    void movesAndRemovesTheSourceOnlyAfterTheCopy_data()
    {
        QTest::addColumn<QList<int>>("renames");
        QTest::addColumn<int>("rest");
        QTest::newRow("rename") << QList<int>{} << 0;
        QTest::newRow("no rename that leaves a target") << QList<int>{} << EINVAL;
        // The file's move, its copy's rename; the folder's, its file's; the link's.
        QTest::newRow("another disk") << QList<int>{EXDEV, 0, EXDEV, 0, EXDEV} << 0;
    }

    void movesAndRemovesTheSourceOnlyAfterTheCopy()
    {
        QFETCH(QList<int>, renames);
        QFETCH(int, rest);
        const QString a = f.file("src/a.py", "A");
        f.file("src/pkg/b.txt", "b");
        QVERIFY(makeLink("a.py", f.path("src/l")));
        f.folder("dst");
        answerRenames(renames, rest);
        const Report report(FileCopyJob::copy({a, f.path("src/pkg"), f.path("src/l")}, f.path("dst"), true, this));
        ravo::FileWriteFault::setHook({});
        QCOMPARE(report.errors, QStringList());
        QCOMPARE(f.contents(f.path("dst/a.py")), QByteArray("A"));
        QCOMPARE(f.contents(f.path("dst/pkg/b.txt")), QByteArray("b"));
        QCOMPARE(linkText(f.path("dst/l")), QStringLiteral("a.py"));
        QCOMPARE(entriesOf(f.path("src")), QStringList());
        QCOMPARE(entriesOf(f.path("dst")), QStringList({"a.py", "l", "pkg"}));
    }

    // An entry that came to stand at the target after the check (here: once the call
    // returned, before the job's thread ran) is never replaced, whichever way the entry
    // goes; the source stays as it was, and no temporary name is left.
    void neverReplacesWhatCameMeanwhile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QList<int>>("renames");
        const QList<int> plain;
        const QList<int> none{EINVAL};
        for (const char *kind : {"file", "link", "folder"}) {
            QTest::addRow("%s moved", kind) << kind << true << plain;
            QTest::addRow("%s moved, no rename that leaves a target", kind) << kind << true << none;
            QTest::addRow("%s copied", kind) << kind << false << plain;
        }
        QTest::newRow("file moved to another disk") << "file" << true << QList<int>{EXDEV};
    }

    void neverReplacesWhatCameMeanwhile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, move);
        QFETCH(QList<int>, renames);
        const QString source = f.path("src/e");
        if (kind == "file")
            f.file("src/e", "mine");
        else if (kind == "link")
            QVERIFY(makeLink("elsewhere", f.folder("src") + "/e"));
        else
            f.file("src/e/inner", "mine");
        f.folder("dst");
        answerRenames(renames);
        FileCopyJob *job = FileCopyJob::copy({source}, f.path("dst"), move, this);
        f.file("dst/e", "came");
        const Report report(job);
        ravo::FileWriteFault::setHook({});
        QCOMPARE(f.contents(f.path("dst/e")), QByteArray("came"));
        QCOMPARE(report.failed, QStringList{source});
        QCOMPARE(report.errors, QStringList{"The destination exists already."});
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(entriesOf(f.path("dst")), QStringList{"e"});
        if (kind == "file")
            QCOMPARE(f.contents(source), QByteArray("mine"));
        else if (kind == "link")
            QCOMPARE(linkText(source), QStringLiteral("elsewhere"));
        else
            QCOMPARE(f.contents(source + "/inner"), QByteArray("mine"));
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

    // A name as long as a folder takes wraps in the question, which stays whole.
    void theReplaceQuestionWrapsALongName()
    {
        const QString name = QString(252, 'a') + ".py";
        const QString source = f.file("src/" + name, "new");
        const QString target = f.file("dst/" + name, "old");
        f.modal.boxAnswers = {1};
        const Report report(FileCopyJob::copy({source}, f.path("dst"), false, this));
        QCOMPARE(f.modal.boxes.size(), 1);
        const QString text = f.modal.boxes.first().text;
        QVERIFY(f.fitsInABox(text));
        QCOMPARE(f.shownText(text), "The file '" + target + "' already exists. Replace it?");
    }

    // A folder that takes no new entry is named as the one that refused the entry.
    void theFolderThatRefusesIsNamed_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("move");
        for (const char *entry : {"a.py", "d"}) {
            QTest::addRow("%s copied", entry) << entry << false;
            QTest::addRow("%s moved", entry) << entry << true;
        }
    }

    void theFolderThatRefusesIsNamed()
    {
        QFETCH(QString, entry);
        QFETCH(bool, move);
        f.file("src/a.py", "a");
        f.file("src/d/b.py", "b");
        const QString locked = f.folder("dst");
        // The source's folder lets the user take entries out; the destination does not.
        QVERIFY(QFile::setPermissions(f.path("src"), QFileDevice::Permissions(0x7777)));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
        QStringList errors;
        {
            OrdinaryUser user(locked);
            const Report report(FileCopyJob::copy({f.path("src/" + entry)}, locked, move, this));
            errors = report.errors;
        }
        QCOMPARE(errors, QStringList{"The folder '" + locked + "' refused it: Permission denied"});
        QVERIFY(QFileInfo::exists(f.path("src/" + entry)));
        QCOMPARE(entriesOf(locked), QStringList());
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

    // A link (relative, absolute, a chain of two, a hard link) copied or moved into the
    // folder of the file it leads to, or a file onto a link that leads to it: one file
    // under two names. It is refused without a question, naming the target; both names
    // stay as they were, and so do the file's bytes.
    void neverCopiesOntoAnotherNameOfTheSameFile_data()
    {
        QTest::addColumn<QString>("a");  // "A/f": a link's text, "=" a hard link, "" the file
        QTest::addColumn<QString>("b");  // "B/f", likewise
        QTest::addColumn<bool>("move");
        const QList<std::array<QString, 3>> rows{{"relative link", "../B/f", ""},
                                                 {"absolute link", "@/B/f", ""},
                                                 {"chain of links", "../C/f", ""},
                                                 {"hard link", "=", ""},
                                                 {"onto a link to it", "", "../A/f"}};
        for (const auto &row : rows) {
            QTest::addRow("%s, copied", qPrintable(row[0])) << row[1] << row[2] << false;
            QTest::addRow("%s, moved", qPrintable(row[0])) << row[1] << row[2] << true;
        }
    }

    void neverCopiesOntoAnotherNameOfTheSameFile()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, move);
        const QByteArray precious = "precious\n";
        const QString file = f.file(a.isEmpty() ? "A/f" : "B/f", precious);
        const QString other = f.path(a.isEmpty() ? "B/f" : "A/f");
        const QString text = a.isEmpty() ? b : a;
        f.folder("A");
        f.folder("B");
        f.folder("C");
        QVERIFY(makeLink("../B/f", f.path("C/f")));
        if (text == "=")
            QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()) == 0);
        else
            QVERIFY(makeLink(QString(text).replace('@', f.path()), other));
        // Were the box asked, it would be answered "Replace".
        f.modal.boxAnswers = {0};
        const Report report(FileCopyJob::copy({f.path("A/f")}, f.path("B"), move, this));
        QCOMPARE(f.contents(file), precious);
        QVERIFY(!QFileInfo(file).isSymLink());
        QCOMPARE(f.modal.boxes.size(), 0);
        QCOMPARE(report.failed, QStringList{f.path("A/f")});
        QCOMPARE(report.errors, QStringList{QString("It and '%1' are the same file.").arg(f.path("B/f"))});
        if (text == "=")
            QCOMPARE(f.contents(other), precious);
        else
            QCOMPARE(linkText(other), QString(text).replace('@', f.path()));
        QCOMPARE(entriesOf(f.path("B")), QStringList{"f"});
    }

    // A job whose caller settled that targets are replaced still never replaces a file
    // with a link to it: neither the entry itself nor one inside a folder merged into its
    // copy.
    void aSettledReplaceNeverRemovesTheFileALinkLeadsTo_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("folder");
        QTest::newRow("the entry") << "src/pkg/data" << "dst/pkg";
        QTest::newRow("inside a folder") << "src/pkg" << "dst";
    }

    void aSettledReplaceNeverRemovesTheFileALinkLeadsTo()
    {
        QFETCH(QString, source);
        QFETCH(QString, folder);
        const QString data = f.file("dst/pkg/data", "precious");
        f.folder("src/pkg");
        QVERIFY(makeLink(data, f.path("src/pkg/data")));
        auto *job = new FileCopyJob({f.path(source)}, f.path(folder), this);
        job->start();
        const Report report(job);
        QVERIFY(!QFileInfo(data).isSymLink());
        QCOMPARE(f.contents(data), QByteArray("precious"));
        QCOMPARE(report.errors, QStringList{QString("It and '%1' are the same file.").arg(data)});
        QCOMPARE(entriesOf(f.path("dst/pkg")), QStringList{"data"});
    }

    // A link replaces a target in one rename, from a hidden name beside it that goes
    // again when the rename fails (a link cannot take a folder's place).
    void aLinkTakesItsTargetsPlaceInOneStep_data()
    {
        QTest::addColumn<bool>("ontoAFolder");
        QTest::newRow("onto a file") << false;
        QTest::newRow("onto a folder") << true;
    }

    void aLinkTakesItsTargetsPlaceInOneStep()
    {
        QFETCH(bool, ontoAFolder);
        f.folder("src");
        QVERIFY(makeLink("elsewhere", f.path("src/e")));
        const QString old = f.file(ontoAFolder ? "dst/e/inner" : "dst/e", "old");
        auto *job = new FileCopyJob({f.path("src/e")}, f.path("dst"), this);
        job->start();
        const Report report(job);
        QCOMPARE(report.failed.isEmpty(), !ontoAFolder);
        QCOMPARE(entriesOf(f.path("dst")), QStringList{"e"});
        QCOMPARE(linkText(f.path("dst/e")), ontoAFolder ? QString() : QStringLiteral("elsewhere"));
        if (ontoAFolder)
            QCOMPARE(f.contents(old), QByteArray("old"));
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
        QTest::newRow("folder below itself through a link") << "src" << "down/deeper" << false;
        QTest::newRow("folder onto a link to it") << "src/sub" << "lnk" << true;
    }

    void refusesWhatCannotBeDone()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(bool, move);
        f.file("src/sub/a.py", "a");
        f.file("dst/sub/other.py", "o");
        f.folder("src/sub/deeper");
        QVERIFY(makeLink("src/sub", f.path("down")));
        f.folder("lnk");
        QVERIFY(makeLink("../src/sub", f.path("lnk/sub")));
        const Report report(FileCopyJob::copy({f.path(source)}, f.path(destination), move, this));
        QCOMPARE(report.failed, QStringList({f.path(source)}));
        QCOMPARE(report.finished, 1);
        QCOMPARE(f.contents(f.path("src/sub/a.py")), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(f.path("dst/sub/a.py")));
        QVERIFY(!QFileInfo::exists(f.path("src/sub/src")));
        QVERIFY(!QFileInfo::exists(f.path("src/sub/deeper/src")));
        QCOMPARE(linkText(f.path("lnk/sub")), QStringLiteral("../src/sub"));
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

    // A folder moved to another disk is copied, then removed: a link inside it is
    // removed as a link, and the folder it leads to keeps everything in it.
    void moveToAnotherDiskRemovesLinksNotWhereTheyLead()
    {
        f.file("src/pkg/a.py", "A");
        const QString elsewhere = f.file("elsewhere/keep.py", "keep");
        QVERIFY(makeLink(f.path("elsewhere"), f.path("src/pkg/link")));
        f.folder("dst");
        answerRenames({EXDEV});
        const Report report(FileCopyJob::copy({f.path("src/pkg")}, f.path("dst"), true, this));
        ravo::FileWriteFault::setHook({});
        QCOMPARE(report.errors, QStringList());
        QCOMPARE(f.contents(elsewhere), QByteArray("keep"));
        QCOMPARE(entriesOf(f.path("elsewhere")), QStringList{"keep.py"});
        QCOMPARE(linkText(f.path("dst/pkg/link")), f.path("elsewhere"));
        QCOMPARE(f.contents(f.path("dst/pkg/a.py")), QByteArray("A"));
        QCOMPARE(entriesOf(f.path("src")), QStringList());
    }

    // Another program changes a file while it is copied (after the first block): the
    // copy is no version of it, so none lands, and the entry fails with the reason.
    void fileChangedWhileCopiedLandsNowhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("cut short") << "truncate";
        QTest::newRow("appended to") << "append";
        QTest::newRow("rewritten, the same size") << "rewrite";
    }
    void fileChangedWhileCopiedLandsNowhere()
    {
        QFETCH(QString, change);
        const QByteArray text(3 << 20, 'x');
        const QString source = f.file("src/big.py", text);
        // An old time, so that a rewrite within the clock's tick still shows.
        QFile old(source);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        old.close();
        f.folder("dst");
        ravo::FileWriteFault::setHook([&, done = false](ravo::FileWriteFault::Step step) mutable {
            if (step != ravo::FileWriteFault::Write || done)
                return 0;
            done = true;
            QFile file(source);
            const bool changed = change == "truncate" ? file.resize(1000)
                : change == "append"                  ? file.open(QIODevice::Append) && file.write("y") == 1
                                                      : file.open(QIODevice::ReadWrite) && file.seek(text.size() - 1)
                                                            && file.write("y") == 1;
            if (!changed)
                qFatal("cannot change the source");
            return 0;
        });
        const Report report(FileCopyJob::copy({source}, f.path("dst"), false, this));
        ravo::FileWriteFault::setHook({});
        QCOMPARE(report.errors, QStringList{"The file changed while it was copied."});
        QCOMPARE(entriesOf(f.path("dst")), QStringList());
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
