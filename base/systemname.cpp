#include "base/systemname.h"

#include "base/utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <memory>

#include <dirent.h>

namespace ravo::SystemName {

namespace {

// The length of the UTF-8 sequence that `bytes` starts with, its value in `*code`,
// when it is whole and valid (no overlong form, no surrogate, nothing past U+10FFFF);
// 0 when it is not; -1 when `bytes` ends before it does and it may still be valid.
qsizetype sequenceAt(QByteArrayView bytes, char32_t *code)
{
    const uchar lead = uchar(bytes.at(0));
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    const qsizetype length = lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
    if (length == 0)
        return 0;
    // The second byte's range is narrower after the leads that could start an overlong
    // form, a surrogate or a value past U+10FFFF.
    const uchar low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
    const uchar high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
    char32_t value = lead & (0x7f >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return -1;
        const uchar next = uchar(bytes.at(i));
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf))
            return 0;
        value = (value << 6) | (next & 0x3f);
    }
    *code = value;
    return length;
}

void appendCode(QString &text, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        text += QChar(QChar::highSurrogate(code));
        text += QChar(QChar::lowSurrogate(code));
    } else {
        text += QChar(char16_t(code));
    }
}

// `bytes` decoded, each byte that is no UTF-8 (a sequence cut short at the end
// included) and each character `odd` names handed to `oddByte` instead.
template <typename Odd, typename OddByte>
QString decodeEach(QByteArrayView bytes, Odd odd, OddByte oddByte)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const qsizetype length = sequenceAt(bytes.sliced(at), &code);
        if (length > 0 && !odd(code)) {
            appendCode(text, code);
            at += length;
        } else {
            oddByte(text, uchar(bytes.at(at)));
            ++at;
        }
    }
    return text;
}

bool isLoneHalf(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate())
        return at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate();
    return c.isLowSurrogate() && (at == 0 || !text.at(at - 1).isHighSurrogate());
}

} // namespace

bool usable(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

bool usable(const QString &path)
{
    return QFile::decodeName(QFile::encodeName(path)) == path;
}

QString pathOf(QByteArrayView bytes)
{
    if (bytes.isValidUtf8()) {
        if (!bytes.startsWith("\xef\xbb\xbf"))
            return QString::fromUtf8(bytes);
        // A byte order mark at the start stays, which QString::fromUtf8 drops.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return decodeEach(
        bytes, [](char32_t) { return false; }, [](QString &text, uchar byte) { text += QChar(char16_t(0xdc00 + byte)); });
}

QString shownBytes(QByteArrayView bytes)
{
    // A byte order mark is written out too: the toolkit's decoding drops one at the start.
    return decodeEach(
        bytes, [](char32_t code) { return code == 0xfeff; },
        [](QString &text, uchar byte) { text += QString::asprintf("\\x%02X", byte); });
}

QString shownPath(const QString &path)
{
    if (usable(path))
        return path;
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype at = 0; at < path.size(); ++at) {
        const char16_t c = path.at(at).unicode();
        if (c >= 0xdc80 && c <= 0xdcff && isLoneHalf(path, at)) {
            bytes += QStringView(path).sliced(from, at - from).toUtf8();
            bytes += char(c - 0xdc00);
            from = at + 1;
        }
    }
    bytes += QStringView(path).sliced(from).toUtf8();
    return shownBytes(bytes);
}

QString matchable(const QString &text)
{
    QString valid = text;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at).isSurrogate() && isLoneHalf(text, at))
            valid[at] = QChar::ReplacementCharacter;
    }
    return valid;
}

QString localPathOf(const QUrl &url, QString *shownAs)
{
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().isEmpty() && url.path().startsWith(QLatin1Char('/')))
        path = url.path();
    else
        return QString();
    // The bytes the URL holds against those its decoded path stands for.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (QFile::encodeName(url.path(QUrl::FullyDecoded)) == bytes)
        return path;
    if (shownAs)
        *shownAs = shownBytes(bytes);
    return QString();
}

QString hiddenBehind(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return {};
    const QStringList parts = QFileInfo(path).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QByteArray folder = "/";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.contains(QChar::ReplacementCharacter)) {
            const std::unique_ptr<DIR, int (*)(DIR *)> entries(::opendir(folder.constData()), ::closedir);
            while (const dirent *entry = entries ? ::readdir(entries.get()) : nullptr) {
                const QByteArray name(entry->d_name);
                if (!usable(name) && QFile::decodeName(name) == part) {
                    QStringList rest = parts.mid(i + 1);
                    rest.prepend(shownBytes(folder + name));
                    return rest.join(QLatin1Char('/'));
                }
            }
        }
        folder += QFile::encodeName(part) + '/';
    }
    return {};
}

bool checkedPick(const QString &path)
{
    const QString hidden = hiddenBehind(path);
    if (!hidden.isEmpty())
        refuse(Refusal{path, hidden});
    return hidden.isEmpty();
}

void refuse(const QString &shownAs)
{
    refuse(Refusal{shownAs, QString()});
}

void refuse(const Refusal &refusal)
{
    const QString caption = QCoreApplication::translate("SystemName", "Files");
    if (refusal.takenFor.isEmpty()) {
        Utils::information(caption,
                           Utils::richText(QCoreApplication::translate(
                                               "SystemName", "Can't&nbsp;use&nbsp;<b>'%1'</b>:<br>its&nbsp;name&nbsp;is&nbsp;not&nbsp;"
                                                             "UTF-8,&nbsp;so&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;"
                                                             "another&nbsp;name.<br>Rename&nbsp;it&nbsp;with&nbsp;another&nbsp;"
                                                             "program."),
                                           refusal.name));
        return;
    }
    // The name given is sound: the other one, whose bytes the system would be given in
    // its place, is what the user renames.
    Utils::information(caption,
                       Utils::richText(QCoreApplication::translate(
                                           "SystemName", "Can't&nbsp;use&nbsp;<b>'%1'</b>:<br><b>'%2'</b>&nbsp;beside&nbsp;it&nbsp;"
                                                         "would&nbsp;be&nbsp;taken&nbsp;for&nbsp;it,&nbsp;as&nbsp;that&nbsp;"
                                                         "name&nbsp;is&nbsp;not&nbsp;UTF-8.<br>Rename&nbsp;that&nbsp;one&nbsp;"
                                                         "with&nbsp;another&nbsp;program."),
                                       refusal.name, refusal.takenFor));
}

QString OutputDecoder::decode(QByteArrayView block)
{
    QByteArray joined;
    QByteArrayView data = block;
    if (!m_held.isEmpty()) {
        joined = m_held + block.toByteArray();
        data = joined;
    }
    // A character cut at the end of the block waits for the rest.
    qsizetype end = data.size();
    for (qsizetype back = 1; back <= 3 && back <= data.size(); ++back) {
        if ((uchar(data.at(data.size() - back)) & 0xc0) != 0x80) {
            char32_t code = 0;
            if (sequenceAt(data.last(back), &code) < 0)
                end = data.size() - back;
            break;
        }
    }
    QByteArray held = data.sliced(end).toByteArray();
    QString text = pathOf(data.first(end));
    m_held = std::move(held);
    if (!m_started && !text.isEmpty()) {
        m_started = true;
        if (text.startsWith(QChar(QChar::ByteOrderMark)))
            text.remove(0, 1);
    }
    return text;
}

} // namespace ravo::SystemName
