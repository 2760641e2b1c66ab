/*
 * Checks ravo::Settings and the INI file it keeps in the test home. The tests cover writes that
 * stay in memory until a flush, keys built from the key root, and lists and typed values read
 * back. They also cover failures: an unparsable store, a folder that cannot be made, a FIFO or
 * folder in the store's place, a read-only file, a full or read-only disk, and another program
 * writing the same file. Failures are counted through the replaceable message-box handler of Utils
 * and through the warnings WarningLog gathers. init sets the "/nb" root and cleanup empties and
 * flushes the store, so each test starts from an empty file.
 */
#include "tests/common/settingselsewhere.h"
#include "tests/common/smallfilesystem.h"
#include "tests/common/testmain.h"

#include "base/filewritefault.h"
#include "base/settings.h"
#include "base/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QSettings>

#include <memory>

#include <sys/stat.h>

using ravo::Settings;

namespace {
QString storePath()
{
    // The store lies in the home the tests run with, so tests read and write the file directly and
    // compare this path with Settings::self()->fileName().
    return NbTest::homeDir() + QStringLiteral("/.config/Zarnwick/nb.conf");
}

// The warnings written while it lives.
struct WarningLog
{
    WarningLog()
    {
        messages().clear();
        // A message handler is a plain function pointer and cannot capture, so the text is kept in
        // the static list of messages(). Other message types are dropped, not passed on, while the
        // log lives.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                messages().append(text);
        });
    }
    // Puts the earlier handler back, so warnings after the log's scope are handled as before.
    ~WarningLog() { qInstallMessageHandler(previous); }
    static QStringList &messages()
    {
        // Cleared by each new log, so a log sees only the warnings written while it lives.
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};

