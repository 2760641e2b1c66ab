/*
 * Checks the table of stored documents and the two lookups over it. The records run in a fixed
 * order up to an end record with null data. findEmbeddedData answers only exact names: a hit
 * returns the stored compressed bytes and their size, a miss returns null with size 0.
 * embeddedByteArray keeps one lasting array per name over those bytes, and every absent name
 * shares one empty array. Each document is uncompressed and compared with its source file under
 * the folder named by NB_TEST_SOURCE_DIR.
 */
#include "browser/embeddedfile.h"
#include "tests/common/testmain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cstring>

// The document table made at build time from tests/browser/data/store.
class TestEmbeddedFile : public QObject
{
    Q_OBJECT

    static QString storeFolder()
    {
        // If the variable is unset, the path starts at the file system root and the source reads
        // below find no file.
        return qEnvironmentVariable("NB_TEST_SOURCE_DIR") + QStringLiteral("/tests/browser/data/store/");
    }

private Q_SLOTS:
    void recordsComeInTheirOrderAndEndWithAZeroRecord()
    {
        QStringList names;
        const EmbeddedFile *record = embeddedFiles;
        // The loop stops at the first record whose data pointer is null; the two checks after it
        // require that this end record also has size 0 and no name.
        for (; record->data; ++record)
            names.append(QString::fromLatin1(record->name));
        QCOMPARE(names, (QStringList{"aboutqt.html", "index.html", "qwidget.html", "contents.lst", "index.lst"}));
        QCOMPARE(record->size, 0u);
        QCOMPARE(record->name, nullptr);
    }

    void lookupTakesExactNamesOnly_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("page") << QByteArray("qwidget.html") << true;
        QTest::newRow("first record") << QByteArray("aboutqt.html") << true;
        QTest::newRow("last list") << QByteArray("index.lst") << true;
        QTest::newRow("first list") << QByteArray("contents.lst") << true;
        // Names are compared byte for byte, so another case, an anchor, a folder prefix, the empty
        // name and a name not in the table all miss.
        QTest::newRow("other case") << QByteArray("QWidget.html") << false;
        QTest::newRow("anchor") << QByteArray("qwidget.html#show") << false;
        QTest::newRow("folder") << QByteArray("doc/qwidget.html") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("absent") << QByteArray("qmap.html") << false;
    }

    void lookupTakesExactNamesOnly()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, found);
        // size starts at -1 so that a miss is seen to write 0 into it rather than leave it as it
        // was.
        int size = -1;
        const unsigned char *data = findEmbeddedData(name.constData(), size);
        QCOMPARE(data != nullptr, found);
        if (!found) {
            QCOMPARE(size, 0);
            return;
        }
        // The stored form: the plain length, big-endian, then a default-level zlib stream.
        QVERIFY(size > 6);
        QCOMPARE(data[4], 0x78);
        QCOMPARE(data[5], 0x9C);
        // qUncompress takes the four-byte length header as part of its input, so the stored bytes
        // go in unchanged; the next check ties that header to the real uncompressed size.
        const QByteArray plain = qUncompress(data, size);
        QCOMPARE(quint32(plain.size()), qFromBigEndian<quint32>(data));
        QFile original(storeFolder() + QString::fromLatin1(name));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(plain, original.readAll());
    }

    void absentDocumentsReadAsEmptyText()
    {
        // size starts at 7 so the miss has to reset it; qUncompress given null and 0 then returns
        // an empty array.
        int size = 7;
        QVERIFY(qUncompress(findEmbeddedData("nothing.html", size), size).isEmpty());
    }

    void byteArraysAreKeptPerName()
    {
        const QByteArray &first = embeddedByteArray("qwidget.html");
        // Asking for the same name twice must give back the same object, not just an equal copy.
        QCOMPARE(&embeddedByteArray("qwidget.html"), &first);
        int size = 0;
        const unsigned char *data = findEmbeddedData("qwidget.html", size);
        QCOMPARE(first.size(), qsizetype(size));
        // Over the stored bytes themselves, not a copy.
        QCOMPARE(reinterpret_cast<const unsigned char *>(first.constData()), data);
        // Later names do not move the arrays handed out before.
        for (const EmbeddedFile *record = embeddedFiles; record->data; ++record)
            embeddedByteArray(record->name);
        QCOMPARE(&embeddedByteArray("qwidget.html"), &first);

        // Every absent name shares one empty array, so two different misses return the same
        // address.
        const QByteArray &absent = embeddedByteArray("qmap.html");
        QVERIFY(absent.isEmpty());
        QCOMPARE(&embeddedByteArray("other.html"), &absent);
    }
};

NB_TEST_MAIN(TestEmbeddedFile)
#include "tst_embeddedfile.moc"
