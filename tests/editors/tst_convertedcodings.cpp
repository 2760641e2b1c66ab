// The codings the C library's converter reads and writes for the editors and the code
// generators (ravo::ConvertedCoding) read every sequence of one and two bytes as
// Python's codec does, or refuse it, and write every character they hold, and a text of
// all of them, as bytes Python reads as that text. Debian's python3 judges, one run per
// coding.

#include "tests/common/python.h"
#include "tests/common/testmain.h"

#include "base/pythoncoding.h"
#include "base/pythoncodingtables.h"

#include <QtEndian>

using ravo::PythonCoding;

namespace ConvertedTest {

constexpr int sequences = 256 + 65536;

// What Python made of some bytes: nothing (a count of -1), or the characters at
// `start` of all it read.
struct Reading
{
    qsizetype start = 0;
    qsizetype count = -1;
};

// Python's readings of the bytes given to it, and the characters of all.
struct Readings
{
    QList<Reading> each;
    QList<char32_t> characters;

    bool read(int i) const { return each.at(i).count >= 0; }
    QString text(int i) const
    {
        return read(i) ? QString::fromUcs4(characters.constData() + each.at(i).start, each.at(i).count) : QString();
    }
    // Whether Python read `text` from the bytes of reading `i`.
    bool readAs(int i, QStringView text) const
    {
        if (!read(i))
            return false;
        const char32_t *c = characters.constData() + each.at(i).start;
        const char32_t *end = c + each.at(i).count;
        for (qsizetype u = 0; u < text.size(); ++u, ++c) {
            char32_t unit = text[u].unicode();
            if (text[u].isHighSurrogate() && u + 1 < text.size() && text[u + 1].isLowSurrogate()) {
                unit = QChar::surrogateToUcs4(text[u], text[u + 1]);
                ++u;
            }
            if (c == end || *c != unit)
                return false;
        }
        return c == end;
    }
};

// What this coding writes, for Python to read: each character it holds alone, then a
// text of them all in lines of 64, where letters stand beside combining marks, which
// some codings write with the letter as one.
struct Written
{
    QString module;
    QList<char32_t> held;
    QList<QByteArray> bytes;
    QString all;
};

// The characters Python's codec reads, as the tables store them.
QList<char32_t> charactersRead(int table)
{
    const PythonCodingTables::ConvertedTable &read = PythonCodingTables::convertedTables[table];
    QList<char32_t> characters;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if ((read.basicPlane[c >> 6] >> (c & 63) & 1) != 0)
            characters.append(c);
    }
    characters.append(QList<char32_t>(read.astral, read.astral + read.astralCount));
    return characters;
}

Written writtenIn(const QString &module, int table)
{
    const PythonCoding coding = PythonCoding::named(module);
    Written written;
    written.module = module;
    for (const char32_t c : charactersRead(table)) {
        const QString text = QString::fromUcs4(&c, 1);
        QByteArray bytes;
        if (!coding.encoded(text, &bytes))
            continue;
        written.held.append(c);
        written.bytes.append(bytes);
        written.all += text;
        if (written.held.size() % 64 == 0)
            written.all += QLatin1Char('\n');
    }
    QByteArray all;
    if (coding.encoded(written.all, &all))
        written.bytes.append(all);
    return written;
}

// For each coding, Python's readings of every sequence of one byte and of two, then of
// each of its bytes written; empty, with `failure` saying why, where python3 fails.
QHash<QString, Readings> pythonReadings(const QList<Written> &codings, QString *failure)
{
    // In: each coding's name and count of byte strings, a line each, then the strings,
    // each after its size. Out: each reading's count of characters plus one (0 where
    // Python refuses the bytes), then the characters of all, in UTF-32.
    static const char *const script =
        "import codecs, sys\n"
        "from array import array\n"
        "given = sys.stdin.buffer\n"
        "sequences = [bytes([v]) for v in range(256)] + [bytes((v >> 8, v & 255)) for v in range(65536)]\n"
        "counts = array('I')\n"
        "texts = []\n"
        "def read(decode, data):\n"
        "    try:\n"
        "        text = decode(data)[0]\n"
        "    except UnicodeError:\n"
        "        counts.append(0)\n"
        "        return\n"
        "    counts.append(len(text) + 1)\n"
        "    texts.append(text)\n"
        "for line in iter(given.readline, b''):\n"
        "    name, count = line.split()\n"
        "    decode = codecs.getdecoder(name.decode())\n"
        "    for data in sequences:\n"
        "        read(decode, data)\n"
        "    for _ in range(int(count)):\n"
        "        read(decode, given.read(int.from_bytes(given.read(4), 'little')))\n"
        "if sys.byteorder != 'little':\n"
        "    counts.byteswap()\n"
        "sys.stdout.buffer.write(counts.tobytes() + ''.join(texts).encode('utf-32-le', 'surrogatepass'))\n";
    QByteArray input;
    qsizetype readings = 0;
    for (const Written &coding : codings) {
        input += coding.module.toLatin1() + ' ' + QByteArray::number(coding.bytes.size()) + '\n';
        for (const QByteArray &bytes : coding.bytes) {
            char size[4];
            qToLittleEndian(quint32(bytes.size()), size);
            input.append(size, 4).append(bytes);
        }
        readings += sequences + coding.bytes.size();
    }
    const QByteArray out = NbTest::pythonOutput(script, {}, input);
    if (out.startsWith("python3 failed: ")) {
        *failure = QString::fromUtf8(out);
        return {};
    }
    const qsizetype characters = (out.size() - 4 * readings) / 4;
    if (characters < 0) {
        *failure = QStringLiteral("python3 gave %1 bytes, fewer than the readings asked for").arg(out.size());
        return {};
    }
    const char *count = out.constData();
    const char *character = count + 4 * readings;
    QHash<QString, Readings> found;
    qsizetype used = 0;
    for (const Written &coding : codings) {
        Readings &python = found[coding.module];
        for (qsizetype i = 0; i < sequences + coding.bytes.size(); ++i, count += 4) {
            Reading reading;
            reading.start = python.characters.size();
            reading.count = qsizetype(qFromLittleEndian<quint32>(count)) - 1;
            for (qsizetype c = 0; c < reading.count; ++c, ++used, character += 4)
                python.characters.append(qFromLittleEndian<quint32>(character));
            python.each.append(reading);
        }
    }
    if (used != characters)
        *failure = QStringLiteral("python3 gave %1 characters, not %2").arg(characters).arg(used);
    return found;
}

