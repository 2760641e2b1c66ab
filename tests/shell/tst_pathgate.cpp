// The one place where a user's path meets the system, given a name that is no UTF-8
// ("bad\xff.py") beside its look-alike ("bad\xef\xbf\xbd.py", which is what the toolkit
// makes of the first), links to it and to a folder so named, and plain names. What it
// passes, refuses and resolves, and that each of its calls on a refused path leaves the
// folder as it was, byte for byte.

#include "tests/common/testmain.h"
#include "tests/editors/modalanswers.h"

#include "base/filewriting.h"
#include "base/pathgate.h"
#include "base/wholefileread.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QProcess>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PathGate = ravo::PathGate;

namespace {

void makeFile(const QByteArray &path, const QByteArray &contents)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, contents.constData(), size_t(contents.size())), ssize_t(contents.size()));
    ::close(fd);
}

// Each entry of the folder (and of the folders in it) by its bytes, with its contents or
// where it leads.
QByteArrayList snapshotOf(const QByteArray &folder)
{
    QByteArrayList entries;
    DIR *dir = ::opendir(folder.constData());
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat info;
        ::lstat(path.constData(), &info);
        if (S_ISDIR(info.st_mode)) {
            entries += snapshotOf(path);
        } else if (S_ISLNK(info.st_mode)) {
            char target[256] = {};
            entries.append(path + " -> " + QByteArray(target, int(::readlink(path.constData(), target, sizeof target))));
        } else {
            QFile file;
            const int fd = ::open(path.constData(), O_RDONLY);
            file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
            entries.append(path + ": " + file.readAll());
        }
    }
    if (dir)
        ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    return entries;
}

const QString loneFF = QString(QChar(char16_t(0xdcff)));
const QString nul = QString(QChar(0));

} // namespace

class TestPathGate : public QObject
{
    Q_OBJECT
    QByteArray root;

    QString at(const QString &name) const { return QFile::decodeName(root) + "/" + name; }

private Q_SLOTS:
    void initTestCase()
    {
        root = QFile::encodeName(NbTest::homeDir()) + "/gate";
        QCOMPARE(::mkdir(root.constData(), 0755), 0);
        for (const QByteArray &odd : {QByteArray("\xff"), QByteArray("\xef\xbf\xbd")}) {
            makeFile(root + "/bad" + odd + ".py", odd == "\xff" ? "odd = 1\n" : "lookalike = 2\n");
            QCOMPARE(::mkdir((root + "/d" + odd).constData(), 0755), 0);
            makeFile(root + "/d" + odd + "/a.py", "x = 1\n");
            makeFile(root + "/py" + odd, "#!/bin/sh\necho RAN\n");
        }
        makeFile(root + "/alone\xef\xbf\xbd.py", "alone = 1\n");
        makeFile(root + "/plain.py", "plain = 1\n");
        QCOMPARE(::mkdir((root + "/plain").constData(), 0755), 0);
        QCOMPARE(::symlink("bad\xff.py", (root + "/link.py").constData()), 0);
        QCOMPARE(::symlink("d\xff", (root + "/dirlink").constData()), 0);
        QCOMPARE(::symlink("new\xff.py", (root + "/dangling.py").constData()), 0);
        QCOMPARE(::symlink("newplain.py", (root + "/danglingplain.py").constData()), 0);
        QCOMPARE(::symlink("plain.py", (root + "/plainlink.py").constData()), 0);
    }

    void cleanupTestCase()
    {
        ::nftw(root.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
               FTW_DEPTH | FTW_PHYS);
    }

