#include "tests/common/testmain.h"

#include "shell/settings.h"

#include <QFile>

using ravo::Settings;

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Settings::setKeyRoot(QStringLiteral("/nb"));
    }

    void flushCycle()
    {
        Settings::flush();
        Settings::flush(); // with no instance: nothing happens
        QVERIFY(Settings::writeEntry(QStringLiteral("/test/value"), 42));
        QCOMPARE(Settings::readNumEntry(QStringLiteral("/test/value"), 0), 42);
        Settings::flush();
        QCOMPARE(Settings::readNumEntry(QStringLiteral("/test/value"), 0), 42);
        QFile file(NbTest::homeDir() + QStringLiteral("/.config/Zarnwick/nb.conf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("[nb]") || text.contains("nb\\test"));
    }
};

NB_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
