// Names as the system has them against the toolkit's paths of them. A path keeps a byte
// that is no UTF-8 as Python keeps it in a file name (U+DC80 to U+DCFF): Python's own
// decoding with "surrogateescape" judges pathOf() and the decoder of programs' output,
// whose blocks may end anywhere.

#include "tests/common/testmain.h"

#include "base/systemname.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemName = ravo::SystemName;

namespace {

// What Python makes of each of `inputs` with bytes.decode("utf-8", "surrogateescape").
QStringList decodedByPython(const QList<QByteArray> &inputs)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys\n"
                                                       "for line in sys.stdin:\n"
                                                       "    text = bytes.fromhex(line).decode('utf-8', 'surrogateescape')\n"
                                                       "    print(text.encode('utf-16-le', 'surrogatepass').hex())\n")});
    if (!python.waitForStarted())
        return {};
    for (const QByteArray &input : inputs)
        python.write(input.toHex() + '\n');
    python.closeWriteChannel();
    python.waitForFinished(60000);
    QStringList decoded;
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray units = QByteArray::fromHex(lines.at(i));
        decoded.append(QString(reinterpret_cast<const QChar *>(units.constData()), units.size() / 2));
    }
    return decoded;
}

// Bytes that are mostly pieces of UTF-8 characters: whole ones, cut ones, odd bytes.
QByteArray randomBytes(QRandomGenerator &random)
{
    static const QList<QByteArray> pieces = {"a", "/", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xef\xbb\xbf",
                                             "\xef\xbf\xbd", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"};
    QByteArray bytes;
    const int length = random.bounded(1, 12);
    for (int i = 0; i < length; ++i) {
        const QByteArray piece = pieces.at(random.bounded(int(pieces.size())));
        bytes += random.bounded(4) == 0 ? QByteArray(1, char(random.bounded(0x80, 0x100)))
                                        : piece.left(random.bounded(3) == 0 ? random.bounded(1, 5) : piece.size());
    }
    return bytes;
}

} // namespace

class TestSystemName : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void namesAsShownAndUsed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("a.py") << true << "a.py";
        QTest::newRow("two bytes") << QByteArray("caf\xc3\xa9.py") << true << "caf\u00e9.py";
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80.py") << true << "\U0001F600.py";
        QTest::newRow("really named with U+FFFD") << QByteArray("bad\xef\xbf\xbd.py") << true << "bad\uFFFD.py";
        QTest::newRow("a byte that is no UTF-8") << QByteArray("bad\xff.py") << false << "bad\\xFF.py";
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false << "\\xC0\\xAF";
        QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << false << "\\xED\\xA0\\x80";
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false << "\\xF4\\x90\\x80\\x80";
        QTest::newRow("cut short") << QByteArray("a\xe2\x82") << false << "a\\xE2\\x82";
        // The toolkit's decoding drops a byte order mark at the start.
        QTest::newRow("byte order mark first") << QByteArray("\xef\xbb\xbfx") << false << "\\xEF\\xBB\\xBFx";
        QTest::newRow("folder and file") << QByteArray("/d\xfe/\xc3\xa9\xff") << false << "/d\\xFE/\u00e9\\xFF";
    }

    void namesAsShownAndUsed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, usable);
        QFETCH(QString, shown);
        QCOMPARE(SystemName::usable(bytes), usable);
        const QString path = SystemName::pathOf(bytes);
        QCOMPARE(SystemName::usable(path), usable);
        QCOMPARE(SystemName::shownPath(path), shown);
        if (usable) {
            // The toolkit's own path, which names the file.
            QCOMPARE(path, QFile::decodeName(bytes));
            QCOMPARE(QFile::encodeName(path), bytes);
        } else {
            QCOMPARE(SystemName::shownBytes(bytes), shown);
        }
        const QString matchable = SystemName::matchable(path);
        QCOMPARE(matchable.size(), path.size());
        QVERIFY(matchable.isValidUtf16());
    }

    void pathsAndOutputAreWhatPythonMakesOfTheBytes()
    {
        QRandomGenerator random(65);
        QList<QByteArray> inputs;
        for (int i = NbTest::loopSize(3000, 600, 100000); i > 0; --i)
            inputs.append(randomBytes(random));
        const QStringList expected = decodedByPython(inputs);
        QCOMPARE(expected.size(), inputs.size());
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const QByteArray &bytes = inputs.at(i);
            QCOMPARE(SystemName::pathOf(bytes), expected.at(i));
            // Output in blocks cut anywhere; a line end at last ends what was held.
            SystemName::OutputDecoder decoder;
            QString output;
            for (qsizetype at = 0; at < bytes.size();) {
                const qsizetype length = random.bounded(1, 4);
                output += decoder.decode(QByteArrayView(bytes).sliced(at, qMin(length, bytes.size() - at)));
                at += length;
            }
            output += decoder.decode("\n");
            // As before, a byte order mark that starts the output is dropped.
            const QString text = expected.at(i).startsWith(QChar(QChar::ByteOrderMark)) ? expected.at(i).mid(1) : expected.at(i);
            QCOMPARE(output, text + QLatin1Char('\n'));
        }
    }

    // A dialog's path with U+FFFD stands for a name that is no UTF-8 only where the
    // folder holds one; the file really named so is taken where none is beside it.
    void dialogPathsHidingAnotherName_data()
    {
        QTest::addColumn<QByteArrayList>("entries");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("hidden");
        const QString fffd(QChar::ReplacementCharacter);
        QTest::newRow("the look-alike alone") << QByteArrayList{"a\xef\xbf\xbd"} << "a" + fffd << QString();
        QTest::newRow("the odd name alone") << QByteArrayList{"a\xff"} << "a" + fffd << "a\\xFF";
        QTest::newRow("both") << QByteArrayList{"a\xff", "a\xef\xbf\xbd"} << "a" + fffd << "a\\xFF";
        QTest::newRow("another odd name") << QByteArrayList{"b\xff"} << "a" + fffd << QString();
        QTest::newRow("no U+FFFD") << QByteArrayList{"a\xff", "a"} << "a" << QString();
        QTest::newRow("in a folder so named") << QByteArrayList{"d\xfe/", "d\xfe/f"} << "d" + fffd + "/f"
                                              << "d\\xFE/f";
        QTest::newRow("missing folder") << QByteArrayList{} << "d" + fffd + "/f" << QString();
    }

    void dialogPathsHidingAnotherName()
    {
        QFETCH(QByteArrayList, entries);
        QFETCH(QString, picked);
        QFETCH(QString, hidden);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        for (const QByteArray &entry : entries) {
            const QByteArray path = root + entry;
            QVERIFY(entry.endsWith('/') ? ::mkdir(path.constData(), 0755) == 0
                                        : ::close(::open(path.constData(), O_CREAT | O_WRONLY, 0644)) == 0);
        }
        QCOMPARE(SystemName::hiddenBehind(dir.path() + '/' + picked),
                 hidden.isEmpty() ? QString() : dir.path() + '/' + hidden);
        // The toolkit's removal leaves the names it cannot decode.
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
            ::remove((root + *entry).constData());
    }
};

NB_TEST_MAIN(TestSystemName)
#include "tst_systemname.moc"
