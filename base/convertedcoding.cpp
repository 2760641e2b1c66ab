#include "base/convertedcoding.h"

#include "base/pythoncodingtables.h"

#include <QMutex>
#include <QSysInfo>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace ravo {

namespace {

// QString's units in the host's order, by iconv's name.
const char *const unitsName = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// One direction of a converter, open for as long as the object lives.
class Conversion
{
public:
    Conversion(const char *to, const char *from)
        : m_converter(iconv_open(to, from))
    {
    }
    ~Conversion()
    {
        if (m_converter != iconv_t(-1))
            iconv_close(m_converter);
    }
    Q_DISABLE_COPY_MOVE(Conversion)

    // All of `size` bytes at `in`, from the initial state and back to it, into `out`;
    // false where a sequence has no conversion, the input ends inside one, or the
    // converter made one it cannot undo (or is missing from the system).
    bool convert(const char *in, size_t size, QByteArray *out) const
    {
        if (m_converter == iconv_t(-1))
            return false;
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        out->resize(std::max<qsizetype>(16, qsizetype(size) * 2));
        char *input = const_cast<char *>(in);
        size_t inputLeft = size;
        qsizetype used = 0;
        bool returning = false; // all input taken: back to the initial state
        for (;;) {
            char *output = out->data() + used;
            size_t outputLeft = size_t(out->size() - used);
            const size_t done = returning ? iconv(m_converter, nullptr, nullptr, &output, &outputLeft)
                                          : iconv(m_converter, &input, &inputLeft, &output, &outputLeft);
            used = output - out->constData();
            if (done == 0 && returning)
                break;
            if (done == 0) {
                returning = true;
            } else if (done != size_t(-1) || errno != E2BIG) {
                return false;
            } else {
                out->resize(out->size() * 2);
            }
        }
        out->truncate(used);
        return true;
    }

private:
    iconv_t m_converter;
};

// The converter of a coding's table, to the coding (writing) or from it, open for the
// thread: opening one costs more than converting a line.
const Conversion &conversionOf(int table, bool writing)
{
    thread_local std::map<std::pair<int, bool>, std::unique_ptr<Conversion>> open;
    std::unique_ptr<Conversion> &conversion = open[{table, writing}];
    if (!conversion) {
        const char *converter = PythonCodingTables::convertedTables[table].converter;
        conversion = writing ? std::make_unique<Conversion>(converter, unitsName)
                             : std::make_unique<Conversion>(unitsName, converter);
    }
    return *conversion;
}

// The characters a coding holds, as PythonCodingTables stores the ones Python reads.
struct Held
{
    std::vector<unsigned long long> basicPlane = std::vector<unsigned long long>(1024);
    std::vector<char32_t> astral;

    bool contains(char32_t c) const
    {
        return c < 0x10000 ? (basicPlane[c >> 6] >> (c & 63) & 1) != 0
                           : std::binary_search(astral.begin(), astral.end(), c);
    }
};

QString unitsOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Of the characters Python's codec reads, those the converter writes and reads back as
// themselves: the others are written as nothing Python reads as them.
Held heldOf(int table)
{
    const PythonCodingTables::ConvertedTable &read = PythonCodingTables::convertedTables[table];
    const Conversion &writing = conversionOf(table, true);
    const Conversion &reading = conversionOf(table, false);
    QByteArray bytes;
    QByteArray back;
    const auto writtenBack = [&](char32_t c) {
        const QString units = unitsOf(c);
        return writing.convert(reinterpret_cast<const char *>(units.constData()), units.size() * 2, &bytes)
            && reading.convert(bytes.constData(), bytes.size(), &back)
            && back == QByteArrayView(reinterpret_cast<const char *>(units.constData()), units.size() * 2);
    };
    Held held;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if ((read.basicPlane[c >> 6] >> (c & 63) & 1) != 0 && writtenBack(c))
            held.basicPlane[c >> 6] |= 1ULL << (c & 63);
    }
    std::copy_if(read.astral, read.astral + read.astralCount, std::back_inserter(held.astral), writtenBack);
    return held;
}

// Found once per coding, on its first use, on any thread.
const Held &heldBy(int table)
{
    static QMutex mutex;
    static std::map<int, Held> found; // its entries stay where they are
    const QMutexLocker lock(&mutex);
    auto entry = found.find(table);
    if (entry == found.end())
        entry = found.emplace(table, heldOf(table)).first;
    return entry->second;
}

bool heldText(const Held &held, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (!held.contains(QChar::surrogateToUcs4(c, text[++i])))
                return false;
        } else if (c.isSurrogate() || !held.contains(c.unicode())) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ConvertedCoding::holds(QStringView text) const
{
    return heldText(heldBy(m_table), text);
}

bool ConvertedCoding::decode(QByteArrayView bytes, QString *text) const
{
    QByteArray units;
    if (!conversionOf(m_table, false).convert(bytes.data(), size_t(bytes.size()), &units))
        return false;
    QString decoded(reinterpret_cast<const QChar *>(units.constData()), units.size() / 2);
    QByteArray again;
    if (!encode(decoded, &again) || again != bytes)
        return false;
    *text = std::move(decoded);
    return true;
}

bool ConvertedCoding::encode(QStringView text, QByteArray *bytes) const
{
    return holds(text)
        && conversionOf(m_table, true).convert(reinterpret_cast<const char *>(text.data()), size_t(text.size()) * 2,
                                               bytes);
}

} // namespace ravo
