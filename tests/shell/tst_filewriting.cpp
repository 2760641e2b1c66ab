#include "tests/common/anotherprogram.h"
#include "tests/common/cachefolder.h"
#include "tests/common/fatfilesystem.h"
#include "tests/common/keptcopy.h"
#include "tests/common/smallfilesystem.h"
#include "tests/common/testmain.h"
#include "tests/common/unwrittenfifo.h"

#include "base/fileaccess.h"
#include "base/filewriting.h"
#include "base/heldrecord.h"
#include "base/keptcopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ravo;
using Step = FileWriteFault::Step;

Q_DECLARE_METATYPE(FileWriteFault::Step)

namespace {

// The system's fsync as the save calls it, made to fail where a test says so: for a
// descriptor of a file in `failingSyncFolder`, with `failingSyncError`.
QByteArray failingSyncFolder;
int failingSyncError = 0;

} // namespace

extern "C" int fsync(int fd)
{
    if (failingSyncError) {
        char name[PATH_MAX];
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), name, sizeof name);
        if (n > 0 && QByteArray(name, int(n)).startsWith(failingSyncFolder + '/')) {
            errno = failingSyncError;
            return -1;
        }
    }
    using Sync = int (*)(int);
    static const Sync system = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    return system(fd);
}

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a fixture");
}

// Makes the `count`th step of kind `step` fail with `error`, and refuses the new file
// beside the target when `inPlace` is set, as a locked folder does.
struct Fault
{
    Fault(Step step, int error, bool inPlace = false, int count = 1)
    {
        FileWriteFault::setHook([=, seen = 0](Step now) mutable {
            if (inPlace && now == FileWriteFault::Open)
                return EACCES;
            return now == step && ++seen == count ? error : 0;
        });
    }
    ~Fault() { FileWriteFault::setHook({}); }
};

// The copies in the cache folder, without their records.
QStringList keptCopies()
{
    return QDir(keptCopiesFolder()).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^(?!.*\\.target$)")));
}

// Where the new files of saves under way are recorded.
QString savingRecordsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Zarnwick/saving";
}

// The text of a save's record naming `path`, with the device and inode of what is there
// now when `withInode` is set.
QByteArray savingRecordText(const QString &path, bool withInode = true)
{
    QByteArray text = "Zarnwick: the new file of a save\n" + QFile::encodeName(path) + '\n';
    struct stat info;
    if (withInode && ::lstat(QFile::encodeName(path).constData(), &info) == 0)
        text += QByteArray::number(quint64(info.st_dev)) + ' ' + QByteArray::number(quint64(info.st_ino)) + '\n';
    return text;
}

// The hidden files beside `target` other than those in `known`.
QStringList newFilesBeside(const QString &target, const QStringList &known = {})
{
    QStringList found = QFileInfo(target).dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    found.removeOne(QFileInfo(target).fileName());
    for (const QString &name : known)
        found.removeOne(name);
    return found;
}

} // namespace