    void passesOrRefuses_data()
    {
        QTest::addColumn<QString>("path");
        // The name the refusal shows, below the folder; empty for a path that passes.
        QTest::addColumn<QString>("shown");
        // For a look-alike, the name beside it that would be taken for it.
        QTest::addColumn<QString>("takenFor");
        // Where a write of the path lands, below the folder, when it passes.
        QTest::addColumn<QString>("written");
        const QString look = QString(QChar::ReplacementCharacter);
        QTest::newRow("a plain file") << "plain.py" << "" << "" << "plain.py";
        QTest::newRow("a new file") << "plain/new.py" << "" << "" << "plain/new.py";
        QTest::newRow("a look-alike alone") << "alone" + look + ".py" << "" << "" << "alone" + look + ".py";
        QTest::newRow("a link to a plain file") << "plainlink.py" << "" << "" << "plain.py";
        QTest::newRow("a link to a plain file to come") << "danglingplain.py" << "" << "" << "newplain.py";
        QTest::newRow("a byte in the program's form") << "bad" + loneFF + ".py" << "bad\\xFF.py" << "" << "";
        // The look-alike is named as it was given, beside the name taken for it.
        QTest::newRow("a look-alike beside it") << "bad" + look + ".py" << "bad" + look + ".py" << "bad\\xFF.py" << "";
        // The system would end the name at U+0000 and take plain.py.
        QTest::newRow("U+0000 after a name") << "plain.py" + nul + "shown.py" << "plain.py\\x00shown.py" << "" << "";
        QTest::newRow("U+0000 in a folder's name") << "plain" + nul + "x/new.py" << "plain\\x00x/new.py" << "" << "";
        QTest::newRow("//, /./ and .. spellings") << "d" + look + "//.././bad" + look + ".py"
                                                  << "d" + look + "//.././bad" + look + ".py" << "bad\\xFF.py" << "";
        QTest::newRow("a link to it") << "link.py" << "bad\\xFF.py" << "" << "";
        QTest::newRow("a link to its folder") << "dirlink/a.py" << "d\\xFF/a.py" << "" << "";
        QTest::newRow("a new file through that link") << "dirlink/new.py" << "d\\xFF/new.py" << "" << "";
        QTest::newRow("a link to such a name to come") << "dangling.py" << "" << "" << "";
    }

