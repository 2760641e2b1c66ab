#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ravo {

// A coding as Python takes it from a coding line: the name looked up as Python looks
// it up (its tokenizer's shortcuts for UTF-8 and Latin-1, then its codec search: the
// name normalised, the aliases, the modules of its codecs), and what the editors and the
// code generators can read and write in it. Single-byte codings decode and encode by
// tables made at build time from Python's own codecs, the multibyte ones (EUC, GBK,
// Big5, Shift_JIS, ISO-2022-JP and their kin) by the C library's converter where it
// agrees with Python's codec (ConvertedCoding), so that the text read is the text Python
// reads and the bytes written are the text shown. The one encoder of Python text for
// every write into a user's file.
class PythonCoding
{
public:
    enum Kind {
        None, // no coding at all (the default)
        Unknown, // a name Python refuses: a file declaring it does not run
        Utf8,
        SingleByte,
        Converted, // read and written by the C library's converter
        AsciiOnly, // another coding, in which ASCII text is the same bytes
        Other, // another coding Python knows, which nothing here reads or writes
    };

    PythonCoding() = default;
    static PythonCoding utf8();
    static PythonCoding latin1();
    // The coding Python reads for the name a coding line declares. After a UTF-8 byte
    // order mark Python takes only a name its tokenizer reads as UTF-8's: any other is
    // refused, with Python's complaint.
    static PythonCoding named(QStringView name, bool afterUtf8Mark = false);
    // The coding Python reads a file's bytes in: its coding line's, else UTF-8.
    static PythonCoding ofFile(QByteArrayView bytes);

    Kind kind() const { return m_kind; }
    bool isLatin1() const;
    // "UTF-8", "Latin-1", else Python's name of the codec ("cp1252"); for a name Python
    // refuses, the name as declared.
    QString name() const;
    // For a name refused after a UTF-8 byte order mark, Python's complaint ("encoding
    // problem: iso-8859-1 with BOM"); else empty.
    QString complaint() const;
    // For a name refused after a UTF-8 byte order mark, the coding it names without the
    // mark; else this coding.
    PythonCoding withoutMark() const;

    // Whether this coding can hold every character of `text`: UTF-8 any text, a
    // single-byte coding the characters of its table, a converted one the characters
    // Python reads that its converter writes back, an ASCII-only one ASCII text.
    bool holds(QStringView text) const;
    // Writes the bytes of `text`, which the coding holds, at `out`; the end of what it
    // wrote. Room for three bytes per unit is always enough. For every coding the text is
    // held in but a converted one, whose bytes `encoded` gives.
    char *encode(QStringView text, char *out) const;
    // The bytes of the whole of `text`; false where the coding does not hold it.
    bool encoded(QStringView text, QByteArray *bytes) const;
    // The text Python reads from `bytes` in this coding; false where Python refuses the
    // bytes, where a converted coding's converter does not read them as Python does, and
    // where nothing here tells what Python reads (another coding's bytes that are not
    // all ASCII).
    bool decode(QByteArrayView bytes, QString *text) const;

    // The code generators' side: they work on a file's text as UTF-8. A file's bytes as
    // that text, decoded in the coding Python reads them in; false where `decode` is,
    // and for bytes with a NUL, which Python refuses.
    static bool fileAsUtf8(QByteArrayView bytes, QByteArray *utf8);
    // UTF-8 text of a whole file as the bytes of the coding its own coding line
    // declares; false, with nothing written, where that coding cannot hold the text.
    static bool utf8AsFile(QByteArrayView utf8, QByteArray *bytes);

    bool operator==(const PythonCoding &other) const
    {
        return m_kind == other.m_kind && m_codec == other.m_codec && m_declared == other.m_declared
            && m_afterMark == other.m_afterMark;
    }
    bool operator!=(const PythonCoding &other) const { return !(*this == other); }

private:
    Kind m_kind = None;
    short m_codec = -1; // into the tables of Python's codecs
    QString m_declared; // the name Python refuses
    bool m_afterMark = false; // refused for following a UTF-8 byte order mark
};

// A Python coding declaration (PEP 263, and the Emacs and vim forms it allows) where
// Python reads one: on the first line, or on the second when the first is blank or only
// a comment. Where its name stands, and the coding Python reads for it.
struct CodingDeclaration
{
    int line = -1; // -1: the text declares no coding
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    PythonCoding coding;

    // In a text's first two lines (without their line ends; no `second` when the text
    // has one line), after a UTF-8 byte order mark or not.
    static CodingDeclaration in(QStringView first, std::optional<QStringView> second, bool byteOrderMark);
    // In a file's bytes, its lines split as the editors split them.
    static CodingDeclaration inFile(QByteArrayView bytes);
};

} // namespace ravo
