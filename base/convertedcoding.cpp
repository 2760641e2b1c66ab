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

    // Converts all of `in`, from the initial state and back to it, handing the bytes
    // made to `take` a piece at a time, each of whole characters (false from it stops). False where a sequence has no conversion, the input ends inside
    // one, the converter made one it cannot undo (or is missing from the system), or
    // `take` stopped.
    template<typename Take>
    bool convert(QByteArrayView in, Take take) const
    {
        if (m_converter == iconv_t(-1))
            return false;
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        char piece[4096];
        char *input = const_cast<char *>(in.data());
        size_t inputLeft = size_t(in.size());
        bool returning = false; // all input taken: back to the initial state
        for (;;) {
            char *output = piece;
            size_t outputLeft = sizeof piece;
            const size_t done = returning ? iconv(m_converter, nullptr, nullptr, &output, &outputLeft)
                                          : iconv(m_converter, &input, &inputLeft, &output, &outputLeft);
            const bool full = done == size_t(-1) && errno == E2BIG;
            if ((done != 0 && !full) || !take(QByteArrayView(piece, output - piece)))
                return false;
            if (done == 0 && returning)
                return true;
            returning = returning || done == 0;
        }
    }

    // The bytes all of `in` converts to, in `out`.
    bool convert(QByteArrayView in, QByteArray *out) const
    {
        out->truncate(0);
        return convert(in, [out](QByteArrayView made) {
            out->append(made);
            return true;
        });
    }

    // Whether all of `in` converts to `expected`, stopping at the first difference.
    bool convertsTo(QByteArrayView in, QByteArrayView expected) const
    {
        return convert(in,
                       [&expected](QByteArrayView made) {
                           if (!expected.startsWith(made))
                               return false;
                           expected = expected.sliced(made.size());
                           return true;
                       })
            && expected.isEmpty();
    }

private:
    iconv_t m_converter;
};

// The converter of a coding's table, to the coding (writing) or from it, open for the
// thread: opening one costs more than converting a line.
const Conversion &conversionOf(int table, bool writing)
{
    thread_local std::vector<std::unique_ptr<Conversion>> open; // two per table
    const std::size_t index = 2 * std::size_t(table) + writing;
    if (open.size() <= index)
        open.resize(index + 1);
    std::unique_ptr<Conversion> &conversion = open[index];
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

QByteArrayView unitsOf(QStringView text)
{
    return QByteArrayView(reinterpret_cast<const char *>(text.data()), text.size() * 2);
}

// Of the characters Python's codec reads, those the converter writes and reads back as
// themselves: the others are written as nothing Python reads as them.
Held heldOf(int table)
{
    const PythonCodingTables::ConvertedTable &read = PythonCodingTables::convertedTables[table];
    const Conversion &writing = conversionOf(table, true);
    const Conversion &reading = conversionOf(table, false);
    QByteArray bytes;
    const auto writtenBack = [&](char32_t c) {
        const bool pair = QChar::requiresSurrogates(c);
        const char16_t units[2] = {pair ? QChar::highSurrogate(c) : char16_t(c), QChar::lowSurrogate(c)};
        const QStringView character(units, pair ? 2 : 1);
        return writing.convert(unitsOf(character), &bytes) && reading.convertsTo(bytes, unitsOf(character));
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
    QString decoded;
    decoded.reserve(bytes.size());
    if (!conversionOf(m_table, false).convert(bytes, [&decoded](QByteArrayView made) {
            decoded.append(reinterpret_cast<const QChar *>(made.data()), made.size() / 2);
            return true;
        })) {
        return false;
    }
    if (!holds(decoded) || !conversionOf(m_table, true).convertsTo(unitsOf(decoded), bytes))
        return false;
    *text = std::move(decoded);
    return true;
}

bool ConvertedCoding::encode(QStringView text, QByteArray *bytes) const
{
    return holds(text) && conversionOf(m_table, true).convert(unitsOf(text), bytes);
}

} // namespace ravo
