#include "zwwidgets/texteditorfile.h"

#include "base/filewriting.h"
#include "base/readablefile.h"
#include "base/wholefileread.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/textline.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

namespace zwwidgets {

namespace {

const char utf8Bom[] = "\xEF\xBB\xBF";
const char utf16LeBom[] = "\xFF\xFE";
const char utf16BeBom[] = "\xFE\xFF";
// The leading bytes that tell UTF-16 without a mark from binary.
constexpr qsizetype patternSample = 65536;

bool hasUtf16Mark(QByteArrayView bytes, qint64 fileSize)
{
    return fileSize % 2 == 0 && (bytes.startsWith(utf16LeBom) || bytes.startsWith(utf16BeBom));
}

// The bytes of ASCII text in UTF-16 have a NUL in every other place: the high byte,
// second in little-endian order, first in big-endian. At least half the characters
// must show it, and a binary file's NULs fall on both places. Looks at the start of
// the file only; System when the bytes do not follow the pattern or the file's size is odd.
QStringConverter::Encoding utf16Pattern(QByteArrayView bytes, qint64 fileSize)
{
    if (fileSize % 2 != 0)
        return QStringConverter::System;
    const qsizetype units = qMin<qsizetype>(bytes.size(), patternSample) / 2;
    qsizetype firstNul = 0;
    qsizetype secondNul = 0;
    for (qsizetype i = 0; i < units; ++i) {
        firstNul += bytes[2 * i] == 0;
        secondNul += bytes[2 * i + 1] == 0;
    }
    if (secondNul * 2 >= units && firstNul * 16 <= secondNul)
        return QStringConverter::Utf16LE;
    if (firstNul * 2 >= units && secondNul * 16 <= firstNul)
        return QStringConverter::Utf16BE;
    return QStringConverter::System;
}

// Unit by unit, so that any even run of bytes comes back unchanged, unpaired
// surrogates included.
QString decodeUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = encoding == QStringConverter::Utf16BE ? qFromBigEndian<quint16>(in + 2 * i)
                                                       : qFromLittleEndian<quint16>(in + 2 * i);
    }
    return text;
}

// Each unit in the byte order of the encoding, so that unpaired surrogates survive.
char *appendUtf16(char *out, QStringView text, bool big)
{
    for (const QChar c : text) {
        if (big)
            qToBigEndian(c.unicode(), out);
        else
            qToLittleEndian(c.unicode(), out);
        out += 2;
    }
    return out;
}

// The document's lines in the file's encoding, each followed by its own line end (the
// last one's only when the file ended with one), encoded line by line into room taken
// once: a text of the whole file first would cost twice its size in memory on top,
// and every page of it a fault on the first write. A converted coding takes the whole
// text at once, as its shifts (ISO-2022's) run across line ends. False where the
// coding cannot hold the text.
bool encodeLines(const TextDocument *document, const TextFileFormat &format, QByteArray *encoded)
{
    static constexpr QStringView ends[] = {u"\n", u"\r\n", u"\r"};
    const bool utf16 = format.isUtf16();
    const bool big = format.encoding == QStringConverter::Utf16BE;
    QByteArray bytes;
    if (format.byteOrderMark)
        bytes = utf16 ? (big ? utf16BeBom : utf16LeBom) : utf8Bom;
    const int last = document->lastLine();
    const auto endOf = [&](int i) {
        return i < last || format.finalLineBreak ? ends[int(document->line(i)->end())] : QStringView();
    };
    if (format.coding.kind() == ravo::PythonCoding::Converted) {
        QString whole;
        for (int i = 0; i <= last; ++i)
            whole.append(document->line(i)->text()).append(endOf(i));
        QByteArray text;
        if (!format.coding.encoded(whole, &text))
            return false;
        *encoded = bytes + text;
        return true;
    }
    const bool declared = format.coding.kind() != ravo::PythonCoding::None;
    QStringEncoder encoder(utf16 ? QStringConverter::Utf8 : format.encoding, QStringConverter::Flag::Stateless);
    qsizetype characters = 0;
    for (int i = 0; i <= last; ++i)
        characters += document->line(i)->length() + 2;
    const qsizetype start = bytes.size();
    // Not filled: only what is written is ever touched.
    bytes.resize(start + (utf16 ? 2 * characters : declared ? characters : encoder.requiredSpace(characters)));
    char *out = bytes.data() + start;
    for (int i = 0; i <= last; ++i) {
        for (const QStringView part : {document->line(i)->text(), endOf(i)}) {
            if (utf16)
                out = appendUtf16(out, part, big);
            else
                out = declared ? format.coding.encode(part, out) : encoder.appendToBuffer(out, part);
        }
    }
    bytes.truncate(out - bytes.constData());
    *encoded = std::move(bytes);
    return true;
}

