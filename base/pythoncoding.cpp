#include "base/pythoncoding.h"

#include "base/convertedcoding.h"
#include "base/pythoncodingtables.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ravo {

namespace {

using TableKind = PythonCodingTables::Kind;

constexpr char16_t undecoded = 0xFFFE;
const char utf8Mark[] = "\xEF\xBB\xBF";

// A byte's character in a single-byte coding, sorted by character for the encoder.
struct EncodedCharacter
{
    char16_t character;
    uchar byte;
};

// The encoders of the single-byte tables, made once: each character the first byte that
// decodes to it. Where several do (mac_arabic's ASCII has a second set of bytes),
// Python reads each as the same, and a file's ASCII stays ASCII.
const std::vector<EncodedCharacter> &encoderOf(int table)
{
    static const std::vector<std::vector<EncodedCharacter>> encoders = [] {
        std::vector<std::vector<EncodedCharacter>> made;
        for (const PythonCodingTables::Codec *codec = PythonCodingTables::codecs;
             codec != PythonCodingTables::codecs + PythonCodingTables::codecCount; ++codec) {
            if (codec->table < 0)
                continue;
            if (made.size() <= size_t(codec->table))
                made.resize(codec->table + 1);
            std::vector<EncodedCharacter> &encoder = made[codec->table];
            const char16_t *decoded = PythonCodingTables::byteTables[codec->table].characters;
            for (int byte = 0; byte < 256; ++byte) {
                if (decoded[byte] != undecoded)
                    encoder.push_back({decoded[byte], uchar(byte)});
            }
            // Stable: of the bytes of one character, the first stays first.
            std::stable_sort(encoder.begin(), encoder.end(),
                             [](EncodedCharacter a, EncodedCharacter b) { return a.character < b.character; });
            encoder.erase(std::unique(encoder.begin(), encoder.end(),
                                      [](EncodedCharacter a, EncodedCharacter b) { return a.character == b.character; }),
                          encoder.end());
        }
        return made;
    }();
    return encoders[table];
}

// The byte of `c` in the single-byte table, -1 where the coding has none. ASCII is
// itself in every table (their tool keeps no other).
int byteOf(int table, char16_t c)
{
    if (c < 0x80)
        return c;
    const std::vector<EncodedCharacter> &encoder = encoderOf(table);
    const auto found = std::lower_bound(encoder.begin(), encoder.end(), c,
                                        [](EncodedCharacter entry, char16_t key) { return entry.character < key; });
    return found != encoder.end() && found->character == c ? found->byte : -1;
}

template<typename Entry>
const Entry *findNamed(const Entry *entries, std::size_t count, const char *Entry::*key, const QByteArray &name)
{
    const Entry *end = entries + count;
    const Entry *found = std::lower_bound(entries, end, name, [key](const Entry &entry, const QByteArray &wanted) {
        return std::strcmp(entry.*key, wanted.constData()) < 0;
    });
    return found != end && name == found->*key ? found : nullptr;
}

int codecOfModule(const QByteArray &module)
{
    const PythonCodingTables::Codec *codec = findNamed(PythonCodingTables::codecs, PythonCodingTables::codecCount,
                                                       &PythonCodingTables::Codec::module, module);
    return codec ? int(codec - PythonCodingTables::codecs) : -1;
}

// The name as Python's codec search normalises it: lower case, each run of characters
// other than letters, digits and "." one "_", none at either end.
QByteArray normalised(QByteArrayView name)
{
    QByteArray out;
    bool punctuation = false;
    for (const char c : name) {
        const char lower = char(c | 0x20);
        if ((c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'z') || c == '.') {
            if (punctuation && !out.isEmpty())
                out += '_';
            punctuation = false;
            out += c >= 'A' && c <= 'Z' ? lower : c;
        } else {
            punctuation = true;
        }
    }
    return out;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Takes the first line of `rest` off it into `line`, without its line end (LF, CRLF or
// CR), when it may hold a declaration or let the next line hold one: blank or a
// comment. False, reading no further, for any other line: a long line of code is not
// walked. `ended`: a line end followed the line.
bool takeBlankOrComment(QByteArrayView *rest, QByteArrayView *line, bool *ended)
{
    qsizetype end = 0;
    while (end < rest->size() && (rest->at(end) == ' ' || rest->at(end) == '\t' || rest->at(end) == '\f'))
        ++end;
    if (end < rest->size() && rest->at(end) != '#' && rest->at(end) != '\n' && rest->at(end) != '\r')
        return false;
    while (end < rest->size() && rest->at(end) != '\n' && rest->at(end) != '\r')
        ++end;
    *line = rest->first(end);
    *ended = end < rest->size();
    if (*ended)
        end += rest->at(end) == '\r' && end + 1 < rest->size() && rest->at(end + 1) == '\n' ? 2 : 1;
    *rest = rest->sliced(end);
    return true;
}

// The name Python's tokenizer gives the declared one without looking it up, from its
// first twelve characters, lower case, "_" as "-": "utf-8" and "iso-8859-1" for its
// shortcuts for UTF-8 and Latin-1, null for any other.
QString tokenizerName(QStringView declared)
{
    QString head = declared.left(12).toString().toLower();
    head.replace(QLatin1Char('_'), QLatin1Char('-'));
    const auto isOrStarts = [&head](const char *prefix) {
        const QLatin1String text(prefix);
        return head == text || head.startsWith(text + QLatin1Char('-'));
    };
    if (isOrStarts("utf-8"))
        return QStringLiteral("utf-8");
    if (isOrStarts("latin-1") || isOrStarts("iso-8859-1") || isOrStarts("iso-latin-1"))
        return QStringLiteral("iso-8859-1");
    return QString();
}

} // namespace

PythonCoding PythonCoding::utf8()
{
    PythonCoding coding;
    coding.m_kind = Utf8;
    coding.m_codec = short(codecOfModule("utf_8"));
    return coding;
}

PythonCoding PythonCoding::latin1()
{
    PythonCoding coding;
    coding.m_kind = SingleByte;
    coding.m_codec = short(codecOfModule("latin_1"));
    return coding;
}

PythonCoding PythonCoding::named(QStringView name, bool afterUtf8Mark)
{
    const QString shortcut = tokenizerName(name);
    if (shortcut == QLatin1String("utf-8"))
        return utf8();
    PythonCoding refused;
    refused.m_kind = Unknown;
    refused.m_declared = name.toString();
    refused.m_afterMark = afterUtf8Mark;
    if (afterUtf8Mark)
        return refused;
    const QByteArray normal = normalised(shortcut.isNull() ? name.toLatin1() : shortcut.toLatin1());
    // The aliases first, by the name and by the name with "_" for "."; then the modules
    // of the codecs, by the alias's module and by the name. The first module that
    // imports is the one: one without a text codec makes Python refuse the name.
    const PythonCodingTables::Alias *alias =
        findNamed(PythonCodingTables::aliases, PythonCodingTables::aliasCount, &PythonCodingTables::Alias::alias, normal);
    if (!alias) {
        alias = findNamed(PythonCodingTables::aliases, PythonCodingTables::aliasCount, &PythonCodingTables::Alias::alias,
                          QByteArray(normal).replace('.', '_'));
    }
    QList<QByteArray> modules;
    if (alias)
        modules.append(QByteArray(alias->module));
    modules.append(normal);
    for (const QByteArray &module : std::as_const(modules)) {
        if (module.isEmpty() || module.contains('.'))
            continue;
        const int codec = codecOfModule(module);
        if (codec < 0)
            continue;
        const TableKind kind = PythonCodingTables::codecs[codec].kind;
        if (kind == TableKind::Refused)
            return refused;
        PythonCoding coding;
        coding.m_kind = kind == TableKind::Utf8 ? Utf8
            : kind == TableKind::SingleByte     ? SingleByte
            : kind == TableKind::Converted      ? Converted
            : kind == TableKind::AsciiOnly      ? AsciiOnly
                                                : Other;
        coding.m_codec = short(codec);
        return coding;
    }
    return refused;
}

PythonCoding PythonCoding::ofFile(QByteArrayView bytes)
{
    const CodingDeclaration declaration = CodingDeclaration::inFile(bytes);
    return declaration.line < 0 ? utf8() : declaration.coding;
}

bool PythonCoding::isLatin1() const
{
    return m_kind == SingleByte && m_codec == codecOfModule("latin_1");
}

QString PythonCoding::name() const
{
    if (m_kind == Utf8)
        return QStringLiteral("UTF-8");
    if (isLatin1())
        return QStringLiteral("Latin-1");
    return m_codec < 0 ? m_declared : QString::fromLatin1(PythonCodingTables::codecs[m_codec].name);
}

QString PythonCoding::complaint() const
{
    if (!m_afterMark)
        return QString();
    const QString shortcut = tokenizerName(m_declared);
    return QStringLiteral("encoding problem: %1 with BOM").arg(shortcut.isNull() ? m_declared : shortcut);
}

PythonCoding PythonCoding::withoutMark() const
{
    return m_afterMark ? named(m_declared) : *this;
}

bool PythonCoding::holds(QStringView text) const
{
    switch (m_kind) {
    case Utf8:
        return true;
    case SingleByte: {
        const int table = PythonCodingTables::codecs[m_codec].table;
        return std::all_of(text.begin(), text.end(), [table](QChar c) { return byteOf(table, c.unicode()) >= 0; });
    }
    case Converted:
        return ConvertedCoding(PythonCodingTables::codecs[m_codec].table).holds(text);
    case AsciiOnly:
        return isAscii(text);
    default:
        return false;
    }
}

char *PythonCoding::encode(QStringView text, char *out) const
{
    if (m_kind == Utf8) {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return encoder.appendToBuffer(out, text);
    }
    const int table = m_kind == SingleByte ? PythonCodingTables::codecs[m_codec].table : -1;
    for (const QChar c : text)
        *out++ = char(table < 0 ? c.unicode() : byteOf(table, c.unicode()));
    return out;
}

bool PythonCoding::encoded(QStringView text, QByteArray *bytes) const
{
    if (m_kind == Converted)
        return ConvertedCoding(PythonCodingTables::codecs[m_codec].table).encode(text, bytes);
    if (!holds(text))
        return false;
    QByteArray made(text.size() * 3, Qt::Uninitialized);
    made.truncate(encode(text, made.data()) - made.constData());
    *bytes = std::move(made);
    return true;
}

bool PythonCoding::decode(QByteArrayView bytes, QString *text) const
{
    switch (m_kind) {
    case Utf8: {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString decoded = decoder(bytes);
        if (decoder.hasError())
            return false;
        *text = std::move(decoded);
        return true;
    }
    case SingleByte: {
        const char16_t *characters = PythonCodingTables::byteTables[PythonCodingTables::codecs[m_codec].table].characters;
        QString decoded(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(decoded.data());
        for (const char byte : bytes) {
            if ((*out++ = characters[uchar(byte)]) == undecoded)
                return false;
        }
        *text = std::move(decoded);
        return true;
    }
    case Converted:
        return ConvertedCoding(PythonCodingTables::codecs[m_codec].table).decode(bytes, text);
    case AsciiOnly:
        if (!isAscii(bytes))
            return false;
        *text = QString::fromLatin1(bytes);
        return true;
    default:
        return false;
    }
}

bool PythonCoding::fileAsUtf8(QByteArrayView bytes, QByteArray *utf8)
{
    // Python reads no source with a NUL byte (the editors read such a file as binary).
    const PythonCoding coding = ofFile(bytes);
    QString text;
    if (bytes.contains('\0') || !coding.decode(bytes, &text))
        return false;
    // UTF-8, and ASCII, are that text already, a byte order mark included.
    *utf8 = coding.m_kind == Utf8 || coding.m_kind == AsciiOnly ? bytes.toByteArray() : text.toUtf8();
    return true;
}

bool PythonCoding::utf8AsFile(QByteArrayView utf8, QByteArray *bytes)
{
    const PythonCoding coding = ofFile(utf8);
    if (coding.m_kind == Utf8) {
        *bytes = utf8.toByteArray();
        return true;
    }
    return coding.encoded(QString::fromUtf8(utf8), bytes);
}

CodingDeclaration CodingDeclaration::in(QStringView first, std::optional<QStringView> second, bool byteOrderMark)
{
    static const QRegularExpression declaration(QStringLiteral("^[ \\t\\f]*#.*?coding[:=][ \\t]*([-\\w.]+)"));
    static const QRegularExpression blankOrComment(QStringLiteral("^[ \\t\\f]*(?:#|$)"));
    CodingDeclaration found;
    const QStringView lines[] = {first, second.value_or(QStringView())};
    for (int line = 0; line < (second ? 2 : 1); ++line) {
        const QRegularExpressionMatch match = declaration.match(lines[line]);
        if (match.hasMatch()) {
            found.line = line;
            found.nameStart = match.capturedStart(1);
            found.nameLength = match.capturedLength(1);
            found.coding = PythonCoding::named(match.capturedView(1), byteOrderMark);
            break;
        }
        // Python reads the second line only after a blank or comment line.
        if (!blankOrComment.match(lines[line]).hasMatch())
            break;
    }
    return found;
}

CodingDeclaration CodingDeclaration::inFile(QByteArrayView bytes)
{
    const bool mark = bytes.startsWith(utf8Mark);
    QByteArrayView rest = mark ? bytes.sliced(3) : bytes;
    QByteArrayView first;
    QByteArrayView second;
    bool ended = false;
    if (!takeBlankOrComment(&rest, &first, &ended))
        return CodingDeclaration();
    // The declaration is ASCII: the bytes around it are read one character each.
    const QString firstLine = QString::fromLatin1(first);
    if (!ended)
        return in(firstLine, std::nullopt, mark);
    bool unused = false;
    if (!takeBlankOrComment(&rest, &second, &unused))
        return in(firstLine, QStringView(u""), mark);
    return in(firstLine, QString::fromLatin1(second), mark);
}

} // namespace ravo