    void passesOrRefuses()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(QString, takenFor);
        QFETCH(QString, written);
        ravo::SystemName::Refusal refused;
        const QByteArray name = PathGate::nameOf(at(path), &refused);
        QCOMPARE(refused.name, shown.isEmpty() ? QString() : at(shown));
        QCOMPARE(refused.takenFor, takenFor.isEmpty() ? QString() : at(takenFor));
        QCOMPARE(name.isEmpty(), !shown.isEmpty());
        ravo::SystemName::Refusal targetRefused;
        const QByteArray target = PathGate::writeTarget(at(path), &targetRefused);
        QCOMPARE(QFile::decodeName(target), written.isEmpty() ? QString() : at(written));
        if (written.isEmpty())
            QVERIFY(!targetRefused.isEmpty());
        if (QFileInfo::exists(at(path)) && shown.isEmpty())
            QCOMPARE(PathGate::canonical(at(path)), at(written));
        else
            QCOMPARE(PathGate::canonical(at(path)), QString());
    }

    // Every call on a refused path, the odd name and its look-alike alike, fails with
    // the gate's error and leaves every entry as it was.
    void everyCallLeavesTheFolder()
    {
        const QByteArrayList before = snapshotOf(root);
        const QString look = at("bad" + QString(QChar::ReplacementCharacter) + ".py");
        for (const QString &refused : {look, at("bad" + loneFF + ".py"), at("link.py"), at("dirlink/a.py")}) {
            QCOMPARE(ravo::writeFileBytes(refused, "written = 1\n").error, PathGate::refused);
            QCOMPARE(PathGate::remove(refused), PathGate::refused);
            QCOMPARE(PathGate::rename(refused, at("plain/moved.py")), PathGate::refused);
            QCOMPARE(PathGate::rename(at("plain.py"), refused), PathGate::refused);
            QCOMPARE(PathGate::renameOver(at("plain.py"), refused), PathGate::refused);
            QCOMPARE(PathGate::makeLink("plain.py", refused), PathGate::refused);
            QByteArray text;
            QVERIFY(!PathGate::readLink(refused, &text));
        }
        QCOMPARE(PathGate::makeFolder(at("dirlink/sub")), PathGate::refused);
        QCOMPARE(PathGate::makeFolders(at("dirlink/sub/deeper")), PathGate::refused);
        QCOMPARE(PathGate::removeFolder(at("d" + QString(QChar::ReplacementCharacter))), PathGate::refused);
        QFileSystemWatcher watcher;
        QVERIFY(!PathGate::watch(&watcher, at("dirlink")));
        QVERIFY(watcher.directories().isEmpty());
        QCOMPARE(snapshotOf(root), before);
        QVERIFY(PathGate::reason(PathGate::refused).contains("not UTF-8"));
    }

    // A name holding U+0000 reaches nothing: no read, write, removal or rename takes the
    // file its start names, and each says why.
    void nulReachesNoFile()
    {
        const QByteArrayList before = snapshotOf(root);
        const QString refused = at("plain.py" + nul + "shown.py");
        ravo::WholeFileRead read;
        QVERIFY(!ravo::readWholeFile(refused, &read));
        QCOMPARE(read.error, PathGate::reason(PathGate::refusedNul));
        QVERIFY(read.error.contains("U+0000"));
        QCOMPARE(ravo::writeFileBytes(refused, "written = 1\n").error, PathGate::refusedNul);
        QCOMPARE(PathGate::remove(refused), PathGate::refusedNul);
        QCOMPARE(PathGate::rename(refused, at("plain/moved.py")), PathGate::refusedNul);
        QCOMPARE(PathGate::renameOver(at("plainlink.py"), refused), PathGate::refusedNul);
        QCOMPARE(snapshotOf(root), before);
        ModalAnswers modal;
        modal.install();
        QVERIFY(!PathGate::checked(refused));
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text, "Can't&nbsp;use&nbsp;<b>'" + at("plain.py\\x00shown.py").toHtmlEscaped()
                                               + "'</b>:<br>" + PathGate::reason(PathGate::refusedNul).toHtmlEscaped());
    }

    // A program by a refused name, or with a refused path among its arguments or as its
    // folder, is not started: the box names it.
    void startRefusesTheName_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        const QString look = QString(QChar::ReplacementCharacter);
        QTest::newRow("the program, in the program's form") << at("py" + loneFF) << QStringList() << "" << at("py\\xFF");
        QTest::newRow("the program's look-alike") << at("py" + look) << QStringList() << "" << at("py\\xFF");
        QTest::newRow("a script through a link") << "/bin/cat" << QStringList{"-u", at("link.py")} << "" << at("bad\\xFF.py");
        QTest::newRow("the folder") << "/bin/true" << QStringList() << at("dirlink") << at("d\\xFF");
        QTest::newRow("a script with U+0000") << "/bin/cat" << QStringList{at("plain.py" + nul + "x")} << ""
                                              << at("plain.py\\x00x");
        QTest::newRow("an argument with U+0000") << "/bin/echo" << QStringList{"a" + nul + "b"} << "" << "a\\x00b";
    }

    void startRefusesTheName()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        ModalAnswers modal;
        modal.install();
        QProcess process;
        process.setWorkingDirectory(folder);
        QVERIFY(!PathGate::start(&process, program, arguments));
        QCOMPARE(process.state(), QProcess::NotRunning);
        QCOMPARE(modal.boxes.size(), 1);
        QVERIFY2(modal.boxes.first().text.contains(shown), qPrintable(modal.boxes.first().text));
    }

    void startRunsAPlainProgram()
    {
        QProcess process;
        QVERIFY(PathGate::start(&process, "/bin/echo", {at("plain.py")}));
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.readAllStandardOutput(), QFile::encodeName(at("plain.py")) + "\n");
    }
};

NB_TEST_MAIN(TestPathGate)
#include "tst_pathgate.moc"