QByteArray storeBytes(const QString &path)
{
    QFile file(path);
    // An absent or unreadable file gives an empty array, so contains() checks on it fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray storeText()
{
    return storeBytes(storePath());
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Set before every test, because keyRootConcatenation changes the root.
        Settings::setKeyRoot(QStringLiteral("/nb"));
    }

    void cleanup()
    {
        Settings::self()->clear();
        Settings::flush();
    }

    void storeIsTheOneIniFile()
    {
        QCOMPARE(Settings::self()->fileName(), storePath());
        // In the toolkit's INI form, as other programs read it.
        Settings::writeEntry(QStringLiteral("/fonts/Application"), QStringLiteral("Serif 12"));
        Settings::flush();
        QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value("nb/fonts/Application").toString(),
                 QString("Serif 12"));
    }

    void flushCycle()
    {
        Settings::flush();
        Settings::flush(); // with no instance: nothing happens
        QVERIFY(Settings::writeEntry(QStringLiteral("/test/value"), 42));
        QCOMPARE(Settings::readNumEntry(QStringLiteral("/test/value"), 0), 42);
        QVERIFY(!storeText().contains("value=42")); // still only in the object
        Settings::flush();
        // With the root "/nb", the key lands as "test\value" in the "[nb]" section.
        QVERIFY(storeText().contains("[nb]"));
        QVERIFY(storeText().contains("test\\value=42"));
        // After the flush, a new object reads the value back from the file.
        QCOMPARE(Settings::readNumEntry(QStringLiteral("/test/value"), 0), 42);

        // A write after a flush goes into the new object and reaches the disk at the next flush.
        QVERIFY(Settings::writeEntry(QStringLiteral("/test/later"), QStringLiteral("x")));
        QVERIFY(!storeText().contains("later"));
        Settings::flush();
        QVERIFY(storeText().contains("test\\later=x"));
    }

    // Only a write that was due and failed is reported; errors of reading are not.
    void cannotWriteOnlyWhenWritingFailed_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<bool>("folderCanBeMade");
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("warned");
        const QByteArray unparsable("[nb\nx=1\n");
        // Only the last row warns: its folder cannot be made and something was written. An
        // unparsable store is no error to report.
        QTest::newRow("store with a line it cannot parse, nothing written") << unparsable << true << false << false;
        QTest::newRow("store with a line it cannot parse, written") << unparsable << true << true << false;
        QTest::newRow("plain store, written") << QByteArray("[nb]\nx=1\n") << true << true << false;
        QTest::newRow("folder that cannot be made, nothing written") << QByteArray() << false << false << false;
        QTest::newRow("folder that cannot be made, written") << QByteArray() << false << true << true;
    }

    void cannotWriteOnlyWhenWritingFailed()
    {
        QFETCH(QByteArray, store);
        QFETCH(bool, folderCanBeMade);
        QFETCH(bool, write);
        QFETCH(bool, warned);
        Settings::flush();
        // Saved so the environment can be put back after the test.
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        if (!store.isEmpty()) {
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(store);
        }
        // Not even root makes folders below /proc.
        if (!folderCanBeMade)
            qputenv("XDG_CONFIG_HOME", "/proc/nb-test/config");
        {
            WarningLog log;
            // Any stored file gives x=1, even the one with the broken section line; with no file,
            // the default 7 comes back.
            QCOMPARE(Settings::readNumEntry("/x", 7), store.isEmpty() ? 7 : 1);
            if (write)
                Settings::writeEntry("/y", 2);
            int boxes = 0;
            // Counts only boxes about a failed write; returning 0 answers each box at once.
            Utils::setMessageBoxHandler([&boxes](const Utils::MessageBoxRequest &request) {
                boxes += request.text.startsWith("The settings could not be written to\n");
                return 0;
            });
            // Rows that wrote nothing since the last flush have nothing to save, so no failure can
            // be reported for them.
            Settings::flush();
            const QStringList cannotWrite = WarningLog::messages().filter("cannot write");
            QCOMPARE(cannotWrite.size(), warned ? 1 : 0);
            QCOMPARE(boxes, warned ? 1 : 0);
            // The user hears of it once; the program goes on.
            if (warned) {
                Settings::writeEntry("/y", 2);
                Settings::flush();
                QCOMPARE(boxes, 1);
            }
            // Clears the handler so that boxes raised later are not counted here.
            Utils::setMessageBoxHandler({});
        }
        qputenv("XDG_CONFIG_HOME", config);
        // Rows that wrote into a folder that could be made must have saved "/y".
        if (folderCanBeMade && write)
            QVERIFY(storeText().contains("y=2"));
    }

    // Something other than a regular file where the store belongs: a FIFO, whose read
    // would block the start for good, or a folder. Neither is read nor written over, and
    // the user hears once, at the write, why the settings were not kept.
    void storeThatIsNoRegularFileIsSaidOnce_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << false << "It is not a regular file.";
        QTest::newRow("folder") << true << "Is a directory";
    }
    void storeThatIsNoRegularFileIsSaidOnce()
    {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        Settings::flush();
        // Clears the place first, so the FIFO or folder can be made there.
        QFile::remove(storePath());
        if (folder)
            QVERIFY(QDir().mkdir(storePath()));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(storePath()).constData(), 0600), 0);
        QStringList boxes;
        Utils::setMessageBoxHandler([&boxes](const Utils::MessageBoxRequest &request) {
            boxes.append(request.text);
            return 0;
        });
        {
            WarningLog log;
            // The odd file is not read, so the default comes back.
            QCOMPARE(Settings::readEntry("/a", "default"), QString("default"));
            Settings::writeEntry("/a", QString("x"));
            // The write is kept in memory and read back from there.
            QCOMPARE(Settings::readEntry("/a"), QString("x"));
            // Quitting flushes the store several times.
            Settings::flush();
            Settings::writeEntry("/b", 1);
            Settings::flush();
            // Two flushes give one warning between them.
            QCOMPARE(WarningLog::messages().filter("neither read nor written"),
                     QStringList("Settings: " + storePath()
                                 + " is not a regular file; the settings are neither read nor written"));
        }
        Utils::setMessageBoxHandler({});
        // The FIFO's reason is the program's own text; the folder's reason is the system's text
        // for the failed write.
        QCOMPARE(boxes, QStringList("The settings could not be written to\n" + storePath() + "\n" + reason));
        const QFileInfo info(storePath());
        // The FIFO or folder is still there; the store was not written over it.
        QVERIFY(info.exists() && !info.isFile());
        QVERIFY(folder ? QDir().rmdir(storePath()) : QFile::remove(storePath()));
        // With the odd file gone, writing works again.
        QVERIFY(Settings::writeEntry("/a", QString("y")));
        Settings::flush();
        QVERIFY(storeText().contains("a=y"));
    }

    // A store that cannot be written is said with the system's reason, and stays as it
    // was. One its owner made read-only keeps its mode and bytes also where the program
    // could replace it (run by root, or by the owner of the folder).
    void unwritableStoreIsSaidWithTheReason_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << "mode 0444" << "Permission denied";
        QTest::newRow("full disk, through the seam") << "seam" << "No space left on device";
        QTest::newRow("full disk") << "full disk" << "No space left on device";
        QTest::newRow("read-only file system") << "read-only mount" << "Read-only file system";
    }
    void unwritableStoreIsSaidWithTheReason()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        // Only the last two rows need a small file system of their own, and they are skipped when
        // it cannot be mounted.
        const bool onDisk = how == "full disk" || how == "read-only mount";
        const NbTest::SmallFileSystem disk;
        if (onDisk && !disk.mounted)
            QSKIP(qPrintable(disk.reason));
        Settings::flush();
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        if (onDisk)
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.dir.path()));
        const QString path = Settings::self()->fileName();
        // fileName() made an object to give the path; dropping it makes the next read see the file
        // written below.
        Settings::flush();
        const QByteArray before("[nb]\nkept=1\n");
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        }
        if (how == "mode 0444")
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        // The store is read before any fault is set up, so only the write made by the flush fails.
        QCOMPARE(Settings::readNumEntry("/kept", 0), 1);
        Settings::writeEntry("/changed", 2);
        if (how == "seam")
            ravo::FileWriteFault::setHook([](ravo::FileWriteFault::Step step) { return step == ravo::FileWriteFault::Write ? ENOSPC : 0; });
        else if (how == "full disk")
            disk.fill();
        else if (how == "read-only mount")
            QVERIFY(disk.makeReadOnly());
        QStringList boxes;
        Utils::setMessageBoxHandler([&boxes](const Utils::MessageBoxRequest &request) {
            boxes.append(request.text);
            return 0;
        });
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Taken before the flush, so a write that replaced the file and changed its mode would
        // show.
        const mode_t mode = info.st_mode;
        Settings::flush();
        ravo::FileWriteFault::setHook({});
        Utils::setMessageBoxHandler({});
        QCOMPARE(boxes, QStringList("The settings could not be written to\n" + path + "\n" + reason));
        // The bytes are as before, so "/changed" was not written.
        QCOMPARE(storeBytes(path), before);
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode, mode);
        ::chmod(QFile::encodeName(path).constData(), 0644);
        qputenv("XDG_CONFIG_HOME", config);
    }

    // Another program's write to the store, made before this program's write or during
    // it, stays: a write reads the file again just before it and puts only this
    // program's changes on top, and reads it once more when it changed meanwhile.
    void anotherProgramsWriteStays_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("before, by the toolkit's own settings in another process") << "before";
        QTest::newRow("during the write, the file replaced") << "during";
        QTest::newRow("during the write, a store made where there was none") << "made";
    }
    void anotherProgramsWriteStays()
    {
        QFETCH(QString, when);
        Settings::flush();
        // Starts without a store; the "made" row keeps it that way until the other write.
        QFile::remove(storePath());
        if (when != "made") {
            QVERIFY(Settings::writeEntry("/shared", QString("old")));
            Settings::flush();
        }
        // This program has read the store, and changes one key.
        QCOMPARE(Settings::readEntry("/shared", "none"), when == "made" ? QString("none") : QString("old"));
        Settings::writeEntry("/mine", 2);
        if (when == "before") {
            QProcess python;
            // Another process sets "nb/shared" through the toolkit's QSettings in INI form after
            // this program read the file; the script exits non-zero if its sync fails.
            python.start("/usr/bin/python3", {"-c", "import sys\n"
                                                    "from PyQt6.QtCore import QSettings\n"
                                                    "s = QSettings(sys.argv[1], QSettings.Format.IniFormat)\n"
                                                    "s.setValue('nb/shared', 'theirs')\n"
                                                    "s.sync()\n"
                                                    "sys.exit(s.status() != QSettings.Status.NoError)\n",
                                              storePath()});
            // Waits up to a minute for the script to finish.
            QVERIFY(python.waitForFinished(60000));
            QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        } else {
            // At the first Commit step, after the flush has read the file, the hook writes
            // "theirs" through another path. done keeps the hook from writing again when the flush
            // reads the changed file and commits once more.
            ravo::FileWriteFault::setHook([done = false](ravo::FileWriteFault::Step step) mutable {
                if (step == ravo::FileWriteFault::Commit && !done) {
                    done = true;
                    if (!NbTest::storeElsewhere("/shared", QString("theirs")))
                        qFatal("another program could not write the store");
                }
                return 0;
            });
        }
        // Must read the file again, keep "theirs", and put only "/mine" on top.
        Settings::flush();
        ravo::FileWriteFault::setHook({});
        QCOMPARE(NbTest::storedElsewhere("/shared").toString(), QString("theirs"));
        QCOMPARE(NbTest::storedElsewhere("/mine").toString(), QString("2"));
    }

    void fontSizesAreKeptInRange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<int>("pixelSize");
        // A stored size of 2000 points is cut to 96 and a size of 1 is raised to 4, so point sizes
        // stay within 4 to 96.
        QTest::newRow("huge") << "Sans,2000,-1,5,50,0,0,0,0,0" << 96.0 << -1;
        QTest::newRow("tiny") << "Sans,1,-1,5,50,0,0,0,0,0" << 4.0 << -1;
        QTest::newRow("usual") << "Sans,12.5,-1,5,50,0,0,0,0,0" << 12.5 << -1;
        // A stored pixel size of 50000 is cut to 96 pixels, and the point size stays at -1.
        QTest::newRow("huge pixels") << "Sans,-1,50000,5,50,0,0,0,0,0" << -1.0 << 96;
        // With no stored entry, the default string gives 11 points.
        QTest::newRow("absent") << QString() << 11.0 << -1;
    }

    void fontSizesAreKeptInRange()
    {
        QFETCH(QString, stored);
        QFETCH(double, pointSize);
        QFETCH(int, pixelSize);
        if (!stored.isNull())
            Settings::writeEntry("/fonts/Test", stored);
        const QFont font = Settings::readFontEntry("/fonts/Test", "Mono,11,-1,5,50,0,0,0,0,0");
        QCOMPARE(font.pointSizeF(), pointSize);
        QCOMPARE(font.pixelSize(), pixelSize);
    }

    void keyRootConcatenation_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ide") << "/nb" << "/fonts/Application" << "nb/fonts/Application";
        QTest::newRow("browser") << "/folian" << "/geometry/width" << "folian/geometry/width";
        // The root "/" adds nothing, so "/a/b" is stored as "a/b".
        QTest::newRow("initial root") << "/" << "/a/b" << "a/b";
        // Root and key are joined as plain strings: "/nb" and "fonts" give "nbfonts".
        QTest::newRow("key without slash is glued") << "/nb" << "fonts" << "nbfonts";
    }

    void keyRootConcatenation()
    {
        QFETCH(QString, root);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        Settings::setKeyRoot(root);
        QCOMPARE(Settings::keyRoot(), root);
        QVERIFY(Settings::writeEntry(key, QStringLiteral("v")));
        Settings::flush();
        QSettings plain(storePath(), QSettings::IniFormat);
        // cleanup emptied the store, so the key just written is the only one.
        QCOMPARE(plain.allKeys(), QStringList{stored});
        QCOMPARE(Settings::readEntry(key), QStringLiteral("v"));
    }

    void lists_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("flushed");
        // The comma inside "with, comma" must not split that item when it is read back.
        const QList<QStringList> lists = {{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")},
                                          {QStringLiteral("only")},
                                          {QStringLiteral("with, comma"), QStringLiteral("x")}};
        for (const QStringList &list : lists) {
            // Each list is checked twice: once from memory only and once after a flush.
            QTest::addRow("%s in memory", qPrintable(list.join(QLatin1Char('|')))) << list << false;
            QTest::addRow("%s flushed", qPrintable(list.join(QLatin1Char('|')))) << list << true;
        }
    }

    void lists()
    {
        QFETCH(QStringList, list);
        QFETCH(bool, flushed);
        QVERIFY(Settings::writeEntry(QStringLiteral("/recent/files"), list));
        if (flushed)
            Settings::flush();
        bool ok = false;
        QCOMPARE(Settings::readListEntry(QStringLiteral("/recent/files"), &ok), list);
        QVERIFY(ok);
    }

    // The store would write a string holding half a surrogate pair alone (a byte of a
    // path that is no UTF-8) with that character dropped, the name of another file: such
    // an entry, and such an entry of a list, never reach the disk, also not at the sync
    // a store makes by itself after a change, this one or another object on its file.
    void unwritableEntriesAreDroppedAtTheStoresOwnSync_data()
    {
        QTest::addColumn<bool>("another");
        QTest::newRow("the settings") << false;
        QTest::newRow("another object on the store") << true;
    }
    void unwritableEntriesAreDroppedAtTheStoresOwnSync()
    {
        QFETCH(bool, another);
        Settings::flush();
        QVERIFY(QDir().mkpath(QFileInfo(storePath()).path()));
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Both the python path and the first list item hold the escaped lone half of a surrogate
        // pair.
        file.write("[nb]\npaths\\python=/x/py\\xdcff\nrecent\\files=/x/a\\xdcff.py, /x/kept.py, /x/b.py\n");
        file.close();
        // In the second row the change goes through another store object on the same file, not
        // through Settings.
        const std::unique_ptr<ravo::SettingsStore> other(another ? Settings::openStore() : nullptr);
        if (other)
            other->setValue(QStringLiteral("nb/test/changed"), 1);
        else
            QVERIFY(Settings::writeEntry(QStringLiteral("/test/changed"), 1));
        // There is no flush; the check waits until the store syncs by itself after the change.
        QTRY_VERIFY(storeText().contains("changed=1"));
        const QByteArray text = storeText();
        // The whole python entry is gone; it was not written with the character dropped.
        QVERIFY2(!text.contains("python"), text.constData());
        // The list keeps its two other items, in order.
        QVERIFY2(text.contains("recent\\files=/x/kept.py, /x/b.py\n"), text.constData());
    }

    void absentListIsEmpty()
    {
        bool ok = true;
        QVERIFY(Settings::readListEntry(QStringLiteral("/recent/none"), &ok).isEmpty());
        // Both overloads report an absent key through ok.
        QVERIFY(!ok);
        ok = true;
        QVERIFY(Settings::readListEntry(QStringLiteral("/recent/none"), QLatin1Char(';'), &ok).isEmpty());
        QVERIFY(!ok);
    }

    void listWithSeparatorIsOneString()
    {
        const QStringList list = {QStringLiteral("a,b"), QStringLiteral("c")};
        QVERIFY(Settings::writeEntry(QStringLiteral("/sep"), list, QLatin1Char(';')));
        Settings::flush();
        // The list is stored as one string joined by ';', with the comma inside "a,b" left as it
        // is.
        QCOMPARE(Settings::readEntry(QStringLiteral("/sep")), QStringLiteral("a,b;c"));
        QCOMPARE(Settings::readListEntry(QStringLiteral("/sep"), QLatin1Char(';')), list);
    }

    void stringReaderJoinsAList()
    {
        QVERIFY(Settings::writeEntry(QStringLiteral("/l"), QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        // Joined with commas before the flush, and again after it.
        QCOMPARE(Settings::readEntry(QStringLiteral("/l")), QStringLiteral("x,y"));
        Settings::flush();
        QCOMPARE(Settings::readEntry(QStringLiteral("/l")), QStringLiteral("x,y"));
    }

    // Readers answer the default and a false `ok` for an absent key or a value that
    // does not convert.
    void typedReaders_data()
    {
        QTest::addColumn<QString>("stored"); // null: absent
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("num") << "12" << "num" << "12" << true;
        // Blanks around the number are trimmed.
        QTest::newRow("num blanks") << " 12 " << "num" << "12" << true;
        QTest::newRow("num text") << "twelve" << "num" << "-7" << false;
        QTest::newRow("num absent") << QString() << "num" << "-7" << false;
        QTest::newRow("double") << "2.5" << "double" << "2.5" << true;
        QTest::newRow("double text") << "x" << "double" << "-7" << false;
        QTest::newRow("bool true") << "true" << "bool" << "1" << true;
        QTest::newRow("bool 0") << "0" << "bool" << "0" << true;
        QTest::newRow("bool FALSE") << "FALSE" << "bool" << "0" << true;
        // "maybe" is not a boolean, so the default true comes back, shown as "1".
        QTest::newRow("bool other") << "maybe" << "bool" << "1" << false;
        QTest::newRow("bool absent") << QString() << "bool" << "1" << false;
        QTest::newRow("string") << "text" << "string" << "text" << true;
        // An empty stored string counts as found, unlike an absent key.
        QTest::newRow("string empty") << "" << "string" << "" << true;
        QTest::newRow("string absent") << QString() << "string" << "default" << false;
    }

    void typedReaders()
    {
        QFETCH(QString, stored);
        QFETCH(QString, reader);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        const QString key = QStringLiteral("/typed/key");
        if (!stored.isNull())
            QVERIFY(Settings::writeEntry(key, stored));
        Settings::flush();
        // Starts at the opposite of the expected value, so the check fails unless the reader sets
        // it.
        bool found = !ok;
        QString value;
        if (reader == QLatin1String("num"))
            value = QString::number(Settings::readNumEntry(key, -7, &found));
        else if (reader == QLatin1String("double"))
            value = QString::number(Settings::readDoubleEntry(key, -7, &found));
        else if (reader == QLatin1String("bool"))
            value = QString::number(Settings::readBoolEntry(key, true, &found));
        else
            value = Settings::readEntry(key, QStringLiteral("default"), &found);
        QCOMPARE(value, expected);
        QCOMPARE(found, ok);
    }

    void typedWritersRoundTrip()
    {
        QVERIFY(Settings::writeEntry(QStringLiteral("/w/bool"), true));
        QVERIFY(Settings::writeEntry(QStringLiteral("/w/double"), 0.1));
        QVERIFY(Settings::writeEntry(QStringLiteral("/w/chars"), "abc"));
        QVERIFY(Settings::writeEntry(QStringLiteral("/w/font"), QStringLiteral("Unifont,14,-1,5,50,0,0,0,0,0")));
        Settings::flush();
        QCOMPARE(Settings::readBoolEntry(QStringLiteral("/w/bool"), false), true);
        // 0.1 reads back as the very same double.
        QCOMPARE(Settings::readDoubleEntry(QStringLiteral("/w/double"), 0), 0.1);
        QCOMPARE(Settings::readEntry(QStringLiteral("/w/chars")), QStringLiteral("abc"));
        QCOMPARE(Settings::readEntry(QStringLiteral("/w/font")), QStringLiteral("Unifont,14,-1,5,50,0,0,0,0,0"));
        // removeEntry reports success, and after the flush the key reads as absent.
        QVERIFY(Settings::removeEntry(QStringLiteral("/w/chars")));
        Settings::flush();
        bool ok = true;
        QCOMPARE(Settings::readEntry(QStringLiteral("/w/chars"), QStringLiteral("gone"), &ok), QStringLiteral("gone"));
        QVERIFY(!ok);
    }

    void dataDirSeparator_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("stored");
        // A missing trailing "/" is added, and one already there is not doubled.
        QTest::newRow("without") << "/usr/local/nb" << "/usr/local/nb/";
        QTest::newRow("with") << "/usr/local/nb/" << "/usr/local/nb/";
    }

    void dataDirSeparator()
    {
        QFETCH(QString, dir);
        QFETCH(QString, stored);
        Settings::setDataDir(dir);
        QCOMPARE(Settings::dataDir(), stored);
    }

    void applicationName()
    {
        // The name before any call to setApplicationName.
        QCOMPARE(Settings::applicationName(), QStringLiteral("ravo"));
        Settings::setApplicationName(QStringLiteral("Nimbrel"));
        QCOMPARE(Settings::applicationName(), QStringLiteral("Nimbrel"));
    }
};

NB_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