// Every write of the programs' files: a step that fails leaves the old file as it was,
// says why, and leaves no stray file behind; a rewrite in place survives a crash.
class TestFileWriting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        dir.reset(new QTemporaryDir);
        target = dir->filePath(QStringLiteral("a.pro"));
        put(target, oldText);
        QDir(keptCopiesFolder()).removeRecursively();
        QDir(savingRecordsFolder()).removeRecursively();
    }

    void writesAndKeepsTheMode()
    {
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        const FileWriteResult result = writeFileBytes(target, "new\n");
        QVERIFY(result.ok());
        QCOMPARE(contentOf(target), QByteArray("new\n"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pro"});
        QVERIFY(QDir(savingRecordsFolder()).isEmpty());
    }

    void failedStepKeepsTheOldFile_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("copyKept");
        QTest::newRow("open, no inode") << Step::Open << ENOSPC << false << "No space left on device" << false;
        QTest::newRow("write, full") << Step::Write << ENOSPC << false << "No space left on device" << false;
        QTest::newRow("sync, full") << Step::Sync << ENOSPC << false << "No space left on device" << false;
        QTest::newRow("rename, denied") << Step::Commit << EACCES << false << "Permission denied" << false;
        QTest::newRow("mode refused") << Step::Mode << EPERM << false << "Operation not permitted" << false;
        QTest::newRow("in place, no record") << Step::Record << EACCES << true << "Permission denied" << false;
        QTest::newRow("in place, no copy") << Step::KeepCopy << ENOSPC << true << "No space left on device" << false;
        QTest::newRow("in place, write") << Step::Rewrite << ENOSPC << true << "No space left on device" << true;
        QTest::newRow("in place, second block") << Step::Rewrite << EIO << true << "Input/output error" << true;
        QTest::newRow("in place, truncate") << Step::Truncate << EROFS << true << "Read-only file system" << true;
    }

    void failedStepKeepsTheOldFile()
    {
        QFETCH(Step, step);
        QFETCH(int, error);
        QFETCH(bool, inPlace);
        QFETCH(QString, reason);
        QFETCH(bool, copyKept);
        // Two blocks of the writer's size, so a failure can come between them.
        const QByteArray longer(100000, 'n');
        FileWriteResult result;
        {
            Fault fault(step, error, inPlace, QTest::currentDataTag() == QByteArray("in place, second block") ? 2 : 1);
            result = writeFileBytes(target, longer);
        }
        QCOMPARE(result.error, error);
        QCOMPARE(result.reason(), reason);
        QCOMPARE(contentOf(target), oldText);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pro"});
        QVERIFY(QDir(savingRecordsFolder()).isEmpty());
        QCOMPARE(!result.keptCopy.isEmpty(), copyKept);
        QCOMPARE(keptCopies().size(), copyKept ? 1 : 0);
        if (copyKept) {
            QCOMPARE(contentOf(result.keptCopy), oldText);
            QVERIFY(result.message().contains(result.keptCopy));
        }
        // The cache folder's failure is not the file's: the message names the folder.
        if (step == Step::Record || step == Step::KeepCopy)
            QCOMPARE(result.message(), "A copy of its old contents, needed to write it in place, could not be made in "
                                       "the folder\n" + keptCopiesFolder() + "\n" + reason);
        else
            QCOMPARE(result.copyFolder, QString());
    }

    // A cache folder that takes no copy, for real: the file stays as it was, and the
    // message names the folder with the system's reason. The file is one made
    // read-only, which is written in place.
    void cacheFolderThatTakesNoCopyIsNamed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file in its place") << "file" << "Not a directory";
        QTest::newRow("full") << "full" << "No space left on device";
        QTest::newRow("read-only") << "read-only" << "Read-only file system";
    }
    void cacheFolderThatTakesNoCopyIsNamed()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        NbTest::SmallFileSystem disk;
        QString cache = dir->filePath("cache");
        if (how == "file") {
            put(cache, "not a folder");
        } else {
            if (!disk.mounted)
                QSKIP(qPrintable(disk.reason));
            cache = disk.dir.path();
            if (how == "full")
                disk.fill();
            else
                QVERIFY(disk.makeReadOnly());
        }
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0400), 0);
        FileWriteResult result;
        {
            NbTest::CacheFolder moved(cache);
            result = writeFileBytes(target, "new\n");
            QCOMPARE(result.reason(), reason);
            QCOMPARE(result.message(), "A copy of its old contents, needed to write it in place, could not be made in "
                                       "the folder\n" + keptCopiesFolder() + "\n" + reason);
        }
        QCOMPARE(contentOf(target), oldText);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0400u);
        QCOMPARE(newFilesBeside(target, {"cache"}), QStringList());
    }

    void inPlaceRewriteDropsItsCopy()
    {
        Fault lockedFolder(Step::Open, EACCES);
        const FileWriteResult result = writeFileBytes(target, "new\n");
        QVERIFY(result.ok());
        QCOMPARE(contentOf(target), QByteArray("new\n"));
        QVERIFY(keptCopies().isEmpty());
    }

    // The process dies at a step of a rewrite in place: the file holds the old or the
    // new text, or the cache keeps the old one.
    void killDuringInPlaceRewrite_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("copyLeft");
        QTest::addColumn<bool>("onlyWhole"); // the file was left partial
        QTest::newRow("before the record") << Step::Record << 1 << false << false;
        QTest::newRow("before the copy") << Step::KeepCopy << 1 << false << false;
        QTest::newRow("while keeping the copy") << Step::KeepCopy << 2 << false << false;
        QTest::newRow("first block") << Step::Rewrite << 1 << true << false;
        QTest::newRow("second block") << Step::Rewrite << 2 << true << true;
        QTest::newRow("before truncating") << Step::Truncate << 1 << true << false;
        QTest::newRow("before syncing") << Step::Sync << 2 << true << false;
        QTest::newRow("before dropping the copy") << Step::DropCopy << 1 << true << false;
    }

    void killDuringInPlaceRewrite()
    {
        QFETCH(Step, step);
        QFETCH(int, count);
        QFETCH(bool, copyLeft);
        QFETCH(bool, onlyWhole);
        const QByteArray longer(150000, 'n');
        const pid_t child = fork();
        if (child == 0) {
            FileWriteFault::setHook([=, seen = 0](Step now) mutable {
                if (now == FileWriteFault::Open)
                    return EACCES;
                if (now == step && ++seen == count)
                    ::raise(SIGKILL);
                return 0;
            });
            writeFileBytes(target, longer);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Before the rewrite the file is untouched (a copy cut short may stay behind);
        // from then on the cache holds the old text.
        if (copyLeft) {
            const QStringList copies = keptCopies();
            QCOMPARE(copies.size(), 1);
            QCOMPARE(contentOf(keptCopiesFolder() + QLatin1Char('/') + copies.first()), oldText);
        } else {
            QCOMPARE(contentOf(target), oldText);
        }
        // A copy is kept only while it is the file's only whole version, and every copy
        // has its record, so that the start's clean-up finds it.
        KeptCopies::removeStale();
        const QStringList whole = KeptCopies::onlyWholeVersions(target);
        QCOMPARE(whole.size(), onlyWhole ? 1 : 0);
        if (onlyWhole)
            QCOMPARE(contentOf(whole.first()), oldText);
        else
            QVERIFY(QDir(keptCopiesFolder()).entryList(QDir::Files).isEmpty());
        // A save of other text keeps the only whole version; one that makes the file
        // whole (the text the crashed save was writing) lets it go.
        QVERIFY(writeFileBytes(target, "fresh\n").ok());
        QCOMPARE(keptCopies().size(), onlyWhole ? 1 : 0);
        QVERIFY(writeFileBytes(target, longer).ok());
        QVERIFY(QDir(keptCopiesFolder()).entryList(QDir::Files).isEmpty());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pro"});
    }

    // A save removes only the new files that its own crashed saves can be shown to
    // have made (a record of each in the cache): files of the user's beside the target,
    // whatever their names and age, stay. The process dies at each step of a save.
    void crashedSavesLeaveNothingAndUsersFilesStay_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("count");
        QTest::newRow("before the new file") << Step::Open << 1;
        QTest::newRow("first block") << Step::Write << 1;
        QTest::newRow("second block") << Step::Write << 2;
        QTest::newRow("before syncing") << Step::Sync << 1;
        QTest::newRow("before the rename") << Step::Commit << 1;
    }
    void crashedSavesLeaveNothingAndUsersFilesStay()
    {
        QFETCH(Step, step);
        QFETCH(int, count);
        const QStringList users = {".a.pro.backup", ".a.pro.orig01", ".a.pro.Ab3dEf", ".a.pro.XXXXXX", ".b.pro.Ab12Cd"};
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString &name : users) {
            put(dir->filePath(name), "mine");
            QFile file(dir->filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const pid_t child = fork();
        if (child == 0) {
            FileWriteFault::setHook([=, seen = 0](Step now) mutable {
                if (now == step && ++seen == count)
                    ::raise(SIGKILL);
                return 0;
            });
            writeFileBytes(target, QByteArray(100000, 'n'));
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(contentOf(target), oldText);
        // An empty file of the user's, named in a file of the cache folder that is no
        // record of ours.
        put(dir->filePath(".a.pro.Zz00zz"), "");
        QVERIFY(QDir().mkpath(savingRecordsFolder()));
        put(savingRecordsFolder() + "/Ab12Cd34Ef56", QFile::encodeName(dir->filePath(".a.pro.Zz00zz")) + '\n');
        QVERIFY(writeFileBytes(target, "new\n").ok());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{".a.pro.Ab3dEf", ".a.pro.XXXXXX", ".a.pro.Zz00zz", ".a.pro.backup", ".a.pro.orig01",
                              ".b.pro.Ab12Cd", "a.pro"}));
        for (const QString &name : users)
            QCOMPARE(contentOf(dir->filePath(name)), QByteArray("mine"));
        QCOMPARE(QDir(savingRecordsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ab12Cd34Ef56"});
        QVERIFY(QFile::remove(savingRecordsFolder() + "/Ab12Cd34Ef56"));
    }

    // A record of ours names a file: the start removes it only when it is of a save's
    // new file's shape (".NAME." and six letters and digits), a regular file, the user's,
    // and of the inode recorded. Otherwise the record goes and the file stays.
    void startRemovesOnlyWhatASaveMade_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // "file", "link", "another's", "empty"
        QTest::addColumn<QString>("inode"); // "its own", "another", "none"
        QTest::addColumn<bool>("removed");
        QTest::newRow("a crashed save's new file") << ".a.pro.Ab12Cd" << "file" << "its own" << true;
        QTest::newRow("the file itself") << "a.pro" << "file" << "its own" << false;
        QTest::newRow("another file of the user's") << "notes.txt" << "file" << "its own" << false;
        QTest::newRow("their empty .a.pro.backup, no inode") << ".a.pro.backup" << "empty" << "none" << false;
        QTest::newRow("their .a.pro.abcdef, another inode") << ".a.pro.abcdef" << "file" << "another" << false;
        QTest::newRow("a link of the shape") << ".a.pro.Ln12Kk" << "link" << "its own" << false;
        QTest::newRow("another user's, of the shape") << ".a.pro.Ot12Hr" << "another's" << "its own" << false;
        QTest::newRow("a name longer than a save cuts")
            << "." + QString(65, QLatin1Char('x')) + ".Ab12Cd" << "file" << "its own" << false;
        QTest::newRow("no name before the six") << "..Ab12Cd" << "file" << "its own" << false;
    }
    void startRemovesOnlyWhatASaveMade()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, inode);
        QFETCH(bool, removed);
        const QString file = dir->filePath(name);
        if (kind == "link") {
            QVERIFY(QFile::link(target, file));
        } else if (file != target) {
            put(file, kind == "empty" ? "" : "mine");
        }
        if (kind == "another's") {
            if (::geteuid() != 0)
                QSKIP("giving a file to another user needs root");
            QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        }
        const QByteArray before = contentOf(file);
        QByteArray text = savingRecordText(file, inode == "its own");
        if (inode == "another")
            text += savingRecordText(target).split('\n').at(2) + '\n';
        QVERIFY(QDir().mkpath(savingRecordsFolder()));
        put(savingRecordsFolder() + "/Ab12Cd34Ef56", text);
        removeSaveLeftovers();
        QCOMPARE(QFileInfo(file).exists() || QFileInfo(file).isSymLink(), !removed);
        if (!removed)
            QCOMPARE(contentOf(file), before);
        QCOMPARE(contentOf(target), oldText);
        QVERIFY(QDir(savingRecordsFolder()).isEmpty());
    }

    // After a crash the user renames a file of theirs onto the name of the save's new
    // file: the record's inode is not its, so neither the next save nor the start
    // removes it.
    void fileRenamedOntoALeftoverStays_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("next save") << false;
        QTest::newRow("start") << true;
    }
    void fileRenamedOntoALeftoverStays()
    {
        QFETCH(bool, atStart);
        const pid_t child = fork();
        if (child == 0) {
            FileWriteFault::setHook([](Step now) {
                if (now == FileWriteFault::Write)
                    ::raise(SIGKILL);
                return 0;
            });
            writeFileBytes(target, "new\n");
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QStringList left = newFilesBeside(target);
        QCOMPARE(left.size(), 1);
        const QString leftover = dir->filePath(left.first());
        put(dir->filePath("mine.py"), "mine");
        const QByteArray mine = QFile::encodeName(dir->filePath("mine.py"));
        QCOMPARE(::rename(mine.constData(), QFile::encodeName(leftover).constData()), 0);
        if (atStart)
            removeSaveLeftovers();
        else
            QVERIFY(writeFileBytes(target, "new\n").ok());
        QCOMPARE(contentOf(leftover), QByteArray("mine"));
        QVERIFY(QDir(savingRecordsFolder()).isEmpty());
    }

    // A record removed and made anew under the same name (another process cleaned up,
    // then a save began) between the clean-up's open and its lock: the clean-up leaves
    // the new record, and what it names, to the save that holds it.
    void recordMadeAnewUnderItsNameIsLeftToItsSave()
    {
        const QString stale = dir->filePath(".a.pro.St12Le");
        const QString running = dir->filePath(".a.pro.Ru12Nn");
        put(stale, "");
        put(running, "");
        const QByteArray recordPath = QFile::encodeName(savingRecordsFolder() + "/Ab12Cd34Ef56");
        QVERIFY(QDir().mkpath(savingRecordsFolder()));
        put(QFile::decodeName(recordPath), savingRecordText(stale));
        HeldRecord save;
        FileWriteFault::setHook([&, done = false](Step now) mutable {
            if (now == FileWriteFault::Take && !done) {
                done = true;
                ::unlink(recordPath.constData());
                if (!save.create(recordPath) || !save.write(savingRecordText(running)))
                    qFatal("cannot make the record of a save under way");
            }
            return 0;
        });
        removeSaveLeftovers();
        FileWriteFault::setHook({});
        QCOMPARE(contentOf(QFile::decodeName(recordPath)), savingRecordText(running));
        QVERIFY(QFileInfo::exists(running));
        save.remove();
    }

    // The record of a copy the user keeps for good is replaced under its name between
    // its open and its lock, after a call that failed: the record opened is gone, and
    // the copy, named by no record of its own, stays without being reported, whatever
    // error an earlier call left; the record now under the name is not written.
    void copyWhoseRecordWasReplacedStaysUnreported()
    {
        const QString copy = NbTest::keepCopy(target, "whole", "whole and more");
        QVERIFY(!copy.isEmpty());
        const QByteArray recordPath = QFile::encodeName(copy + ".target");
        FileWriteFault::setHook([&, done = false](Step now) mutable {
            if (now == FileWriteFault::Take && !done) {
                done = true;
                ::unlink(recordPath.constData());
                HeldRecord other;
                if (!other.create(recordPath) || !other.write("another\n"))
                    qFatal("cannot make the record that replaces the copy's");
                other.release();
                errno = EIO;
            }
            return 0;
        });
        const QList<KeptCopies::Unkept> unkept = KeptCopies::keepForGood({copy});
        FileWriteFault::setHook({});
        QCOMPARE(unkept.size(), 0);
        QCOMPARE(contentOf(copy), QByteArray("whole"));
        QCOMPARE(contentOf(QFile::decodeName(recordPath)), QByteArray("another\n"));
    }

    // A kept copy's record naming a FIFO: the start does not wait for a writer, and the
    // copy, of a file it cannot read, stays.
    void startDoesNotWaitOnAFifoAKeptCopyNames()
    {
        const QString pipe = dir->filePath("pipe.py");
        NbTest::UnwrittenFifo fifo(pipe);
        QVERIFY(fifo.made());
        const QString copy = NbTest::keepCopy(pipe, "whole", "whole and more");
        QVERIFY(!copy.isEmpty());
        removeSaveLeftovers();
        QVERIFY(!fifo.wasOpened());
        QCOMPARE(KeptCopies::onlyWholeVersions(pipe), QStringList{copy});
        QVERIFY(!fifo.wasOpened());
    }

    // The user's class (owner, group, others) decides; root is kept only from a file
    // with no write bit at all. A new file keeps owner and group only when its maker
    // may give them. A file made read-only can be written over by root and its owner.
    void accessDecisions_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<uint>("user");
        QTest::addColumn<bool>("protectedFile");
        QTest::addColumn<bool>("keepable");
        QTest::addColumn<bool>("overwritable");
        // The user is 1000 in the groups 1000 and 27.
        QTest::newRow("own 644") << 0644u << 1000u << 1000u << 1000u << false << true << true;
        QTest::newRow("own 444") << 0444u << 1000u << 1000u << 1000u << true << true << true;
        QTest::newRow("own 464: the owner's bit counts") << 0464u << 1000u << 1000u << 1000u << true << true << true;
        QTest::newRow("own, foreign group") << 0664u << 1000u << 0u << 1000u << false << false << true;
        QTest::newRow("own, other group of mine") << 0664u << 1000u << 27u << 1000u << false << true << true;
        QTest::newRow("group-writable of mine") << 0664u << 0u << 27u << 1000u << false << false << true;
        QTest::newRow("group read-only of mine") << 0644u << 0u << 27u << 1000u << true << false << false;
        QTest::newRow("others may write") << 0666u << 0u << 0u << 1000u << false << false << true;
        QTest::newRow("another's 644") << 0644u << 0u << 0u << 1000u << true << false << false;
        QTest::newRow("root, 444") << 0444u << 1000u << 1000u << 0u << true << true << true;
        QTest::newRow("root, 400 of another") << 0400u << 1000u << 1000u << 0u << true << true << true;
        QTest::newRow("root, 464") << 0464u << 1000u << 1000u << 0u << false << true << true;
    }
    void accessDecisions()
    {
        QFETCH(uint, mode);
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(uint, user);
        QFETCH(bool, protectedFile);
        QFETCH(bool, keepable);
        QFETCH(bool, overwritable);
        struct stat info = {};
        info.st_mode = S_IFREG | mode;
        info.st_uid = owner;
        info.st_gid = group;
        FileAccess::Credentials who;
        who.user = user;
        who.groups = user ? QList<gid_t>{1000, 27} : QList<gid_t>{0};
        QCOMPARE(FileAccess::writeProtected(info, who), protectedFile);
        QCOMPARE(FileAccess::ownershipKeepable(info, who), keepable);
        QCOMPARE(FileAccess::writeOverRefusal(info, who), overwritable ? 0 : EACCES);
    }

    // As an ordinary user, the owner of the file but not in its group: the saved file
    // keeps its owner, group, mode and inode, written in place since a new file could
    // not have them. A read-only file is written with the owner's write permission,
    // added for the write and taken back, also where the folder takes no new file.
    // Needs root to become that user.
    void ownerGroupModeAndInodeKeptForAnOrdinaryUser_data()
    {
        QTest::addColumn<uint>("folderMode");
        QTest::addColumn<uint>("mode");
        QTest::newRow("group-writable") << 0777u << 0664u;
        QTest::newRow("read-only") << 0777u << 0444u;
        QTest::newRow("read-only program") << 0777u << 0555u;
        QTest::newRow("group-writable, locked folder") << 0755u << 0664u;
        QTest::newRow("read-only, locked folder") << 0755u << 0444u;
        QTest::newRow("owner-only read-only, locked folder") << 0755u << 0400u;
    }
    void ownerGroupModeAndInodeKeptForAnOrdinaryUser()
    {
        QFETCH(uint, folderMode);
        QFETCH(uint, mode);
        if (::geteuid() != 0)
            QSKIP("becoming another user needs root");
        const uid_t nobody = 65534;
        QVERIFY(::chmod(QFile::encodeName(dir->path()).constData(), folderMode) == 0);
        QVERIFY(::chown(QFile::encodeName(target).constData(), nobody, 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(target).constData(), mode) == 0);
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);
        QTemporaryDir cache;
        QVERIFY(::chown(QFile::encodeName(cache.path()).constData(), nobody, nobody) == 0);
        const pid_t child = fork();
        if (child == 0) {
            // The cache folder of the copy must be the user's own.
            qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
            const bool becameNobody = ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
            ::_exit(becameNobody && writeFileBytes(target, "new\n").ok() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(contentOf(target), QByteArray("new\n"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(info.st_uid, nobody);
        QCOMPARE(info.st_gid, gid_t(0));
        QCOMPARE(info.st_mode & 07777, mode);
        QCOMPARE(info.st_ino, before.st_ino);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pro"});
    }

    // Names up to the longest a folder takes save, new and rewritten in place (their
    // new file and kept copy have short names); a name too long is named in the reason.
    void longNamesSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inPlace");
        const QString e = QString::fromUtf8("\xc3\xa9");
        for (const bool inPlace : {false, true}) {
            const char *how = inPlace ? ", in place" : "";
            for (const int bytes : {247, 248, 250, 255})
                QTest::addRow("%d bytes%s", bytes, how) << QString(bytes - 3, QLatin1Char('x')) + ".py" << inPlace;
            QTest::addRow("255 bytes, two-byte letters%s", how) << e.repeated(126) + ".py" << inPlace;
            QTest::addRow("255 bytes, a hidden one%s", how) << "." + QString(254, QLatin1Char('h')) << inPlace;
        }
    }
    void longNamesSave()
    {
        QFETCH(QString, name);
        QFETCH(bool, inPlace);
        const QString path = dir->filePath(name);
        put(path, oldText);
        std::unique_ptr<Fault> lockedFolder;
        if (inPlace)
            lockedFolder.reset(new Fault(Step::Commit, 0, true));
        const FileWriteResult result = writeFileBytes(path, "new\n");
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(contentOf(path), QByteArray("new\n"));
        QStringList expected{"a.pro", name};
        expected.sort();
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QVERIFY(keptCopies().isEmpty());
    }

    void nameTooLongIsNamed()
    {
        const QString name = QString(253, QLatin1Char('x')) + ".py";
        const FileWriteResult result = writeFileBytes(dir->filePath(name), "new\n");
        QCOMPARE(result.error, ENAMETOOLONG);
        QVERIFY2(result.message().contains(name), qPrintable(result.message()));
        QVERIFY2(result.message().contains("256"), qPrintable(result.message()));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pro"});
    }

    // A new file beside a long name, and the copy of its old text, are also made for a
    // kept copy's failed rewrite: the reason and the copy's path stay readable.
    void longNameKeepsItsCopyOnAFailedRewrite()
    {
        const QString name = QString(252, QLatin1Char('y')) + ".py";
        const QString path = dir->filePath(name);
        put(path, oldText);
        FileWriteResult result;
        {
            Fault fault(Step::Rewrite, ENOSPC, true);
            result = writeFileBytes(path, QByteArray(100000, 'n'));
        }
        QCOMPARE(result.error, ENOSPC);
        QCOMPARE(contentOf(path), oldText);
        QCOMPARE(contentOf(result.keptCopy), oldText);
        QVERIFY(QFileInfo(result.keptCopy).fileName().toUtf8().size() < 255);
        QVERIFY(QFileInfo(result.keptCopy).fileName().startsWith("yyyy"));
    }

    // A real full disk: the toolkit's own atomic save reported success here.
    void fullDiskKeepsTheOldFile()
    {
        NbTest::SmallFileSystem disk;
        if (!disk.mounted)
            QSKIP(qPrintable(disk.reason));
        const QString path = disk.path(QStringLiteral("b.pro"));
        put(path, oldText);
        disk.fill();
        const FileWriteResult result = writeFileBytes(path, QByteArray(20000, 'n'));
        QCOMPARE(result.error, ENOSPC);
        QCOMPARE(contentOf(path), oldText);
        QCOMPARE(QDir(disk.dir.path()).entryList(QDir::Files), QStringList{"b.pro"});
    }

    // Another program changes the file while a save of the version read is under way:
    // the save looks again just before it replaces the file (a new file's rename) or
    // rewrites it (in place), leaves that program's file as it is, removes its own new
    // file or copy, and says why. A save of the version now there goes through and
    // tells the version it wrote.
    void changeDuringTheSaveIsLeftAsItIs_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("change");
        const struct
        {
            const char *name;
            Step step;
            bool inPlace;
        } points[] = {{"while the new file is written", Step::Write, false},
                      {"before its sync", Step::Sync, false},
                      {"before its mode", Step::Mode, false},
                      {"before its rename", Step::Commit, false},
                      {"in place, before the copy's record", Step::Record, true},
                      {"in place, before the copy", Step::KeepCopy, true}};
        for (const auto &point : points) {
            for (const char *change : {"append", "truncate", "rename"})
                QTest::addRow("%s, %s", point.name, change) << point.step << point.inPlace << QString(change);
        }
    }
    void changeDuringTheSaveIsLeftAsItIs()
    {
        QFETCH(Step, step);
        QFETCH(bool, inPlace);
        QFETCH(QString, change);
        const FileVersion read = FileVersion::ofPath(QFile::encodeName(target));
        QByteArray theirs;
        FileWriteFault::setHook([&, done = false](Step now) mutable {
            if (inPlace && now == FileWriteFault::Open)
                return EACCES;
            if (now == step && !done) {
                done = true;
                theirs = NbTest::changeAsAnotherProgram(target, change);
            }
            return 0;
        });
        const FileWriteResult result = writeFileBytes(target, "mine\n", read);
        FileWriteFault::setHook({});
        QVERIFY(!theirs.isEmpty());
        QCOMPARE(result.error, fileChangedMeanwhile);
        QCOMPARE(result.message(), "Another program changed the file while it was saved; its version was left as it is.");
        QCOMPARE(contentOf(target), theirs);
        QCOMPARE(newFilesBeside(target), QStringList());
        QVERIFY(keptCopies().isEmpty());
        QVERIFY(QDir(savingRecordsFolder()).isEmpty());

        const FileWriteResult again = writeFileBytes(target, "mine\n", FileVersion::ofPath(QFile::encodeName(target)));
        QVERIFY2(again.ok(), qPrintable(again.message()));
        QCOMPARE(contentOf(target), QByteArray("mine\n"));
        QCOMPARE(again.written, FileVersion::ofPath(QFile::encodeName(target)));
    }

    // Another program changes a file while it is rewritten in place, between two of
    // its writes, after the last look before the first: a cut (which left NUL bytes
    // where the rewrite went on), an append (which the cut at the end removed) or a new
    // file renamed over it (which took the name from the inode written). The save fails
    // once it has written, with the true reason and the copy of the old contents kept
    // and named, and puts nothing back over that program's bytes.
    void changeDuringAnInPlaceRewriteIsFound_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("size");
        for (const char *change : {"append", "truncate", "rename"}) {
            QTest::addRow("%s, as long as the old text", change) << QString(change) << 0;
            QTest::addRow("%s, longer", change) << QString(change) << 1;
            QTest::addRow("%s, shorter", change) << QString(change) << -1;
        }
    }
    void changeDuringAnInPlaceRewriteIsFound()
    {
        QFETCH(QString, change);
        QFETCH(int, size);
        const QByteArray old = QByteArray("old line\n").repeated(40000);
        put(target, old);
        const QByteArray mine = QByteArray("my line!\n").repeated(40000 + size * 5000);
        const FileVersion read = FileVersion::ofPath(QFile::encodeName(target));
        QByteArray theirs;
        FileWriteFault::setHook([&, writes = 0](Step now) mutable {
            if (now == FileWriteFault::Open)
                return EACCES;
            if (now == FileWriteFault::Rewrite && ++writes == 2)
                theirs = NbTest::changeAsAnotherProgram(target, change);
            return 0;
        });
        const FileWriteResult result = writeFileBytes(target, mine, read);
        FileWriteFault::setHook({});
        QVERIFY(!theirs.isEmpty());
        QCOMPARE(result.error, fileChangedMeanwhile);
        QVERIFY(!result.keptCopy.isEmpty());
        QCOMPARE(contentOf(result.keptCopy), old);
        QCOMPARE(result.message(), "Another program changed the file while it was written in place, so it may hold "
                                   "parts of both versions.\nThe old contents were kept in\n"
                                       + result.keptCopy);
        if (change == "rename")
            QCOMPARE(contentOf(target), theirs);
        QVERIFY(contentOf(target) != mine);
        QCOMPARE(newFilesBeside(target, {"other.tmp"}), QStringList());
        QCOMPARE(keptCopies().size(), 1);
    }

    // The version a rewrite in place tells is the file's as it wrote it.
    void inPlaceRewriteTellsTheVersionWritten()
    {
        Fault lockedFolder(Step::Open, EACCES);
        const FileWriteResult result = writeFileBytes(target, "new\n", FileVersion::ofPath(QFile::encodeName(target)));
        QVERIFY(result.ok());
        QCOMPARE(result.written, FileVersion::ofPath(QFile::encodeName(target)));
        QCOMPARE(result.written.size, 4);
    }

    // The system's own fsync fails (no seam before it): the save fails with its reason
    // and the old file stays, written anew or in place; a file system that has no such
    // call (EINVAL) saves all the same.
    void failedSystemSyncKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("new file, I/O error") << EIO << false;
        QTest::newRow("new file, full") << ENOSPC << false;
        QTest::newRow("in place, I/O error") << EIO << true;
        QTest::newRow("new file, no sync there") << EINVAL << false;
        QTest::newRow("in place, no sync there") << EINVAL << true;
    }
    void failedSystemSyncKeepsTheOldFile()
    {
        QFETCH(int, error);
        QFETCH(bool, inPlace);
        FileWriteResult result;
        {
            std::unique_ptr<Fault> lockedFolder;
            if (inPlace)
                lockedFolder.reset(new Fault(Step::Commit, 0, true));
            failingSyncFolder = QFile::encodeName(dir->path());
            failingSyncError = error;
            result = writeFileBytes(target, "new\n");
            failingSyncError = 0;
        }
        QVERIFY(!failingSyncFolder.isEmpty());
        if (error == EINVAL) {
            QVERIFY2(result.ok(), qPrintable(result.message()));
            QCOMPARE(contentOf(target), QByteArray("new\n"));
            QVERIFY(keptCopies().isEmpty());
            return;
        }
        QCOMPARE(result.error, error);
        QCOMPARE(contentOf(target), oldText);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pro"});
        QCOMPARE(!result.keptCopy.isEmpty(), inPlace);
        if (inPlace)
            QCOMPARE(contentOf(result.keptCopy), oldText);
    }

    // Where the system has no rename that leaves what is there, and the entry takes no
    // second name (a folder; a file on a file system without hard links), nothing gives
    // it the new name: a look followed by a rename would replace an entry made between
    // the two. What stands there, or comes as the move begins, stays; so does the source.
    void moveWithoutReplacingRefusesWhereNoStepIsSafe_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entry"); // at the target: "none", "before", "as the move begins"
        for (const char *kind : {"folder", "file without hard links"}) {
            for (const char *entry : {"none", "before", "as the move begins"})
                QTest::addRow("%s, entry %s", kind, entry) << QString(kind) << QString(entry);
        }
    }
    void moveWithoutReplacingRefusesWhereNoStepIsSafe()
    {
        QFETCH(QString, kind);
        QFETCH(QString, entry);
        const bool folder = kind == "folder";
        std::unique_ptr<NbTest::FatFileSystem> fat;
        QString from = dir->filePath("moved");
        QString to = dir->filePath("there");
        if (folder) {
            QVERIFY(QDir().mkpath(from));
            put(from + "/inner", "mine");
        } else {
            fat.reset(new NbTest::FatFileSystem);
            if (fat->forbidden)
                QSKIP(qPrintable(fat->reason));
            QVERIFY2(fat->mounted, qPrintable(fat->reason));
            from = fat->path("moved.py");
            to = fat->path("there.py");
            put(from, "mine");
        }
        if (entry == "before")
            put(to, "came");
        // A folder's move meets the file system without that rename through the seam;
        // the FAT file system has none of its own.
        FileWriteFault::setHook([&](Step now) {
            if (now != FileWriteFault::NoReplace)
                return 0;
            if (entry == "as the move begins")
                put(to, "came");
            return folder ? EINVAL : 0;
        });
        const int error = renameWithoutReplacing(QFile::encodeName(from), QFile::encodeName(to));
        FileWriteFault::setHook({});
        QCOMPARE(error, entry == "none" ? EOPNOTSUPP : EEXIST);
        QCOMPARE(contentOf(folder ? from + "/inner" : from), QByteArray("mine"));
        if (entry == "none")
            QVERIFY(!QFileInfo::exists(to));
        else
            QCOMPARE(contentOf(to), QByteArray("came"));
    }

    // A kept copy's record names its file whatever the file's name holds (a line break,
    // a percent sign), and a record an earlier version wrote (the path itself as its
    // first line) is still read: the copy is named while it is the only whole version,
    // kept by the start's clean-up, and goes once the file is whole.
    void keptCopyRecordsNameAnyFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("earlierRecord");
        QTest::newRow("plain") << "a.py" << false;
        QTest::newRow("a line break") << "two\nlines.py" << false;
        QTest::newRow("a carriage return and a line break") << "x\r\n.py" << false;
        QTest::newRow("percent signs") << "100%25 %.py" << false;
        QTest::newRow("ending in a line break") << "end.py\n" << false;
        QTest::newRow("an earlier version's record") << "a.py" << true;
    }
    void keptCopyRecordsNameAnyFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, earlierRecord);
        const QString file = dir->filePath(name);
        const QByteArray whole = "x = 1\n";
        const QByteArray wanted = "x = 1\ny = 2\n";
        put(file, "x = 1\ny =");
        QString copy;
        if (earlierRecord) {
            copy = keptCopiesFolder() + "/a.py.Ab12Cd";
            QVERIFY(QDir().mkpath(keptCopiesFolder()));
            put(copy, whole);
            const auto digest = [](const QByteArray &bytes) {
                return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
            };
            put(copy + ".target", QFile::encodeName(file) + '\n' + digest(whole) + '\n' + digest(wanted) + '\n');
        } else {
            copy = NbTest::keepCopy(file, whole, wanted);
            QVERIFY(!copy.isEmpty());
        }
        KeptCopies::removeStale();
        QCOMPARE(KeptCopies::onlyWholeVersions(file), QStringList{copy});
        QCOMPARE(contentOf(copy), whole);
        put(file, wanted);
        KeptCopies::removeStale();
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QDir(keptCopiesFolder()).entryList(QDir::Files).isEmpty());
    }

private:
    const QByteArray oldText = "old project\n";
    std::unique_ptr<QTemporaryDir> dir;
    QString target;
};

NB_TEST_MAIN(TestFileWriting)
#include "tst_filewriting.moc"