// The coding a coding line declares, when the bytes are in it (the coding lines of
// binary files are none); else UTF-8 when the bytes are valid UTF-8, else Latin-1, a
// leading UTF-8 mark kept off the text either way. After a mark, which makes Python
// refuse any coding line but UTF-8's, bytes of valid UTF-8 are read as that, others as
// the line means them. False, with nothing read, for bytes the editor cannot read as
// Python does in the coding declared: a converted coding's where its converter does not
// read them as Python, another coding's that are not all ASCII (in which they are the
// same text), and a coding's whose ASCII is not.
bool decode8Bit(const QByteArray &data, QString *text, TextFileFormat *format, QString *refusal)
{
    using Coding = ravo::PythonCoding;
    const QByteArrayView bytes(data);
    const bool bom = bytes.startsWith(utf8Bom);
    const QByteArrayView body = bom ? bytes.sliced(3) : bytes;
    // Keeps any further mark as a character: only the one removed here is written back.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString decoded = utf8(body);
    const bool isUtf8 = !utf8.hasError();
    const Coding declared = format->binary ? Coding() : ravo::CodingDeclaration::inFile(data).coding.withoutMark();
    const Coding::Kind kind = bom && isUtf8 ? Coding::Utf8 : declared.kind();
    format->byteOrderMark = bom;
    if ((kind == Coding::SingleByte || kind == Coding::Converted) && declared.decode(body, text)) {
        format->encoding = QStringConverter::Latin1;
        if (!declared.isLatin1())
            format->coding = declared;
        return true;
    }
    // ASCII is the same text in an ASCII-only coding; any other text of a coding not read
    // here would be other text than Python reads.
    if (kind == Coding::Converted || kind == Coding::Other
        || (kind == Coding::AsciiOnly && !QtPrivate::isAscii(QLatin1StringView(body)))) {
        *refusal = QCoreApplication::translate("zwwidgets::TextFileFormat",
                                               "Its coding line declares %1, in which the editor cannot show the "
                                               "text Python reads from it.")
                       .arg(declared.name());
        return false;
    }
    format->outsideDeclared = kind == Coding::SingleByte || (kind == Coding::Utf8 && !isUtf8);
    if (isUtf8) {
        *text = std::move(decoded);
        format->encoding = QStringConverter::Utf8;
    } else {
        *text = QString::fromLatin1(body);
        format->encoding = QStringConverter::Latin1;
    }
    return true;
}

} // namespace

bool TextFileFormat::isUtf16() const
{
    return encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE;
}

void TextFileFormat::follow(const ravo::PythonCoding &declared)
{
    outsideDeclared = false;
    QStringConverter::Encoding wanted = QStringConverter::Utf8;
    ravo::PythonCoding single;
    if (declared.kind() == ravo::PythonCoding::SingleByte || declared.kind() == ravo::PythonCoding::Converted) {
        wanted = QStringConverter::Latin1;
        if (!declared.isLatin1())
            single = declared;
    } else if (declared.kind() != ravo::PythonCoding::Utf8) {
        // ASCII text, whose bytes are the same in every coding that may follow.
        return;
    }
    if (wanted == encoding && single == coding)
        return;
    encoding = wanted;
    coding = single;
    byteOrderMark = false;
}

QString TextFileFormat::name() const
{
    if (coding.kind() != ravo::PythonCoding::None)
        return coding.name();
    if (isUtf16())
        return QStringLiteral("UTF-16");
    return encoding == QStringConverter::Latin1 ? QStringLiteral("Latin-1") : QStringLiteral("UTF-8");
}

bool readTextFile(const QString &path, QString *text, TextFileFormat *format, ravo::FileVersion *version,
                  QString *error)
{
    ravo::WholeFileRead read;
    if (!ravo::readWholeFile(path, &read)) {
        if (error)
            *error = read.error;
        return false;
    }
    const QByteArray data = std::move(read.bytes);

    TextFileFormat found;
    const QByteArrayView bytes(data);
    if (hasUtf16Mark(bytes, data.size())) {
        found.encoding = bytes.startsWith(utf16LeBom) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        found.byteOrderMark = true;
        *text = decodeUtf16(bytes.sliced(2), found.encoding);
    } else {
        const bool nul = data.contains('\0');
        found.encoding = nul ? utf16Pattern(bytes, data.size()) : QStringConverter::Utf8;
        if (found.isUtf16()) {
            *text = decodeUtf16(bytes, found.encoding);
        } else {
            found.binary = nul;
            QString refusal;
            if (!decode8Bit(data, text, &found, &refusal)) {
                if (error)
                    *error = refusal;
                return false;
            }
        }
    }
    found.finalLineBreak = TextDocument::endsWithLineEnd(*text);
    *format = found;
    if (version)
        *version = read.version;
    return true;
}

bool startLooksBinary(const QString &path)
{
    QFile file;
    if (!ravo::ReadableFile::open(&file, path))
        return false;
    const QByteArray head = file.read(patternSample);
    return head.contains('\0') && !hasUtf16Mark(head, file.size())
        && utf16Pattern(head, file.size()) == QStringConverter::System;
}

bool codingHoldsText(const TextDocument *document, const ravo::PythonCoding &coding)
{
    for (int i = 0; i <= document->lastLine(); ++i) {
        if (!coding.holds(document->line(i)->text()))
            return false;
    }
    return true;
}

bool formatHoldsText(const TextDocument *document, const TextFileFormat &format)
{
    if (format.coding.kind() != ravo::PythonCoding::None)
        return codingHoldsText(document, format.coding);
    return format.encoding != QStringConverter::Latin1 || codingHoldsText(document, ravo::PythonCoding::latin1());
}

bool writeTextFile(const QString &path, TextDocument *document, const TextFileFormat &format,
                   ravo::FileWriteResult *result, const ravo::FileVersion &expected)
{
    *result = ravo::FileWriteResult();
    // Checked before the file is opened, so a read-only document never touches it.
    if (document->isReadOnly() || !formatHoldsText(document, format))
        return false;
    QByteArray bytes;
    if (!encodeLines(document, format, &bytes))
        return false;
    *result = ravo::writeFileBytes(path, bytes, expected);
    if (!result->ok())
        return false;
    document->setModified(false);
    return true;
}

} // namespace zwwidgets