QString hex(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex(' '));
}

QString codePoints(const QString &text, bool read = true)
{
    if (!read)
        return QStringLiteral("refused");
    QStringList points;
    for (const char32_t c : text.toUcs4())
        points.append(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    return points.join(QLatin1Char(' '));
}

// Whether Python's codec `module` is one of the Japanese codings: their test and the
// others' run apart, side by side.
bool japanese(const QString &module)
{
    return module == QLatin1String("cp932") || module.startsWith(QLatin1String("euc_j"))
        || module.startsWith(QLatin1String("shift_jis")) || module.startsWith(QLatin1String("iso2022_jp"));
}

} // namespace ConvertedTest

using namespace ConvertedTest;

class TestConvertedCodings : public QObject
{
    Q_OBJECT

    // A row for each converted coding, of the Japanese ones or of the others.
    static void addCodings(bool ofJapan)
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("table");
        for (std::size_t i = 0; i < PythonCodingTables::codecCount; ++i) {
            const PythonCodingTables::Codec &codec = PythonCodingTables::codecs[i];
            const QString module = QString::fromLatin1(codec.module);
            if (codec.kind == PythonCodingTables::Kind::Converted && japanese(module) == ofJapan)
                QTest::newRow(codec.module) << module << int(codec.table);
        }
    }

    static void readAndWrittenAsPythonDoes()
    {
        QFETCH(QString, module);
        QFETCH(int, table);
        const PythonCoding coding = PythonCoding::named(module);
        QCOMPARE(coding.kind(), PythonCoding::Converted);
        const Written written = writtenIn(module, table);
        QVERIFY2(written.held.size() > 100, qPrintable(module));
        // Every character held was written, then the text of them all.
        QCOMPARE(written.bytes.size(), written.held.size() + 1);
        QString failure;
        const Readings python = pythonReadings({written}, &failure).value(module);
        QCOMPARE(failure, QString());
        QCOMPARE(python.each.size(), sequences + written.bytes.size());

        for (int i = 0; i < sequences; ++i) {
            const char pair[2] = {char(i < 256 ? i : (i - 256) >> 8), char(i - 256)};
            const QByteArrayView bytes(pair, i < 256 ? 1 : 2);
            QString text;
            const bool read = coding.decode(bytes, &text);
            QByteArray ours;
            // Refused here only where Python refuses too, or reads text written otherwise
            // here (another sequence of Python's for the character, which the converter
            // reads as another).
            const bool agrees = read ? python.readAs(i, text)
                                     : !python.read(i) || !coding.encoded(python.text(i), &ours) || ours != bytes;
            if (!agrees) {
                QFAIL(qPrintable(written.module + ' ' + hex(bytes) + ": Python "
                                 + codePoints(python.text(i), python.read(i)) + ", here " + codePoints(text, read)));
            }
        }
        for (int i = 0; i < written.held.size(); ++i) {
            const QString text = QString::fromUcs4(&written.held[i], 1);
            if (!python.readAs(sequences + i, text)) {
                QFAIL(qPrintable(written.module + " writes " + codePoints(text) + " as " + hex(written.bytes.at(i))
                                 + ", which Python reads as "
                                 + codePoints(python.text(sequences + i), python.read(sequences + i))));
            }
        }
        QCOMPARE(python.text(python.each.size() - 1), written.all);
        QString again;
        QVERIFY(coding.decode(written.bytes.last(), &again));
        QCOMPARE(again, written.all);
    }

private Q_SLOTS:
    void japaneseCodings_data() { addCodings(true); }
    void japaneseCodings() { readAndWrittenAsPythonDoes(); }

    void otherCodings_data() { addCodings(false); }
    void otherCodings() { readAndWrittenAsPythonDoes(); }
};

NB_TEST_MAIN(TestConvertedCodings)
#include "tst_convertedcodings.moc"
