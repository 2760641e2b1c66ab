#include "tests/common/testmain.h"

#include "base/settings.h"
#include "base/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>

#include <memory>

#include <sys/stat.h>

using ravo::Settings;

namespace {
QString storePath()
{
    return NbTest::homeDir() + QStringLiteral("/.config/Zarnwick/nb.conf");
}

// The warnings written while it lives.
struct WarningLog
{
    WarningLog()
    {
        messages().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                messages().append(text);
        });
    }
    ~WarningLog() { qInstallMessageHandler(previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};

QByteArray storeText()
{
    QFile file(storePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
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
        QCOMPARE(Settings::self()->format(), QSettings::IniFormat);
    }

    void flushCycle()
    {
        Settings::flush();
        Settings::flush(); // with no instance: nothing happens
        QVERIFY(Settings::writeEntry(QStringLiteral("/test/value"), 42));
        QCOMPARE(Settings::readNumEntry(QStringLiteral("/test/value"), 0), 42);
        QVERIFY(!storeText().contains("value=42")); // still only in the object
        Settings::flush();
        QVERIFY(storeText().contains("[nb]"));
        QVERIFY(storeText().contains("test\\value=42"));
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
            QCOMPARE(Settings::readNumEntry("/x", 7), store.isEmpty() ? 7 : 1);
            if (write)
                Settings::writeEntry("/y", 2);
            int boxes = 0;
            Utils::setMessageBoxHandler([&boxes](const Utils::MessageBoxRequest &request) {
                boxes += request.text.startsWith("The settings could not be written to\n");
                return 0;
            });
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
            Utils::setMessageBoxHandler({});
        }
        qputenv("XDG_CONFIG_HOME", config);
        if (folderCanBeMade && write)
            QVERIFY(storeText().contains("y=2"));
    }

    // A FIFO in the store's place would block the start for good.
    void storeThatIsNoRegularFileIsNotOpened()
    {
        Settings::flush();
        QFile::remove(storePath());
        QCOMPARE(::mkfifo(QFile::encodeName(storePath()).constData(), 0600), 0);
        {
            WarningLog log;
            QCOMPARE(Settings::readEntry("/a", "default"), QString("default"));
            Settings::writeEntry("/a", QString("x"));
            QCOMPARE(Settings::readEntry("/a"), QString("x"));
            Settings::flush();
            QCOMPARE(WarningLog::messages(),
                     QStringList("Settings: " + storePath()
                                 + " is not a regular file; the settings are neither read nor written"));
        }
        const QFileInfo info(storePath());
        QVERIFY(info.exists() && !info.isFile());
        QVERIFY(QFile::remove(storePath()));
        QVERIFY(Settings::writeEntry("/a", QString("y")));
        Settings::flush();
        QVERIFY(storeText().contains("a=y"));
    }

    void fontSizesAreKeptInRange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("huge") << "Sans,2000,-1,5,50,0,0,0,0,0" << 96.0 << -1;
        QTest::newRow("tiny") << "Sans,1,-1,5,50,0,0,0,0,0" << 4.0 << -1;
        QTest::newRow("usual") << "Sans,12.5,-1,5,50,0,0,0,0,0" << 12.5 << -1;
        QTest::newRow("huge pixels") << "Sans,-1,50000,5,50,0,0,0,0,0" << -1.0 << 96;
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
        QTest::newRow("initial root") << "/" << "/a/b" << "a/b";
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
        QCOMPARE(plain.allKeys(), QStringList{stored});
        QCOMPARE(Settings::readEntry(key), QStringLiteral("v"));
    }

    void lists_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("flushed");
        const QList<QStringList> lists = {{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")},
                                          {QStringLiteral("only")},
                                          {QStringLiteral("with, comma"), QStringLiteral("x")}};
        for (const QStringList &list : lists) {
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
        file.write("[nb]\npaths\\python=/x/py\\xdcff\nrecent\\files=/x/a\\xdcff.py, /x/kept.py, /x/b.py\n");
        file.close();
        const std::unique_ptr<QSettings> other(another ? Settings::openStore() : nullptr);
        if (other)
            other->setValue(QStringLiteral("nb/test/changed"), 1);
        else
            QVERIFY(Settings::writeEntry(QStringLiteral("/test/changed"), 1));
        QTRY_VERIFY(storeText().contains("changed=1"));
        const QByteArray text = storeText();
        QVERIFY2(!text.contains("python"), text.constData());
        QVERIFY2(text.contains("recent\\files=/x/kept.py, /x/b.py\n"), text.constData());
    }

    void absentListIsEmpty()
    {
        bool ok = true;
        QVERIFY(Settings::readListEntry(QStringLiteral("/recent/none"), &ok).isEmpty());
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
        QCOMPARE(Settings::readEntry(QStringLiteral("/sep")), QStringLiteral("a,b;c"));
        QCOMPARE(Settings::readListEntry(QStringLiteral("/sep"), QLatin1Char(';')), list);
    }

    void stringReaderJoinsAList()
    {
        QVERIFY(Settings::writeEntry(QStringLiteral("/l"), QStringList{QStringLiteral("x"), QStringLiteral("y")}));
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
        QTest::newRow("num blanks") << " 12 " << "num" << "12" << true;
        QTest::newRow("num text") << "twelve" << "num" << "-7" << false;
        QTest::newRow("num absent") << QString() << "num" << "-7" << false;
        QTest::newRow("double") << "2.5" << "double" << "2.5" << true;
        QTest::newRow("double text") << "x" << "double" << "-7" << false;
        QTest::newRow("bool true") << "true" << "bool" << "1" << true;
        QTest::newRow("bool 0") << "0" << "bool" << "0" << true;
        QTest::newRow("bool FALSE") << "FALSE" << "bool" << "0" << true;
        QTest::newRow("bool other") << "maybe" << "bool" << "1" << false;
        QTest::newRow("bool absent") << QString() << "bool" << "1" << false;
        QTest::newRow("string") << "text" << "string" << "text" << true;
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
        QCOMPARE(Settings::readDoubleEntry(QStringLiteral("/w/double"), 0), 0.1);
        QCOMPARE(Settings::readEntry(QStringLiteral("/w/chars")), QStringLiteral("abc"));
        QCOMPARE(Settings::readEntry(QStringLiteral("/w/font")), QStringLiteral("Unifont,14,-1,5,50,0,0,0,0,0"));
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
        QCOMPARE(Settings::applicationName(), QStringLiteral("ravo"));
        Settings::setApplicationName(QStringLiteral("Nimbrel"));
        QCOMPARE(Settings::applicationName(), QStringLiteral("Nimbrel"));
    }
};

NB_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
