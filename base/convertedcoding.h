#pragma once

#include <QByteArray>
#include <QString>

namespace ravo {

// A coding Python reads that the C library's converter (iconv) reads and writes as
// Python's codec does, where they agree: its text is taken only in the characters the
// coding holds (those Python's codec reads that the converter writes and reads back as
// themselves), and only where the converter writes the bytes read back as they were.
// Where a converter reads more than Python, or reads a sequence as another character,
// the bytes are refused rather than misread. The converter of each codec and the
// characters Python reads come from the tables made at build time
// (PythonCodingTables::convertedTables).
class ConvertedCoding
{
public:
    explicit ConvertedCoding(int table)
        : m_table(table)
    {
    }

    // Whether every character of `text` is one the coding holds.
    bool holds(QStringView text) const;
    // The text of `bytes`; false where the converter does not read them, reads a
    // character the coding does not hold, or would write the text back otherwise.
    bool decode(QByteArrayView bytes, QString *text) const;
    // The bytes of `text`, from the coding's initial state back to it (a coding with
    // shifts ends where it starts); false where the coding does not hold the text.
    bool encode(QStringView text, QByteArray *bytes) const;

private:
    int m_table;
};

} // namespace ravo
